// The factoring edition for the companies with layouts of their own: KJ (letterhead and footer
// at half size, recipient block higher, client line lower, " -- Imm : " on units), KJ at its
// site VQ (own pictures, no column rule at 10900, VAT code at 11200, the delivery address
// recorded for a delivery note, codes not submitted left out), JZ (the surgeon) and ZJ (the
// amount including tax).
#include "variant_fixture.h"
#include "data/schema.h"
#include "editions/QV_docZK.h"

#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QTemporaryDir>

namespace kv::test {
namespace {

// Prints the same kinds of documents for several company codes through the factoring profile and
// checks the layout details that change with the code or the site. company() sets both in the
// shared gv() state and has to be called before a print or before a window is opened. Documents,
// delivery addresses in blent.mdb and picture files are put in place first, then zk() or the
// window prints, and the helpers read the recording by position. Loops over several companies
// empty the recording at each turn, since they look at the same heights again.
class FactoringCompanies : public VariantFixture {
protected:
    FactoringCompanies() : VariantFixture(QStringLiteral("KJ"), QStringLiteral("KJ MEDICAL")) {}
    // Sets code and site together. Leaving the site out clears the one set before, so changing
    // company in a loop carries nothing over.
    void company(const char* code, const char* site = "") {
        gv().cod_ste = QString::fromLatin1(code);
        gv().cod_dossier = QString::fromLatin1(site);
    }
    int zk(const QString& kind, const QString& no, editions::EditionChoices c = {}) {
        return print(kind, no, no, c, editions::factoring_profile());
    }
    // One delivery-note copy and no invoice copy, with values unless "N" is passed.
    static editions::EditionChoices deliveryCopy(const QString& valued = QStringLiteral("O")) {
        editions::EditionChoices c;
        c.nbBl = 1;
        c.nbFa = 0;
        c.txtval = valued;
        return c;
    }
    // Expects exactly five address lines, because the statement has six places: the number and the
    // five lines. A null QVariant stores an empty field, which the tests use as one form of a
    // blank line.
    void address(const db::Database& blent, const QString& no, const QVariantList& lines) {
        QVariantList values{no};
        values << lines;
        blent.execute(QStringLiteral("insert into strbl (bl_cod, bl_l1, bl_l2, bl_l3, bl_l4, bl_l5) values (?,?,?,?,?,?)"),
                      values);
    }
    // Collects the texts of one column over all pages, in printing order. An empty result proves
    // that nothing stands in the column at any height, which at() cannot show.
    std::vector<print::PrintOp> textsAtX(double x) const {
        std::vector<print::PrintOp> out;
        for (const print::PrintOp& op : rec().ops())
            if (op.kind == print::OpKind::Text && op.x == x) out.push_back(op);
        return out;
    }
    // Returns the recorded operation itself, so that its font can be checked too, or null when
    // nothing stands there. The pointer leads into the recording and must not be used after that
    // has been emptied.
    const print::PrintOp* textAt(double x, double y) const {
        for (const print::PrintOp& op : rec().ops())
            if (op.kind == print::OpKind::Text && op.x == x && op.y == y) return &op;
        return nullptr;
    }
    // The unit number comes from the line number, padded to eight digits, and replaces any fac_imm
    // in the map passed. Units of one document thus stay distinct, each at 50.00 with 20 % tax.
    static QVariantMap unit(const QString& no, int lg, QVariantMap more) {
        more.insert("fac_imm", QStringLiteral("%1").arg(lg, 8, 10, QChar(u'0')));
        return edition_line(no, lg, "U", 1, 50.00, "2", 20.0, more);
    }
};

TEST_F(FactoringCompanies, KjInvoiceHalfSizePicturesHigherAddressLowerClientLine) {
    company("KJ");
    picture("ent_KJ.bmp");
    picture("pied_KJ.bmp");
    // Queued before the print, which asks the question.
    messages.answer(ui::Answer::Yes);  // "Edition avec Entete ? "
    document("vente.mdb", edition_header("000700", {{"fac_refc", "CDE-1"}, {"fac_pat", "DUPONT"}}),
             {edition_line("000700", 1, "A", 1, 10.00, "2", 20.0, {{"fac_fref", "X9"}}),
              unit("000700", 2, {{"fac_id1", "LOT"}, {"fac_id2", "P"}, {"fac_fref", "77"}}),
              unit("000700", 3, {{"fac_typ", "N"}, {"fac_id1", "L1"}, {"fac_id2", "P1"}, {"fac_fref", "78"}}),
              unit("000700", 4, {{"fac_typ", "G"}, {"fac_id1", "D1"}, {"fac_id2", "T1"}, {"fac_fref", "79"}})});
    EXPECT_EQ(zk("FAC", "000700"), 1);
    // The recipient block from 2300, the client line 800 lower than the block's end + 400.
    EXPECT_EQ(at(6500, 2300), "CLINIQUE DU PARC - BLOC");
    EXPECT_EQ(at(6500, 2550), "Service achats");
    EXPECT_EQ(at(6500, 2800), "12 avenue des Lilas");
    // The town keeps the sixth row of the block, 2300 + 5 x 250 = 3550, even when rows before it
    // are empty. The client line follows from it: 3550 + 400 + 800 = 4750.
    EXPECT_EQ(at(6500, 3550), "69003 LYON");
    EXPECT_EQ(at(200, 4750), "CLIENT N° : 000001");
    EXPECT_EQ(at(6500, 4750), " N° Intracommunautaire : FR40123456789");
    EXPECT_EQ(at(200, 5250), "FACTURE N° 000700 du 15/03/2026");
    EXPECT_EQ(at(200, 5500), "Commande : CDE-1");
    EXPECT_EQ(at(7100, 5500), "DUPONT");
    EXPECT_EQ(at(0, 5700), QString(155, u'_'));
    EXPECT_EQ(at(100, 6000), "Référence");
    EXPECT_EQ(at(11000, 6000), "T");
    // The column mark at 10900 is present for this company and disappears at its site.
    EXPECT_EQ(at(10900, 6000), "|");
    EXPECT_EQ(at(11200, 6000), "");  // no "TTC" head
    EXPECT_EQ(at(0, 6200), QString(155, u'_'));
    // The lines from 6300: the article's reference without its suffix.
    EXPECT_EQ(printed("Article A")->y, 6550);
    // The line's fac_fref "X9" must not follow the reference. On units the same field is printed,
    // as the "Imm" number.
    EXPECT_EQ(at(100, 6550), "A");
    const double u2 = printed("Article U")->y;
    // The wording depends on fac_typ: without one the lot and the piece have labels, type N joins
    // them behind "Lot N° :", and type G prints donor and tissue without the "Imm" number.
    EXPECT_EQ(at(4800, u2), "Lot : LOT -- Pièce : P -- Imm : 77");
    // A lot shorter than the ten characters a lot is cut at holds no continuation: its serial
    // stands apart.
    EXPECT_NE(printed("Lot N° : L1 P1 -- Imm : 78"), nullptr);
    EXPECT_NE(printed("Donneur D1 Tissu T1"), nullptr);
    EXPECT_EQ(rec().findTextContaining("Imm : 79", 0), nullptr);
    // Letterhead at (200, 200) and footer at (2000, 15300), both at half size (300 x 150
    // pixels are 4500 x 2250 twips), under a black rule across the foot: both under the
    // company footer text at 15000, not over it.
    const auto pictures = rec().opsOf(print::OpKind::Picture, 1);
    ASSERT_EQ(pictures.size(), 2u);
    // For a picture x2 and y2 hold the width and height, 4500 / 2 = 2250 and 2250 / 2 = 1125. For
    // the line below they hold its end point.
    EXPECT_EQ(std::tuple(pictures[0].x, pictures[0].y, pictures[0].x2, pictures[0].y2), std::tuple(200., 200., 2250., 1125.));
    EXPECT_EQ(std::tuple(pictures[1].x, pictures[1].y, pictures[1].x2, pictures[1].y2), std::tuple(2000., 15300., 2250., 1125.));
    const auto lines = rec().opsOf(print::OpKind::Line, 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(std::tuple(lines[0].x, lines[0].y, lines[0].x2, lines[0].y2), std::tuple(100., 15250., 11500., 15250.));
    const print::PrintOp* footer = printed(gv().pied_ste);
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->y, 15000);
    // The footer text starts at 15000, so its height has to stay under 250 for it to end above the
    // rule at 15250.
    EXPECT_LT(footer->y + print::current_printer().textHeight(), lines[0].y);
    // One article at 10.00 and three units at 50.00.
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000700", "fac_ht").toDouble(), 160.0);
}

TEST_F(FactoringCompanies, KjCreditNoteAndDeliveryNoteKeepTheirDistances) {
    company("KJ");
    creditNote("vente.mdb", "000701");
    zk("FAC", "000701");
    EXPECT_EQ(at(200, 5250), "AVOIR N° 000701 du 15/03/2026");
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000701", "fac_ttc").toDouble(), -60.0);
    EXPECT_EQ(at(300, 13900), "2");
    EXPECT_EQ(at(7600, 14100), "-60,00  EUR");

    clearRecording();
    deliveryNote("000702");
    zk("LIV", "000702", deliveryCopy());
    EXPECT_EQ(at(6500, 2300), "CLINIQUE DU PARC - BLOC");  // no delivery address outside the site
    EXPECT_EQ(at(200, 5250), "BON DE LIVRAISON N° 000702 du 15/03/2026");
    EXPECT_EQ(at(200, 5500), "Les produits sortent du dépôt principal");
    // The depot sentence takes a row of its own on a delivery note, so heads and lines stand 250
    // lower than on an invoice: 6250 for 6000 and 6800 for 6550.
    EXPECT_EQ(at(100, 6250), "Référence");
    EXPECT_EQ(printed("Article A")->y, 6800);
    EXPECT_EQ(at(7000, 14700), "Mode Expédition :  Colissimo     N° Bon : B77");
}

TEST_F(FactoringCompanies, KjSiteDeliveryNotePrintsItsRecordedAddress) {
    company("KJ", "VQ");
    picture("ent_VQ.bmp");
    picture("pied_VQ.bmp");
    // The company's letterhead is present beside the site's. Two pictures are expected in all, so
    // it must not be printed as well.
    picture("ent_KJ.bmp");
    messages.answer(ui::Answer::Yes);
    // The third line is null and the fourth holds spaces; neither may pull the town up.
    address(inst.open("blent.mdb"), "000710", {"Bloc opératoire B", "Quai de livraison 3", QVariant(), "  ", "38000 GRENOBLE"});
    document("bonliv.mdb", edition_header("000710"),
             {unit("000710", 1, {{"fac_tip", "NON SOUMIS"}, {"fac_id1", "L7"}}),
              edition_line("000710", 2, "B", 2, 5.00, "2", 20.0, {{"fac_tip", " NSOUMIS "}}),
              edition_line("000710", 3, "C", 1, 5.00, "2", 20.0, {{"fac_tip", "ABC"}})});
    zk("LIV", "000710", deliveryCopy());
    EXPECT_EQ(at(6500, 2300), "Adresse de Livraison");
    EXPECT_EQ(at(6500, 2550), "Bloc opératoire B");
    EXPECT_EQ(at(6500, 2800), "Quai de livraison 3");
    // The heading takes 2300 and the five lines follow from 2550, so the fifth stands at 2550 + 4
    // x 250 = 3550, where the client's town would be.
    EXPECT_EQ(at(6500, 3550), "38000 GRENOBLE");
    EXPECT_EQ(printed("CLINIQUE DU PARC - BLOC"), nullptr);
    EXPECT_EQ(printed("Service achats"), nullptr);
    EXPECT_EQ(at(200, 4750), "CLIENT N° : 000001");
    // The head "T" and the VAT codes at 11200; no column rule at 10900 anywhere.
    EXPECT_EQ(at(11200, 6250), "T");
    // The "T" has moved to 11200 and must not be left at its usual place too.
    EXPECT_EQ(at(11000, 6250), "");
    EXPECT_EQ(at(11200, printed("Article B")->y), "2");
    EXPECT_TRUE(textsAtX(10900).empty());
    // Guards the check above: the neighbouring marks at 11100 are still printed, so the empty
    // column is not the result of a page without marks.
    EXPECT_FALSE(textsAtX(11100).empty());
    // Codes not submitted are left out, any other text is printed.
    EXPECT_EQ(rec().findTextContaining("SOUMIS", 0), nullptr);
    EXPECT_NE(printed("Code TIPS : ABC"), nullptr);
    EXPECT_EQ(printed("Article B")->y, printed("Article U")->y + 1000);  // the unit's code row stays, empty
    // The site's own pictures: the letterhead at its own size, the footer at half size at 500,
    // under the company footer text.
    const auto pictures = rec().opsOf(print::OpKind::Picture, 1);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(std::tuple(pictures[0].x, pictures[0].y, pictures[0].x2, pictures[0].y2), std::tuple(200., 200., 4500., 2250.));
    EXPECT_EQ(std::tuple(pictures[1].x, pictures[1].y, pictures[1].x2, pictures[1].y2), std::tuple(500., 15300., 2250., 1125.));
}

// Follows the user's path: the window opens without numbers, the range is typed and validated, and
// the print choices then appear. The result must have the same address block and columns as a
// print through the profile.
TEST_F(FactoringCompanies, KjSiteReprintOfADeliveryNoteThroughTheWindow) {
    company("KJ", "VQ");
    address(inst.open("blent.mdb"), "000715", {"Bloc opératoire B", QVariant(), QVariant(), QVariant(), "38000 GRENOBLE"});
    deliveryNote("000715");
    auto* w = open<editions::QV_docZK>("LIV", "RED");
    EXPECT_EQ(w->windowTitle(), "Edition des Bons de Livraisons");
    EXPECT_EQ(find<QGroupBox>(w, "Frame1")->title(), "SELECTION DES BONS DE LIVRAISON A EDITER");
    EXPECT_TRUE(shown("Frame8"));  // the line layout is offered to KJ
    // The short number is typed on purpose; the title checked below shows that it reaches document
    // 000715.
    type_into(w, "txtfirstfac", "715");
    type_into(w, "txtlastfac", "715");
    click(w, "cmdvalide");
    settle();
    EXPECT_TRUE(shown("Frame3"));
    EXPECT_FALSE(shown("Frame5"));
    EXPECT_EQ(find<QLineEdit>(w, "Txtexpbl")->text(), "1");
    type_into(w, "Txtval", "n");
    // The small letter typed is turned into a capital, the form deliveryCopy() also passes.
    EXPECT_EQ(find<QLineEdit>(w, "Txtval")->text(), "N");
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    messages.answer(ui::Answer::No);
    click(w, "Cmdok");
    settle();
    EXPECT_EQ(at(6500, 2300), "Adresse de Livraison");
    EXPECT_EQ(at(6500, 2550), "Bloc opératoire B");
    EXPECT_EQ(at(6500, 3550), "38000 GRENOBLE");
    EXPECT_EQ(at(200, 5250), "BON DE LIVRAISON N° 000715 du 15/03/2026");
    // The unit price column stays empty because "N" asks for a note without values.
    EXPECT_EQ(at(8800, printed("Article A")->y), "");  // not valued
    EXPECT_EQ(rec().findTextContaining("NET A PAYER", 0), nullptr);
    EXPECT_TRUE(textsAtX(10900).empty());
}

// The recorded address needs three things together: the site, a delivery note and at least one
// line that is not blank. Each case lacks one of them or has no row at all, and the client's own
// address must come back.
TEST_F(FactoringCompanies, ClientAddressWhenNoDeliveryAddressApplies) {
    const db::Database blent = inst.open("blent.mdb");
    // Empty text, spaces and null count alike as blank.
    address(blent, "000720", {"", "   ", QVariant(), QVariant(), " "});  // five blank lines
    address(blent, "000722", {"Entrepôt Sud", QVariant(), QVariant(), QVariant(), QVariant()});
    address(blent, "000723", {"Entrepôt Nord", QVariant(), QVariant(), QVariant(), QVariant()});
    deliveryNote("000720");
    deliveryNote("000721");  // no row
    deliveryNote("000722");
    document("vente.mdb", edition_header("000723"), {edition_line("000723", 1, "A", 1, 10.00)});
    struct Case {
        const char* site;
        const char* kind;
        const char* no;
    } cases[] = {{"VQ", "LIV", "000720"}, {"VQ", "LIV", "000721"}, {"", "LIV", "000722"}, {"VQ", "FAC", "000723"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.no);
        clearRecording();
        // Called at each turn because the site changes between the cases.
        company("KJ", c.site);
        zk(c.kind, c.no, QLatin1String(c.kind) == QLatin1String("LIV") ? deliveryCopy() : editions::EditionChoices{});
        EXPECT_EQ(at(6500, 2300), "CLINIQUE DU PARC - BLOC");
        EXPECT_EQ(at(6500, 2550), "Service achats");
        EXPECT_EQ(rec().findTextContaining("Adresse de Livraison", 0), nullptr);
        // The two recorded addresses both begin with this word, so one search covers them.
        EXPECT_EQ(rec().findTextContaining("Entrepôt", 0), nullptr);
    }
}

TEST_F(FactoringCompanies, KjSiteAddressFileOfTheSecondCompanyFolderAndAMissingOne) {
    company("KJ", "VQ");
    QTemporaryDir second, empty;
    // The folder is joined to the file name as plain text, so it must end with a slash.
    const QString folder = second.path() + QLatin1Char('/');
    data::create_database(folder + "blent.mdb", *data::registry().database("blent.mdb"));
    address(db::Database::open(folder + "blent.mdb"), "000730", {"Plateforme logistique", QVariant(), QVariant(), QVariant(), QVariant()});
    // The same number is stored in both files with different addresses, so the printed line tells
    // which file was read.
    address(inst.open("blent.mdb"), "000730", {"Adresse du dossier de données", QVariant(), QVariant(), QVariant(), QVariant()});
    deliveryNote("000730");
    // Once this folder is set, its file takes the place of the one in the data folder.
    gv().chemin_ste2 = folder;
    zk("LIV", "000730", deliveryCopy());
    EXPECT_EQ(at(6500, 2550), "Plateforme logistique");

    // A second company's folder without the file: the load says so and the window closes,
    // nothing is printed; the working folder is never read instead.
    clearRecording();
    gv().chemin_ste2 = empty.path() + QLatin1Char('/');
    const QString working = QDir::currentPath();
    // This folder holds a usable blent.mdb with the right number, so opening the file by its bare
    // name would succeed and be noticed.
    QDir::setCurrent(second.path());  // a "blent.mdb" in the working folder changes nothing
    auto* w = open<editions::QV_docZK>("LIV", "EDT", "000730", "000730");
    // Restored before the first ASSERT, which leaves the function on failure; the process would
    // otherwise stay in a temporary folder that is about to be removed.
    QDir::setCurrent(working);
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_TRUE(messages.last().contains("blent.mdb")) << messages.last().toStdString();
    settle();
    // The window may be destroyed or merely hidden; both count as closed.
    EXPECT_TRUE(window.isNull() || !w->isVisible());
    EXPECT_TRUE(rec().ops().empty());
}

TEST_F(FactoringCompanies, KjSiteSubHeadersHaveNoRuleAt10900) {
    company("KJ", "VQ");
    invoiceWithNotes("vente.mdb", "000740");
    zk("FAC", "000740");
    const print::PrintOp* sub = rec().findTextContaining("Bon de Livraison N° 000501 du 02/03/2026", 0);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->x, 100);
    EXPECT_EQ(at(11100, sub->y), "|");
    EXPECT_EQ(at(10600, sub->y), "|");
    // The sub-header text starts at 100 and runs across the first columns, so no mark may stand at
    // 1100, while those at 10600 and 11100 remain.
    EXPECT_EQ(at(1100, sub->y), "");
    EXPECT_TRUE(textsAtX(10900).empty());
    EXPECT_EQ(at(11200, printed("Article A")->y), "2");
}

TEST_F(FactoringCompanies, JzPrintsTheSurgeonOnTheOrderLineAndTheSubHeader) {
    company("JZ");
    const QString no = "000750";
    document("vente.mdb", edition_header(no, {{"fac_chr", "MTN"}, {"fac_pat", "DURAND"}}),
             {edition_line(no, 1, "A", 1, 10.00, "2", 20.0, {{"fac_nbl", "000501"}})});
    // The sub-header has a surgeon of its own, different from the header's, so each place is seen
    // to read its own row.
    subHeader("vente.mdb", edition_header(no, {{"fac_lg", "F01"}, {"fac_blv", "000501"}, {"fac_datf", "02/03/2026"},
                                               {"fac_refc", "CDE-7"}, {"fac_chr", "BLC"}}));
    zk("FAC", no);
    EXPECT_EQ(at(9000, 5300), "MTN");
    EXPECT_EQ(at(7100, 5300), "DURAND");
    EXPECT_EQ(at(200, 5300), "");  // no order: nothing, not even "Commande : "
    EXPECT_NE(printed("Bon de Livraison N° 000501 du 02/03/2026       Commande : CDE-7  /BLC"), nullptr);

    // Another company prints no surgeon.
    clearRecording();
    // The same document printed under another code. The whole sub-header text is compared, so it
    // has to end after the order reference.
    company("ZK");
    zk("FAC", no);
    EXPECT_EQ(at(9000, 5300), "");
    EXPECT_NE(printed("Bon de Livraison N° 000501 du 02/03/2026       Commande : CDE-7"), nullptr);
}

TEST_F(FactoringCompanies, ZjPrintsTheAmountIncludingTax) {
    company("ZJ");
    document("vente.mdb", edition_header("000760"),
             {edition_line("000760", 1, "A", 1, 10.50, "2", 20.0, {{"fac_li2", "Second texte"}}),
              edition_line("000760", 2, "B", 2, 10.00)});
    zk("FAC", "000760");
    EXPECT_EQ(at(11200, 5800), "TTC");
    EXPECT_EQ(at(11000, 5800), "T");
    const double a = printed("Article A")->y;
    const print::PrintOp* ttc = textAt(11170, a);
    ASSERT_NE(ttc, nullptr);
    // 10.50 x 1.20 = 12,6, with one decimal, while 2 x 10.00 x 1.20 prints as "24" with none.
    EXPECT_EQ(ttc->text, "12,6");  // as stored, no mask
    EXPECT_EQ(ttc->font.size, 6);
    EXPECT_EQ(printed("Second texte")->font.size, 8);  // the next text is in 8 points again
    EXPECT_EQ(at(11170, printed("Article B")->y), "24");

    // A credit note shows its negative amount; a delivery note without values shows none.
    clearRecording();
    creditNote("vente.mdb", "000761");
    zk("FAC", "000761");
    EXPECT_EQ(at(11170, printed("Article R")->y), "-60");
    clearRecording();
    deliveryNote("000762");
    zk("LIV", "000762", deliveryCopy("N"));
    // The head stays on a note without values; only the amounts below it go. It stands 250 lower
    // than on an invoice, at 6050.
    EXPECT_EQ(at(11200, 6050), "TTC");
    EXPECT_EQ(at(11170, printed("Article A")->y), "");
}

TEST_F(FactoringCompanies, ZjRecapRowShowsTheGroupsAmountIncludingTax) {
    company("ZJ");
    document("vente.mdb", edition_header("000770"),
             {unit("000770", 1, {{"fac_id1", "L1"}}), unit("000770", 2, {{"fac_id1", "L1"}}),
              unit("000770", 3, {{"fac_id1", "L1"}})});
    editions::EditionChoices c;
    // Asks for the recap layout: the three units with lot L1 become one row with quantity 3, a net
    // of 3 x 50 = 150,00 and 150 x 1.20 = 180 including tax.
    c.option3 = 1;
    zk("FAC", "000770", c);
    const auto rows = textsAtX(10800);
    // Exactly one quantity proves that the units were grouped, and the check must pass before
    // rows[0] is read.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].text, "3");
    EXPECT_EQ(at(10100, rows[0].y), "150,00");
    EXPECT_EQ(at(11170, rows[0].y), "180");
}

TEST_F(FactoringCompanies, EachCompanyPrintsItsCreditNoteAndDeliveryNote) {
    creditNote("vente.mdb", "000790");
    document("bonliv.mdb", edition_header("000791", {{"fac_chr", "CHR"}, {"fac_refc", "BC-9"}}),
             {edition_line("000791", 1, "A", 3, 10.00)});
    // Each row holds the expectations for one company, and heights are given relative to its
    // title. A new layout is covered by adding a row.
    struct Case {
        const char* code;
        const char* site;
        double title;  // y of the title; the heads 750 lower (1000 on a delivery note)
        double t;      // x of the head "T" and of the VAT codes
        bool surgeon, ttc, rule10900;
    } cases[] = {{"KJ", "", 5250, 11000, false, false, true},
                 {"KJ", "VQ", 5250, 11200, false, false, false},
                 {"JZ", "", 5050, 11000, true, false, true},
                 {"ZJ", "", 5050, 11000, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + c.site);
        company(c.code, c.site);
        clearRecording();
        // The same credit note is printed again for each company, and the total must be -60 each
        // time, so the totals written back by one print do not add up in the next.
        zk("FAC", "000790");
        EXPECT_EQ(at(200, c.title), "AVOIR N° 000790 du 15/03/2026");
        EXPECT_EQ(at(c.t, c.title + 750), "T");
        const double r = printed("Article R")->y;
        EXPECT_EQ(at(c.t, r), "2");
        EXPECT_EQ(at(11170, r), c.ttc ? "-60" : "");
        // The place 11200 has two uses: the "TTC" head for the company that prints amounts with
        // tax, and the "T" head at the site. For the others it is empty.
        EXPECT_EQ(at(11200, c.title + 750), c.ttc ? "TTC" : c.t == 11200 ? "T" : "");
        EXPECT_EQ(textsAtX(10900).empty(), !c.rule10900);
        EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000790", "fac_ttc").toDouble(), -60.0);

        clearRecording();
        zk("LIV", "000791", deliveryCopy());
        EXPECT_EQ(at(200, c.title), "BON DE LIVRAISON N° 000791 du 15/03/2026");
        EXPECT_EQ(at(200, c.title + 250), "Les produits sortent du dépôt principal");
        // The depot sentence takes the row at 250, so the order line comes at 500, with the
        // surgeon on the same row.
        EXPECT_EQ(at(200, c.title + 500), "Commande : BC-9");
        EXPECT_EQ(at(9000, c.title + 500), c.surgeon ? "CHR" : "");
        EXPECT_EQ(at(c.t, c.title + 1000), "T");
        EXPECT_EQ(at(c.t, printed("Article A")->y), "2");
        EXPECT_EQ(rec().findTextContaining("Mode de Règlement", 0), nullptr);
        // 3 x 10.00, written back to the delivery-note database even though the document is not an
        // invoice.
        EXPECT_DOUBLE_EQ(headerField("bonliv.mdb", "000791", "fac_ht").toDouble(), 30.0);
    }
}

// Five codes are tried, two with the choice and three without. The code is set before the window
// opens, and the reprint mode shows the selection frame whose title is also checked.
TEST_F(FactoringCompanies, LineLayoutChoiceOfferedToZjAndKjOnly) {
    document("vente.mdb", edition_header("000780"), {edition_line("000780", 1, "A", 1, 10.00)});
    for (const char* code : {"ZJ", "KJ", "ZK", "JZ", "AB"}) {
        SCOPED_TRACE(code);
        company(code);
        auto* w = open<editions::QV_docZK>("FAC", "RED");
        const bool offered = QLatin1String(code) == QLatin1String("ZJ") || QLatin1String(code) == QLatin1String("KJ");
        // Asks whether the frame would show within its window, so the answer does not depend on
        // the window itself being on screen.
        EXPECT_EQ(find<QGroupBox>(w, "Frame8")->isVisibleTo(w), offered);
        EXPECT_EQ(find<QGroupBox>(w, "Frame1")->title(), "SELECTION DES FACTURES/AVOIRS A EDITER");
        // Removes this window before the next code is tried, and settle() lets the remaining
        // events run.
        delete window.data();
        settle();
    }
}

}  // namespace
}  // namespace kv::test
