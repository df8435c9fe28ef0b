/*
 * Starts several copies of one helper program with a common start moment in their environment,
 * then gathers their output in the order of the argument lists.
 */
#include "tests/support/side_by_side.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <memory>

namespace kv::test {

std::vector<QStringList> run_side_by_side(const QString& program, const std::vector<QStringList>& arguments,
                                          int startDelayMs, int timeoutMs) {
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + program;
    std::vector<QStringList> out;
    EXPECT_TRUE(QFileInfo::exists(path)) << "build the " << program.toStdString() << " target";
    // The moment is fixed before the first copy starts, so that all get the same one; 5400 ms goes
    // out as 5 s and 400 ms.
    const qint64 start = QDateTime::currentMSecsSinceEpoch() + startDelayMs;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KV_START_AT_S"), QString::number(start / 1000));
    env.insert(QStringLiteral("KV_START_AT_MS"), QString::number(start % 1000));
    std::vector<std::unique_ptr<QProcess>> desks;
    for (const QStringList& args : arguments) {
        desks.push_back(std::make_unique<QProcess>());
        desks.back()->setProcessEnvironment(env);
        desks.back()->start(path, args);
    }
    // Waiting begins after every copy has been started, or they would run in turn. The timeout
    // holds for each wait, not for the whole.
    for (auto& p : desks) {
        EXPECT_TRUE(p->waitForFinished(timeoutMs));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        out.push_back(QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts));
    }
    return out;
}

}  // namespace kv::test
