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
#include "shell/QV_menu.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"
#include "tests/support/support.h"
#include "tests/support/window_walk.h"

#include <QApplication>
#include <QElapsedTimer>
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
        });
        EXPECT_GT(walked.size(), 10) << walked.join(", ").toStdString();
        EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
        kv::WindowRegistry::instance().closeAll();
        menu.reset();
        QApplication::processEvents();
    }
}

}  // namespace
