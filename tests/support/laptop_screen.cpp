/*
 * Compares the primary screen's usable area with the laptop size, and starts this same executable
 * again with that size in its environment, judging the child by its exit and its output.
 */
#include "tests/support/laptop_screen.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <gtest/gtest.h>

namespace kv::test {

bool on_the_laptop_screen() { return QGuiApplication::primaryScreen()->availableGeometry().size() == kLaptop; }

void run_on_the_laptop_screen(const char* test) {
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KORVALIS_TEST_SCREEN"),
               QStringLiteral("%1x%2").arg(kLaptop.width()).arg(kLaptop.height()));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=%1").arg(QString::fromLatin1(test))});
    ASSERT_TRUE(run.waitForFinished(10 * 60 * 1000)) << "the run on the laptop screen did not finish";
    const QByteArray output = run.readAll();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    // Exit code 0 alone proves little: a skipped test ends with it too, with no passed test in the
    // summary.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

}  // namespace kv::test
