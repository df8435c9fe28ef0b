// The windows under a window manager on the laptop's screen (a virtual X server of 1366 x 768
// running openbox), as a workstation shows them: every window the menu of an account opens has
// its whole frame, caption included, inside the screen, and the main window's menu bar stays
// uncovered and answers the mouse while that window is open.
//
// Started elsewhere (offscreen), the test starts itself again under such a server and reports
// what that run found; without xvfb-run and openbox (scripts/setup-test-display installs them)
// it is skipped.
#include "app/demo.h"
#include "app/windows.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "platform/ui/datagrid.h"
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"
#include "tests/support/support.h"
#include "tests/support/window_walk.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWindow>
#include <gtest/gtest.h>

using namespace kv::test;

namespace {

bool under_a_window_manager() {
    return qEnvironmentVariableIntValue("KORVALIS_TEST_DISPLAY") == 1 &&
           QGuiApplication::platformName() == QLatin1String("xcb");
}

// Runs the test again under a virtual X server with openbox; true when it ran there (passed
// or failed), false when the tools are missing (the caller skips).
bool run_under_a_window_manager(const char* test) {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || openbox.isEmpty()) return false;
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVALIS_TEST_DISPLAY"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // The window manager starts beside the test; the test waits for it to frame the main window.
    run.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1366x768x24"),
                     QStringLiteral("sh"), QStringLiteral("-c"),
                     QStringLiteral("\"$0\" >/dev/null 2>&1 & exec \"$1\" \"$2\""), openbox,
                     QCoreApplication::applicationFilePath(),
                     QStringLiteral("--gtest_filter=%1").arg(QString::fromLatin1(test))});
    EXPECT_TRUE(run.waitForFinished(10 * 60 * 1000)) << "the run under the window manager did not finish";
    const QByteArray output = run.readAll();
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
    return true;
}

// Lets the window manager frame a window just shown: its frame margins come from the manager.
bool framed(QWidget* w, int ms = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (w->windowHandle() && w->windowHandle()->frameMargins().top() > 0 && w->isActiveWindow()) break;
        if (w->windowHandle() && w->windowHandle()->frameMargins().top() > 0 && clock.elapsed() > 500) break;
    }
    for (int i = 0; i < 10; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return w->windowHandle() && w->windowHandle()->frameMargins().top() > 0;
}

QString where(const QRect& r) {
    return QStringLiteral("%1x%2 at (%3,%4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

QStringList fit_problems(QWidget* window, QMenuBar* bar);

class WindowManager : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!under_a_window_manager()) return;
        dir_ = new QTemporaryDir;
        folder_ = dir_->path() + "/demo";
        kv::app::create_demo(folder_);
        kv::app::register_windows();
    }
    static void TearDownTestSuite() {
        kv::WindowRegistry::instance().closeAll();
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override { reset_context(); }
    void TearDown() override { kv::WindowRegistry::instance().closeAll(); }

    static QTemporaryDir* dir_;
    static QString folder_;
};
QTemporaryDir* WindowManager::dir_ = nullptr;
QString WindowManager::folder_;

TEST_F(WindowManager, EveryWindowIsInsideTheScreenAndTheMainMenuStaysWithinReach) {
    if (!under_a_window_manager()) {
        if (!run_under_a_window_manager("WindowManager.EveryWindowIsInsideTheScreenAndTheMainMenuStaysWithinReach"))
            GTEST_SKIP() << "xvfb-run and openbox are not installed: scripts/setup-test-display installs them";
        return;
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(screen.size(), QSize(1366, 768));
    ScriptedMessages messages;
    ScriptedPickers pickers;
    kv::print::ScriptedPrintDialog dialog;
    kv::print::RecordingScope printer;
    const struct {
        const char* login;
        const char* password;
    } accounts[] = {{"admin", "adm2026"}, {"sophie", "sophie26"}};
    for (const auto& account : accounts) {
        SCOPED_TRACE(account.login);
        reset_context();
        auto menu = std::make_unique<kv::shell::QV_menu>(folder_);
        menu->show();
        ASSERT_TRUE(framed(menu.get())) << "no window manager framed the main window";
        sign_in_at(menu.get(), account.login, account.password);
        framed(menu.get(), 1000);
        QMenuBar* bar = menu->menuBar();
        const QRect main = menu->frameGeometry();
        EXPECT_TRUE(screen.contains(main)) << "main window " << where(main).toStdString();
        QStringList problems;
        const QStringList walked = walk_windows(menu.get(), [&](const WalkedWindow& v) {
            if (!framed(v.window)) {
                problems << v.name + QStringLiteral(": not framed by the window manager");
                return;
            }
            const QRect frame = v.window->frameGeometry();
            if (!screen.contains(frame))
                problems << v.name + QStringLiteral(": frame ") + where(frame) + QStringLiteral(" outside the screen");
            const QRect menuBar(bar->mapToGlobal(QPoint(0, 0)), bar->size());
            if (frame.intersects(menuBar))
                problems << v.name + QStringLiteral(": frame ") + where(frame) + QStringLiteral(" covers the menu bar ") +
                                where(menuBar);
            // The pointer over the menu bar reaches it, whatever the stacking of the windows.
            QWidget* under = QApplication::widgetAt(menuBar.center());
            if (!under || under->window() != menu.get())
                problems << v.name + QStringLiteral(": the menu bar is out of the pointer's reach");
            // Whole without scrolling as it opens, and in the entry it starts, its buttons on
            // the screen.
            for (const QString& p : fit_problems(v.window, bar)) problems << v.name + QStringLiteral(": ") + p;
            const auto entry = entry_buttons().find(v.name);
            if (entry == entry_buttons().end()) return;
            auto* start = v.window->findChild<QAbstractButton*>(entry->second);
            if (!start || !start->isVisible() || !start->isEnabled()) return;
            start->click();
            settle();
            if (kv::WindowRegistry::instance().loaded(v.name) != v.window) return;
            for (const QString& p : fit_problems(v.window, bar))
                problems << v.name + QStringLiteral(" in entry: ") + p;
        });
        EXPECT_GT(walked.size(), 10) << walked.join(", ").toStdString();
        EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
        kv::WindowRegistry::instance().closeAll();
        menu.reset();
        QApplication::processEvents();
    }
}

}  // namespace


namespace {

// What keeps a shown window from being worked with the mouse at once: its frame outside the
// screen or over the main menu bar, a scroll bar of the window itself (the window does not fit
// the state it is in), a button shown only in part.
QStringList fit_problems(QWidget* window, QMenuBar* bar) {
    QStringList problems;
    if (!framed(window, 3000)) return {QStringLiteral("not framed by the window manager")};
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QRect frame = window->frameGeometry();
    if (!screen.contains(frame)) problems << QStringLiteral("frame ") + where(frame) + QStringLiteral(" outside the screen");
    const QRect menuBar(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    if (frame.intersects(menuBar)) problems << QStringLiteral("frame ") + where(frame) + QStringLiteral(" covers the menu bar");
    for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
        if (area->objectName() != QLatin1String("kv_scroll")) continue;
        if (area->horizontalScrollBar()->isVisible()) problems << QStringLiteral("a horizontal scroll bar");
        if (area->verticalScrollBar()->isVisible()) problems << QStringLiteral("a vertical scroll bar");
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || part_of_a_control(b, window)) continue;
        // The part of the button its frames show, up to the window.
        QRect shown(b->mapTo(window, QPoint(0, 0)), b->size());
        QRect visible = shown & window->rect();
        for (QWidget* p = b->parentWidget(); p && p != window; p = p->parentWidget())
            visible &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
        if (!visible.contains(shown.adjusted(2, 2, -2, -2)))
            problems << QStringLiteral("button %1 %2 shows only %3").arg(name_of(b), where(shown), where(visible));
    }
    return problems;
}

// The labels of a window that show a text over another control, or only part of their text:
// each shown label against the shown controls of its own frame.
QStringList overlapping_or_cut_labels(QWidget* window) {
    QStringList problems;
    const auto rectOf = [window](const QWidget* w) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); };
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().trimmed().isEmpty() || part_of_a_control(l, window)) continue;
        if (!l->wordWrap() && l->pixmap().isNull()) {
            const int needed = l->fontMetrics().horizontalAdvance(l->text().remove(QLatin1Char('&')).trimmed());
            if (l->contentsRect().width() < needed)
                problems << QStringLiteral("label %1 « %2 » cut: %3 of %4 px").arg(name_of(l), l->text())
                                .arg(l->contentsRect().width()).arg(needed);
        }
        for (QWidget* other : l->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == l || !other->isVisible() || other->isWindow()) continue;
            const QRect overlap = rectOf(l) & rectOf(other);
            if (overlap.width() > 2 && overlap.height() > 2)
                problems << QStringLiteral("label %1 « %2 » over %3").arg(name_of(l), l->text(), name_of(other));
        }
    }
    return problems;
}

// A click as the window manager delivers it: pressed and released at the button's place in
// the window, whatever the press did to the window (a scroll that follows the focus).
void click_through_the_window(QWidget* window, const QString& name) {
    auto* b = find<QAbstractButton>(window, name);
    ASSERT_TRUE(b->isVisible()) << name.toStdString();
    const QPoint at = b->mapTo(window, b->rect().center());
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
    settle();
}

QWidget* shown_window(const char* name) {
    QWidget* w = kv::WindowRegistry::instance().loaded(QLatin1String(name));
    return w && w->isVisible() ? w : nullptr;
}

}  // namespace

// The windows other windows open (the supplier orders generated from a client order's list),
// the windows that ask for a printer as they load, and the windows in their fullest state (the
// automatic stock entry of a confirmation line, the equipment card of a reservation, the lot
// selection of a delivery note): each below the main menu bar, inside the screen, whole
// without scrolling, and a first click on its buttons acts.
TEST_F(WindowManager, WindowsOpenedByOtherPathsAndInTheirFullestStateFitBelowTheMenu) {
    if (!under_a_window_manager()) {
        if (!run_under_a_window_manager("WindowManager.WindowsOpenedByOtherPathsAndInTheirFullestStateFitBelowTheMenu"))
            GTEST_SKIP() << "xvfb-run and openbox are not installed: scripts/setup-test-display installs them";
        return;
    }
    ScriptedMessages messages;
    kv::print::RecordingScope printer;
    const QString shots = QString::fromLocal8Bit(qgetenv("KV_SCREENSHOTS"));
    if (!shots.isEmpty()) QDir().mkpath(shots);
    auto shot = [&shots](QWidget* w, const QString& name) {
        if (!shots.isEmpty()) w->grab().save(QDir(shots).filePath(name + QStringLiteral(".png")));
    };
    reset_context();
    auto menu = std::make_unique<kv::shell::QV_menu>(folder_);
    menu->show();
    ASSERT_TRUE(framed(menu.get())) << "no window manager framed the main window";
    sign_in_at(menu.get(), "admin", "adm2026");
    framed(menu.get(), 1000);
    QMenuBar* bar = menu->menuBar();
    auto& registry = kv::WindowRegistry::instance();
    // The window a menu entry opens, shown; and the next window opened closes it.
    const auto fromMenu = [&](const char* entry, const char* window) {
        registry.closeAll();
        settle();
        menu->findChild<QAction*>(QLatin1String(entry))->trigger();
        settle();
        return shown_window(window);
    };
    auto expectFit = [&](QWidget* w, const QString& what) {
        ASSERT_NE(w, nullptr) << what.toStdString() << " " << messages.texts().join('|').toStdString();
        shot(w, what);
        const QStringList problems = fit_problems(w, bar);
        EXPECT_TRUE(problems.isEmpty()) << what.toStdString() << "\n  " << problems.join("\n  ").toStdString();
    };

    // The accounting transfer asks for the printer of its lists as it loads: the printer
    // dialog itself, answered by the operator.
    {
        QTimer::singleShot(500, [] {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QDialog*>(t); d && d->isVisible()) d->accept();
        });
        expectFit(fromMenu("mnu_vte_fac_cpt", "QV_trsfac"), QStringLiteral("QV_trsfac_after_its_printer"));
    }

    // The supplier orders generated from a client order of the list, by "Création Cde Fournis".
    {
        QWidget* orders = fromMenu("mnu_vte_cde_ges", "QV_facges");
        ASSERT_NE(orders, nullptr);
        auto* list = find<kv::ui::DataGrid>(orders, "DBGrid3");
        int row = -1;
        for (int r = 0; r < list->rowCountShown(); ++r)
            if (list->valueAt(r, "fac_refc").toString() == QLatin1String("BC 88412")) row = r;
        ASSERT_GE(row, 0);
        list->setCurrentRecord(row);
        ASSERT_EQ(find<QPushButton>(orders, "cmdtransfert2")->text(), "Création Cde Fournis");
        click_through_the_window(orders, "cmdtransfert2");
        QWidget* supplier = shown_window("QV_gesfoucde");
        expectFit(supplier, QStringLiteral("QV_gesfoucde_generated"));
        // As wide as from the menu: the width its lists and buttons need.
        const int generatedWidth = supplier ? supplier->width() : 0;
        registry.closeAll();
        settle();
        kv::gv().num_orig.clear();
        kv::gv().cre_auto.clear();
        QWidget* browsing = registry.open(QStringLiteral("QV_gesfoucde"));
        settle();
        expectFit(browsing, QStringLiteral("QV_gesfoucde_menu"));
        if (browsing) EXPECT_GE(generatedWidth, browsing->width());
    }

    // A confirmation line of a clinic of the main file whose depot lacks the reference: the
    // automatic stock entry open under the line, the line's buttons with it.
    {
        QWidget* w = fromMenu("mnu_clt_con", "QV_gespose");
        ASSERT_NE(w, nullptr);
        const QString day = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        click(w, "cmdajout");
        type_into(w, "Txtclt", "000002");
        type_into(w, "Mskint", day);
        type_into(w, "mskliv", day);
        click(w, "cmdvalide");
        click(w, "Cmdajoutlig");
        messages.answer(kv::ui::Answer::Yes);  // the automatic stock entry
        type_into(w, "txtref", "HAN-CUP-52");
        settle();
        ASSERT_TRUE(find<QWidget>(w, "Frame5")->isVisible()) << messages.texts().join('|').toStdString();
        expectFit(w, QStringLiteral("QV_gespose_stock_entry"));
        EXPECT_TRUE(find<QWidget>(w, "cmdValidlig")->isVisible());
        EXPECT_TRUE(find<QWidget>(w, "cmdAnnlig")->isVisible());
        type_into(w, "stk_lot", "WM-LOT-1");
        type_into(w, "txtdperstk", "1/2028");
        click_through_the_window(w, "cmdval_stk");
        EXPECT_FALSE(find<QWidget>(w, "Frame5")->isVisible()) << "the first click validates the stock entry";
        expectFit(w, QStringLiteral("QV_gespose_units"));
        click_through_the_window(w, "cmdAnnlig");
        EXPECT_FALSE(find<QWidget>(w, "Frmmaj")->isVisible()) << "the first click cancels the line";
    }

    // The equipment card of the first reservation.
    {
        QWidget* w = fromMenu("mnu_planning_1", "QV_resa");
        ASSERT_NE(w, nullptr);
        double_click_cell(find<QTableView>(w, "DBGrid2"), 0, 0);
        settle();
        click(w, "Cmdajout_mat");
        settle();
        ASSERT_TRUE(find<QWidget>(w, "Frame7")->isVisible());
        expectFit(w, QStringLiteral("QV_resa_equipment_card"));
        click_through_the_window(w, "cmdannule_mat");
        EXPECT_FALSE(find<QWidget>(w, "Frame7")->isVisible()) << "the first click cancels the card";
    }

    // The documents window in its fullest states: a client order and an invoice of the list
    // opened to be changed, on their "Pied" tab (the footer whole, "Franco : oui/non" with
    // it), and a new document's header; no scroll bar in any of them.
    {
        const struct {
            const char* entry;
            const char* what;
        } kinds[] = {{"mnu_vte_cde_ges", "order"}, {"mnu_vte_fac_ges", "invoice"}};
        for (const auto& k : kinds) {
            SCOPED_TRACE(k.what);
            QWidget* w = fromMenu(k.entry, "QV_facges");
            ASSERT_NE(w, nullptr);
            auto* list = find<kv::ui::DataGrid>(w, "DBGrid3");
            int row = -1;
            for (int r = 0; r < list->rowCountShown() && row < 0; ++r)
                if (list->valueAt(r, "fac_cpt").toString() != QLatin1String("T")) row = r;
            ASSERT_GE(row, 0);
            list->setCurrentRecord(row);
            list->activateRow(row);  // not printed, not deleted: opened to be changed
            settle();
            ASSERT_TRUE(find<QWidget>(w, "Frame1")->isVisible()) << messages.texts().join('|').toStdString();
            click(w, "Option100_1");
            click(w, "Option100_2");  // an invoice takes no delivery or transfer note
            settle();
            ASSERT_TRUE(find<QWidget>(w, "Frame9")->isVisible()) << messages.texts().join('|').toStdString();
            expectFit(w, QStringLiteral("QV_facges_footer_") + QString::fromLatin1(k.what));
            for (const char* part : {"Frame9", "Option2_0", "Option2_1", "Txtexo", "Frame_port"}) {
                QWidget* p = find<QWidget>(w, part);
                const QRect at(p->mapTo(w, QPoint(0, 0)), p->size());
                EXPECT_TRUE(p->isVisible() && w->rect().contains(at)) << part << " " << where(at).toStdString();
            }
        }
        QWidget* w = fromMenu("mnu_vte_cde_ges", "QV_facges");
        ASSERT_NE(w, nullptr);
        click(w, "cmdajout2");
        settle();
        ASSERT_TRUE(find<QWidget>(w, "Frame1")->isVisible());
        expectFit(w, QStringLiteral("QV_facges_new_header"));
    }

    // The article card of an article of the demo, shown, then in entry: no text drawn over
    // another, no label cut.
    {
        QWidget* w = fromMenu("mnu1_fic_art_ges", "QV_artges");
        ASSERT_NE(w, nullptr);
        auto* list = find<kv::ui::DataGrid>(w, "DBGrid1");
        ASSERT_GT(list->rowCountShown(), 0);
        messages.answer(kv::ui::Answer::No);  // shown, not changed
        list->activateRow(0);
        settle();
        ASSERT_TRUE(find<QWidget>(w, "Frame01")->isVisible()) << messages.texts().join('|').toStdString();
        ASSERT_FALSE(find<QLabel>(w, "Label7")->text().isEmpty()) << "the supplier's name";
        shot(w, QStringLiteral("QV_artges_card"));
        const QStringList drawn = overlapping_or_cut_labels(w);
        EXPECT_TRUE(drawn.isEmpty()) << drawn.join("\n  ").toStdString();
        click(w, "cmdsortir7");
        settle();
        click(w, "cmdajout");
        settle();
        ASSERT_TRUE(find<QWidget>(w, "Frmmaj")->isVisible());
        expectFit(w, QStringLiteral("QV_artges_entry"));
        const QStringList inEntry = overlapping_or_cut_labels(w);
        EXPECT_TRUE(inEntry.isEmpty()) << inEntry.join("\n  ").toStdString();
        // Every frame of the entry shown at once: a picker's list, a supplier price being
        // entered, the multi-LPP coding with its list.
        click(w, "Cmdfou");
        settle();
        ASSERT_TRUE(find<QWidget>(w, "DBGrid3")->isVisible());
        click(w, "Image3");
        settle();
        ASSERT_TRUE(find<QWidget>(w, "Frame10")->isVisible()) << messages.texts().join('|').toStdString();
        click(w, "Option1_2");
        settle();
        ASSERT_TRUE(find<QWidget>(w, "Frame8")->isVisible()) << messages.texts().join('|').toStdString();
        expectFit(w, QStringLiteral("QV_artges_entry_every_frame"));
        const QStringList inFullEntry = overlapping_or_cut_labels(w);
        EXPECT_TRUE(inFullEntry.isEmpty()) << inFullEntry.join("\n  ").toStdString();
        click(w, "cmdannule");
        settle();
        // A text article in entry: its text takes the place of the article's frames.
        click(w, "cmdsortir7");
        settle();
        click(w, "cmdajout");
        settle();
        click(w, "Option3_1");
        settle();
        ASSERT_TRUE(find<QWidget>(w, "Frame3")->isVisible()) << messages.texts().join('|').toStdString();
        expectFit(w, QStringLiteral("QV_artges_text_entry"));
        click(w, "cmdannule");
        settle();
    }

    // The lot selection of a delivery note's line.
    {
        QWidget* w = fromMenu("mnu_vte_liv_ges", "QV_facges");
        ASSERT_NE(w, nullptr);
        if (auto* start = w->findChild<QAbstractButton*>("cmdajout2"); start && start->isVisible()) click(w, "cmdajout2");
        type_into(w, "txtcde", "000002");
        click(w, "Option100_1");
        click(w, "cmdajout_l");
        type_into(w, "txtref", "HAN-CUP-52");
        type_into(w, "Txtqtel", "1");
        settle();
        ASSERT_TRUE(find<QWidget>(w, "Frame400")->isVisible()) << messages.texts().join('|').toStdString();
        auto* units = find<kv::ui::DataGrid>(w, "DBGrid7");
        ASSERT_GT(units->rowCountShown(), 0);
        units->setCurrentRecord(0);
        units->activateRow(0);
        settle();
        expectFit(w, QStringLiteral("QV_facges_lot_selection"));
        // Every box of the line and of the selection, and the lines grid, in view with them.
        QList<QWidget*> shownParts{find<QWidget>(w, "DBGrid4"), find<QWidget>(w, "DBGrid7"), find<QWidget>(w, "DBGrid1")};
        for (QLineEdit* box : w->findChildren<QLineEdit*>())
            if (box->isVisible() && !qobject_cast<QComboBox*>(box->parentWidget())) shownParts << box;
        for (QWidget* part : shownParts) {
            const QRect at(part->mapTo(w, QPoint(0, 0)), part->size());
            EXPECT_TRUE(w->rect().contains(at)) << name_of(part).toStdString() << " " << where(at).toStdString();
        }
        click_through_the_window(w, "cmdval_sel");
        EXPECT_FALSE(find<QWidget>(w, "Frame400")->isVisible()) << "the first click validates the selection";
    }

    // Three entry states in their fullest form. Every control of the window in view with them:
    // the footer of a new invoice once a delivery note is pulled in ("Frais de Port",
    // "Franco"), a credit note's tracked line with the client's units to take back, and the
    // supplier order's line entry with its footer button.
    const auto allInView = [&](QWidget* w, std::initializer_list<const char*> parts) {
        for (const char* part : parts) {
            QWidget* p = find<QWidget>(w, QLatin1String(part));
            const QRect at(p->mapTo(w, QPoint(0, 0)), p->size());
            EXPECT_TRUE(p->isVisible() && w->rect().contains(at)) << part << " " << where(at).toStdString();
        }
    };
    {
        QWidget* w = fromMenu("mnu_vte_fac_ges", "QV_facges");
        ASSERT_NE(w, nullptr);
        click(w, "cmdajout2");
        type_into(w, "txtcde", "000004");
        click(w, "Option100_1");
        messages.clear();
        messages.answer(kv::ui::Answer::Yes);  // "Voulez-vous facturer un Bon de Livraison ?"
        click(w, "Option100_2");
        settle();
        auto* notes = find<kv::ui::DataGrid>(w, "DBGrid5");
        ASSERT_TRUE(notes->isVisible()) << messages.texts().join('|').toStdString();
        ASSERT_GT(notes->rowCountShown(), 0);
        messages.answer(kv::ui::Answer::Yes);  // "êtes-vous sûr de vouloir facturer ce Bon de Livraison ..."
        messages.answer(kv::ui::Answer::No);   // "Voulez-vous facturer un autre Bon de Livraison ?"
        double_click_cell(notes, 0, 0);
        settle();
        ASSERT_TRUE(find<QWidget>(w, "Frame9")->isVisible()) << messages.texts().join('|').toStdString();
        expectFit(w, QStringLiteral("QV_facges_footer_delivery_notes_pulled_in"));
        allInView(w, {"Frame9", "Frame_port", "Option2_0", "Option2_1", "Txtexo"});
    }
    {
        QWidget* w = fromMenu("mnu_vte_fac_ges", "QV_facges");
        ASSERT_NE(w, nullptr);
        click(w, "cmdajout2");
        type_into(w, "txtcde", "000002");
        click(w, "Option100_1");
        click(w, "cmdajout_l");
        type_into(w, "txtref", "HAN-CUP-52");
        type_into(w, "Txtqtel", "-1");
        settle();
        ASSERT_TRUE(find<QWidget>(w, "Frame400")->isVisible()) << messages.texts().join('|').toStdString();
        auto* sold = find<kv::ui::DataGrid>(w, "DBGrid1");
        ASSERT_GT(sold->rowCountShown(), 0);
        double_click_cell(sold, 0, 0);
        settle();
        expectFit(w, QStringLiteral("QV_facges_credit_note_return"));
        allInView(w, {"DBGrid1", "DBGrid4", "cmdval_sel", "Label_lblht", "lblht"});
    }
    {
        registry.closeAll();
        settle();
        menu->findChild<QAction*>(QStringLiteral("mnu_cde_ges"))->trigger();
        settle();
        QWidget* w = shown_window("QV_gesfoucde");
        ASSERT_NE(w, nullptr);
        click(w, "cmdajout");
        type_into(w, "Mskdatf", QDate::currentDate().toString(QStringLiteral("ddMMyyyy")));
        type_into(w, "Txtclt", "000001");
        click(w, "cmdvalide");
        click(w, "Cmdajoutlig");
        type_into(w, "txtref", "HAN-CUP-52");
        settle();
        ASSERT_TRUE(find<QWidget>(w, "Frame3")->isVisible()) << messages.texts().join('|').toStdString();
        expectFit(w, QStringLiteral("QV_gesfoucde_line_entry"));
        allInView(w, {"Frame3", "cmdValidlig", "cmdAnnlig", "Cmdvisupied"});
    }
    registry.closeAll();
    menu.reset();
    QApplication::processEvents();
}

// The stock entry in its fullest state, every group of the panel shown once the supplier and the
// price are typed (the lot with its derogation for the released lots' depot, the sterilisation,
// the supplier prices of the reference, the creation buttons): no scroll bar, and the lot box
// and the supplier grid on the screen.
TEST_F(WindowManager, TheStockEntryInItsFullestStateFitsWithoutScrolling) {
    if (!under_a_window_manager()) {
        if (!run_under_a_window_manager("WindowManager.TheStockEntryInItsFullestStateFitsWithoutScrolling"))
            GTEST_SKIP() << "xvfb-run and openbox are not installed: scripts/setup-test-display installs them";
        return;
    }
    ScriptedMessages messages;
    reset_context();
    auto menu = std::make_unique<kv::shell::QV_menu>(folder_);
    menu->show();
    ASSERT_TRUE(framed(menu.get())) << "no window manager framed the main window";
    sign_in_at(menu.get(), "admin", "adm2026");
    framed(menu.get(), 1000);
    for (const char* depot : {"001", "LIB"}) {
        SCOPED_TRACE(depot);
        kv::WindowRegistry::instance().closeAll();
        settle();
        menu->findChild<QAction*>(QStringLiteral("mnu2_stk_pro"))->trigger();
        settle();
        QWidget* w = shown_window("QV_proges");
        ASSERT_NE(w, nullptr) << messages.texts().join('|').toStdString();
        click(w, "cmdajoutmvt");
        settle();
        const QString day = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        type_into(w, "Txtrefstk", "HAN-CUP-52");
        type_into(w, "txtdepstk", depot);
        type_into(w, "Txtnumpro", "2");
        type_into(w, "Txtnlivstk", "BL-WM-1");
        type_into(w, "Mskdlivstk", day);
        type_into(w, "Mskdlvstk", day);
        type_into(w, "txtncdestk", "CDE-WM-1");
        type_into(w, "Mskdcdestk", day);
        type_into(w, "Txtfoustk", "1");
        type_into(w, "Txtpacstk", "410,5");
        ASSERT_TRUE(find<QWidget>(w, "Frame18")->isVisible()) << messages.texts().join('|').toStdString();
        const bool released = QLatin1String(depot) == QLatin1String("LIB");
        EXPECT_EQ(find<QWidget>(w, "txtderog")->isVisible(), released);
        if (released) type_into(w, "txtderog", "DEROG-WM-1");
        type_into(w, "txtlotartstk", "WM-LOT-1");
        settle();
        ASSERT_TRUE(find<QWidget>(w, "Frame21")->isVisible()) << messages.texts().join('|').toStdString();
        type_into(w, "txtdperstk", "04/2030");
        settle();
        ASSERT_TRUE(find<QWidget>(w, "Cmdvalstk")->isVisible()) << messages.texts().join('|').toStdString();
        EXPECT_GT(find<QTableWidget>(w, "DBGrid11")->rowCount(), 0) << "the supplier prices of the reference";
        const QStringList problems = fit_problems(w, menu->menuBar());
        EXPECT_TRUE(problems.isEmpty()) << problems.join("\n  ").toStdString();
        for (const char* part : {"txtlotartstk", "DBGrid11", "txtdperstk", "Cmdvalstk", "Cmdannstk"}) {
            QWidget* p = find<QWidget>(w, QLatin1String(part));
            const QRect at(p->mapTo(w, QPoint(0, 0)), p->size());
            EXPECT_TRUE(p->isVisible() && w->rect().contains(at)) << part << " " << where(at).toStdString();
        }
        if (const QString shots = QString::fromLocal8Bit(qgetenv("KV_SCREENSHOTS")); !shots.isEmpty())
            w->grab().save(QDir(shots).filePath(QStringLiteral("QV_proges_fullest_%1.png").arg(QLatin1String(depot))));
    }
}
