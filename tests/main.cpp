// Entry point of every test executable: an offscreen application, the scripted seams.
#include "tests/support/support.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KORVALIS_NO_SPREADSHEET", "1");
    QApplication app(argc, argv);
    kv::test::init_test_environment();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
