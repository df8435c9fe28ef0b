// The open-order follow-up windows as the operator uses them: criteria typed or picked, the
// selection and its count, the header sort, the listing and the supplier export.
#include "documents/followup_rules.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "tests/documents/followup_fixture.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using kv::documents::QV_visclt;
using kv::documents::QV_visfou;
using kv::test::click;
using kv::test::find;
using kv::test::type_into;
using kv::ui::Answer;

namespace {

// Adds the two sets of order lines. Neither is loaded by SetUp, so a test calls the one its window
// reads, before the selection is made.
class Followup : public kv::test::followup::FollowupCompany {
protected:
    // Four of the five lines can be selected. The expected lists below rest on these rows: a line
    // added here changes the counts, the page label and the sort results of several tests.
    void clientOrders() {
        clientLine("000005", "10/01/2023", "000001", 1, "CUP-52", "3", "10", "20/02/2023");
        clientLine("000005", "12/01/2024", "000002", 1, "VIS-20", "2");
        clientLine("000005", "12/01/2024", "000002", 2, "ANC-01", "-1");  // a return: negative remainder
        clientLine("000006", "15/01/2024", "000001", 1, "ANC-01", "4");
        clientLine("000007", "16/01/2024", "000002", 1, "CUP-52", "0");   // nothing left to deliver
    }
    // Three lines are still open and one is received. The comma in "CUPULE 4,5 MM" matters to the
    // export test, and the line without price or date covers the empty columns.
    void supplierOrders() {
        supplierLine("000100", "2024", "000010", 1, "CUP-52", 5, 5, 12.5, "20240310", "CUPULE 4,5 MM");
        supplierLine("000100", "2024", "000010", 2, "VIS-20", 2, 0, 3.0, "20240310");      // received
        supplierLine("000101", "2024", "000020", 1, "ANC-01", 3, 1, QVariant(), "");       // no price, no date
        supplierLine("000102", "2024", "000020", 1, "VIS-20", 8, 8, 2.0, "20240420");
    }
};

// Each case sets the criteria as the operator does, then presses "&Valider".
struct ClientCase {
    // The name only labels a failure, through SCOPED_TRACE; the criteria function receives the
    // open window before the selection is validated.
    const char* name;
    std::function<void(QWidget*)> criteria;
    QStringList expected;  // number/line in the order shown
};

// Runs each set of criteria in a window of its own, so that no option or typed value carries over
// from the case before.
TEST_F(Followup, ClientLinesSelectedByEachCriterion) {
    clientOrders();
    // Unless a case picks another sort, rows come by reference: ANC-01 gives 000005/002 then
    // 000006/001, CUP-52 gives 000005/001 of 2023, and VIS-20 gives 000005/001 of 2024. The last
    // case picks Option5_0 and so comes by order number; order 000005 of 2023 is left out by the
    // start year 2024.
    const std::vector<ClientCase> cases = {
        {"every open line by reference, the negative remainder included, nothing left excluded",
         [](QWidget*) {}, {"000005/002", "000006/001", "000005/001", "000005/001"}},
        {"one reference", [](QWidget* w) {
             click(w, "Option1_0");
             type_into(w, "txtref", "ANC-01");
         }, {"000005/002", "000006/001"}},
        {"a range of clients", [](QWidget* w) {
             click(w, "Option2_1");
             type_into(w, "txtfoudeb", "2");
             type_into(w, "txtfoufin", "2");
         }, {"000005/002", "000005/001"}},
        {"one order of one year", [](QWidget* w) {
             click(w, "Option3_0");
             type_into(w, "txtaa", "2023");
             type_into(w, "txtcde", "5");
         }, {"000005/001"}},
        {"a range of orders lies within its start year", [](QWidget* w) {
             click(w, "Option3_1");
             type_into(w, "txtaadeb", "2024");
             type_into(w, "txtcdedeb", "5");
             type_into(w, "txtaafin", "2025");
             type_into(w, "txtcdefin", "6");
             click(w, "Option5_0");
         }, {"000005/001", "000005/002", "000006/001"}},
    };
    for (const ClientCase& c : cases) {
        SCOPED_TRACE(c.name);
        open<QV_visclt>();
        c.criteria(w);
        click(w, "cmdvalide");
        EXPECT_EQ(shown(), c.expected);
        EXPECT_TRUE(messages->texts().isEmpty());
        delete w.data();
    }
}

// An empty selection is announced by a message, and the grid and the print button stay hidden, so
// there is nothing to print.
TEST_F(Followup, AReversedOrderRangeSelectsNothing) {
    clientOrders();
    open<QV_visclt>();
    click(w, "Option3_1");
    type_into(w, "txtaadeb", "2024");
    type_into(w, "txtcdedeb", "100");
    type_into(w, "txtcdefin", "50");
    click(w, "cmdvalide");
    EXPECT_EQ(messages->texts(), QStringList{"Sélection vide"});
    EXPECT_FALSE(grid()->isVisible());
    EXPECT_FALSE(find<QWidget>(w, "cmdimp")->isVisible());
}

TEST_F(Followup, OrderNumberSortInterleavesYearsAndAHeaderResorts) {
    clientOrders();
    open<QV_visclt>();
    click(w, "Option5_0");
    click(w, "cmdvalide");
    // The years are read separately because the first two rows have the same number and line: they
    // are 000005/001 of 2023 and 000005/001 of 2024.
    EXPECT_EQ(shown(QStringLiteral("fac_aa")), (QStringList{"2023", "2024", "2024", "2024"}));
    EXPECT_EQ(shown(), (QStringList{"000005/001", "000005/001", "000005/002", "000006/001"}));
    // Order 000007 has nothing left and is not counted, which leaves 4 of the 5 lines, on one page
    // of at most 44.
    EXPECT_EQ(find<QLabel>(w, "Label17")->text(), "Nbre sélection : 4 / nbre de pages : 1");
    kv::test::click_header(grid(), 2);  // "Client"
    EXPECT_EQ(shown(QStringLiteral("fac_clt")), (QStringList{"000001", "000001", "000002", "000002"}));
    // Sorting by a header reorders the rows without changing the selection, so the count stays as
    // it was.
    EXPECT_EQ(find<QLabel>(w, "Label17")->text(), "Nbre sélection : 4 / nbre de pages : 1");
    // Back to the criteria, then the chosen sort again.
    click(w, "cmdquit");
    // cmdquit does not close the window here: it clears the count and hides the grid. Option5_0
    // stays chosen, so the next validation sorts by order number again and not by the client
    // header.
    EXPECT_EQ(find<QLabel>(w, "Label17")->text(), "");
    EXPECT_FALSE(grid()->isVisible());
    click(w, "cmdvalide");
    EXPECT_EQ(shown(), (QStringList{"000005/001", "000005/001", "000005/002", "000006/001"}));
}

// Codes are completed and looked up when the box loses the focus, hence the leave_focus after each
// entry.
TEST_F(Followup, LeavingBoxesFormatsAndLooksUp) {
    open<QV_visclt>();
    click(w, "Option2_0");
    type_into(w, "txtfou", "2");
    kv::test::leave_focus(find<QWidget>(w, "txtfou"));
    // The code is padded to six digits before the lookup, so "2" finds client 000002.
    EXPECT_EQ(find<QLineEdit>(w, "txtfou")->text(), "000002");
    EXPECT_EQ(find<QLineEdit>(w, "txtnom")->text(), "HOPITAL NORD");
    type_into(w, "txtfou", "99");
    kv::test::leave_focus(find<QWidget>(w, "txtfou"));
    // An unknown code is not refused with a message: the name box shows "INCONNU" instead.
    EXPECT_EQ(find<QLineEdit>(w, "txtnom")->text(), "INCONNU");
    click(w, "Option1_0");
    type_into(w, "txtref", "VIS-20");
    kv::test::leave_focus(find<QWidget>(w, "txtref"));
    EXPECT_EQ(find<QLineEdit>(w, "txtlib")->text(), "VIS 20");
    click(w, "Option3_0");
    type_into(w, "txtaa", "24");
    kv::test::leave_focus(find<QWidget>(w, "txtaa"));
    // The year is padded with zeros to four digits and no century is supplied, so 24 becomes 0024
    // and not 2024.
    EXPECT_EQ(find<QLineEdit>(w, "txtaa")->text(), "0024");
    click(w, "Option3_1");
    type_into(w, "txtaadeb", "2024");
    type_into(w, "txtaafin", "2025");
    kv::test::leave_focus(find<QWidget>(w, "txtaafin"));
    // The end year is brought back to the start year, as a range of orders stays within one year.
    EXPECT_EQ(find<QLineEdit>(w, "txtaafin")->text(), "2024");
}

TEST_F(Followup, PickersFillTheBoxesOfTheirMode) {
    open<QV_visclt>();
    click(w, "Option1_1");
    // The end must be typed before the picker opens, since it limits the articles listed: below
    // VIS-20 there are ANC-01 and CUP-52.
    type_into(w, "txtreffin", "VIS-20");
    click(w, "cmdrefdeb");
    auto* articles = find<kv::ui::DataGrid>(w, "DBGrid1");
    ASSERT_TRUE(articles->isVisible());
    // The start picker lists what lies below the end already chosen.
    ASSERT_EQ(articles->rowCountShown(), 2);
    // Rows count from 0, so row 1 is CUP-52. The double click fills both the reference and its
    // label, and closes the picker.
    kv::test::double_click_cell(articles, 1, 0);
    EXPECT_FALSE(articles->isVisible());
    EXPECT_EQ(find<QLineEdit>(w, "txtrefdeb")->text(), "CUP-52");
    EXPECT_EQ(find<QLineEdit>(w, "txtlibdeb")->text(), "CUPULE 52");
    click(w, "Option2_0");
    click(w, "cmdfou");
    auto* parties = find<kv::ui::DataGrid>(w, "DBGrid2");
    kv::test::double_click_cell(parties, 1, 0);
    EXPECT_EQ(find<QLineEdit>(w, "txtfou")->text(), "000002");
    EXPECT_EQ(find<QLineEdit>(w, "txtnom")->text(), "HOPITAL NORD");
}

TEST_F(Followup, SupplierLinesByPlannedDate) {
    supplierOrders();
    open<QV_visfou>();
    click(w, "Option4_1");
    type_into(w, "mskdatdeb", "01/03/2024");
    type_into(w, "mskdatfin", "31/03/2024");
    kv::test::leave_focus(find<QWidget>(w, "mskdatfin"));
    click(w, "cmdvalide");
    // Both lines of order 000100 are planned for 10/03/2024, but the second is received. Order
    // 000101 has no date and 000102 falls in April.
    EXPECT_EQ(shown(), QStringList{"000100/001"});
    // An end still on the empty mask: every key at or after the start.
    click(w, "Option4_1");
    type_into(w, "mskdatdeb", "01/04/2024");
    click(w, "Option5_3");
    click(w, "cmdvalide");
    // Choosing Option4_1 again has emptied the end box: with 31/03/2024 still in it, the line
    // planned for 20/04/2024 would not be found.
    EXPECT_EQ(shown(), QStringList{"000102/001"});
    click(w, "Option4_0");
    type_into(w, "mskdat", "31/02/2024");
    kv::test::leave_focus(find<QWidget>(w, "mskdat"));
    // There is no 31 February, so leaving the box puts the empty mask back, without a message.
    EXPECT_EQ(find<kv::ui::DateEdit>(w, "mskdat")->text(), "__/__/____");
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(Followup, AnEndDateBeforeTheStartIsRefused) {
    open<QV_visfou>();
    click(w, "Option4_1");
    type_into(w, "mskdatfin", "10/03/2024");
    kv::test::leave_focus(find<QWidget>(w, "mskdatfin"));
    EXPECT_EQ(messages->texts(), QStringList{"date invalide"});
    // Unlike an impossible date, which is wiped silently, this one is reported and its text stays
    // in the box.
    EXPECT_EQ(find<kv::ui::DateEdit>(w, "mskdatfin")->text(), "10/03/2024");
}

TEST(FollowupPages, CountThePagesPrinted) {
    using kv::documents::followup::page_count;
    // A page holds 44 lines and a started page counts in full: 88 lines fill two pages and the
    // 89th opens a third. No lines give 0 pages, not 1.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {44, 1}, {45, 2}, {88, 2}, {89, 3}};
    for (auto [lines, pages] : cases) EXPECT_EQ(page_count(lines), pages) << lines;
}

TEST_F(Followup, ClientListingDetailedAndRecap) {
    clientOrders();
    kv::print::RecordingScope printer;
    kv::print::ScriptedPrintDialog dialog;
    // One confirmation is queued for each of the two printings below.
    dialog.confirm("KORVALIS TEST");
    dialog.confirm("KORVALIS TEST");
    open<QV_visclt>();
    click(w, "cmdvalide");
    // The answer is set before the click, because the question comes up while the click is being
    // handled. It is asked here as the default sort is by reference.
    messages->answer(Answer::No);
    click(w, "cmdimp");
    const auto& rec = printer.recording();
    ASSERT_EQ(rec.documentCount(), 1);
    EXPECT_NE(rec.findText("LISTE DES ENCOURS COMMANDE CLIENTS"), nullptr);
    EXPECT_NE(rec.findTextContaining("Page : 1/1"), nullptr);
    EXPECT_NE(rec.findText("000005 / 2023"), nullptr);
    EXPECT_NE(rec.findText("-1,00"), nullptr);
    EXPECT_NE(rec.findText("20/02/2023"), nullptr);
    // Only one line has a planned date. For the others the empty mask must not reach the paper.
    EXPECT_EQ(rec.findText("__/__/____"), nullptr);
    EXPECT_EQ(messages->texts(), QStringList{"Edition récapitulative ? (si non, elle sera détaillée)"});
    // Recap: one line per run of a reference with its totals, no order number.
    messages->answer(Answer::Yes);
    click(w, "cmdimp");
    ASSERT_EQ(rec.documentCount(), 2);
    EXPECT_NE(rec.findText("ANC-01", 2), nullptr);
    EXPECT_NE(rec.findText("3,00", 2), nullptr);   // 4 ordered + -1 ordered
    // Order 000006 was merged into the ANC-01 total, so its number has no place in the second
    // printing.
    EXPECT_EQ(rec.findText("000006 / 2024", 2), nullptr);
    EXPECT_TRUE(find<QWidget>(w, "cmdimp")->isVisible());  // the client window keeps it
}

TEST_F(Followup, ManyLinesBreakAfterFortyFourAndAnnounceTheRealTotal) {
    // 45 lines are one more than a page holds, the smallest number that needs a second page.
    for (int i = 1; i <= 45; ++i) clientLine("000010", "02/02/2024", "000001", i, "VIS-20", "1");
    kv::print::RecordingScope printer;
    kv::print::ScriptedPrintDialog dialog;
    dialog.confirm("KORVALIS TEST");
    open<QV_visclt>();
    click(w, "Option5_0");
    click(w, "cmdvalide");
    EXPECT_EQ(find<QLabel>(w, "Label17")->text(), "Nbre sélection : 45 / nbre de pages : 2");
    click(w, "cmdimp");
    const auto& rec = printer.recording();
    EXPECT_EQ(rec.pageCount(), 2);
    // The total stands beside the page number and has to agree with the count announced in Label17
    // before printing.
    EXPECT_NE(rec.findTextContaining("Page : 2/2"), nullptr);
    EXPECT_TRUE(messages->texts().isEmpty());  // no question unless sorted by reference
}

TEST_F(Followup, SupplierListingToAPdfFile) {
    supplierOrders();
    // No recorder is set up in this test: the listing is really written to the file, and its text
    // is read back from there.
    const QString pdf = QDir(kv::gv().chemin_user).filePath("encours.pdf");
    kv::print::ScriptedPrintDialog dialog;
    dialog.confirmFile(pdf);
    open<QV_visfou>();
    click(w, "Option5_0");
    click(w, "cmdvalide");
    click(w, "cmdimp");
    const QString text = kv::test::pdf_text(pdf);
    EXPECT_TRUE(text.contains("LISTE DES ENCOURS COMMANDE FOURNISSEURS")) << text.toStdString();
    EXPECT_TRUE(text.contains("ORTHO SUD"));
    EXPECT_TRUE(text.contains("000102 / 2024"));
    EXPECT_TRUE(text.contains("20/04/2024"));
}

TEST_F(Followup, CancelledPrinterDialogClosesTheWindowQuietly) {
    supplierOrders();
    kv::print::RecordingScope printer;
    kv::print::ScriptedPrintDialog dialog;
    dialog.cancel();
    open<QV_visfou>();
    click(w, "cmdvalide");
    click(w, "cmdimp");
    // The window is deleted through a deferred event, so w would not yet be null without this
    // call.
    flush();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(printer.recording().documentCount(), 0);
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(Followup, SupplierListingWithoutDialogForCompanyCH) {
    supplierOrders();
    // Set before the window opens. For this company the listing goes to the printer directly, so
    // no answer is queued for the dialog, which must not appear at all.
    kv::gv().cod_ste = "CH";
    kv::print::RecordingScope printer;
    kv::print::ScriptedPrintDialog dialog;
    open<QV_visfou>();
    click(w, "cmdvalide");
    click(w, "cmdimp");
    EXPECT_EQ(dialog.shown(), 0);
    const auto& rec = printer.recording();
    EXPECT_NE(rec.findText("LISTE DES ENCOURS COMMANDE FOURNISSEURS"), nullptr);
    EXPECT_NE(rec.findText("10/03/2024"), nullptr);
    EXPECT_NE(rec.findText("Fournis"), nullptr);
    // The supplier window hides its print button after printing, where the client window leaves it
    // visible.
    EXPECT_FALSE(find<QWidget>(w, "cmdimp")->isVisible());  // a new selection to print again
}

TEST_F(Followup, SupplierExportWritesTheSelection) {
    supplierOrders();
    open<QV_visfou>();
    click(w, "Option5_0");
    click(w, "cmdvalide");
    // The requested paths are kept outside the window, so they are emptied first to leave just the
    // one of this export.
    kv::spreadsheet::clear_requested_paths();
    click(w, "cmdexcel");
    const QString path = QDir(kv::gv().chemin_user)
                             .filePath("Encours_Fournisseurs" + QDate::currentDate().toString("yyyyMMdd") + ".csv");
    EXPECT_EQ(messages->texts(), QStringList{"FICHIER " + path + "TERMINE"});
    EXPECT_EQ(kv::spreadsheet::requested_paths(), QStringList{path});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(f.readAll()),
              "Commande,Reference,Designation,Fournisseur,Qte Commandee,Reliquat,Prix Unit HT,HT RAL,Prevue livraison\r\n"
              "000100 / 2024,CUP-52,CUPULE 4.5 MM,000010,5.00,5.00,12.50,62.50,10/03/2024\r\n"
              "000101 / 2024,ANC-01,LIB ANC-01,000020,3.00,1.00,,0.00,\r\n"
              "000102 / 2024,VIS-20,LIB VIS-20,000020,8.00,8.00,2.00,16.00,20/04/2024\r\n");
}

TEST_F(Followup, ExportBeforeAnySelectionTakesEveryLine) {
    supplierOrders();
    open<QV_visfou>();
    // cmdvalide is not pressed first, so the rule that leaves out received lines has not been
    // applied; after a validation the same data gives three lines.
    click(w, "cmdexcel");
    const QString path = QDir(kv::gv().chemin_user)
                             .filePath("Encours_Fournisseurs" + QDate::currentDate().toString("yyyyMMdd") + ".csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().count('\n'), 5);  // the header and the four lines, received one included
}

}  // namespace

namespace {

// With every criterion frame and the pickers shown, the windows fit the smallest screen.
TEST_F(Followup, TheWindowsFitASmallScreen) {
    for (int side = 0; side < 2; ++side) {
        // The cast gives both branches of the conditional the common type QWidget*, which two
        // unrelated window types would not have.
        QWidget* win = side == 0 ? static_cast<QWidget*>(open<QV_visclt>()) : open<QV_visfou>();
        // The _1 options are the range modes, with boxes for a start and an end. An option that is
        // not visible in a window is skipped.
        for (const char* o : {"Option1_1", "Option2_1", "Option3_1", "Option4_1"})
            if (find<QWidget>(win, o)->isVisible()) click(win, o);
        for (const char* b : {"cmdrefdeb", "cmdfoudeb", "cmdcdedeb"}) click(win, b);
        // The hint is the least size the layout accepts with all this shown, whatever size the
        // window has at the moment.
        const QSize need = win->minimumSizeHint();
        EXPECT_LE(need.width(), 1366) << side;
        EXPECT_LE(need.height(), 768) << side;
        delete w.data();
    }
}

}  // namespace
