// Entry point of every test executable: an offscreen application, the scripted seams.
#include "shell/application.h"
#include "tests/support/support.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KORVALIS_NO_SPREADSHEET", "1");
    kv::Application app(argc, argv);  // the program's own crash net
    kv::test::init_test_environment();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
