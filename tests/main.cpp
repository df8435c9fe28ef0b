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
    // The windows are tried on a 1280 x 800 screen at 96 dpi, the smallest they must fit.
    QTemporaryFile screen(QDir::tempPath() + QStringLiteral("/korvalis-screen-XXXXXX.json"));
    if (screen.open()) {
        screen.write(R"({"screens":[{"name":"Ecran","x":0,"y":0,"width":1280,"height":800,)"
                     R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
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
