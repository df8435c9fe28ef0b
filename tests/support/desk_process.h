#pragma once
// What the drivers of a second desk (a helper program in a process of its own) share: starting
// the helper built beside the test executable, and reading one answer line from it with a
// generous timeout, so that a slow machine never fails a test.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace kv::test {

// Starts the helper program of that name, found beside the test executable; false (with the
// failure recorded when the helper was not built) when it did not start.
inline bool start_desk_process(QProcess& process, const QString& name, const QStringList& args) {
    const QString helper = QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
    if (!QFileInfo::exists(helper)) {
        ADD_FAILURE() << "build the " << name.toStdString() << " target: " << helper.toStdString();
        return false;
    }
    process.start(helper, args);
    return process.waitForStarted();
}

// The next line the desk answers, trimmed; empty (with its error output recorded as a failure)
// when it said nothing in time.
inline QString read_desk_answer(QProcess& process) {
    QElapsedTimer t;
    t.start();
    while (!process.canReadLine() && t.elapsed() < 120000)
        if (!process.waitForReadyRead(120000)) break;
    const QString a = QString::fromUtf8(process.readLine()).trimmed();
    if (a.isEmpty()) ADD_FAILURE() << process.readAllStandardError().toStdString();
    return a;
}

}  // namespace kv::test
