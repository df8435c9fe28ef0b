// The factoring edition: the factoring answer and the subrogation notice, its heads and
// columns, the VAT box at 13200, the bank references of client 030003, the second sales
// database, the delivery-file and terms pages, and its window.
#include "variant_fixture.h"
#include "data/schema.h"
#include "data/settings.h"
#include "editions/QV_docZK.h"
#include "tests/support/entry_desk.h"

#include <QLineEdit>

namespace kv::test {
namespace {

// Tests here print one document at a time through the factoring profile, then check two things:
// the text recorded at given coordinates, and the header fields written back to the database.
// Coordinates are exact page positions, so moving a row or a column in the edition breaks these
// tests even when the wording is unchanged.
class FactoringEdition : public VariantFixture {
protected:
    FactoringEdition() : VariantFixture(QStringLiteral("ZK"), QStringLiteral("FACTOR SA")) {}
    // The base setup runs first, then the factoring settings go into the installation's program
    // folder. The notice takes its company name, address, phone and account from there, so a test
    // expecting those texts depends on this step.
    void SetUp() override {
        VariantFixture::SetUp();
        set_factoring_settings(inst.program());
    }
    // The number is passed twice, as first and last of the range, so exactly one document is
    // selected. With the default choices an invoice without an answer gets "O" recorded.
    int factoring(const QString& kind, const QString& no, editions::EditionChoices c = {}) {
        return print(kind, no, no, c, editions::factoring_profile());
    }
};

TEST_F(FactoringEdition, InvoiceWithSubHeadersCarriesTheSubrogationNotice) {
    invoiceWithNotes("vente.mdb", "000500");
    EXPECT_EQ(factoring("FAC", "000500"), 1);
    // The whole list is compared, so one extra message of any kind fails the test.
    EXPECT_EQ(messages.texts(), QStringList{"Edition avec Entete ? "});  // the dialog, no "Edition en cours"
    // The notice's rules of 80 and 75 underscores cut where the paper's printable width ends.
    EXPECT_EQ(at(5500, 1000), QString(73, u'_'));
    EXPECT_EQ(at(5500, 1200), "Pour être libératoire, le règlement de cette facture doit être effectué directement à");
    EXPECT_EQ(at(5500, 1400), "DURERARO AFFACTURAGE 12 rue des Arts 75002 PARIS");
    EXPECT_EQ(at(7500, 1600), "Tél : 01 40 00 00 00 ");
    EXPECT_EQ(at(5500, 2000), "d'affacturage. DURERARO AFFACTURAGE devra être avisée de toute réclamation.");
    EXPECT_EQ(at(5500, 2200), "RIB : 30007  99999  00012345678  42   Domiciliation : BANQUE DU NORD");
    EXPECT_EQ(at(5500, 2400), QString(73, u'_'));
    // No answer was passed in, so this is the default one, written back to the invoice header by
    // the print itself.
    EXPECT_EQ(headerField("vente.mdb", "000500", "fac_clm").toString(), "O");
    // Its page head and columns.
    EXPECT_EQ(at(200, 4550), "CLIENT N° : 000001");
    EXPECT_EQ(at(6500, 4550), " N° Intracommunautaire : FR40123456789");
    EXPECT_EQ(at(200, 5050), "FACTURE N° 000500 du 15/03/2026");
    EXPECT_EQ(at(10100, 5800), "Prix");
    EXPECT_EQ(at(11000, 5800), "T");
    EXPECT_EQ(at(10900, 5650), "|");
    EXPECT_EQ(at(11400, 5650), "");
    // The row's Y is read from the article's own text, because the delivery note sub-headers above
    // it decide how far down it lands. The columns are then checked on that Y.
    const double a = printed("Article A")->y;
    EXPECT_EQ(at(10100, a), "20,00");
    EXPECT_EQ(at(11000, a), "2");
    EXPECT_NE(rec().findTextContaining("Bon de Livraison N° 000501 du 02/03/2026", 0), nullptr);
    EXPECT_NE(rec().findTextContaining("Bon de Livraison N° 000602 du 05/03/2026", 0), nullptr);
    // The lines area closed at 12300, the VAT box at 13200.
    const print::PrintOp* page = printed("Page : 1");
    ASSERT_NE(page, nullptr);
    // The page number sits 550 under the bottom of the lines area: 12850 - 550 = 12300. The
    // closing rule then falls at 12300 + 300 = 12600.
    const double B = page->y - 550;  // the bottom of the lines area, where the column marks stopped
    EXPECT_EQ(B, 12300);
    // Their last row within it, whatever row the last line left them on.
    EXPECT_TRUE(at(11100, B - 100) == "|" || at(11100, B - 50) == "|");
    // The column marks must stop short of the bottom itself. The next ones, 200 lower, belong to
    // the closing rule.
    EXPECT_EQ(at(11100, B), "");
    EXPECT_EQ(at(11100, B + 200), "|");  // the closing rule's own marks
    EXPECT_EQ(at(0, B + 300), QString(155, u'_'));
    EXPECT_TRUE(at(0, 13200).startsWith(QString(117, u'_')));
    {
        // The box's rules reach its last column mark at 8700, the marks end on its closing rule.
        const print::PrintOp* top = rec().findText(at(0, 13200), 0);
        ASSERT_NE(top, nullptr);
        // A text's width depends on the printer's current font, so the font recorded with the rule
        // is selected before measuring. Otherwise the width would be that of whatever font the
        // print left behind.
        print::Printer& out = print::current_printer();
        out.setFontName(top->font.name);
        out.setFontSize(top->font.size);
        // The rule starts at X 0, so its width is also its right end. It has to cover the last
        // mark's position plus the width of the mark itself.
        EXPECT_GE(out.textWidth(top->text), 8700 + out.textWidth(QStringLiteral("|")));
        EXPECT_EQ(at(0, 14520), top->text);
        EXPECT_EQ(at(8700, 14500), "|");
        EXPECT_EQ(at(8700, 14550), "");
    }
    EXPECT_EQ(at(100, 13500), "Code TVA");
    EXPECT_EQ(at(300, 13900), "2");
    EXPECT_EQ(at(2300, 13900), "50,00");
    // 50,00 before tax plus 20 % VAT (10,00) gives 60,00, the same total the header must hold at
    // the end of the test.
    EXPECT_EQ(at(7600, 14100), "60,00  EUR");
    // The due date is the invoice date plus the 30 days of the terms: 15/03/2026 + 30 days =
    // 14/04/2026.
    EXPECT_EQ(at(0, 14700), "Mode de Règlement : Virement à 30 jours - Echéance : 14/04/2026");
    EXPECT_EQ(rec().findTextContaining("Références bancaires", 0), nullptr);  // another client
    EXPECT_EQ(rec().findTextContaining("Le client déclare", 0), nullptr);
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000500", "fac_ttc").toDouble(), 60.0);
}

// A reprint of an invoice another desk (a second process) holds in entry prints it as it stands,
// factoring notice included, and records no factoring answer on it; once that desk is done, the
// next reprint records it.
TEST_F(FactoringEdition, AReprintRecordsNoAnswerOnAnInvoiceHeldAtAnotherDesk) {
    invoiceWithNotes("vente.mdb", "000500");
    // The stored answer is read before the other desk takes the invoice, so the later comparison
    // shows that the reprint left the field untouched, whatever it held.
    const QVariant stored = headerField("vente.mdb", "000500", "fac_clm");
    EntryDesk desk;
    ASSERT_TRUE(desk.hold(gv().chemin_app, QStringLiteral("claire"), QStringLiteral("000500")));
    messages.clear();
    EXPECT_EQ(factoring("FAC", "000500"), 1);
    EXPECT_TRUE(messages.texts().contains(QStringLiteral("La facture 000500 est en cours de saisie sur le poste %1 "
                                                         "(claire) : elle est imprimée telle qu'elle est, sans que ses "
                                                         "totaux soient enregistrés.")
                                              .arg(db::this_host())))
        << messages.texts().join(u'|').toStdString();
    EXPECT_NE(rec().findTextContaining("Pour être libératoire", 0), nullptr);
    EXPECT_EQ(headerField("vente.mdb", "000500", "fac_clm"), stored);
    // The other process has to end before the second reprint, since its hold on the invoice is
    // what keeps the answer from being recorded.
    EXPECT_EQ(desk.finish(), 0);
    clearRecording();
    factoring("FAC", "000500");
    EXPECT_EQ(headerField("vente.mdb", "000500", "fac_clm").toString(), "O");
}

TEST_F(FactoringEdition, AnswersOfTheFactoringAndTheBankReferences) {
    // The bank references depend on the client number, so this client is created and put on the
    // first invoice. The second invoice keeps the fixture's usual client.
    mondrel.execute(QStringLiteral("insert into strclient (clt_cod, clt_nom, clt_zone) values ('030003', 'HOPITAL NORD', '000')"));
    document("vente.mdb", edition_header("000520", {{"fac_clt", "030003"}}), {edition_line("000520", 1, "A", 1, 10.00)});
    // This header already carries an answer, "Z", which is neither "O" nor "N". It shows that
    // printing with the default choices fills an empty answer but does not replace an existing
    // one.
    document("vente.mdb", edition_header("000521", {{"fac_clm", "Z"}}), {edition_line("000521", 1, "A", 1, 10.00)});
    editions::EditionChoices no;
    no.factoring = QStringLiteral("N");
    factoring("FAC", "000520", no);
    EXPECT_EQ(headerField("vente.mdb", "000520", "fac_clm").toString(), "N");
    EXPECT_EQ(rec().findTextContaining("Pour être libératoire", 0), nullptr);
    // The bank references under the payment terms would reach the company footer at 15000:
    // the terms and the references go to a page of their own, under the document's title and
    // its client.
    EXPECT_EQ(at(0, 1000, 2), "FACTURE N° 000520 du 15/03/2026");
    EXPECT_TRUE(at(0, 1200, 2).startsWith("CLIENT N° : 030003")) << at(0, 1200, 2).toStdString();
    EXPECT_EQ(at(0, 1600, 2), "Mode de Règlement : Virement à 30 jours - Echéance : 14/04/2026");
    // The references come 200 under the terms. The same step from the usual terms row at 14700
    // would put them at 14900, just above the footer at 15000.
    EXPECT_EQ(at(0, 1800, 2), "Références bancaires : IBAN FR76 3000 7999 9900 0123 4567 842 - BIC NORDFRPP");
    EXPECT_EQ(at(10000, 1000, 2), "Page : 2");
    EXPECT_NE(rec().findText(gv().pied_ste, 0), nullptr);
    EXPECT_EQ(at(2400, 15000, 2), gv().pied_ste);

    clearRecording();
    factoring("FAC", "000521");
    EXPECT_EQ(headerField("vente.mdb", "000521", "fac_clm").toString(), "Z");  // kept
    // An answer other than "N" does not hold the notice back: it prints for "Z" as well.
    EXPECT_NE(rec().findTextContaining("Pour être libératoire", 0), nullptr);
}

// A line with no quantity, price or VAT is plain text. Its first designation prints in the
// designation column at X 1200, while the second designation and the memo are left out.
TEST_F(FactoringEdition, TextLinePrintsItsDesignationAlone) {
    document("vente.mdb", edition_header("000570"),
             {edition_line("000570", 1, "TX", 0, 0, "0", 0,
                           {{"fac_li1", "Livraison urgente"}, {"fac_li2", "Second texte"}, {"fac_memo", "Memo\r\nDeux"}})});
    factoring("FAC", "000570");
    const print::PrintOp* t = printed("Livraison urgente");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, 1200);
    EXPECT_EQ(printed("Second texte"), nullptr);
    EXPECT_EQ(printed("Memo"), nullptr);
}

// The two KIT lines with no quantity or price form a text block, 250 apart, and the third KIT
// line, which has a price, ends it. Fifteen more lines at 1,00 then overfill the page.
TEST_F(FactoringEdition, LinesGoDownTo12500AndTextBlocksEndAtAPricedLine) {
    std::vector<QVariantMap> lines{
        edition_line("000580", 1, "KIT", 0, 0, "2", 20.0, {{"fac_li1", "Composition du kit :"}}),
        edition_line("000580", 2, "KIT", 0, 0, "2", 20.0, {{"fac_li1", "- une vis"}}),
        edition_line("000580", 3, "KIT", 1, 40.00)};
    for (int i = 4; i <= 18; ++i) lines.push_back(edition_line("000580", i, QStringLiteral("R%1").arg(i), 1, 1.0));
    document("vente.mdb", edition_header("000580"), lines);
    factoring("FAC", "000580");
    EXPECT_EQ(printed("- une vis")->y, printed("Composition du kit :")->y + 250);
    EXPECT_EQ(at(10100, printed("Article KIT")->y), "40,00");
    // Only lines on page 1 are counted and measured, as Y starts again at the top of the next
    // page.
    int onFirst = 0;
    double lastY = 0;
    for (int i = 4; i <= 18; ++i) {
        const print::PrintOp* op = printed(QStringLiteral("Article R%1").arg(i));
        if (op->page == 1) {
            ++onFirst;
            lastY = std::max(lastY, op->y);
        }
    }
    EXPECT_GT(lastY, 12000);  // below the standard edition's bottom
    // A row may pass 12500 by one step of 250 at most, so 12750 is the lowest position accepted.
    EXPECT_LE(lastY, 12500 + 250);
    // Fewer than fifteen on page 1 proves that the page break took place. Without it the limits on
    // Y could pass on a page that was never full.
    EXPECT_LT(onFirst, 15);
    // The total covers both pages: 40,00 for the kit plus 15 x 1,00 = 55,00.
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000580", "fac_ht").toDouble(), 55.0);
}

// The first row carries lot, piece, expiry, price and quantity. The reference, normally at X 100,
// drops to the second row 250 lower, and the LPP code takes a third row. Here the second
// designation does print, unlike on a text line.
TEST_F(FactoringEdition, UnitLineWithItsReferenceOnTheSecondRow) {
    document("vente.mdb", edition_header("000590"),
             {edition_line("000590", 1, "U", 1, 50.00, "2", 20.0,
                           {{"fac_imm", "00000001"}, {"fac_id1", "LOT5"}, {"fac_id2", "P2"}, {"fac_dpr", "202712"},
                            {"fac_nho", "CE0123"}, {"fac_tip", "1234567"}, {"fac_li2", "Stérile"}})});
    factoring("FAC", "000590");
    const double u = printed("Article U")->y;
    EXPECT_EQ(at(100, u), "");
    EXPECT_EQ(at(4800, u), "Lot : LOT5 -- Pièce : P2");
    EXPECT_EQ(at(8000, u), "202712");
    EXPECT_EQ(at(10700, u), "1");
    EXPECT_EQ(at(10100, u), "50,00");
    EXPECT_EQ(at(100, u + 250), "U");
    EXPECT_EQ(at(1200, u + 250), "Stérile");
    EXPECT_EQ(at(4800, u + 250), "Homologation : CE0123");
    EXPECT_EQ(at(4800, u + 500), "LPP : 1234567");
}

TEST_F(FactoringEdition, RecapGroupsUnitsByReferenceAndLot) {
    // Each unit gets its own fac_imm, the line number padded to eight digits (1 gives 00000001).
    // Units can therefore only be grouped by what they share, the reference and the lot.
    auto unit = [](int lg, const char* lot) {
        return edition_line("000595", lg, "R", 1, 100, "2", 20.0,
                            {{"fac_imm", QStringLiteral("%1").arg(lg, 8, 10, QChar(u'0'))}, {"fac_id1", lot}});
    };
    document("vente.mdb", edition_header("000595"), {unit(1, "L1"), unit(2, "L2"), unit(3, "L1"), unit(4, "L1")});
    editions::EditionChoices c;
    c.option3 = 1;
    factoring("FAC", "000595", c);
    QStringList rows;
    // In a recap the group quantity is printed at X 10800, so each such text marks one group row.
    // The limit of 6100 leaves out the column heads, which sit higher up.
    for (const print::PrintOp& op : rec().ops())
        if (op.kind == print::OpKind::Text && op.x == 10800 && op.y > 6100)
            rows << at(4800, op.y) + " x" + op.text + " " + at(10100, op.y);
    // Ordered by lot within the reference; the amount of the group, not of one line.
    EXPECT_EQ(rows, (QStringList{"Lot N° : L1 x3 300,00", "Lot N° : L2 x1 100,00"}));
}

// The notice and the recorded answer are independent: a credit note prints the first and leaves
// fac_clm null. Its totals are stored negative, -50 and -60 with 20 % VAT, and the document type
// stays "FAC" although the title reads AVOIR.
TEST_F(FactoringEdition, CreditNoteIsNotAnsweredButCarriesTheNotice) {
    creditNote("vente.mdb", "000530");
    factoring("FAC", "000530");
    EXPECT_EQ(at(200, 5050), "AVOIR N° 000530 du 15/03/2026");
    EXPECT_NE(rec().findTextContaining("Pour être libératoire", 0), nullptr);
    EXPECT_TRUE(headerField("vente.mdb", "000530", "fac_clm").isNull());
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000530", "fac_ht").toDouble(), -50.0);
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000530", "fac_ttc").toDouble(), -60.0);
    EXPECT_EQ(gv().typ_doc, "FAC");
}

TEST_F(FactoringEdition, DeliveryNoteFromItsDatabaseWithTheDeliveryFilePage) {
    deliveryNote("000540");
    picture("dosbl_ZK.bmp");
    // The terms picture is supplied too, so its absence from the output is down to the document
    // kind and not to a missing file.
    picture("cgv_ZK.bmp");
    editions::EditionChoices c;
    c.nbBl = 1;
    c.nbFa = 0;
    factoring("LIV", "000540", c);
    EXPECT_EQ(at(200, 5050), "BON DE LIVRAISON N° 000540 du 15/03/2026");
    EXPECT_EQ(at(200, 5300), "Les produits sortent du dépôt principal");
    EXPECT_EQ(rec().findTextContaining("Pour être libératoire", 0), nullptr);
    EXPECT_EQ(rec().findTextContaining("Mode de Règlement", 0), nullptr);
    EXPECT_EQ(at(7000, 14700), "Mode Expédition :  Colissimo     N° Bon : B77");
    // The delivery file on a page of its own, full size at the corner; no terms page.
    const auto pictures = rec().opsOf(print::OpKind::Picture, 0, 0);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures.front().page, 2);
    // It fills the printable page, its proportions kept.
    EXPECT_NEAR(pictures.front().x2, print::current_printer().scaleWidth(), 1);
}

TEST_F(FactoringEdition, InvoicesFromTheSecondSalesDatabaseAndTheTermsPage) {
    // The second database is created with the schema of vente.mdb, and must exist before the
    // invoice is inserted. Number 000550 is put in this database alone, so Article D can only come
    // from there.
    data::create_database(inst.data() + "doranel.mdb", *data::registry().database("vente.mdb"));
    document("doranel.mdb", edition_header("000550"), {edition_line("000550", 1, "D", 1, 10.00)});
    picture("cgv_ZK.bmp");
    gv().aig_suivi = QStringLiteral("O");
    EXPECT_EQ(factoring("FAC", "000550"), 1);
    EXPECT_NE(printed("Article D"), nullptr);
    // The totals go back to the database the invoice was read from.
    EXPECT_DOUBLE_EQ(headerField("doranel.mdb", "000550", "fac_ht").toDouble(), 10.0);
    const auto pictures = rec().opsOf(print::OpKind::Picture, 0, 0);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures.front().page, 2);
}

TEST_F(FactoringEdition, WindowAsksTheFactoringAnswer) {
    document("vente.mdb", edition_header("000560"), {edition_line("000560", 1, "A", 1, 10.00)});
    deliveryNote("000561");
    auto* w = open<editions::QV_docZK>("FAC", "EDT", "000560", "000560");
    EXPECT_EQ(w->objectName(), "QV_docZK");
    EXPECT_EQ(w->windowTitle(), "Edition des Factures/Avoirs");
    EXPECT_TRUE(shown("Frame5"));
    EXPECT_EQ(find<QLineEdit>(w, "txtdureraro")->text(), "O");
    EXPECT_EQ(find<QLineEdit>(w, "txtexpfa")->text(), "1");
    // The answer must be a capital letter: a small "o" stops the print before anything is drawn,
    // and the field returns to "O".
    find<QLineEdit>(w, "txtdureraro")->setText("o");
    click(w, "Cmdok");
    settle();
    EXPECT_EQ(find<QLineEdit>(w, "txtdureraro")->text(), "O");  // refused, asked again
    EXPECT_TRUE(rec().ops().empty());
    find<QLineEdit>(w, "txtdureraro")->setText("N");
    // Both replies are set up before the click, because the print asks for the printer and the
    // letterhead while it runs.
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    messages.answer(ui::Answer::No);
    click(w, "Cmdok");
    settle();
    EXPECT_EQ(headerField("vente.mdb", "000560", "fac_clm").toString(), "N");
    // Once the print is done the window may be destroyed or merely hidden, and either counts as
    // closed. The old pointer is not used again: w is reassigned by the next open.
    EXPECT_TRUE(window.isNull() || !window->isVisible());

    w = open<editions::QV_docZK>("LIV", "EDT", "000561", "000561");
    EXPECT_EQ(w->windowTitle(), "Edition des Bons de Livraisons");
    // A delivery note takes no factoring answer, so its frame stays hidden even with the copy
    // counts on screen.
    EXPECT_FALSE(shown("Frame5"));
    EXPECT_EQ(find<QLineEdit>(w, "Txtexpbl")->text(), "1");
    EXPECT_FALSE(shown("txtexpfp"));
}

}  // namespace
}  // namespace kv::test
