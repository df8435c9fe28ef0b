#pragma once
// A second desk of the program typing a supplier order, a return note or a placement
// confirmation (the kv_typing_desk helper), alive until it is told to end: it makes its
// document with a first line under its very header row, and commits one more line each time
// it is asked.

#include "desk_process.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace kv::test {

class TypingDesk {
public:
    // Starts the desk ("commande", "retour" or "pose" and their arguments); the number of its
    // document, empty when it did not come to it (answer() then says why).
    QString start(const QString& kind, const QStringList& args) {
        if (!start_desk_process(process_, QStringLiteral("kv_typing_desk"), QStringList{kind} + args)) return {};
        first_ = read();
        return first_.startsWith(QLatin1String("pret ")) ? first_.mid(5) : QString();
    }
    // What the desk said when it started ("pret <number>", or "refus <why>").
    QString started() const { return first_; }
    // One more line: "ok", or "refus <text>".
    QString line() {
        process_.write("ligne\n");
        return read();
    }
    // Ends the entry; the helper's exit code (-1 when it did not end).
    int finish() {
        if (process_.state() == QProcess::NotRunning) return process_.exitCode();
        process_.write("fin\n");
        process_.closeWriteChannel();
        if (!process_.waitForFinished(120000) || process_.exitStatus() != QProcess::NormalExit) return -1;
        if (process_.exitCode() != 0) ADD_FAILURE() << process_.readAllStandardError().toStdString();
        return process_.exitCode();
    }
    ~TypingDesk() {
        if (process_.state() != QProcess::NotRunning) finish();
    }

private:
    QString read() { return read_desk_answer(process_); }
    QProcess process_;
    QString first_;
};

}  // namespace kv::test
