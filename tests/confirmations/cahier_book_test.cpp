// The daily book of confirmations: its build after an invoicing run, with the transfer note
// that renewed a line, its sort, and its printout on the recording printer and to PDF.
#include "confirmations/QV_cahier.h"

#include <QImage>
#include "confirmations/cahier_book.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "platform/ui/dateedit.h"
#include "tests/confirmations/facpose_fixture.h"

#include <QTemporaryDir>

namespace kv::test::pose {
namespace {

using namespace kv::confirmations;
using print::OpKind;

class CahierBook : public FacposeCompany {
protected:
    void SetUp() override {
        FacposeCompany::SetUp();
        addConfirmation(conf, mondrel, "2026", "000020", "000100", "16/03/2026",
                        {{"001", "IMP100", "L1", "26010001", 2}, {"002", "TX", "", "", 0},
                         {"004", "IMP200", "LOTVIS123456", "26010010", 1}});
        addConfirmation(conf, mondrel, "2026", "000021", "000120", "16/03/2026",
                        {{"001", "IMP200", "LOTVIS123456", "26010011", 3}}, "MARTINEZ ANA");
        conf.execute("update strcdee set fac_chr = '999' where fac_no = '000021'");
        conf.execute("update strcdel set fac_rnv = 'N' where fac_no = '000020' and fac_lg = '004'");
        // The automatic transfer note of 000020 renewed IMP100 (and IMP200, whose line is "N").
        db::Database bontrs = inst->open("bontrs.mdb");
        bontrs.execute("insert into strface (fac_aa, fac_no, fac_lg, fac_refc) values ('2026', '000501', 'ENT', "
                       "'DOS-000020')");
        bontrs.execute("insert into strfacl (fac_aa, fac_no, fac_lg, fac_ref) values ('2026', '000501', '001', 'IMP100'), "
                       "('2026', '000501', '002', 'IMP200')");
        // Invoice the day, then put a total on the invoice as its edition would.
        QV_facpose* w = openInvoicing();
        invoiceDay(w, "16/03/2026", "20/03/2026");
        vente.execute("update strface set fac_ht = 190 where fac_no = '000042'");
        messages->clear();
    }

    QV_cahier* openBook() {
        auto* w = new QV_cahier;
        windows.push_back(w);
        w->show();
        settle();
        return w;
    }
    db::Database work() const { return desk_work(); }
};

// Out of the box the date shows with its month name, on every focus loss (also when nothing
// was typed since the last one); in the box the typed form comes back; the text read, the one
// the book is built from, is the typed form throughout.
TEST_F(CahierBook, TheDateBoxShowsTheMonthNameOutOfTheBox) {
    QV_cahier* w = openBook();
    auto* box = find<ui::DateEdit>(w, "Mskdat");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->shownText(), "__/__/____");
    type_into(w, "Mskdat", "16/03/2026");
    EXPECT_EQ(box->shownText(), "16-mars-2026");
    EXPECT_EQ(box->text(), "16/03/2026");
    focus_on(box);
    EXPECT_EQ(box->shownText(), "16/03/2026");
    leave_focus(box);  // left unchanged: formatted again
    EXPECT_EQ(box->shownText(), "16-mars-2026");
    enter_and_leave(w, "Mskdat");
    EXPECT_EQ(box->shownText(), "16-mars-2026");
    click(w, "cmdvalide");
    ASSERT_FALSE(find<QWidget>(w, "cmdimp")->isHidden());
    EXPECT_EQ(w->book().recordCount(), 3);
    type_into(w, "Mskdat", "01/08/2026");
    EXPECT_EQ(box->shownText(), "01-août-2026");
    // A text that is no date stays as typed, and counts as typed.
    type_into(w, "Mskdat", "31/02/2026");
    EXPECT_EQ(box->shownText(), "31/02/2026");
    EXPECT_FALSE(box->isValidDate());
}

// The book of a day reads whole: every column side by side ("N° Facture", "HT" and "N° BT"
// among them), on the book's light yellow.
TEST_F(CahierBook, TheBookOfADayShowsEveryColumnOnLightYellow) {
    QV_cahier* w = openBook();
    type_into(w, "Mskdat", "16/03/2026");
    click(w, "cmdvalide");
    settle();
    auto* g = grid(w, "DBGrid1");
    ASSERT_FALSE(g->isHidden());
    int needed = 0;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        if (!g->isColumnHidden(c)) needed += g->columnWidth(c);
    EXPECT_LE(needed, g->viewport()->width()) << g->viewport()->width();
    const QImage shot = w->grab().toImage();
    EXPECT_EQ(shot.pixelColor(w->width() - 6, 6), QColor(0xff, 0xff, 0xc0));
}

TEST_F(CahierBook, BuildsTheLinesOfTheDayWithInvoiceAndTransferNote) {
    QV_cahier* w = openBook();
    EXPECT_TRUE(find<QWidget>(w, "cmdimp")->isHidden());
    type_into(w, "Mskdat", "31/02/2026");  // not a date: nothing at all
    click(w, "cmdvalide");
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_TRUE(find<QWidget>(w, "DBGrid1")->isHidden());
    type_into(w, "Mskdat", "16/03/2026");
    click(w, "cmdvalide");
    EXPECT_FALSE(find<QWidget>(w, "cmdimp")->isHidden());
    db::Recordset& rs = w->book();
    ASSERT_EQ(rs.recordCount(), 3);
    // Order: number, invoice, reference.
    rs.moveFirst();
    EXPECT_EQ(rs.text("fac_no"), "000020");
    EXPECT_EQ(rs.text("fac_ref"), "IMP100");
    EXPECT_EQ(rs.text("fac_no_fac"), "000042");
    EXPECT_DOUBLE_EQ(rs.number("fac_ht"), 190);
    EXPECT_EQ(rs.text("fac_no_bt"), "000501");
    EXPECT_EQ(rs.text("fac_chr_nom"), "DR MARTIN");
    EXPECT_EQ(rs.text("fac_nom"), "NOM 000100");
    rs.moveNext();
    EXPECT_EQ(rs.text("fac_ref"), "IMP200");
    EXPECT_EQ(rs.text("fac_no_bt"), "");  // its line is not renewed
    EXPECT_EQ(rs.text("fac_no_fac"), "000042");
    rs.moveNext();
    EXPECT_EQ(rs.text("fac_no"), "000021");
    EXPECT_EQ(rs.text("fac_chr_nom"), "inconnu");
    EXPECT_EQ(rs.text("fac_no_fac"), "000043");

    // The sort on one column alone.
    grid(w, "DBGrid1")->headerClicked(5, "Qté");
    rs = w->book();
    rs.moveFirst();
    EXPECT_DOUBLE_EQ(rs.number("fac_qte"), 1);
    rs.moveLast();
    EXPECT_DOUBLE_EQ(rs.number("fac_qte"), 3);

    // A day without confirmation: said, and the earlier rows stay.
    type_into(w, "Mskdat", "01/01/2026");
    click(w, "cmdvalide");
    EXPECT_EQ(messages->last(), "edition vide");
    EXPECT_TRUE(find<QWidget>(w, "cmdimp")->isHidden());
    EXPECT_EQ(work().scalar("select count(*) from strcahier").toInt(), 3);
}

// A confirmation not invoiced shows no invoice, whatever sold units carry its number: here
// 2027/000020 beside the invoiced 2026/000020 (invoice 000042), and 2027/000022 whose number a
// delivery note of the clinic also has, its unit sold on invoice 000043.
TEST_F(CahierBook, AConfirmationNotInvoicedShowsNoInvoice) {
    addUnits(mondrel, "26010020", "IMP200", "LOTVIS123456", "2027/11", "121", 3);
    addConfirmation(conf, mondrel, "2027", "000020", "000100", "18/01/2027",
                    {{"001", "IMP200", "LOTVIS123456", "26010020", 1}}, "LEROY PAUL");
    addConfirmation(conf, mondrel, "2027", "000022", "000120", "18/01/2027",
                    {{"001", "IMP200", "LOTVIS123456", "26010021", 1}}, "MOREAU LEA");
    mondrel.execute("update strproduit set tes_vte = 'O', nbl_dep = '000022', num_vte = '000043', num_dep = '121' "
                    "where imm_art = '26010022'");
    QV_cahier* w = openBook();
    type_into(w, "Mskdat", "18/01/2027");
    click(w, "cmdvalide");
    db::Recordset& rs = w->book();
    ASSERT_EQ(rs.recordCount(), 2);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        SCOPED_TRACE(rs.text("fac_no").toStdString());
        EXPECT_EQ(rs.text("fac_no_fac"), "");
        EXPECT_DOUBLE_EQ(rs.number("fac_ht"), 0);
    }
    // The invoiced day keeps its invoices.
    type_into(w, "Mskdat", "16/03/2026");
    click(w, "cmdvalide");
    rs = w->book();
    rs.moveFirst();
    EXPECT_EQ(rs.text("fac_no_fac"), "000042");
    EXPECT_DOUBLE_EQ(rs.number("fac_ht"), 190);
    rs.moveLast();
    EXPECT_EQ(rs.text("fac_no_fac"), "000043");
}

// A surgeon's name longer than its column prints whole, smaller, inside the column's rules;
// only a name that no size holds is cut.
TEST_F(CahierBook, TheSurgeonsNamePrintsWholeInsideItsColumn) {
    const QString longest = QStringLiteral("Jean-Christophe DE MONTMORENCY");  // the list's 30 characters
    for (const QString& name : {QStringLiteral("Antoine BERTRAND"), longest}) {
        SCOPED_TRACE(name.toStdString());
        mondrel.execute("update strparam set lib_par = ? where cod_par = 'H' and num_par = '005'", {name});
        db::Database tri = work();
        build_daily_book(tri, {conf.path(), mondrel.path(), vente.path(), inst->data() + "bontrs.mdb"}, "16/03/2026");
        print::RecordingScope rec;
        print::Printer& out = print::current_printer();
        ASSERT_GT(print_daily_book(out, tri, cahier_query(), "16/03/2026"), 0);
        // opsOf hands back a list of its own: keep it while its texts are looked at.
        const std::vector<print::PrintOp> texts = rec.recording().opsOf(OpKind::Text);
        const print::PrintOp* printed = nullptr;
        for (const print::PrintOp& op : texts)
            if (op.x == 7000 && op.y > 900 && name.startsWith(op.text) && op.text.size() > 5) printed = &op;
        ASSERT_NE(printed, nullptr);
        if (name != longest) EXPECT_EQ(printed->text, name);
        out.setFontName(printed->font.name);
        out.setFontSize(printed->font.size);
        EXPECT_LE(printed->x + out.textWidth(printed->text), 8300);
        out.setOrientation(1);
    }
}

TEST_F(CahierBook, PrintsLandscapeWithTheTextsAtTheirPlacesAndToPdf) {
    {
        db::Database tri = work();
        build_daily_book(tri, {conf.path(), mondrel.path(), vente.path(), inst->data() + "bontrs.mdb"},
                         "16/03/2026");
        print::RecordingScope rec;
        print::Printer& out = print::current_printer();
        EXPECT_EQ(print_daily_book(out, tri, cahier_query(), "16/03/2026"), 3);
        out.setOrientation(1);
        const print::Recording& r = rec.recording();
        const auto pos = [&](const QString& t, double x, double y) {
            const print::PrintOp* op = r.findText(t);
            ASSERT_NE(op, nullptr) << t.toStdString();
            EXPECT_EQ(op->x, x) << t.toStdString();
            EXPECT_EQ(op->y, y) << t.toStdString();
        };
        pos("EDITION DU CAHIER du : 16/03/2026", 2000, 100);
        pos("Page : 1", 15000, 100);
        pos("N° Pose", 250, 550);
        pos("000020", 300, 1100);  // under the rule at 900
        pos("IMP100", 9000, 1100);
        pos("000501", 13200, 1100);
        pos("000042", 14200, 1100);
        pos("DR MARTIN", 7000, 1100);
        pos("000021", 300, 1900);  // 1100 + 300, then rule + 200
        // The invoice of 000020 once, on its first row; the amount right-aligned at 13000.
        int invoiceTexts = 0;
        for (const print::PrintOp& op : r.opsOf(OpKind::Text))
            if (op.text == "000042") ++invoiceTexts;
        EXPECT_EQ(invoiceTexts, 1);
        // With the decimal comma of every other print, whatever the workstation's locale.
        EXPECT_EQ(r.findText("190.00"), nullptr);
        const print::PrintOp* ht = r.findText("190,00");
        ASSERT_NE(ht, nullptr);
        EXPECT_NEAR(ht->x + out.textWidth(ht->text), 13000, 1);
        EXPECT_FALSE(r.opsOf(OpKind::Box).empty());
    }

    // The window prints through the dialog, to a PDF file, and closes.
    print::ScriptedPrintDialog dialog;
    QTemporaryDir dir;
    const QString file = dir.filePath("cahier.pdf");
    QV_cahier* w = openBook();
    QPointer<QV_cahier> alive(w);
    type_into(w, "Mskdat", "16/03/2026");
    click(w, "cmdvalide");
    dialog.confirmFile(file);
    click(w, "cmdimp");
    settle();
    EXPECT_FALSE(alive);
    const QString pdf = pdf_text(file);
    ASSERT_FALSE(pdf.isNull());
    EXPECT_TRUE(pdf.contains("EDITION DU CAHIER du : 16/03/2026")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("MARTINEZ ANA"));
    EXPECT_TRUE(pdf.contains("000043"));
    if (qEnvironmentVariableIsSet("KV_KEEP_PDF")) QFile::copy(file, qEnvironmentVariable("KV_KEEP_PDF"));
}

}  // namespace
}  // namespace kv::test::pose
