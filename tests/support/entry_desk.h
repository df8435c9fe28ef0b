#pragma once
// A second desk of the program with an invoice in entry (the kv_entry_desk helper), alive
// until it is told to end: holding the entry of a stored invoice, or making its own invoice
// and committing its lines under that invoice's header row.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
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
    // Makes a new invoice with one line; its number, empty when the desk did not come to it.
    QString enter(const QString& program, const QString& userFolder, const QString& dataFolder, const QString& client,
                  const QString& name, const QString& date) {
        const QString answer =
            start({QStringLiteral("saisir"), program, userFolder, dataFolder, client, name, date});
        return answer.startsWith(QLatin1String("pret ")) ? answer.mid(5) : QString();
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
        const QString helper = QCoreApplication::applicationDirPath() + QStringLiteral("/kv_entry_desk");
        if (!QFileInfo::exists(helper)) {
            ADD_FAILURE() << "build the kv_entry_desk target: " << helper.toStdString();
            return {};
        }
        process_.start(helper, args);
        if (!process_.waitForStarted()) return {};
        return answer();
    }
    QString answer() {
        QElapsedTimer t;
        t.start();
        while (!process_.canReadLine() && t.elapsed() < 120000)
            if (!process_.waitForReadyRead(120000)) break;
        const QString a = QString::fromUtf8(process_.readLine()).trimmed();
        if (a.isEmpty()) ADD_FAILURE() << process_.readAllStandardError().toStdString();
        return a;
    }
    QProcess process_;
};

}  // namespace kv::test
