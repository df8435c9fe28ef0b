// On the demo, at 1366 x 768: the pending-deliveries grid heads each field with its own
// caption, and the inventory names every depot of its totals, the lot-status depots too, and
// prints the expiries month first.
#include "app/windows.h"
#include "documents/QV_attente.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "platform/ui/datagrid.h"
#include "products/QV_stkedt.h"
#include "purchasing/gesfouliv_stock.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"
#include "tests/app/demo_suite.h"
#include "tests/support/laptop_screen.h"
#include "tests/support/support.h"

#include <QPointer>
#include <QScreen>

using namespace kv::test;

namespace {

// Drives the program as a signed-in user in two phases and checks what its screens and printed
// pages show. The first stores a supplier delivery, opens the pending window and reads its grid
// back; the second prints the inventory under two sort orders and searches the recorded page
// texts. Both rest on the session in kv::gv(), so the sign-in comes first, and the delivery has to
// be stored before the grid is opened.
class GridHeadings : public DemoSuite {};

TEST_F(GridHeadings, PendingDeliveriesAndInventoryReadAsTheirCaptionsSay) {
    // On another screen size the test passes its own full name to the helper and returns without
    // checking anything itself. The string repeats the suite and test names, so a rename has to
    // change it too.
    if (!on_the_laptop_screen()) {
        run_on_the_laptop_screen("GridHeadings.PendingDeliveriesAndInventoryReadAsTheirCaptionsSay");
        return;
    }
    kv::app::register_windows();
    reset_context();
    ScriptedMessages messages;
    kv::shell::QV_menu menu(folder_);
    sign_in_at(&menu, "admin", "adm2026");
    ASSERT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();
    auto& g = kv::gv();

    // Two units of a supplier order received for a client order: set apart for it. Company QX
    // numbers the sterilisation from the first day of the expiry month.
    kv::purchasing::DeliveredLine line;
    line.order = QStringLiteral("000001");
    // Year and reference are read from the stored order, so the delivered line agrees with the
    // demo data without fixing either value here.
    line.year = open("cdefou.mdb").scalar("select fac_aa from strcdee where fac_no = '000001'").toString();
    line.line = QStringLiteral("001");
    line.supplier = QStringLiteral("000001");
    // This number is also the key by which the grid row is found further down.
    line.clientOrder = QStringLiteral("000777");
    line.note = QStringLiteral("BL-PENDING");
    line.date = QStringLiteral("15/12/2026");
    line.reference = open("cdefou.mdb")
                         .scalar("select fac_ref from strcdel where fac_no = '000001' and fac_lg = '001'")
                         .toString();
    line.quantity = QStringLiteral("2");
    line.lot = QStringLiteral("LOT-ATT");
    line.sterile = true;
    // Both months get one value, while the sterilisation number is a full date; the differing
    // texts let the grid check tell which field a cell shows.
    line.expiryMonth = line.sterilMonth = QStringLiteral("10/2031");
    line.sterilNumber = QStringLiteral("01/10/2031");
    kv::products::EntryContext context;
    context.dataFolder = g.chemin_data;
    context.companyCode = g.cod_ste;
    context.companyName = g.nom_ste;
    context.currency = g.mon_ste;
    context.user = g.user_abr;
    const auto delivered = kv::purchasing::deliver_line(open("mondrel.mdb"), context, line);
    ASSERT_TRUE(delivered.ok) << delivered.message.toStdString();

    QPointer<QWidget> attente = kv::WindowRegistry::instance().open("QV_attente");
    ASSERT_NE(attente, nullptr);
    settle();
    EXPECT_TRUE(attente->frameGeometry().width() <= kLaptop.width());
    auto* grid = find<kv::ui::DataGrid>(attente, "DBGrid2");
    ASSERT_TRUE(grid->isVisibleTo(attente)) << messages.texts().join(" | ").toStdString();
    const std::vector<std::pair<QString, QString>> columns = {
        {"N° Cde/Conf", "num_tri"}, {"Référence", "ref_tri"}, {"Dépot", "dep_tri"}, {"N° Lot", "lot_tri"},
        {"N° Stérilisation", "ste_tri"}, {"Quantité", "qte_tri"}, {"Libellé", "lib_tri"}};
    // Asserted before the loop below, which indexes the grid's columns by position in this list.
    ASSERT_EQ(grid->model()->columnCount(), static_cast<int>(columns.size()));
    // Stays -1 when no row carries the client order, and the assertion then stops the test before
    // a cell is read. If several rows match, the last one is kept.
    int row = -1;
    for (int r = 0; r < grid->rowCountShown(); ++r)
        if (grid->valueAt(r, "num_tri").toString() == "000777") row = r;
    ASSERT_GE(row, 0);
    // Caption and field are checked at the same position, so a right caption over the wrong field
    // fails: column 4 must pair "N° Stérilisation" with ste_tri.
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        EXPECT_EQ(grid->model()->headerData(c, Qt::Horizontal).toString(), columns[c].first);
        EXPECT_EQ(grid->columns()[c].field, columns[c].second);
    }
    // The sterilisation number of the units, not their expiry ("2031/10").
    EXPECT_EQ(grid->model()->index(row, 4).data().toString(), "01/10/2031");
    EXPECT_EQ(grid->model()->index(row, 3).data().toString(), "LOT-ATT");
    EXPECT_EQ(grid->model()->index(row, 5).data().toString(), "2");
    kv::WindowRegistry::instance().closeAll();
    settle();

    // The inventory by depot, then by depot, reference and lot: every depot total named.
    struct Case {
        // Suffix of the sort option to click: 3 selects Option12_3.
        int order;
        QStringList expected;  // texts the pages hold
        QStringList absent;
    };
    const QString main = open("mondrel.mdb").scalar("select lib_par from strparam where cod_par = 'D' and num_par = '001'").toString();
    // An empty name would make the first case search for a blank text instead of a depot.
    ASSERT_FALSE(main.isEmpty());
    const Case cases[] = {
        {3, {"Lots libérés", "Quarantaine", main}, {}},
        {4, {"Lots libérés", "Quarantaine", "11/2031"}, {"2031/11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        // Recorder and dialog are made anew for each case, so pages printed under order 3 cannot
        // satisfy the checks of order 4. The dialog's answer is set before the click on Cmdvalide.
        kv::print::RecordingScope scope;
        kv::print::ScriptedPrintDialog dialog;
        dialog.confirm(QStringLiteral("KORVALIS TEST"));
        QPointer<kv::products::QV_stkedt> w = new kv::products::QV_stkedt;
        w->show();
        settle();
        EXPECT_LE(w->frameGeometry().height(), kLaptop.height());
        click(w, QStringLiteral("Option12_%1").arg(c.order));
        click(w, "Option6_2");
        click(w, "Cmdvalide");
        settle();
        QStringList texts;
        const auto& r = scope.recording();
        // Pages are numbered from 1, so the last one equals pageCount().
        for (int p = 1; p <= r.pageCount(); ++p)
            for (const auto& op : r.opsOf(kv::print::OpKind::Text, p)) texts << op.text;
        // The list is searched for whole entries: an expected text must be the complete text of
        // one drawing operation, not a part of it.
        for (const QString& t : c.expected) EXPECT_TRUE(texts.contains(t)) << t.toStdString();
        for (const QString& t : c.absent) EXPECT_FALSE(texts.contains(t)) << t.toStdString();
        // The window was created directly, so the loop deletes it. Had it already been destroyed,
        // the QPointer would hold null and the delete would do nothing.
        delete w.data();
        settle();
    }
}

}  // namespace
