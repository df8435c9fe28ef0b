// Supplier orders and return notes printed: on the recording printer (header, lines, totals
// written back, remainder prints, copies) and once to a PDF file read back.
#include "purchasing/edtfou_print.h"
#include "purchasing/gesbon_store.h"
#include "tests/purchasing/edtfou_fixture.h"

#include "platform/print/printer.h"
#include "shell/window_registry.h"
#include "tests/editions/recorded_crossings.h"

#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>


namespace kv::test::deliveries {
namespace {

class SupplierPrints : public SupplierPrintWindow {
protected:
    void SetUp() override {
        SupplierPrintWindow::SetUp();
        gv().pied_ste = "SOCIETE TEST - 69000 LYON";
        // An order of two lines, 3 x 10.00 (VAT 1) and 2 x 20.00 (VAT 2), one partly delivered.
        order("000800", {{"T100", 3}, {"U300", 2}});
        cdefou.execute("update strcdel set fac_tva = '1', fac_tip = '1234567', fac_ttc = fac_ht * 1.2 where fac_lg = '001'");
        cdefou.execute("update strcdel set fac_tva = '2', fac_px = 20, fac_pv = 20, fac_ht = 40, fac_ttc = 42.2, "
                       "fac_qrel = 1, fac_tip = 'TIPS9' where fac_lg = '004'");
        cdefou.execute("update strcdee set fac_refc = 'REF-42', fac_rglt = '02', fac_ht = 999, fac_ttc = 999");
    }
    // The paper of the kind ("CDE", "BON") printed from its window to a PDF file named name,
    // kept for a look in the folder KV_LOT_PDFS names.
    std::vector<PdfPage> printedPaper(const char* kind, const QString& no, const QString& name) {
        const QString file = inst->program() + "/" + name + ".pdf";
        dialog.confirmFile(file);
        openOnNumber(kind, no);
        click(pw, "Cmdok");
        if (qEnvironmentVariableIsSet("KV_LOT_PDFS"))
            QFile::copy(file, qEnvironmentVariable("KV_LOT_PDFS") + "/" + name + ".pdf");
        return pdf_pages(file);
    }
};

TEST_F(SupplierPrints, ACompleteOrderIsPrintedAndItsTotalsWrittenBack) {
    print::RecordingScope printer;
    dialog.confirm("KORVALIS TEST");
    openOnNumber("CDE", "000800");
    EXPECT_EQ(pw->windowTitle(), "Edition des commandes");
    EXPECT_EQ(find<QLineEdit>(pw, "txtexpfa")->text(), "1");
    click(pw, "Cmdok");
    settle();
    EXPECT_TRUE(pw.isNull());
    EXPECT_EQ(messages->texts(), QStringList{});
    const auto& rec = printer.recording();
    EXPECT_EQ(rec.pageCount(), 1);
    const print::PrintOp* title = rec.findText("COMMANDE N° 000800 du 10/03/2024");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, 0);
    EXPECT_EQ(title->y, 5050);
    EXPECT_TRUE(title->font.bold);
    EXPECT_NE(rec.findText("FOURNISSEUR N° : 000001"), nullptr);
    EXPECT_NE(rec.findText("Référence Commande : REF-42 -- Livraison prévue le 30/03/2024"), nullptr);
    EXPECT_NE(rec.findText("LPP : 1234567"), nullptr);
    EXPECT_NE(rec.findText("Code TIPS : TIPS9"), nullptr);
    EXPECT_NE(rec.findText("30,00"), nullptr);
    EXPECT_NE(rec.findText("Mode de Règlement : 30 jours fin de mois"), nullptr);
    EXPECT_NE(rec.findText("SOCIETE TEST - 69000 LYON"), nullptr);
    EXPECT_NE(rec.findText("78,20  EUR"), nullptr);  // 30 + 6 VAT + 40 + 2.20 VAT
    // The heads whole and apart: "TVA" between its column's marks, inside the page.
    const print::PrintOp* tva = rec.findText("TVA");
    ASSERT_NE(tva, nullptr);
    print::Printer& out = printer.printer();
    out.setFontName(tva->font.name);
    out.setFontSize(tva->font.size);
    EXPECT_GT(tva->x, 10900 + 50);
    EXPECT_LT(tva->x + out.textWidth("TVA"), 11400);
    EXPECT_LE(11400 + out.textWidth("|"), out.scaleWidth());
    EXPECT_EQ(rec.findText("T"), nullptr);
    EXPECT_DOUBLE_EQ(header("000800", "fac_ht").toDouble(), 70);
    EXPECT_DOUBLE_EQ(header("000800", "fac_ttc").toDouble(), 78.2);
    EXPECT_DOUBLE_EQ(header("000800", "fac_tv1").toDouble(), 6);
    // The range handed over served this run only.
    EXPECT_EQ(gv().num_deb, "000000");
}

TEST_F(SupplierPrints, ARemainderPrintShowsWhatRemainsAndKeepsTheOrdersTotals) {
    print::RecordingScope printer;
    dialog.confirm("KORVALIS TEST");
    openOnNumber("CDE", "000800");
    click(pw, "Option1_1");
    click(pw, "Cmdok");
    const auto& rec = printer.recording();
    EXPECT_NE(rec.findTextContaining("RELIQUAT COMMANDE N° 000800 du 10/03/2024 (édition du : "), nullptr);
    EXPECT_NE(rec.findText("20,00"), nullptr);  // 1 left at 20.00
    EXPECT_DOUBLE_EQ(header("000800", "fac_ht").toDouble(), 999);
    EXPECT_DOUBLE_EQ(header("000800", "fac_ttc").toDouble(), 999);
}

TEST_F(SupplierPrints, CopiesBelowOneAreRefused) {
    print::RecordingScope printer;
    dialog.confirm("KORVALIS TEST");
    openOnNumber("CDE", "000800");
    for (const char* bad : {"0", "", "x"}) {
        type_into(pw, "txtexpfa", bad);
        click(pw, "Cmdok");
        EXPECT_EQ(messages->last(), "Nombre d'exemplaires incorrect : 1 au moins");
        ASSERT_FALSE(pw.isNull());
    }
    EXPECT_EQ(dialog.shown(), 0);
    type_into(pw, "txtexpfa", "2");
    click(pw, "Cmdok");
    EXPECT_EQ(printer.recording().pageCount(), 2);  // each copy its own sheet
}

TEST_F(SupplierPrints, AZeroRatePrintsNoCounterValue) {
    cdefou.execute("update strcdee set fac_mon = 'USD', fac_eur = 0");
    print::RecordingScope printer;
    dialog.confirm("KORVALIS TEST");
    openOnNumber("CDE", "000800");
    click(pw, "Cmdok");
    EXPECT_EQ(printer.recording().findTextContaining("Soit :"), nullptr);
    EXPECT_NE(printer.recording().findText("78,20  USD"), nullptr);
    cdefou.execute("update strcdee set fac_eur = 110000");  // 1.10 dollars a euro: 78.20 / 1.1 = 71.09
    print::RecordingScope again;
    dialog.confirm("KORVALIS TEST");
    openOnNumber("CDE", "000800");
    click(pw, "Cmdok");
    EXPECT_NE(again.recording().findTextContaining("71,09 Euros"), nullptr) << again.recording().texts().join("|").toStdString()
        << messages->texts().join("|").toStdString();
}

TEST_F(SupplierPrints, AReturnNoteMergesTheUnitsOfOneLotAndPrintsToPdf) {
    db::Database bonfou = inst->open("bonfou.mdb");
    for (const char* imm : {"24030001", "24030002"})
        mondrel.execute("insert into strproduit (imm_art, pro_ann, ref_art, lot_art, num_ste, tes_vte, num_dep, fou_cde, "
                        "num_liv, dat_liv, pro_pac, pro_li1, pro_typ, dat_per) values (?, '20', 'T100', 'LOT9', 'S', 'N', "
                        "'001', '000001', 'BL1', '15/03/2024', 25, 'IMPLANT T100', 'N', '2028/02')",
                        {imm});
    const QString no = purchasing::create_return_note(bonfou, {"20/03/2024", "000001", "ORTHOMED", "12 RUE DES LILAS"});
    purchasing::ReturnRequest r{no, "2024", "20/03/2024", "000001", "N", "T100", "LOT9", "S", "001"};
    r.quantity = 2;
    ASSERT_TRUE(purchasing::commit_return_units(bonfou, inst->data() + "mondrel.mdb", r).ok);

    print::RecordingScope printer;
    dialog.confirm("KORVALIS TEST");
    openOnNumber("BON", no);
    EXPECT_EQ(pw->windowTitle(), "Edition des bons de retours");
    click(pw, "Cmdok");
    const auto& rec = printer.recording();
    EXPECT_NE(rec.findText("BON RETOUR N° " + no + " du 20/03/2024"), nullptr);
    EXPECT_NE(rec.findText("Bon Livraison: BL1 du 15/03/2024"), nullptr);
    EXPECT_NE(rec.findText("Lot : LOT9 - Péremption : 02/2028"), nullptr);
    const print::PrintOp* qty = rec.findText("2");
    ASSERT_NE(qty, nullptr);
    EXPECT_EQ(qty->x, 8200);
    EXPECT_NE(rec.findText("50,00"), nullptr);
    EXPECT_DOUBLE_EQ(bonfou.scalar("select fac_ht from strcdee").toDouble(), 50);
    EXPECT_EQ(rec.findText("Mode de Règlement : "), nullptr);

    // The same note to a PDF file, read back.
    const QString file = inst->program() + "/bon.pdf";
    dialog.confirmFile(file);
    openOnNumber("BON", no);
    click(pw, "Cmdok");
    const QString out = pdf_text(file);
    ASSERT_FALSE(out.isNull());
    EXPECT_TRUE(out.contains("BON RETOUR N° " + no + " du 20/03/2024")) << out.toStdString() << messages->texts().join("|").toStdString()
        << QFileInfo::exists(file);
    EXPECT_TRUE(out.contains("FOURNISSEUR N° : 000001"));
    EXPECT_TRUE(out.contains("Lot : LOT9 - Péremption : 02/2028"));
    EXPECT_TRUE(out.contains("NET A PAYER"));
    if (qEnvironmentVariableIsSet("KV_KEEP_PDF")) QFile::copy(file, qEnvironmentVariable("KV_KEEP_PDF"));
}

TEST_F(SupplierPrints, TheRangeChosenInTheWindowAndNothingInIt) {
    print::RecordingScope printer;
    dialog.confirm("KORVALIS TEST");
    openOnRange();
    EXPECT_FALSE(find<QPushButton>(pw, "Cmdok")->isVisible());
    type_into(pw, "txtfirstfac", "900");
    EXPECT_EQ(find<QLineEdit>(pw, "txtlastfac")->text(), "000900");
    type_into(pw, "txtlastfac", "100");
    click(pw, "cmdvalide");
    EXPECT_EQ(messages->last(), "N° FIN > N° DEBUT ??? ");
    type_into(pw, "txtlastfac", "950");
    click(pw, "cmdvalide");
    click(pw, "Cmdok");
    EXPECT_EQ(messages->last(), "Aucune commande");
    EXPECT_EQ(printer.recording().pageCount(), 0);
}

TEST(ReimbursementText, CodesAsPrinted) {
    EXPECT_EQ(purchasing::reimbursement_text(QVariant()), "");
    EXPECT_EQ(purchasing::reimbursement_text(QString("")), "LPP : ");
    EXPECT_EQ(purchasing::reimbursement_text(QString("1234567")), "LPP : 1234567");
    EXPECT_EQ(purchasing::reimbursement_text(QString("12345671234567")), "LPP : 1234567/1234567");
    EXPECT_EQ(purchasing::reimbursement_text(QString("123456712345671234567")), "LPP : 1234567 / 1234567 / 1234567");
    EXPECT_EQ(purchasing::reimbursement_text(QString("MULTI")), "Code TIPS : MULTI");
}

using OrderToPrint = SupplierPrintWindow;

// An order in dollars entered in the order window and printed from it: the net to pay in
// dollars, then its counter-value in euros worked by hand.
TEST_F(OrderToPrint, AnOrderInDollarsPrintsItsValueInEuros) {
    open();
    typeHeader("15/03/2024", "000001");
    type_into(w, "txtmon", "USD");
    click(w, "cmdvalide");
    addLine("A100", "10", "10");  // 100.00 before VAT, VAT code 1 at 20 %: 120.00
    click(w, "Cmdquitlig");
    click(w, "Cmdvalpied");
    click(w, "Cmdedt");
    ASSERT_EQ(gv().num_deb, "000101");
    print::RecordingScope printer;
    dialog.confirm("KORVALIS TEST");
    showPrintWindow();
    click(pw, "Cmdok");
    const auto& rec = printer.recording();
    EXPECT_NE(rec.findText("120,00  USD"), nullptr) << rec.texts().join("|").toStdString();
    // 1.10 dollars make one euro: 120.00 / 1.1 = 109.0909...
    const print::PrintOp* counter = rec.findTextContaining("Soit :");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->text, "Soit :     109,09 Euros");
}

// The printer dialog of a return note that gets the driver's Escape while it is open: the
// Escape reaches the window under the dialog (its Escape closes it), the dialog's own loop
// runs on, and the dialog is then cancelled.
class EscapeUnderTheDialog : public print::PrintDialogSeam {
public:
    EscapeUnderTheDialog() : previous_(&print::print_dialog_seam()) { print::set_print_dialog_seam(this); }
    ~EscapeUnderTheDialog() override { print::set_print_dialog_seam(previous_); }
    std::optional<print::DialogChoice> show(QWidget* owner, const print::DialogPreset&) override {
        ++shown;
        QPointer<QWidget> window(owner);
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            QTest::keyClick(owner, Qt::Key_Escape);
            // Queued after whatever the Escape posted, so that the loop handles that first.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
        loop.exec();
        aliveWhileShown = !window.isNull();
        return std::nullopt;
    }
    int shown = 0;
    bool aliveWhileShown = false;

private:
    print::PrintDialogSeam* previous_;
};

TEST_F(SupplierPrints, AnEscapeWhileThePrinterDialogIsOpenClosesTheWindowOnlyAfterItsPrint) {
    db::Database bonfou = inst->open("bonfou.mdb");
    mondrel.execute("insert into strproduit (imm_art, pro_ann, ref_art, lot_art, num_ste, tes_vte, num_dep, fou_cde, "
                    "num_liv, dat_liv, pro_pac, pro_li1, pro_typ, dat_per) values ('24030001', '20', 'T100', "
                    "'L2026045871200AB0001', 'S', 'N', '001', '000001', 'BL1', '15/03/2024', 25, 'IMPLANT T100', 'N', "
                    "'2031/10')");
    const QString no = purchasing::create_return_note(bonfou, {"20/03/2024", "000001", "ORTHOMED", "12 RUE DES LILAS"});
    purchasing::ReturnRequest r{no, "2024", "20/03/2024", "000001", "N", "T100", "L2026045871200AB0001", "S", "001"};
    r.quantity = 1;
    ASSERT_TRUE(purchasing::commit_return_units(bonfou, inst->data() + "mondrel.mdb", r).ok);

    print::RecordingScope printer;
    EscapeUnderTheDialog dialog;
    // Opened as the menu opens its windows: Escape closes it, and it is deleted on close.
    WindowRegistry& registry = WindowRegistry::instance();
    registry.add("QV_edtfou", [] { return new purchasing::QV_edtfou; });
    gv().typ_doc = "BON";
    gv().mode_edt = "EDT";
    gv().num_deb = gv().num_fin = no;
    QPointer<QWidget> w = registry.open("QV_edtfou");
    ASSERT_FALSE(w.isNull());
    settle();
    click(w, "Cmdok");
    EXPECT_EQ(dialog.shown, 1);
    EXPECT_TRUE(dialog.aliveWhileShown);  // not deleted under its own print handler
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());  // closed once its handler ended
    EXPECT_EQ(printer.recording().pageCount(), 0);
    registry.closeAll();
}

// A return note whose units carry lots at their field's full length (20 and 30 characters,
// of kind "N", whose lot the note stores cut over its two fields, and of another kind), and a
// unit without a lot: each lot whole with its expiry inside the column, the expiry's year
// clear of the quantity's mark, and no lot row for the unit without one.
TEST_F(SupplierPrints, AReturnNoteHoldsEachLotWholeAndPrintsNoLotRowWithoutOne) {
    const QString lot20 = QStringLiteral("L2026045871200AB0001"), lot30 = QStringLiteral("L2026045871200AB0001XYZ9876543");
    db::Database bonfou = inst->open("bonfou.mdb");
    struct Unit {
        const char *imm, *ref, *type;
        QString lot;
    } units[] = {{"24030001", "T100", "N", lot20}, {"24030002", "T100", "N", lot30}, {"24030003", "U300", "L", lot30},
                 {"24030004", "U300", "L", QString()}};
    for (const Unit& u : units)
        mondrel.execute("insert into strproduit (imm_art, pro_ann, ref_art, lot_art, num_ste, tes_vte, num_dep, fou_cde, "
                        "num_liv, dat_liv, pro_pac, pro_li1, pro_typ, dat_per) values (?, '20', ?, ?, 'S', 'N', '001', "
                        "'000001', 'BL1', '15/03/2024', 25, 'IMPLANT TITANE POREUX A DOUBLE MOBILITE XL', ?, '2031/10')",
                        {u.imm, u.ref, u.lot, u.type});
    const QString no = purchasing::create_return_note(bonfou, {"20/03/2024", "000001", "ORTHOMED", "12 RUE DES LILAS"});
    for (const Unit& u : units) {
        purchasing::ReturnRequest r{no, "2024", "20/03/2024", "000001", "N", u.ref, u.lot, "S", "001"};
        r.quantity = 1;
        ASSERT_TRUE(purchasing::commit_return_units(bonfou, inst->data() + "mondrel.mdb", r).ok) << u.imm;
    }
    {
        print::RecordingScope printer;
        dialog.confirm("KORVALIS TEST");
        openOnNumber("BON", no);
        click(pw, "Cmdok");
        const print::Recording& rec = printer.recording();
        EXPECT_EQ(recorded_crossings(rec), QStringList());
        EXPECT_EQ(rec.findTextContaining("Lot :  - "), nullptr);
        EXPECT_NE(rec.findText("Péremption : 10/2031"), nullptr);  // the unit without a lot: its expiry alone
    }
    const QString file = inst->program() + "/retour-lots.pdf";
    dialog.confirmFile(file);
    openOnNumber("BON", no);
    click(pw, "Cmdok");
    const std::vector<PdfPage> pages = pdf_pages(file);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pdf_layout_faults(pages), QStringList());
    for (const QString& lot : {lot20, lot30}) EXPECT_TRUE(pdf_whole(pages, lot)) << lot.toStdString();
    EXPECT_EQ(pdf_glued(pages, QStringLiteral("10/2031")), QStringList());
    if (qEnvironmentVariableIsSet("KV_LOT_PDFS")) QFile::copy(file, qEnvironmentVariable("KV_LOT_PDFS") + "/retour.pdf");
}

// A reference of 13 wide capitals and designations of 40 ("W", "M") with a lot of 30 "W", on
// a return note and on a supplier order: each takes the rows its column needs, clear of the
// code "LPP : 3102170" and the marking "CE0123" beside it, of the column marks and of the
// next line.
TEST_F(SupplierPrints, WideCapitalsStayInTheirColumnsOnTheReturnNoteAndTheOrder) {
    const QString wideLot(30, u'W'), wideRef(13, u'W'), wideLi1(40, u'W'), wideLi2(40, u'M');
    mondrel.execute("insert into strarticle (art_ref, art_li1, art_li2, art_aig, art_tva, art_cat, art_lpp) "
                    "values (?, ?, ?, 'O', '2', 'L', '3102170')",
                    {wideRef, wideLi1, wideLi2});
    for (const char* imm : {"24030011", "24030012"})
        mondrel.execute("insert into strproduit (imm_art, pro_ann, ref_art, lot_art, num_ste, tes_vte, num_dep, fou_cde, "
                        "num_liv, dat_liv, pro_pac, pro_li1, pro_typ, dat_per, pro_nho) values (?, '20', ?, ?, 'S', 'N', "
                        "'001', '000001', 'BL1', '15/03/2024', 25, ?, 'N', '2031/10', 'CE0123')",
                        {imm, wideRef, wideLot, wideLi1});
    db::Database bonfou = inst->open("bonfou.mdb");
    const QString no = purchasing::create_return_note(bonfou, {"20/03/2024", "000001", "ORTHOMED", "12 RUE DES LILAS"});
    purchasing::ReturnRequest r{no, "2024", "20/03/2024", "000001", "N", wideRef, wideLot, "S", "001"};
    r.quantity = 1;
    ASSERT_TRUE(purchasing::commit_return_units(bonfou, inst->data() + "mondrel.mdb", r).ok);
    // A unit of another lot after it.
    mondrel.execute("update strproduit set lot_art = 'DEMO-2612' where imm_art = '24030012'");
    r.lot = "DEMO-2612";
    ASSERT_TRUE(purchasing::commit_return_units(bonfou, inst->data() + "mondrel.mdb", r).ok);
    // The order: a line of the wide article before the order's own lines.
    order("000810", {{"T100", 3}, {"U300", 2}});
    cdefou.execute("update strcdel set fac_ref = ?, fac_li1 = ?, fac_li2 = ?, fac_tip = '3102170', fac_nho = 'CE0123' "
                   "where fac_no = '000810' and fac_lg = '001'",
                   {wideRef, wideLi1, wideLi2});
    struct Paper {
        const char *kind, *file;
        QString no;
    } papers[] = {{"BON", "retour-large", no}, {"CDE", "commande-large", "000810"}};
    for (const Paper& paper : papers) {
        SCOPED_TRACE(paper.kind);
        {
            print::RecordingScope printer;
            dialog.confirm("KORVALIS TEST");
            openOnNumber(paper.kind, paper.no);
            click(pw, "Cmdok");
            EXPECT_EQ(recorded_crossings(printer.recording()), QStringList());
        }
        const std::vector<PdfPage> pages = printedPaper(paper.kind, paper.no, paper.file);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(pdf_layout_faults(pages), QStringList());
        QStringList wholes{wideRef, wideLi1, wideLi2, QStringLiteral("3102170"), QStringLiteral("CE0123")};
        if (QLatin1String(paper.kind) == QLatin1String("BON")) wholes << wideLot << QStringLiteral("DEMO-2612");
        for (const QString& t : wholes) EXPECT_TRUE(pdf_whole(pages, t)) << t.toStdString();
    }
}

}  // namespace
}  // namespace kv::test::deliveries

namespace kv::test::deliveries {
namespace {

// An order and a return note of 16 lines each take several pages under the company's footer
// at its real length: the footer stands whole inside the paper on every page, as every other
// word does, the pages the lines fill as the last.
TEST_F(SupplierPrints, SixteenLinesKeepEveryWordAndTheFooterInsideThePaperOnEveryPage) {
    gv().pied_ste = "MEDIORTHO DIFFUSION - SAS au capital de 150 000 EUR - 12 rue des Tanneurs 69007 LYON - "
                    "RCS Lyon 812 345 678 - TVA FR12812345678";
    std::vector<std::pair<QString, double>> lines;
    for (int i = 0; i < 16; ++i) lines.push_back({i % 2 ? "U300" : "T100", 1.0 + i});
    order("000820", lines);
    db::Database bonfou = inst->open("bonfou.mdb");
    const QString no = purchasing::create_return_note(bonfou, {"20/03/2024", "000001", "ORTHOMED", "12 RUE DES LILAS"});
    for (int i = 1; i <= 16; ++i) {
        const QString lot = QStringLiteral("L2026045871200AB%1").arg(i, 4, 10, QLatin1Char('0'));
        mondrel.execute("insert into strproduit (imm_art, pro_ann, ref_art, lot_art, num_ste, tes_vte, num_dep, fou_cde, "
                        "num_liv, dat_liv, pro_pac, pro_li1, pro_typ, dat_per) values (?, '20', 'T100', ?, 'S', 'N', "
                        "'001', '000001', 'BL1', '15/03/2024', 25, 'IMPLANT', 'N', '2031/10')",
                        {QStringLiteral("2404%1").arg(i, 4, 10, QLatin1Char('0')), lot});
        purchasing::ReturnRequest r{no, "2024", "20/03/2024", "000001", "N", "T100", lot, "S", "001"};
        r.quantity = 1;
        ASSERT_TRUE(purchasing::commit_return_units(bonfou, inst->data() + "mondrel.mdb", r).ok) << lot.toStdString();
    }
    struct Paper {
        const char *kind, *file;
        QString no;
    } papers[] = {{"CDE", "commande-16", "000820"}, {"BON", "retour-16", no}};
    for (const Paper& paper : papers) {
        SCOPED_TRACE(paper.kind);
        const std::vector<PdfPage> pages = printedPaper(paper.kind, paper.no, paper.file);
        ASSERT_GT(pages.size(), 1u);
        EXPECT_EQ(pdf_outside(pages), QStringList());
        EXPECT_EQ(pdf_rules_outside(pages), QStringList());
        std::vector<int> all(pages.size());
        for (size_t p = 0; p < pages.size(); ++p) all[p] = static_cast<int>(p) + 1;
        EXPECT_EQ(pdf_pages_with(pages, QStringLiteral("RCS Lyon 812 345 678 - TVA FR12812345678")), all);
    }
}

}  // namespace
}  // namespace kv::test::deliveries

namespace kv::test::deliveries {
namespace {

// A returned unit of kind "F" is named on the return note by its grouping, its own piece
// number beside it in the line: a grouping of ten characters is no lot cut over the two
// fields, and the piece number never runs on into the printed "Lot : ".
TEST_F(SupplierPrints, AReturnedUnitOfKindFKeepsItsGroupingApartFromItsPiece) {
    db::Database bonfou = inst->open("bonfou.mdb");
    const QString no = purchasing::create_return_note(bonfou, {"20/03/2024", "000001", "ORTHOMED", "12 RUE DES LILAS"});
    const QString lot = QStringLiteral("L2026045871200AB0099");
    mondrel.execute("insert into strproduit (imm_art, pro_ann, ref_art, lot_art, reg_art, pie_art, num_ste, tes_vte, "
                    "num_dep, fou_cde, num_liv, dat_liv, pro_pac, pro_li1, pro_typ, dat_per) values ('24049001', '20', "
                    "'T100', ?, 'GRP2024-01', 7, 'S', 'N', '001', '000001', 'BL1', '15/03/2024', 25, 'IMPLANT', 'F', "
                    "'2031/10')",
                    {lot});
    purchasing::ReturnRequest r{no, "2024", "20/03/2024", "000001", "N", "T100", lot, "S", "001"};
    r.quantity = 1;
    ASSERT_TRUE(purchasing::commit_return_units(bonfou, inst->data() + "mondrel.mdb", r).ok);
    QString text;
    for (const PdfPage& page : printedPaper("BON", no, QStringLiteral("retour-f"))) text += page.text() + u' ';
    EXPECT_TRUE(text.contains(QStringLiteral("Lot : GRP2024-01 "))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("GRP2024-017"))) << text.toStdString();
}

}  // namespace
}  // namespace kv::test::deliveries
