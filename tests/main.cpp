// Entry point of every test executable: an offscreen application, the scripted seams.
#include "shell/application.h"
#include "platform/ui/desktop.h"
#include "tests/support/support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The windows are tried on a 1280 x 800 screen at 96 dpi, the narrowest they must fit;
    // KORVALIS_TEST_SCREEN ("1366x768") tries them on another one, the laptop's.
    int width = 1280, height = 800;
    const QList<QByteArray> size = qgetenv("KORVALIS_TEST_SCREEN").split('x');
    if (size.size() == 2 && size[0].toInt() > 0 && size[1].toInt() > 0) {
        width = size[0].toInt();
        height = size[1].toInt();
    }
    QTemporaryFile screen(QDir::tempPath() + QStringLiteral("/korvalis-screen-XXXXXX.json"));
    // KORVALIS_TEST_DISPLAY=1 keeps the display the tests are started on (a virtual X server
    // with a window manager, of the laptop's size): its frames and captions count, as a
    // workstation's do.
    if (qEnvironmentVariableIntValue("KORVALIS_TEST_DISPLAY") == 1) {
    } else if (screen.open()) {
        screen.write(QByteArray(R"({"screens":[{"name":"Ecran","x":0,"y":0,"width":)") + QByteArray::number(width) +
                     R"(,"height":)" + QByteArray::number(height) +
                     R"(,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
        screen.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screen.fileName()));
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("KORVALIS_NO_SPREADSHEET", "1");
    kv::Application app(argc, argv);  // the program's own crash net
    kv::ui::install_desktop_conventions(app);  // as the program does at start-up
    kv::test::init_test_environment();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
