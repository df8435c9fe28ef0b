#pragma once
// A long run at another workstation that holds a database for a while under a run label (the
// kv_db_holder helper): reading it, or with a write transaction open; what the operator of a
// save that waits for it sees; and a busy timeout kept short for a while.

#include "platform/db/db.h"
#include "platform/ui/messages.h"
#include "platform/ui/waiting.h"
#include "tests/support/busy_timeout.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <gtest/gtest.h>

namespace kv::test {

class DbHolder {
public:
    // Starts the holder and returns once it holds the file (false when it does not come to it).
    // everyDeskClosed: the run needs every other workstation closed (the others' openings wait).
    bool hold(const QString& database, const QString& how, int ms, const QString& run = QString(),
              bool everyDeskClosed = false) {
        const QString helper = QCoreApplication::applicationDirPath() + QStringLiteral("/kv_db_holder");
        if (!QFileInfo::exists(helper)) {
            ADD_FAILURE() << "build the kv_db_holder target: " << helper.toStdString();
            return false;
        }
        QStringList args{database, how, QString::number(ms)};
        if (!run.isEmpty()) args << run;
        if (!run.isEmpty() && everyDeskClosed) args << QStringLiteral("seul");
        process_.start(helper, args);
        if (!process_.waitForStarted()) return false;
        QElapsedTimer t;
        t.start();
        while (!process_.canReadLine() && t.elapsed() < 60000)
            if (!process_.waitForReadyRead(60000)) break;
        return process_.readLine().trimmed() == "pret";
    }
    qint64 pid() const { return process_.processId(); }
    // Waits for the holder to let go; its exit code (-1 when it did not end).
    int finish() {
        if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(120000)) return -1;
        if (process_.exitStatus() != QProcess::NormalExit) return -1;
        if (process_.exitCode() != 0) ADD_FAILURE() << process_.readAllStandardError().toStdString();
        return process_.exitCode();
    }
    ~DbHolder() {
        if (process_.state() != QProcess::NotRunning) process_.waitForFinished(120000);
    }

private:
    QProcess process_;
};

// Each change of the waiting line while it lives: the line, whether the pointer was busy and
// whether the note at the foot of the window showed that line, and when.
class SeenWaits {
public:
    struct Seen {
        QString line;
        bool busyPointer = false;
        bool noteShown = false;
        qint64 at = 0;
    };
    explicit SeenWaits(QWidget* window) : window_(window) {
        clock_.start();
        ui::set_waiting_observer([this](const QString& line) {
            const auto* note = window_ ? window_->findChild<QLabel*>(QStringLiteral("lblattente")) : nullptr;
            seen.push_back({line, ui::pointer_busy(), note && note->isVisible() && note->text() == line, clock_.elapsed()});
        });
    }
    ~SeenWaits() { ui::set_waiting_observer({}); }
    SeenWaits(const SeenWaits&) = delete;
    SeenWaits& operator=(const SeenWaits&) = delete;

    std::vector<Seen> seen;

private:
    QPointer<QWidget> window_;
    QElapsedTimer clock_;
};

}  // namespace kv::test
