// The barcode editions: the reserved heights, codes and label rows of the reimbursement codes;
// delivery notes and invoices with registered units and several codes a line printed on the
// recording printer (texts, positions, symbols, page breaks); the three windows driven as an
// operator does, each once to a PDF file read back and scanned.
#include "barcode_fixture.h"
#include "editions/QV_docbarre.h"
#include "editions/QV_docbarreKstr.h"
#include "editions/ZRB_docbarre.h"
#include "editions/barcode_lpp.h"
#include "editions/barcode_profiles.h"
#include "platform/barcode/code128.h"

#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>

namespace kv::test {
namespace {

using editions::hauteur_lpp;
using editions::lpp_codes;
using editions::lpp_label_rows;

TEST(BarcodeLpp, ReservedHeights) {
    struct Case {
        const char* tip;
        double height;
    } cases[] = {{"", 0},          {"0000000", 0},   {"MULTI", 400},     {"31834 10", 400},
                 {"3183410", 900}, {"  3183410 ", 900}, {"1234", 900},    {"31834101234567", 2000},
                 {"12345678", 2000}, {"123456789012345", 3100}, {"12345678901234567890123456789012345", 3100}};
    for (const Case& c : cases) EXPECT_EQ(hauteur_lpp(QString::fromLatin1(c.tip)), c.height) << c.tip;
    EXPECT_EQ(hauteur_lpp(QString(), true), 0);
}

TEST(BarcodeLpp, CodesOfTheField) {
    EXPECT_EQ(lpp_codes(" 3183410 "), QStringList{"3183410"});
    EXPECT_EQ(lpp_codes("3183410123"), (QStringList{"3183410", "123"}));
    EXPECT_EQ(lpp_codes("1111111222222233333334444444555555566666"),
              (QStringList{"1111111", "2222222", "3333333", "4444444", "5555555"}));
}

TEST(BarcodeLpp, LabelRows) {
    const QString forty(40, u'A');
    EXPECT_EQ(lpp_label_rows(forty), QStringList{forty});
    // Fifty characters with blanks at positions 30 and 45.
    const QString fifty = QString(29, u'B') + ' ' + QString(14, u'C') + ' ' + QString(5, u'D');
    ASSERT_EQ(fifty.size(), 50);
    EXPECT_EQ(lpp_label_rows(fifty), (QStringList{fifty.left(30), fifty.mid(30)}));
    // Sixty without a blank, or with its blanks before position 41: one row.
    EXPECT_EQ(lpp_label_rows(QString(60, u'E')), QStringList{QString(60, u'E')});
    const QString early = QString(10, u'F') + ' ' + QString(49, u'G');
    EXPECT_EQ(lpp_label_rows(early), QStringList{early});
    // A first blank at position 41 or beyond: the label stays whole.
    const QString late = QString(45, u'H') + ' ' + QString(10, u'I');
    EXPECT_EQ(lpp_label_rows(late), QStringList{late});
    EXPECT_EQ(lpp_label_rows("  Court  "), QStringList{"Court"});
}

class BarcodeEdition : public EditionFixture {
protected:
    BarcodeEdition() = default;
    BarcodeEdition(const QString& code, const QString& name) : EditionFixture(code, name) {}
    void SetUp() override {
        EditionFixture::SetUp();
        barcode_lpp_labels(mondrel);
    }
    // Bars drawn: (page, x of the first bar, y of its top).
    std::vector<print::PrintOp> symbols(int page = 0) const { return barcode_symbols(rec(), page); }
    const print::PrintOp* text(const QString& t) const { return rec().findText(t, 0); }
};

TEST_F(BarcodeEdition, InvoiceLinesPrintTheirCodesAsSymbolsWithLabels) {
    document("vente.mdb", edition_header("000300"),
             {barcode_unit("000300", 1, "HANCHE", "0001", "3183410"),
              barcode_unit("000300", 2, "VIS", "0002", "31123453183410"),
              barcode_unit("000300", 3, "GENOU", "0003", "3155555", {{"fac_typ", "N"}, {"fac_id1", "ABCDEFGHIJ"}, {"fac_id2", "KL"}}),
              edition_line("000300", 4, "DIVERS", 2, 5.0, "2", 20.0, {{"fac_tip", "MULTI"}}),
              edition_line("000300", 5, "TX", 0, 0, "0", 0, {{"fac_memo", "Livré au bloc"}, {"fac_ht", QVariant()}})});
    EXPECT_EQ(print("FAC", "000300", "000300", {}, editions::barcode_profile()), 1);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();

    // The first unit: its first row is the first line of the page, no rule above it.
    const print::PrintOp* hanche = text("Article HANCHE");
    ASSERT_TRUE(hanche);
    const double first = hanche->y;
    EXPECT_EQ(first, 6600);  // the page header leaves Y at 6400
    EXPECT_EQ(hanche->x, 1200);
    EXPECT_EQ(at(8000, first), "03/2027");
    EXPECT_EQ(at(10700, first), "1");
    EXPECT_EQ(at(8800, first), "100,00");
    EXPECT_EQ(at(100, first + 200), "HANCHE");
    EXPECT_EQ(at(1200, first + 400), "Lot : LOT0001 -- Pièce : P1");
    ASSERT_TRUE(text("Codification TIPS / LPP"));
    EXPECT_EQ(text("Codification TIPS / LPP")->x, 5500);
    EXPECT_EQ(text("Identification"), nullptr);
    // One symbol at x 5800 on the first row, its readable code under the bars, its label 500 lower.
    const auto s = symbols();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_NEAR(s[0].x, 5800 + 150 + kBarcodePen, 1e-6);
    EXPECT_NEAR(s[0].y, first + kBarcodePen, 1e-6);
    const print::PrintOp* readable = text("3183410");
    ASSERT_TRUE(readable);
    EXPECT_EQ(readable->y, first + 310);
    const print::PrintOp* label = text("Prothèse totale de hanche, cotyle");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->y, first + 500);
    EXPECT_EQ(label->font.name, "Arial Narrow");
    EXPECT_EQ(label->font.size, 7);
    EXPECT_GT(label->x, 4700);

    // The second line: ruled off 200 below the column of the first (which ends 700 below its
    // first row, lower than its three text rows), two symbols 900 apart.
    const print::PrintOp* vis = text("Article VIS");
    ASSERT_TRUE(vis);
    EXPECT_EQ(vis->y, first + 700 + 200 + 200);
    bool ruled = false;
    for (const auto& op : rec().opsOf(print::OpKind::Line, 0, 0))
        if (op.y == first + 900 && op.x == 0 && op.x2 == 11400) ruled = true;
    EXPECT_TRUE(ruled);
    EXPECT_NEAR(s[1].y, vis->y + kBarcodePen, 1e-6);
    EXPECT_NEAR(s[2].y, vis->y + 900 + kBarcodePen, 1e-6);
    EXPECT_EQ(text("Vis d'ostéosynthèse")->y, vis->y + 500);

    // A lot split over two fields; a long label over two rows.
    const print::PrintOp* genou = text("Article GENOU");
    ASSERT_TRUE(genou);
    EXPECT_EQ(at(1200, genou->y + 400), "Lot : ABCDEFGHIJKL");
    const QStringList rows = lpp_label_rows("Implant de reconstruction articulaire du genou pour reprise de prothèse");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(text(rows[0])->y, genou->y + 500);
    EXPECT_EQ(text(rows[1])->y, genou->y + 700);

    // A TIPS field prints as text at x 4800; the memo of a text line at x 1200.
    const print::PrintOp* tips = text("Code TIPS : MULTI");
    ASSERT_TRUE(tips);
    EXPECT_EQ(tips->x, 4800);
    EXPECT_EQ(at(1200, tips->y), "Article DIVERS");
    EXPECT_EQ(at(10700, tips->y), "2");
    EXPECT_TRUE(text("Livré au bloc"));
    EXPECT_EQ(text("Livré au bloc")->x, 1200);
    // Totals written back as the standard edition does.
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000300", "fac_ht").toDouble(), 310.0);
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000300", "fac_ttc").toDouble(), 372.0);
}

// The page of company QX ends higher: frame to 12000, totals box from 12000, page number at
// 12300, payment terms and mentions from 13500.
TEST_F(BarcodeEdition, PageHeaderFrameAndFooterOfTheBarcodeEdition) {
    document("vente.mdb", edition_header("000330", {{"fac_refc", "CDE-77"}, {"fac_pat", "Mme MARTIN"}}),
             {barcode_unit("000330", 1, "HANCHE", "0031", "3183410")});
    print("FAC", "000330", "000330", {}, editions::barcode_profile());
    EXPECT_EQ(at(6500, 2900), "CLINIQUE DU PARC - BLOC");
    EXPECT_EQ(at(0, 4550), "CLIENT N° : 000001");
    EXPECT_EQ(at(6500, 4550), " N° Intracommunautaire : FR40123456789");
    EXPECT_EQ(at(0, 5050), "FACTURE N° 000330 du 15/03/2026");
    EXPECT_EQ(at(0, 5300), "Commande : CDE-77");
    EXPECT_EQ(at(7100, 5300), "Mme MARTIN");
    for (auto [x, head] : {std::pair{100.0, "Référence"}, {5500.0, "Codification TIPS / LPP"}, {8000.0, "Pérempt"},
                           {8800.0, "P.U. HT"}, {9950.0, "Montant HT"}, {10650.0, "Qté"}, {11100.0, "Tva"}})
        EXPECT_EQ(at(x, 6200), QString::fromUtf8(head)) << head;
    bool frame = false, totals = false;
    for (const auto& op : rec().opsOf(print::OpKind::Box, 0, 0)) {
        if (op.x == 0 && op.y == 6000 && op.x2 == 11400 && op.y2 == 12000 && op.draw_width == 3) frame = true;
        if (op.x == 0 && op.y == 12000 && op.x2 == 9000 && op.y2 == 13200) totals = true;
    }
    EXPECT_TRUE(frame);
    EXPECT_TRUE(totals);
    EXPECT_EQ(at(10000, 12300), "Page : 1");
    EXPECT_EQ(at(7700, 12100), "NET A PAYER");
    EXPECT_EQ(at(7600, 12600), "120,00  EUR");
    EXPECT_EQ(at(300, 12400), "2");
    EXPECT_EQ(at(0, 13500), "Mode de Règlement : Virement à 30 jours - Echéance : 14/04/2026");
    EXPECT_EQ(at(0, 14100), "Escompte pour paiement anticipé : néant.");
    // The company footer text under the mentions, not over them.
    ASSERT_TRUE(text(gv().pied_ste));
    EXPECT_EQ(text(gv().pied_ste)->y, 14100 + 250);  // no shipping line: no row kept for it
}

class BarcodeEditionOther : public BarcodeEdition {
protected:
    BarcodeEditionOther() : BarcodeEdition(QStringLiteral("AB"), QStringLiteral("SOCIETE TEST")) {}
};

// Elsewhere the box stands from 13200 to 14400: the payment terms and mentions go under it
// instead of over its rows and the net to pay.
TEST_F(BarcodeEditionOther, PaymentTermsStandUnderTheTotalsBox) {
    document("vente.mdb", edition_header("000340", {{"fac_trs", "COL"}, {"fac_btr", "B123"}}),
             {barcode_unit("000340", 1, "HANCHE", "0031", "3183410")});
    EXPECT_EQ(print("FAC", "000340", "000340", {}, editions::barcode_profile()), 1);
    EXPECT_EQ(at(10000, 13500), "Page : 1");
    EXPECT_EQ(at(7600, 13800), "120,00  EUR");
    EXPECT_EQ(at(0, 14500), "Mode de Règlement : Virement à 30 jours - Echéance : 14/04/2026");
    EXPECT_EQ(at(0, 15100), "Escompte pour paiement anticipé : néant.");
    EXPECT_EQ(at(7000, 15400), "Mode Expédition :  Colissimo     N° Bon : B123");
    const print::PrintOp* pay = text("Mode de Règlement : Virement à 30 jours - Echéance : 14/04/2026");
    ASSERT_TRUE(pay);
    EXPECT_GE(pay->y, 14400);
    ASSERT_TRUE(text(gv().pied_ste));
    EXPECT_EQ(text(gv().pied_ste)->y, 15400 + 250);
}

// A copy without amounts: the shipping line under the closing rule, the page number and the
// company footer text at their rows, no totals and nothing written back.
TEST_F(BarcodeEdition, DeliveryCopyWithoutAmounts) {
    document("bonliv.mdb", edition_header("000710", {{"fac_trs", "COL"}, {"fac_ht", 0.0}}),
             {barcode_unit("000710", 1, "HANCHE", "0071", "3183410")});
    editions::EditionChoices c;
    c.txtval = "N";
    c.nbBl = 1;
    c.nbFa = 0;
    print("LIV", "000710", "000710", c, editions::barcode_profile());
    EXPECT_EQ(text("NET A PAYER"), nullptr);
    EXPECT_EQ(at(8800, 6600), "");
    EXPECT_EQ(at(10700, 6600), "1");
    const print::PrintOp* ship = text("Mode Expédition :  Colissimo");
    ASSERT_TRUE(ship);
    EXPECT_EQ(ship->x, 1200);
    EXPECT_EQ(at(10000, 12300), "Page : 1");
    EXPECT_EQ(text(gv().pied_ste)->y, 14000);
    EXPECT_DOUBLE_EQ(headerField("bonliv.mdb", "000710", "fac_ht").toDouble(), 0.0);
}

TEST_F(BarcodeEdition, InvoiceFromTwoDeliveryNotesPrintsEachSubHeader) {
    document("vente.mdb", edition_header("000310"),
             {barcode_unit("000310", 1, "A", "0011", "3183410", {{"fac_nbl", "000501"}}),
              barcode_unit("000310", 2, "B", "0012", "3112345", {{"fac_nbl", "000502"}}),
              edition_line("000310", 3, "C", 1, 5.0, "2", 20.0, {{"fac_nbl", "000000"}})});
    subHeader("vente.mdb", edition_header("000310", {{"fac_lg", "F01"}, {"fac_blv", "000501"}, {"fac_datf", "02/03/2026"}}));
    subHeader("vente.mdb", edition_header("000310", {{"fac_lg", "F02"}, {"fac_blv", "000502"}, {"fac_datf", "05/03/2026"},
                                                     {"fac_pat", "M. DURAND"}}));
    print("FAC", "000310", "000310", {}, editions::barcode_profile());
    const print::PrintOp* s1 = text("Bon de Livraison N° 000501 du 02/03/2026");
    const print::PrintOp* s2 = text("Bon de Livraison N° 000502 du 05/03/2026");
    ASSERT_TRUE(s1);
    ASSERT_TRUE(s2);
    EXPECT_LT(s1->y, text("Article A")->y);
    EXPECT_GT(s2->y, text("Article A")->y);
    EXPECT_LT(s2->y, text("Article B")->y);
    EXPECT_TRUE(text("Patient : M. DURAND"));
    // The line entered on the invoice itself after the notes prints no third sub-header, and
    // the totals stay on this invoice's own header row.
    EXPECT_EQ(rec().findTextContaining("Bon de Livraison N° 000000", 0), nullptr);
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000310", "fac_ht").toDouble(), 205.0);
}

TEST_F(BarcodeEdition, DeliveryNoteBreaksThePageWithTheReservedHeights) {
    // Units of three codes reserve 3100: a line whose row plus that height passes 11500 goes
    // to the next page, with its whole column.
    std::vector<QVariantMap> lines;
    const QString three = "318341031123453155555";
    for (int i = 1; i <= 6; ++i)
        lines.push_back(barcode_unit("000700", i, QStringLiteral("U%1").arg(i), QStringLiteral("00%1").arg(i), three));
    document("bonliv.mdb", edition_header("000700"), lines);
    editions::EditionChoices c;
    c.nbBl = 1;
    c.nbFa = 0;
    print("LIV", "000700", "000700", c, editions::barcode_profile());
    EXPECT_TRUE(text("BON DE LIVRAISON N° 000700 du 15/03/2026"));
    // Every line's first row passes the test: the row above it plus 3100 stays at or above 11500.
    int lastPage = 0;
    for (int i = 1; i <= 6; ++i) {
        const print::PrintOp* a = text(QStringLiteral("Article U%1").arg(i));
        ASSERT_TRUE(a) << i;
        EXPECT_LE(a->y - 200 + 3100, 11500) << i;
        EXPECT_GE(a->page, lastPage);
        lastPage = a->page;
        // The three symbols of the line on its own page, 900 apart from its first row.
        int onRow = 0;
        for (const auto& s : symbols(a->page))
            for (int k = 0; k < 3; ++k)
                if (std::abs(s.y - (a->y + 900 * k + kBarcodePen)) < 1e-6) ++onRow;
        EXPECT_EQ(onRow, 3) << i;
    }
    EXPECT_GE(lastPage, 3);
    EXPECT_TRUE(text("Page : 1"));
    EXPECT_TRUE(text("Page : 2"));
}

TEST_F(BarcodeEdition, EmptyAndZeroCodesAndAnUntrackedFraction) {
    document("vente.mdb", edition_header("000320"),
             {edition_line("000320", 1, "GEL", 2.5, 4.0, "2", 20.0, {{"fac_tip", "3183410"}}),
              barcode_unit("000320", 2, "Z", "0021", "0000000"),
              edition_line("000320", 3, "VIDE", 0, 0, "2", 20.0, {{"fac_ht", 0.0}, {"fac_tip", "3183410"}})});
    // A code whose row has no label prints its symbol without a label; the run goes on.
    mondrel.execute("insert into strlpp (lpp_code, lpp_lib) values ('0000000', NULL)");
    EXPECT_EQ(print("FAC", "000320", "000320", {}, editions::barcode_profile()), 1);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();
    EXPECT_TRUE(text("NET A PAYER"));
    // 2.5 units: the quantity as text at 4800, no codes.
    const print::PrintOp* gel = text("Article GEL");
    ASSERT_TRUE(gel);
    EXPECT_EQ(at(4800, gel->y), "Quantité : 2,50");
    EXPECT_EQ(at(10700, gel->y), "");
    // "0000000" still prints its symbol; the empty line prints nothing but takes its row.
    const auto s = symbols();
    ASSERT_EQ(s.size(), 1u);
    EXPECT_NEAR(s[0].y, text("Article Z")->y + kBarcodePen, 1e-6);
    EXPECT_EQ(text("Article VIDE"), nullptr);
}

// ---- The windows ------------------------------------------------------------------------

class BarcodeWindows : public BarcodeEdition {
protected:
    void SetUp() override {
        BarcodeEdition::SetUp();
        stub_caller_windows();
        document("vente.mdb", edition_header("000400"),
                 {barcode_unit("000400", 1, "GENOU", "0041", "3155555"),
                  barcode_unit("000400", 2, "VIS", "0042", "311234531834101234567", {{"fac_nbl", "000601"}})});
        subHeader("vente.mdb", edition_header("000400", {{"fac_lg", "F01"}, {"fac_blv", "000601"}, {"fac_datf", "01/03/2026"}}));
        document("bonliv.mdb", edition_header("000601"),
                 {barcode_unit("000601", 1, "VIS", "0042", "31123453183410")});
    }
    void TearDown() override { close_edition_windows(window); }
    template <typename W>
    W* open(const QString& kind, const QString& mode) {
        gv().typ_doc = kind;
        gv().typ_doc2 = kind;
        gv().mode_edt = mode;
        gv().num_deb = kind == "LIV" ? "000601" : "000400";
        gv().num_fin = gv().num_deb;
        return show_edition<W>(window);
    }
    // Prints through the window to a PDF file, rasterised at 300 dpi and scanned.
    template <typename W>
    void printsAndScans(const QString& name, const QString& kind, const QStringList& codes, const QString& title) {
        W* w = open<W>(kind, "EDT");
        ASSERT_TRUE(w->loaded());
        EXPECT_EQ(w->objectName(), name);
        const QString pdf = inst.program() + "/" + name + ".pdf";
        dialog.confirmFile(pdf);
        click(w, "Cmdok");
        settle();
        QStringList said = messages.texts();
        said.removeAll(QStringLiteral("Edition en cours"));  // the company variant says it
        EXPECT_TRUE(said.isEmpty()) << said.join(" / ").toStdString();
        ASSERT_TRUE(QFile::exists(pdf));
        const QString text = run_tool("pdftotext", {"-layout", pdf, "-"});
        EXPECT_TRUE(text.contains(title)) << text.toStdString();
        EXPECT_TRUE(text.contains("Prothèse totale de hanche, cotyle"));
        const QString png = inst.program() + "/" + name;
        run_tool("pdftoppm", {"-r", "300", "-png", pdf, png});
        QStringList found;
        for (const QString& f : QDir(inst.program()).entryList({name + "*.png"}))
            found << run_tool("zbarimg", {"-q", "--raw", "-Sdisable", "-Scode128.enable", QDir(inst.program()).filePath(f)})
                         .split('\n', Qt::SkipEmptyParts);
        // Copies print the same codes again on their own pages.
        found.removeDuplicates();
        found.sort();
        QStringList want = codes;
        want.removeDuplicates();
        want.sort();
        EXPECT_EQ(found, want);
        keep_pdf_in_folder(pdf, "KORVALIS_KEEP_BARCODE_PDF", name + ".pdf");
    }
    QPointer<QWidget> window;
};

TEST_F(BarcodeWindows, QV_docbarreInvoiceToPdfScans) {
    printsAndScans<editions::QV_docbarre>("QV_docbarre", "FAC", {"3155555", "3112345", "3183410", "1234567"},
                                          "FACTURE N° 000400 du 15/03/2026");
}

TEST_F(BarcodeWindows, QV_docbarreKstrDeliveryNoteToPdfScans) {
    printsAndScans<editions::QV_docbarreKstr>("QV_docbarreKstr", "LIV", {"3112345", "3183410"},
                                              "BON DE LIVRAISON N° 000601 du 15/03/2026");
}

TEST_F(BarcodeWindows, ZRB_docbarreInvoiceToPdfScans) {
    printsAndScans<editions::ZRB_docbarre>("ZRB_docbarre", "FAC", {"3155555", "3112345", "3183410", "1234567"},
                                           "FACTURE N° 000400 du 15/03/2026");
}

TEST_F(BarcodeWindows, CaptionsAndTheRecordingOfEachWindow) {
    struct Case {
        const char* kind;
        const char* caption;
        const char* frame;
    };
    {
        auto* w = open<editions::QV_docbarre>("FAC", "RED");
        EXPECT_EQ(w->windowTitle(), "Edition des Factures/Avoirs");
        EXPECT_EQ(find<QGroupBox>(w, "Frame1")->title(), "SELECTION DES FACTURES/AVOIRS A EDITER");
        type_into(w, "txtfirstfac", "400");
        type_into(w, "txtlastfac", "400");
        click(w, "cmdvalide");
        EXPECT_EQ(gv().num_deb, "000400");
        EXPECT_EQ(find<QLineEdit>(w, "txtexpfa")->text(), "1");
        dialog.confirm(QStringLiteral("KORVALIS TEST"));
        click(w, "Cmdok");
        settle();
        EXPECT_FALSE(window);  // the run closes the window
        EXPECT_EQ(symbols().size(), 4u);
        EXPECT_TRUE(text("Bon de Livraison N° 000601 du 01/03/2026"));
    }
    clearRecording();
    {
        auto* w = open<editions::QV_docbarreKstr>("LIV", "EDT");
        EXPECT_EQ(w->windowTitle(), "Edition des Bons de Livraisons ");
        EXPECT_EQ(find<QLineEdit>(w, "Txtexpbl")->text(), "2");
        dialog.confirm(QStringLiteral("KORVALIS TEST"));
        click(w, "Cmdok");
        settle();
        EXPECT_TRUE(messages.texts().contains("Edition en cours"));
        EXPECT_EQ(symbols().size(), 4u);  // two copies of two codes
        EXPECT_EQ(pages(), 2);
        EXPECT_EQ(text(gv().pied_ste)->x, 700);
    }
    clearRecording();
    {
        auto* w = open<editions::QV_docbarreKstr>("FAC", "EDT");
        EXPECT_EQ(w->windowTitle(), "Edition des Factures/Avoirs ");
        EXPECT_EQ(find<QLineEdit>(w, "txtexpfa")->text(), "3");
        delete w;
    }
    clearRecording();
    {
        auto* w = open<editions::ZRB_docbarre>("DEV", "EDT");
        EXPECT_EQ(w->windowTitle(), "Edition avec codes barre");
        delete w;
    }
}

}  // namespace
}  // namespace kv::test
