// Which process a record (a lock marker's line, an entry in progress) names: a process number
// alone is given again to another program after a restart, and the wall clock may be set
// forward or back at any time (a time correction, a resumed virtual machine), so a process is
// told by its own start as the system keeps it: its start time in clock ticks since the
// machine started, and the machine's boot id, which changes at every start of the machine.

#include "platform/db/db.h"

#include <QFile>

#include <csignal>
#include <cerrno>
#include <unistd.h>

namespace kv::db {
namespace {

bool running(qint64 pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// Field 22 of /proc/<pid>/stat: when the process started, in clock ticks since the boot.
qint64 start_ticks(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray line = stat.read(4096);
    const qsizetype command = line.lastIndexOf(')');  // the command may hold blanks and brackets
    if (command < 0) return 0;
    const QList<QByteArray> fields = line.mid(command + 2).split(' ');
    if (fields.size() < 20) return 0;
    bool ok = false;
    const qint64 ticks = fields.at(19).toLongLong(&ok);
    return ok && ticks > 0 ? ticks : 0;
}

// When the machine started, in seconds since 1970 (the "btime" of /proc/stat); 0 unknown.
qint64 boot_time() {
    QFile system(QStringLiteral("/proc/stat"));
    if (!system.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : system.readAll().split('\n'))
        if (l.startsWith("btime ")) return l.mid(6).trimmed().toLongLong();
    return 0;
}

}  // namespace

QString this_boot_id() {
    static const QString id = [] {
        QFile f(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        if (!f.open(QIODevice::ReadOnly)) return QString();
        const QString text = QString::fromLatin1(f.read(64)).trimmed();
        // One word of letters, digits and dashes, as the markers' lines are split on blanks.
        for (const QChar c : text)
            if (!c.isLetterOrNumber() && c != QLatin1Char('-')) return QString();
        return text;
    }();
    return id;
}

ProcessStart process_start(qint64 pid) {
    ProcessStart s;
    s.ticks = pid > 0 ? start_ticks(pid) : 0;
    if (s.ticks > 0) s.boot = this_boot_id();
    if (s.boot.isEmpty()) s.ticks = 0;
    return s;
}

ProcessStart own_process_start() {
    static const ProcessStart own = process_start(::getpid());
    return own;
}

bool recorded_process_runs(qint64 pid, const ProcessStart& recorded, qint64 writtenAt) {
    if (!running(pid)) return false;
    const ProcessStart now = process_start(pid);
    if (recorded.known()) {
        // Another start of the machine, or another process under that number since.
        if (!now.known()) return true;  // cannot be read here (another user's process): kept
        return now.boot == recorded.boot && now.ticks == recorded.ticks;
    }
    // A record of the older form names no start: the process is its own only when it was
    // already running when the record was written (a process started after it took the number
    // of the one that wrote it, which is gone). What cannot be read keeps it.
    if (writtenAt <= 0 || now.ticks <= 0) return true;
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    const qint64 boot = boot_time();
    if (perSecond <= 0 || boot <= 0) return true;
    return boot + now.ticks / perSecond <= writtenAt + 2;
}

}  // namespace kv::db
