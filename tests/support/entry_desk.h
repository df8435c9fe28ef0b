#pragma once
// A second desk of the program with an invoice in entry (the kv_entry_desk helper), alive
// until it is told to end: holding the entry of a stored invoice, or making its own invoice
// and committing its lines under that invoice's header row.

#include "desk_process.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace kv::test {

class EntryDesk {
public:
    // Holds the entry of that document (of that kind: "FAC" an invoice, "AVO" a credit note,
    // any kind a record names; docFile: what names its file, the zone of a confirmation);
    // since: the wall-clock time its record says it was made.
    bool hold(const QString& program, const QString& userFolder, const QString& number, qint64 since = 0,
              const QString& kind = QStringLiteral("FAC"), const QString& docFile = QString()) {
        QStringList args{QStringLiteral("tenir"), program, userFolder, number};
        if (since > 0 || kind != QLatin1String("FAC") || !docFile.isEmpty()) args << QString::number(since);
        if (kind != QLatin1String("FAC") || !docFile.isEmpty()) args << kind;
        if (!docFile.isEmpty()) args << docFile;
        return start(args) == QLatin1String("pret");
    }
    // Makes a new invoice (or a document of that kind) with one line; its number, empty when the
    // desk did not come to it.
    QString enter(const QString& program, const QString& userFolder, const QString& dataFolder, const QString& client,
                  const QString& name, const QString& date, const QString& kind = QStringLiteral("FAC")) {
        QStringList args{QStringLiteral("saisir"), program, userFolder, dataFolder, client, name, date};
        if (kind != QLatin1String("FAC")) args << kind;
        const QString answer = start(args);
        return answer.startsWith(QLatin1String("pret ")) ? answer.mid(5) : QString();
    }
    // What a desk of its own process is told of that document: the text naming the desk that
    // holds it, or "libre".
    static QString told(const QString& program, const QString& kind, const QString& number,
                        const QString& docFile = QString()) {
        EntryDesk desk;
        QStringList args{QStringLiteral("tenu"), program, kind, number};
        if (!docFile.isEmpty()) args << docFile;
        const QString a = desk.start(args);
        desk.process_.waitForFinished(120000);
        return a;
    }
    // One more line: "ok", or "refus <text>".
    QString line() {
        process_.write("ligne\n");
        return answer();
    }
    // Ends the entry; the helper's exit code (-1 when it did not end).
    int finish() {
        if (process_.state() == QProcess::NotRunning) return -1;
        process_.write("fin\n");
        process_.closeWriteChannel();
        if (!process_.waitForFinished(120000) || process_.exitStatus() != QProcess::NormalExit) return -1;
        if (process_.exitCode() != 0) ADD_FAILURE() << process_.readAllStandardError().toStdString();
        return process_.exitCode();
    }
    qint64 pid() const { return process_.processId(); }
    ~EntryDesk() {
        if (process_.state() != QProcess::NotRunning) finish();
    }

private:
    QString start(const QStringList& args) {
        if (!start_desk_process(process_, QStringLiteral("kv_entry_desk"), args)) return {};
        return answer();
    }
    QString answer() { return read_desk_answer(process_); }
    QProcess process_;
};

}  // namespace kv::test
