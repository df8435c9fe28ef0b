// The company variant of the barcode edition, QV_docbarreKstr, on the recording printer: its
// lines table shifted to a frame from 600 to 11400 under heads at 5900, the lines, sub-headers
// and footer at their own positions, the page break with the room of the codes in the new
// frame; and the window once to a PDF file, read back and scanned.
#include "barcode_kstr_fixture.h"
#include "editions/QV_docbarreKstr.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace kv::test {
namespace {

class BarcodeKstr : public KstrFixture {
protected:
    BarcodeKstr() : KstrFixture(QStringLiteral("AB"), QStringLiteral("SOCIETE TEST")) {}
    int kstr(const QString& kind, const QString& no, editions::EditionChoices c = {}) {
        return print(kind, no, no, c, editions::company_barcode_profile());
    }
};

class BarcodeKstrQX : public KstrFixture {
protected:
    BarcodeKstrQX() : KstrFixture(QStringLiteral("QX"), QStringLiteral("SOCIETE TEST")) {}
};

TEST_F(BarcodeKstr, InvoicePrintsItsHeadFrameLinesAndFooterAtTheShiftedPositions) {
    document("vente.mdb", edition_header("000800", {{"fac_refc", "CDE-9"}, {"fac_pat", "Mme MARTIN"}}),
             {barcode_unit("000800", 1, "HANCHE", "0081", "3183410"),
              edition_line("000800", 2, "VIS", 2, 5.0, "2", 20.0, {{"fac_fref", "-B"}, {"fac_tip", "3112345"}}),
              edition_line("000800", 3, "TX", 0, 0, "0", 0,
                           {{"fac_id1", "NB"}, {"fac_li1", "Livré au bloc"}, {"fac_li2", "salle 2"}, {"fac_ht", QVariant()}}),
              edition_line("000800", 4, "DIVERS", 1, 10.0, "2", 20.0, {{"fac_tip", "MULTI"}})});
    EXPECT_EQ(kstr("FAC", "000800"), 1);
    EXPECT_EQ(messages.texts(), QStringList{"Edition en cours"});

    // Head: the client block and the title from x 600.
    EXPECT_EQ(at(6500, 2900), "CLINIQUE DU PARC - BLOC");
    EXPECT_EQ(at(600, 4550), "CLIENT N° : 000001");
    EXPECT_EQ(at(6500, 4550), " N° Intracommunautaire : FR40123456789");
    EXPECT_EQ(at(600, 5050), "FACTURE N° 000800 du 15/03/2026");
    EXPECT_EQ(at(600, 5300), "Commande : CDE-9");
    EXPECT_EQ(at(7100, 5300), "Mme MARTIN");
    // The frame from 600 to 11400 from 5700, its head rule at 6200 and its column rules.
    bool frame = false;
    for (const auto& op : rec().opsOf(print::OpKind::Box, 0, 0))
        if (op.x == 600 && op.y == 5700 && op.x2 == 11400 && op.y2 == 13200 && op.draw_width == 3) frame = true;
    EXPECT_TRUE(frame);
    EXPECT_TRUE(drawn(print::OpKind::Line, 600, 6200, 11400, 6200));
    for (double x : {1700, 5000, 7900, 8600, 9400, 9900, 10600, 11000})
        EXPECT_TRUE(drawn(print::OpKind::Line, x, 5700, x, 13200)) << x;
    EXPECT_FALSE(drawn(print::OpKind::Line, 1100, 5700, 1100, 13200));
    for (auto [x, head] : {std::pair{700.0, "Référence"}, {2000.0, "Désignation"}, {5500.0, "Codification TIPS / LPP"},
                           {8000.0, "Pérempt"}, {8800.0, "P.U. HT"}, {9950.0, "Montant HT"}, {10650.0, "Qté"}, {11100.0, "TVA"}})
        EXPECT_EQ(at(x, 5900), QString::fromUtf8(head)) << head;
    // Every head whole inside its column: "TVA" ends before the frame's right edge.
    {
        const print::PrintOp* tva = rec().findText("TVA", 0);
        ASSERT_TRUE(tva);
        print::Printer& out = print::current_printer();
        out.setFontName(tva->font.name);
        out.setFontSize(tva->font.size);
        out.setFontBold(tva->font.bold);
        EXPECT_LT(tva->x + out.textWidth("TVA"), 11400 - 20);
        EXPECT_LE(11400, out.scaleWidth());
    }

    // The unit: its first row 200 under 6100, no rule above it; designations and
    // identification at 1800, its reference at 700 on the second row.
    EXPECT_EQ(at(1800, 6300), "Article HANCHE");
    EXPECT_EQ(at(8000, 6300), "03/2027");
    EXPECT_EQ(at(10700, 6300), "1");
    EXPECT_EQ(at(8800, 6300), "100,00");
    EXPECT_EQ(at(10000, 6300), "100,00");
    EXPECT_EQ(at(11100, 6300), "2");
    EXPECT_EQ(at(700, 6500), "HANCHE");
    EXPECT_EQ(at(1800, 6500), "Stérile");
    EXPECT_EQ(at(1800, 6700), "Lot : LOT0081 -- Pièce : P1");
    EXPECT_FALSE(drawn(print::OpKind::Line, 600, 6100, 11400, 6100));
    // Its code: a symbol at 5800 on the first row, the label centred from 5000, 500 lower.
    const auto s = symbols();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_NEAR(s[0].x, 5800 + 150 + kBarcodePen, 1e-6);
    EXPECT_NEAR(s[0].y, 6300 + kBarcodePen, 1e-6);
    const print::PrintOp* label = text("Prothèse totale de hanche, cotyle");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->y, 6800);
    EXPECT_GT(label->x, 5000);
    EXPECT_LT(label->x, 6500);

    // The article: ruled off from 600 to 11400, 200 under the end of the code's label; its
    // reference and designation in 7 pt, the quantity in 8.
    const print::PrintOp* vis = text("Article VIS");
    ASSERT_TRUE(vis);
    EXPECT_EQ(vis->y, 6300 + 700 + 200 + 200);
    EXPECT_EQ(vis->x, 1800);
    EXPECT_EQ(vis->font.size, 7);
    EXPECT_TRUE(drawn(print::OpKind::Line, 600, vis->y - 200, 11400, vis->y - 200));
    const print::PrintOp* ref = text("VIS-B");
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->x, 700);
    EXPECT_EQ(ref->y, vis->y);
    EXPECT_EQ(ref->font.size, 7);
    for (const print::PrintOp& op : rec().ops())
        if (op.kind == print::OpKind::Text && op.x == 10700 && op.y == vis->y) {
            EXPECT_EQ(op.text, "2");
            EXPECT_EQ(op.font.size, 8);
        }
    EXPECT_NEAR(s[1].y, vis->y + kBarcodePen, 1e-6);

    // The text line: its first identification before the designation, the second one at 5100.
    const print::PrintOp* tx = text("NB - Livré au bloc");
    ASSERT_TRUE(tx);
    EXPECT_EQ(tx->x, 1800);
    EXPECT_EQ(at(5100, tx->y), "salle 2");
    // A TIPS code as text at 5100.
    const print::PrintOp* tips = text("Code TIPS : MULTI");
    ASSERT_TRUE(tips);
    EXPECT_EQ(tips->x, 5100);
    EXPECT_EQ(at(1800, tips->y), "Article DIVERS");

    // The footer: closing rule, the totals box from 600, its rows from 700, the payment row at
    // (700, 14400) without the legal mentions, the company text at x 700.
    bool closing = false;
    for (const auto& op : rec().opsOf(print::OpKind::Line, 0, 0))
        if (op.x == 600 && op.x2 == 11400 && op.y == op.y2 && op.y == tips->y + 200) closing = true;
    EXPECT_TRUE(closing);
    EXPECT_TRUE(drawn(print::OpKind::Box, 600, 13200, 9000, 14400));
    EXPECT_TRUE(drawn(print::OpKind::Line, 600, 13500, 9000, 13500));
    EXPECT_EQ(at(700, 13300), "Code");
    EXPECT_EQ(at(1200, 13300), "Taux TVA");
    EXPECT_EQ(at(7700, 13300), "NET A PAYER");
    EXPECT_EQ(at(700, 13600), "2");
    EXPECT_EQ(at(2300, 13600), "120,00");
    EXPECT_EQ(at(7600, 13800), "144,00  EUR");
    EXPECT_EQ(at(10000, 13500), "Page : 1");
    EXPECT_EQ(at(700, 14400), "Mode de Règlement : Virement à 30 jours - Echéance : 14/04/2026");
    EXPECT_EQ(rec().findTextContaining("Le client déclare", 0), nullptr);
    EXPECT_EQ(rec().findTextContaining("Pénalités", 0), nullptr);
    EXPECT_EQ(rec().findTextContaining("Références bancaires", 0), nullptr);
    ASSERT_TRUE(text(gv().pied_ste));
    EXPECT_EQ(text(gv().pied_ste)->x, 700);
    EXPECT_GT(text(gv().pied_ste)->y, 14400);  // under the payment row, not over the VAT rows
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000800", "fac_ht").toDouble(), 120.0);
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000800", "fac_ttc").toDouble(), 144.0);
}

// Units of one code reserve 900: in the frame from 6100 five of them fit on a page (the fifth
// ruled off at 10500, 10500 + 900 stays within 11500); the sixth is ruled off at 11600, goes
// to the next page with its whole column and starts it at 6300. The closed page carries its
// number and the amount carried forward in the document's currency.
TEST_F(BarcodeKstr, DeliveryNoteBreaksPagesWithTheRoomOfItsCodesInTheNewFrame) {
    std::vector<QVariantMap> lines;
    for (int i = 1; i <= 7; ++i)
        lines.push_back(barcode_unit("000900", i, QStringLiteral("U%1").arg(i), QStringLiteral("00%1").arg(i), "3183410"));
    document("bonliv.mdb", edition_header("000900", {{"fac_trs", "COL"}}), lines);
    editions::EditionChoices c;
    c.nbBl = 1;
    c.nbFa = 0;
    EXPECT_EQ(kstr("LIV", "000900", c), 1);
    EXPECT_EQ(at(600, 5050), "BON DE LIVRAISON N° 000900 du 15/03/2026");
    EXPECT_EQ(at(600, 5300), "Les produits sortent du dépôt principal");
    EXPECT_EQ(at(600, 5550), "");  // no order reference nor date: no label alone
    const double first[7] = {6300, 7400, 8500, 9600, 10700, 6300, 7400};
    for (int i = 1; i <= 7; ++i) {
        const print::PrintOp* a = text(QStringLiteral("Article U%1").arg(i));
        ASSERT_TRUE(a) << i;
        EXPECT_EQ(a->y, first[i - 1]) << i;
        EXPECT_EQ(a->page, i <= 5 ? 1 : 2) << i;
        bool symbol = false;
        for (const auto& s : symbols(a->page))
            if (std::abs(s.y - (a->y + kBarcodePen)) < 1e-6) symbol = true;
        EXPECT_TRUE(symbol) << i;
    }
    EXPECT_TRUE(drawn(print::OpKind::Line, 600, 10500, 11400, 10500, 1));
    EXPECT_TRUE(drawn(print::OpKind::Line, 600, 11600, 11400, 11600, 1));  // the sixth line's rule
    EXPECT_FALSE(drawn(print::OpKind::Line, 600, 6100, 11400, 6100, 2));
    EXPECT_EQ(at(10000, 13500, 1), "Page : 1");
    EXPECT_EQ(at(9500, 13750, 1), "Report : 500,00 EUR");  // above the company line, not on its row
    EXPECT_EQ(at(700, 14000, 1), gv().pied_ste);
    EXPECT_EQ(at(10000, 13500, 2), "Page : 2");
    for (int page = 1; page <= 2; ++page) EXPECT_TRUE(drawn(print::OpKind::Box, 600, 5700, 11400, 13200, page)) << page;
    // A delivery note has no payment row; its shipping line at 14700.
    EXPECT_EQ(rec().findTextContaining("Mode de Règlement", 0), nullptr);
    EXPECT_EQ(at(7000, 14700, 2), "Mode Expédition :  Colissimo");
}

// An invoice taking over two delivery notes: each note's block at x 700 above its first line,
// closed by a rule from 600 to 11400; the page break after a block tests the limit again.
TEST_F(BarcodeKstr, SubHeadersOfTheDeliveryNotesTakenOver) {
    document("vente.mdb", edition_header("000810"),
             {barcode_unit("000810", 1, "A", "0011", "3183410", {{"fac_nbl", "000501"}}),
              barcode_unit("000810", 2, "B", "0012", "3112345", {{"fac_nbl", "000502"}})});
    subHeader("vente.mdb", edition_header("000810", {{"fac_lg", "F01"}, {"fac_blv", "000501"}, {"fac_datf", "02/03/2026"},
                                                     {"fac_refc", "CDE-1"}}));
    subHeader("vente.mdb", edition_header("000810", {{"fac_lg", "F02"}, {"fac_blv", "000502"}, {"fac_datf", "05/03/2026"},
                                                     {"fac_pat", "M. DURAND"}, {"fac_trs", "COL"}, {"fac_port", 12.5}}));
    EXPECT_EQ(kstr("FAC", "000810"), 1);
    const print::PrintOp* s1 = text("Bon de Livraison N° 000501 du 02/03/2026       Commande : CDE-1");
    ASSERT_TRUE(s1);
    EXPECT_EQ(s1->x, 700);
    EXPECT_EQ(s1->y, 6100 + 150);
    EXPECT_TRUE(drawn(print::OpKind::Line, 600, 6450, 11400, 6450));
    EXPECT_EQ(text("Article A")->y, 6650);
    const print::PrintOp* s2 = text("Bon de Livraison N° 000502 du 05/03/2026");
    ASSERT_TRUE(s2);
    EXPECT_EQ(s2->x, 700);
    EXPECT_EQ(at(700, s2->y + 200), "Patient : M. DURAND");
    EXPECT_EQ(at(700, s2->y + 400), "Mode Expédition :  Colissimo Port ht: 12,50  EUR");
    EXPECT_TRUE(drawn(print::OpKind::Line, 600, s2->y + 600, 11400, s2->y + 600));
    EXPECT_EQ(text("Article B")->y, s2->y + 800);
}

// A copy without amounts: the shipping line at x 1800 650 under the closing rule; a discount
// line of a valued copy at 1800; company QX keeps its higher page end in the new frame.
TEST_F(BarcodeKstrQX, CopyWithoutAmountsDiscountAndTheHigherPageOfCompanyQX) {
    document("bonliv.mdb", edition_header("000910", {{"fac_trs", "COL"}, {"fac_rem", 2.5}}),
             {barcode_unit("000910", 1, "HANCHE", "0091", "3183410")});
    editions::EditionChoices c;
    c.txtval = "N";
    c.nbBl = 1;
    c.nbFp = 1;
    c.nbFa = 0;
    EXPECT_EQ(print("LIV", "000910", "000910", c, editions::company_barcode_profile()), 2);
    // The first copy without amounts.
    const print::PrintOp* ship = text("Mode Expédition :  Colissimo");
    ASSERT_TRUE(ship);
    EXPECT_EQ(ship->x, 1800);
    EXPECT_EQ(ship->page, 1);
    EXPECT_EQ(at(8800, 6300, 1), "");
    EXPECT_EQ(at(10000, 12300, 1), "Page : 1");
    EXPECT_TRUE(drawn(print::OpKind::Box, 600, 5700, 11400, 12000, 1));
    // The pro forma copy valued: the discount row at 1800, the box from 12000.
    const print::PrintOp* rem = text("REMISE/MONTANT HT : 2,50%");
    ASSERT_TRUE(rem);
    EXPECT_EQ(rem->x, 1800);
    EXPECT_EQ(rem->page, 2);
    EXPECT_EQ(at(10000, rem->y, 2), "- 2,50");
    EXPECT_TRUE(drawn(print::OpKind::Box, 600, 12000, 9000, 13200, 2));
    EXPECT_EQ(at(700, 12400, 2), "2");
    EXPECT_EQ(at(2300, 12400, 2), "97,50");
    EXPECT_EQ(at(7000, 13500, 2), "Mode Expédition :  Colissimo");
}

// Company QX's page ends 1200 higher (frame and totals box from 12000): its lines stop 1200
// higher too, so that a line and its codes stay above the box: three units of one code with
// their harvest date (on its own row under the code's label) a page, nothing of the lines
// printed below 11700.
TEST_F(BarcodeKstrQX, LinesStopAboveTheHigherTotalsBox) {
    std::vector<QVariantMap> lines;
    for (int i = 1; i <= 6; ++i)
        lines.push_back(barcode_unit("000920", i, QStringLiteral("U%1").arg(i), QStringLiteral("00%1").arg(i), "3183410",
                                  {{"fac_nho", "H1"}, {"fac_ste", "S1"}, {"fac_pvt", "01/01/2026"}}));
    document("vente.mdb", edition_header("000920"), lines);
    EXPECT_EQ(print("FAC", "000920", "000920", {}, editions::company_barcode_profile()), 1);
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(text(QStringLiteral("Article U%1").arg(i))->page, i <= 3 ? 1 : 2) << i;
    // The harvest date under the label rows of its line's code, not between them.
    const print::PrintOp* first = text("Article U1");
    const print::PrintOp* harvest = rec().findText(QString::fromUtf8("Date Prélèvement : 01/01/2026"), 0);
    ASSERT_TRUE(first && harvest);
    EXPECT_EQ(harvest->y, first->y + 900);
    for (const print::PrintOp& op : rec().ops())
        if (op.kind == print::OpKind::Text && op.y > 6100 && op.y < 12000) {
            EXPECT_LT(op.y, 11700) << op.text.toStdString() << " at " << op.y;
        }
    EXPECT_TRUE(drawn(print::OpKind::Box, 600, 12000, 9000, 13200, 2));
    EXPECT_EQ(at(10000, 12300, 1), "Page : 1");
}

// A page break inside the lines of a transfer note taken over: the amount carried forward
// is labelled with the invoice's currency, not the take-over row's "BTR".
TEST_F(BarcodeKstr, TheAmountCarriedForwardInTheDocumentsCurrency) {
    std::vector<QVariantMap> lines;
    for (int i = 1; i <= 7; ++i)
        lines.push_back(barcode_unit("000830", i, QStringLiteral("U%1").arg(i), QStringLiteral("00%1").arg(i), "3183410",
                                  {{"fac_nbl", "000701"}}));
    document("vente.mdb", edition_header("000830"), lines);
    subHeader("vente.mdb", edition_header("000830", {{"fac_lg", "F01"}, {"fac_blv", "000701"}, {"fac_mon", "BTR"}}));
    EXPECT_EQ(kstr("FAC", "000830"), 1);
    EXPECT_EQ(pages(), 2);
    const print::PrintOp* report = rec().findTextContaining("Report : ", 0);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->text, "Report : 400,00 EUR");
    EXPECT_EQ(report->y, 13750);
}

// ---- The window to a PDF file --------------------------------------------------------------

TEST_F(BarcodeKstr, InvoiceThroughTheWindowToPdfReadsBackAndScans) {
    document("vente.mdb", edition_header("000820"),
             {barcode_unit("000820", 1, "GENOU", "0041", "3155555"),
              barcode_unit("000820", 2, "VIS", "0042", "31123453183410", {{"fac_nbl", "000601"}})});
    subHeader("vente.mdb", edition_header("000820", {{"fac_lg", "F01"}, {"fac_blv", "000601"}, {"fac_datf", "01/03/2026"}}));
    auto* w = open<editions::QV_docbarreKstr>("FAC", "EDT", "000820");
    ASSERT_TRUE(w->loaded());
    type_into(w, "txtexpfa", "1");
    const QString pdf = inst.program() + "/kstr_invoice.pdf";
    dialog.confirmFile(pdf);
    click(w, "Cmdok");
    settle();
    EXPECT_EQ(messages.texts(), QStringList{"Edition en cours"});
    ASSERT_TRUE(QFile::exists(pdf));
    const QString txt = run_tool("pdftotext", {"-layout", pdf, "-"});
    for (const char* want : {"FACTURE N° 000820 du 15/03/2026", "Bon de Livraison N° 000601 du 01/03/2026",
                             "Codification TIPS / LPP", "Prothèse totale de hanche, cotyle", "NET A PAYER",
                             "Mode de Règlement : Virement à 30 jours"})
        EXPECT_TRUE(txt.contains(QString::fromUtf8(want))) << want << "\n" << txt.toStdString();
    const QString png = inst.program() + "/kstr_invoice";
    run_tool("pdftoppm", {"-r", "300", "-png", pdf, png});
    QStringList found;
    for (const QString& f : QDir(inst.program()).entryList({"kstr_invoice*.png"}))
        found << run_tool("zbarimg", {"-q", "--raw", "-Sdisable", "-Scode128.enable", QDir(inst.program()).filePath(f)})
                     .split('\n', Qt::SkipEmptyParts);
    found.sort();
    EXPECT_EQ(found, (QStringList{"3112345", "3155555", "3183410"}));
    keep_pdf_in_folder(pdf, "KORVALIS_KEEP_BARCODE_PDF", "kstr_invoice.pdf");
}

}  // namespace
}  // namespace kv::test
