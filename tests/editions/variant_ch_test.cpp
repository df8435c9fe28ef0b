// The Swiss edition: its titles and positions, the origin declaration and the warranty
// notice, the VAT box below them with the net in francs, the rates before 2011, the euro
// total at the rate typed or recorded, and its window's choices.
#include "variant_fixture.h"
#include "data/settings.h"
#include "editions/QV_docCH.h"

#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>

namespace kv::test {
namespace {

// Stores documents in the test databases, prints them through the Swiss profile on the recording
// printer, and compares the recorded texts and positions with the expected layout. A test writes
// header and lines first, then prints through swiss() or through the window, and afterwards reads
// the recording and the totals the print wrote back to the header row. Company site, edition mode
// and document kind travel in the shared gv() state, so they have to be set before printing. A
// test that prints twice empties the recording in between, because checks for absent text would
// otherwise meet the first print.
class SwissEdition : public VariantFixture {
protected:
    SwissEdition() : VariantFixture(QStringLiteral("CH"), QStringLiteral("PLENTAR SA")) { documentCurrency = QStringLiteral("CHF"); }
    // The base set-up runs first, so the mode, the site and the two settings written here are the
    // last values before the test body.
    void SetUp() override {
        VariantFixture::SetUp();
        gv().mode_edt = QStringLiteral("EDT");
        gv().cod_inst = QStringLiteral("S01");
        // The site of the setting equals gv().cod_inst. The VAT number is expected at the foot
        // when the two match; a test that moves to S02 expects the origin row without it.
        data::set_setting(inst.program(), QLatin1String(editions::kSwissVatSiteSetting), QStringLiteral("S01"));
        data::set_setting(inst.program(), QLatin1String(editions::kSwissVatNumberSetting), QStringLiteral("CHE-123.456.789"));
    }
    // Passes the number as both ends of the range, so one document is printed. The result is the
    // number of documents printed: 1 here, 2 for the range printed in the euro test.
    int swiss(const QString& kind, const QString& no, editions::EditionChoices c = {}) {
        return print(kind, no, no, c, editions::swiss_profile());
    }
};

// The lines are 2 x 10.00 and 1 x 30.00, so the net is 50,00, the tax at 20 % is 10,00 and the
// total is 60,00.
TEST_F(SwissEdition, InvoiceWithSubHeadersHasItsOwnLayout) {
    invoiceWithNotes("vente.mdb", "000400");
    EXPECT_EQ(swiss("FAC", "000400"), 1);
    EXPECT_TRUE(messages.texts().isEmpty());  // the dialog, no "Edition en cours"
    EXPECT_EQ(at(200, 4550), "CLIENT N° : 000001");
    EXPECT_EQ(rec().findTextContaining("Intracommunautaire", 0), nullptr);
    EXPECT_EQ(at(200, 5050), "FACTURE N° 000400 du 15/03/2026");
    EXPECT_EQ(at(200, 5300), "");  // no order reference nor date: no label alone
    EXPECT_EQ(at(100, 5800), "Immat/Référ.");
    EXPECT_EQ(at(9850, 5800), "Prix HT");  // inside its column, clear of the mark at 10500
    EXPECT_EQ(at(11000, 5800), "T");
    EXPECT_EQ(at(9800, 5650), "|");
    EXPECT_EQ(at(11400, 5650), "");
    EXPECT_GT(count(QString(155, u'_')), 3);
    // count() compares whole texts, so a rule of 155 characters is not counted as one of 153.
    EXPECT_EQ(count(QString(153, u'_')), 0);
    // Both notes taken over are delivery notes to this edition.
    EXPECT_NE(rec().findTextContaining("Bon de Livraison N° 000501 du 02/03/2026", 0), nullptr);
    // This note's header carries fac_mon "BTR", which the Kstr edition prints as "Bon de
    // Transfert". Here the title has to stay the same as for the first note.
    EXPECT_NE(rec().findTextContaining("Bon de Livraison N° 000602 du 05/03/2026", 0), nullptr);
    // Line columns.
    const double a = printed("Article A")->y;
    EXPECT_EQ(at(9900, a), "20,00");
    // Two different values that are both "2": the VAT code at 11000, under the head "T", and the
    // quantity at 10600.
    EXPECT_EQ(at(11000, a), "2");
    EXPECT_EQ(at(10600, a), "2");
    EXPECT_EQ(at(100, a), "A");
    // Declaration and warranty beside and under the page number.
    const print::PrintOp* page = printed("Page : 1");
    // Stops the test when the page number is absent, since the rows below are placed relative to
    // page->y.
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(at(100, page->y),
              "L'EXPORTATEUR DES PRODUITS COUVERTS PAR LE PRESENT DOCUMENT, DECLARE QUE SAUF INDICATION CLAIRE DU CONTRAIRE,");
    // FRANCE and IMPLANTABLE are what the default choices give; other values of material and
    // origin change both words.
    EXPECT_EQ(at(100, page->y + 200), "CES PRODUITS ONT L'ORIGINE FRANCE.  MATERIEL IMPLANTABLE -- N° TVA CHE-123.456.789");
    // The warranty is checked by the beginning of its row at 500 and the end of its row at 700, so
    // the wording in between is left open.
    EXPECT_TRUE(at(100, page->y + 500).startsWith("ATTENTION : La GARANTIE des machines ZID"));
    EXPECT_TRUE(at(100, page->y + 700).endsWith("technicien agréé ZID PLENTAR."));
    // The VAT box at 13200, the net in francs, the terms 300 below the box.
    EXPECT_TRUE(at(0, 13200).startsWith(QString(117, u'_')));
    EXPECT_EQ(at(100, 13500), "Code TVA");
    // One row per VAT code: the code, its rate and its net amount share the height 13900.
    EXPECT_EQ(at(300, 13900), "2");
    EXPECT_EQ(at(1300, 13900), "20,00");
    EXPECT_EQ(at(2300, 13900), "50,00");
    EXPECT_EQ(at(7600, 14100), "60,00 CHF");
    // The due date is worked out from the document date: 15/03/2026 plus 30 days is 14/04/2026.
    EXPECT_EQ(at(0, 14700), "Mode de Règlement : Virement à 30 jours - Echéance : 14/04/2026");
    EXPECT_EQ(printed("SOCIETE TEST - SAS au capital de 10 000 EUR"), nullptr);  // no company footer
    EXPECT_EQ(rec().findTextContaining("Soit :", 0), nullptr);
    // The total including tax is written back to the header row by the print: 50 x 1.20 = 60.
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000400", "fac_ttc").toDouble(), 60.0);
}

// The kind asked for is FAC, yet the line of -1 x 50.00 makes the title "AVOIR". The tax follows
// the sign: -50 and -10 give -60.
TEST_F(SwissEdition, CreditNoteByItsNegativeLineLeavesTheKindAlone) {
    creditNote("vente.mdb", "000401");
    swiss("FAC", "000401");
    EXPECT_EQ(at(200, 5050), "AVOIR N° 000401 du 15/03/2026");
    EXPECT_EQ(at(7600, 14100), "-60,00 CHF");
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000401", "fac_ht").toDouble(), -50.0);
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000401", "fac_ttc").toDouble(), -60.0);
    EXPECT_EQ(gv().typ_doc, "FAC");  // the client documents keep their kind
}

// The same delivery note is printed twice. With values it takes the title and totals of a pro
// forma invoice (3 x 10.00 plus 20 % = 36,00); with txtval "N" it is a plain delivery note without
// amounts.
TEST_F(SwissEdition, DeliveryNoteValuedIsAProFormaInvoice) {
    deliveryNote("000410");
    editions::EditionChoices c;
    c.nbBl = 1;
    c.nbFa = 0;
    swiss("LIV", "000410", c);
    EXPECT_EQ(at(200, 5050), "FACTURE PRO FORMA N° 000410 du 15/03/2026");
    // This row holds the depot sentence on the plain delivery note and has to stay empty on the
    // pro forma.
    EXPECT_EQ(at(200, 5300), "");
    EXPECT_EQ(rec().findTextContaining("dépôt principal", 0), nullptr);
    EXPECT_EQ(rec().findTextContaining("Mode de Règlement", 0), nullptr);
    EXPECT_EQ(at(7600, 14100), "36,00 CHF");

    clearRecording();
    c.txtval = QStringLiteral("N");
    swiss("LIV", "000410", c);
    EXPECT_EQ(at(200, 5050), "BON DE LIVRAISON N° 000410 du 15/03/2026");
    EXPECT_EQ(at(200, 5300), "Les produits sortent du dépôt principal");
    EXPECT_EQ(at(200, 5550), "");
    EXPECT_EQ(rec().findTextContaining("NET A PAYER", 0), nullptr);
    const print::PrintOp* page = printed("Page : 1");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(at(1200, page->y), "Mode Expédition :  Colissimo     N° Bon : B77");
    const print::PrintOp* origin = rec().findTextContaining("CES PRODUITS ONT L'ORIGINE", 0);
    ASSERT_NE(origin, nullptr);
    // On a delivery note the shipping details take the row of the page number, so the declaration
    // moves 400 lower. It is bold and writes "N° TVA : " with a colon, unlike the invoice.
    EXPECT_EQ(origin->y, page->y + 400);
    EXPECT_TRUE(origin->font.bold);
    EXPECT_TRUE(origin->text.endsWith(" -- N° TVA : CHE-123.456.789"));
    EXPECT_EQ(rec().findTextContaining("GARANTIE", 0), nullptr);
}

// Lines with a fac_imm are units, the others articles, and the two kinds stack their details
// differently at x 4800. An article prints its code, then its lot 250 lower; a unit prints lot,
// approval and code on three rows 250 apart.
TEST_F(SwissEdition, ArticleAndUnitLinesWithTheirLotApprovalAndCode) {
    document("vente.mdb", edition_header("000460"),
             {edition_line("000460", 1, "P", 2, 10.00, "2", 20.0, {{"fac_tip", "1234567"}, {"fac_id1", "L9"}}),
              edition_line("000460", 2, "Q", 1, 10.00, "2", 20.0, {{"fac_tip", "NSOUMIS"}, {"fac_id1", "L8"}}),
              edition_line("000460", 3, "U", 1, 50.00, "2", 20.0,
                           {{"fac_imm", "00000001"}, {"fac_id1", "LOT5"}, {"fac_dpr", "202712"}, {"fac_nho", "CE0123"},
                            {"fac_tip", "NSOUMIS"}}),
              edition_line("000460", 4, "V", 1, 50.00, "2", 20.0,
                           {{"fac_imm", "00000002"}, {"fac_id1", "LOT6"}, {"fac_nho", "NON SOUMIS"}, {"fac_tip", "7654321"}})});
    swiss("FAC", "000460");
    const double p = printed("Article P")->y;
    EXPECT_EQ(at(4800, p), "LPP : 1234567");
    // When an article has a lot, its quantity and amount go down to the lot row with it: 2 x 10.00
    // gives 20,00 at p + 250.
    EXPECT_EQ(at(4800, p + 250), "N° Lot : L9");
    EXPECT_EQ(at(10600, p + 250), "2");  // the quantity on the lot row
    EXPECT_EQ(at(9900, p + 250), "20,00");
    const double q = printed("Article Q")->y;
    EXPECT_EQ(at(4800, q), "");  // a code not submitted is not printed
    // The lot keeps its row although the code above it is left out; the rows do not close up.
    EXPECT_EQ(at(4800, q + 250), "N° Lot : L8");
    const double u = printed("Article U")->y;
    EXPECT_EQ(at(4800, u), "Lot N° : LOT5");
    EXPECT_EQ(at(8000, u), "202712");  // as stored
    EXPECT_EQ(at(4800, u + 250), "Homologation : CE0123");
    EXPECT_EQ(rec().findTextContaining("NSOUMIS", 0), nullptr);
    const double v = printed("Article V")->y;
    EXPECT_EQ(at(4800, v + 250), "");
    // The approval "NON SOUMIS" leaves its row blank, and the code still stands on the third row
    // instead of moving up.
    EXPECT_EQ(at(4800, v + 500), "LPP : 7654321");
}

TEST_F(SwissEdition, PageBreaksBeforeALineStartingBelowTheBottom) {
    std::vector<QVariantMap> lines;
    for (int i = 1; i <= 16; ++i) lines.push_back(edition_line("000470", i, QStringLiteral("R%1").arg(i), 1, 1.0));
    document("vente.mdb", edition_header("000470"), lines);
    swiss("FAC", "000470");
    int onFirst = 0;
    for (int i = 1; i <= 16; ++i) onFirst += printed(QStringLiteral("Article R%1").arg(i))->page == 1;
    EXPECT_EQ(onFirst, 11);  // the 11th at 11350 is closed by its rule at 11550; the 12th starts the page
    const double last = printed("Article R11")->y;
    EXPECT_EQ(at(0, last + 200, 1), QString(155, u'_'));
    // The line at 11350 leaves the position at 11600, and 400 more gives 12000, which is last +
    // 650.
    EXPECT_EQ(at(10000, last + 650, 1), "Page : 1");  // 400 below the position the line left
    // The new page starts its lines at the same height as the first one.
    EXPECT_EQ(printed("Article R12")->y, 6350);
}

// Rows 1 and 2 have no quantity or price and print as text, 250 apart. Row 3 has the same
// reference but a price, which has to end the text block; otherwise its 40,00 would be lost from
// the net of 40 + 10 = 50.
TEST_F(SwissEdition, TextBlockEndsAtAPricedLine) {
    document("vente.mdb", edition_header("000480"),
             {edition_line("000480", 1, "KIT", 0, 0, "2", 20.0, {{"fac_li1", "Composition du kit :"}, {"fac_remx", 3.0}}),
              edition_line("000480", 2, "KIT", 0, 0, "2", 20.0, {{"fac_li1", "- une vis"}}),
              edition_line("000480", 3, "KIT", 1, 40.00),
              edition_line("000480", 4, "B", 1, 10.00)});
    swiss("FAC", "000480");
    const double head = printed("Composition du kit :")->y;
    EXPECT_EQ(printed("- une vis")->y, head + 250);
    // The priced row of the same reference prints and counts as an article line.
    const double kit = printed("Article KIT")->y;
    EXPECT_GT(kit, head + 250);
    EXPECT_EQ(at(9900, kit), "40,00");
    EXPECT_EQ(at(2300, 13900), "50,00");
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000480", "fac_ht").toDouble(), 50.0);
}

TEST_F(SwissEdition, RatesBefore2011AndTheOriginChoices) {
    // The last day before the change of rates. The line is stored at the default 20 %, so the 7,60
    // expected in the box comes from the date. fac_datf and tri_datf hold the same day in two
    // forms and must agree.
    document("vente.mdb", edition_header("000430", {{"fac_datf", "31/12/2010"}, {"tri_datf", "20101231"}}),
             {edition_line("000430", 1, "A", 1, 100.00)});
    gv().cod_inst = QStringLiteral("S02");  // another site: no VAT number
    editions::EditionChoices c;
    c.material = 1;
    c.origin = 2;
    swiss("FAC", "000430", c);
    EXPECT_EQ(at(1300, 13900), "7,60");
    // The whole row is compared, so it must end after the material, with no VAT number behind it.
    EXPECT_NE(printed("CES PRODUITS ONT L'ORIGINE USA.  MATERIEL INSTRUMENTAL"), nullptr);
}

// The stored value is 100000 divided by the rate, and 6777 marks a document without one. Typed
// rate 0.9: 60,00 x 0.9 = 54,00. Recorded 125000: 100000 / 125000 = 0.8, and 60,00 x 0.8 = 48,00.
TEST_F(SwissEdition, EuroTotalAtTheRateTypedOrRecorded) {
    document("vente.mdb", edition_header("000440", {{"fac_eur", 6777.0}}), {edition_line("000440", 1, "A", 1, 50.00)});
    // Recorded as every document records its rate: 1,25 francs for one euro, times 100000.
    document("vente.mdb", edition_header("000441", {{"fac_eur", 125000.0}}), {edition_line("000441", 1, "A", 1, 50.00)});
    document("vente.mdb", edition_header("000442", {{"fac_eur", 6777.0}}), {edition_line("000442", 1, "A", 1, 50.00)});
    editions::EditionChoices c;
    c.euroTotal = true;
    c.euroRate = 0.9;
    swiss("FAC", "000440", c);
    const print::PrintOp* euro = rec().findTextContaining("Soit :", 0);
    ASSERT_NE(euro, nullptr);
    EXPECT_EQ(euro->text, "Soit :     54,00 Euros");
    EXPECT_EQ(euro->y, 14100);
    EXPECT_NEAR(headerField("vente.mdb", "000440", "fac_eur").toDouble(), 100000 / 0.9, 1e-6);

    // A reprint takes each document's own rate: none for the mark 6777, and none carried over.
    clearRecording();
    gv().mode_edt = QStringLiteral("RED");
    // Default choices carry no typed rate, so a euro total can come only from the documents. Both
    // are printed, the one with a rate first, which would show a rate kept for the next document.
    EXPECT_EQ(print("FAC", "000441", "000442", {}, editions::swiss_profile()), 2);
    QStringList euros;
    for (const print::PrintOp& op : rec().ops())
        if (op.kind == print::OpKind::Text && op.text.startsWith("Soit :")) euros << op.text;
    EXPECT_EQ(euros, QStringList{"Soit :     48,00 Euros"});
    // The mark has to survive the reprint, or the document would later seem to have a rate.
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000442", "fac_eur").toDouble(), 6777.0);
}

TEST_F(SwissEdition, WindowChoicesAndTheRateChecked) {
    // 6777: the mark of a Swiss document without a rate.
    document("bonliv.mdb", edition_header("000450", {{"fac_eur", 6777.0}}), {edition_line("000450", 1, "A", 1, 10.00)});
    document("vente.mdb", edition_header("000451", {{"fac_eur", 100000 / 0.65}}), {edition_line("000451", 1, "A", 1, 10.00)});
    auto* w = open<editions::QV_docCH>("LIV", "EDT", "000450", "000450");
    EXPECT_EQ(w->windowTitle(), "Korvalis - Edition PLENTAR");
    EXPECT_EQ(find<QLineEdit>(w, "Txtexpbl")->text(), "1");
    EXPECT_TRUE(shown("txtexpfp"));
    EXPECT_EQ(find<QLineEdit>(w, "txtexpfp")->text(), "0");
    focus_on(find<QLineEdit>(w, "Txtval"));
    EXPECT_EQ(find<QLineEdit>(w, "Txtval")->text(), "N");
    EXPECT_FALSE(find<QRadioButton>(w, "Option4_1")->isEnabled());
    EXPECT_TRUE(find<QRadioButton>(w, "Option1_0")->isChecked());
    EXPECT_TRUE(find<QRadioButton>(w, "Option2_3")->isChecked());
    // Document 000450 carries the mark 6777, so the other button of the pair is checked than for
    // the invoice with a recorded rate below.
    EXPECT_TRUE(find<QRadioButton>(w, "Option5_1")->isChecked());
    delete w;

    w = open<editions::QV_docCH>("FAC", "EDT", "000451", "000451");
    EXPECT_EQ(find<QLineEdit>(w, "txtexpfa")->text(), "1");
    EXPECT_TRUE(shown("Frame10"));
    EXPECT_TRUE(find<QRadioButton>(w, "Option5_0")->isChecked());  // the rate recorded on the invoice
    // 100000 / (100000 / 0.65) gives the 0.65 shown. The box holds text with the decimal sign of
    // the locale, so it is read, and later written, through QLocale.
    EXPECT_DOUBLE_EQ(QLocale().toDouble(find<QLineEdit>(w, "txtchange")->text()), 0.65);
    find<QLineEdit>(w, "txtchange")->setText("abc");
    click(w, "Cmdok");
    settle();
    EXPECT_EQ(messages.last(), "Le taux de change doit être un nombre positif ou nul : aucun document n'est imprimé.");
    // A rate that is no number stops the whole print, not just the euro line.
    EXPECT_TRUE(rec().ops().empty());
    ASSERT_FALSE(window.isNull());  // still open, the rate to be corrected
    find<QLineEdit>(w, "txtchange")->setText(QLocale().toString(0.5));
    // The answer to the print dialog is prepared before the click that opens it.
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    click(w, "Cmdok");
    settle();
    // 10,00 plus 20 % is 12,00, and at the corrected rate 0.5 that makes 6,00.
    EXPECT_NE(printed("Soit :     6,00 Euros"), nullptr);
}

}  // namespace
}  // namespace kv::test
