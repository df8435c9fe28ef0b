// Waits for another workstation. SQLite's own busy timeout waits in silence; our busy handler
// waits the same way (short sleeps, growing, up to the busy timeout) and tells the observer when
// the wait begins, what it waits for once it has lasted a second, and when it ends, so that the
// windows can say it. The file held and who holds it are found without touching the waiting
// connection: the byte-range locks SQLite keeps on each of its files (asked through the
// connection's own descriptors, which never releases them) give the process that holds one, and
// the lock markers give that process's workstation and the run it names.

#include "platform/db/db_internal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>

#include <sqlite3.h>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace kv::db {

namespace {

std::function<void(const Wait&)>& wait_observer() {
    static std::function<void(const Wait&)> observer;
    return observer;
}

// Called inside a statement, and from a destructor while a refusal unwinds: nothing escapes.
void tell_waiters(const Wait& w) {
    try {
        if (wait_observer()) wait_observer()(w);
    } catch (...) {
    }
}

// The wait of the statement running on this thread.
struct WaitState {
    bool active = false;
    bool said = false;
    QElapsedTimer since;    // the whole wait, for the line
    QElapsedTimer attempt;  // this lock's attempt, for the timeout
    QString file;           // the file found held (path), once looked for
};
thread_local WaitState t_wait;
// What the last refused wait of this thread waited for (its line), for the refusal's message.
thread_local RefusedWait t_refused;

struct Hold {
    QString path;
    bool held = false;     // another process holds a lock on it
    qint64 pid = 0;        // that process, when the file system tells it
    bool reading = false;  // a reader's shared lock (else a write lock)
};

// A descriptor this process has open on the file: the connection's own. Only asked about its
// locks, never closed here (closing any descriptor of the file would release them).
int open_descriptor(const QString& canonicalPath) {
    const QByteArray wanted = QFile::encodeName(canonicalPath);
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& name : fds.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t n = ::readlink(QFile::encodeName(fds.filePath(name)).constData(), target, sizeof target);
        if (n <= 0 || QByteArray(target, n) != wanted) continue;
        bool ok = false;
        const int fd = name.toInt(&ok);
        if (ok) return fd;
    }
    return -1;
}

// The lock another process holds on a byte range of the file, by the range SQLite uses.
bool held_range(int fd, qint64 start, qint64 length, Hold& hold) {
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = length;
    if (::fcntl(fd, F_GETLK, &fl) != 0 || fl.l_type == F_UNLCK) return false;
    hold.held = true;
    hold.pid = fl.l_pid;
    hold.reading = fl.l_type == F_RDLCK;
    return true;
}

Hold lock_held_elsewhere(const QString& path) {
    Hold hold;
    hold.path = path;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const int fd = canonical.isEmpty() ? -1 : open_descriptor(canonical);
    if (fd < 0) return hold;
    // A writer first (it keeps the others waiting), then the readers or an exclusive lock.
    if (!held_range(fd, kReservedByte, 1, hold) && !held_range(fd, kPendingByte, 1, hold))
        held_range(fd, kSharedFirst, kSharedSize, hold);
    return hold;
}

// The line that says what the wait is for.
QString wait_line(const Hold& hold, const MarkerHolder* holder) {
    const QString doing = !hold.held   ? QStringLiteral("en cours d'utilisation")
                          : hold.reading ? QStringLiteral("en cours de lecture")
                                         : QStringLiteral("en cours d'écriture");
    QString line = QStringLiteral("Attente : %1 est %2").arg(quoted(bare_file_name(hold.path)), doing);
    if (holder && !holder->run.isEmpty()) line += QStringLiteral(" par ") + holder->run;
    if (holder) line += QStringLiteral(" au poste ") + holder->host;
    else line += QStringLiteral(" par un autre poste ou une autre fenêtre");
    return line + QChar(0x2026);
}

// The marker line of the process that holds the file: by its process number on this host, else
// the one line that names a run, else the only other process listed.
const MarkerHolder* holder_of(const std::vector<MarkerHolder>& holders, qint64 pid) {
    const QString host = this_host();
    if (pid > 0)
        for (const MarkerHolder& h : holders)
            if (h.pid == pid && h.host == host) return &h;
    for (const MarkerHolder& h : holders)
        if (!h.run.isEmpty()) return &h;
    return holders.size() == 1 ? &holders.front() : nullptr;
}

// The one file of the connection whose write lock a connection of its own cannot take at once
// (empty when none or several): the locks of another connection of this process, or of a share
// that does not tell, show no process, but they keep that connection out as they keep the
// waiting one. A file the waiting connection writes itself is not asked: its own lock answers.
QString file_refusing_its_lock(const DatabaseImpl& d) {
    sqlite3* h = d.handle();
    if (!h) return {};
    QStringList refused;
    for (int i = 0; const char* schema = sqlite3_db_name(h, i); ++i) {
        const char* path = sqlite3_db_filename(h, schema);
        if (qstrcmp(schema, "temp") == 0 || !path || !*path || sqlite3_txn_state(h, schema) == SQLITE_TXN_WRITE) continue;
        sqlite3* probe = nullptr;
        if (sqlite3_open_v2(path, &probe, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            const int rc = sqlite3_exec(probe, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) refused << QString::fromUtf8(path);
            else if (rc == SQLITE_OK) sqlite3_exec(probe, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_close(probe);
    }
    return refused.size() == 1 ? refused.front() : QString();
}

// What the wait is for: the first file of the connection that another process holds; when none
// shows (another connection of this process, a share that does not tell), the one file whose
// lock cannot be taken, else the first file whose marker names a run, else the connection's own
// file.
QString find_what_is_waited_for(const DatabaseImpl& d, QString& file) {
    const QStringList files = d.files();
    for (const QString& path : files) {
        const Hold hold = lock_held_elsewhere(path);
        if (!hold.held) continue;
        file = path;
        const auto holders = marker_holders(path);
        return wait_line(hold, holder_of(holders, hold.pid));
    }
    if (const QString refusing = file_refusing_its_lock(d); !refusing.isEmpty()) {
        file = refusing;
        const auto holders = marker_holders(refusing);
        return wait_line(Hold{refusing}, holder_of(holders, 0));
    }
    for (const QString& path : files) {
        const auto holders = marker_holders(path);
        for (const MarkerHolder& h : holders)
            if (!h.run.isEmpty()) {
                file = path;
                return wait_line(Hold{path}, &h);
            }
    }
    file = d.path();
    return wait_line(Hold{d.path()}, nullptr);
}

// Sleeps of a wait, as SQLite's own busy handler spaces them (milliseconds).
constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};

int on_busy(void* arg, int count) {
    const auto* d = static_cast<const DatabaseImpl*>(arg);
    WaitState& w = t_wait;
    if (count == 0) {
        w.attempt.start();
        t_refused = RefusedWait();
    }
    const qint64 waited = w.attempt.isValid() ? w.attempt.elapsed() : 0;
    const int timeout = d->busyTimeout();
    if (waited >= timeout) {
        // Refused: the refusal names the file held, found now when the wait was short.
        t_refused = RefusedWait{find_what_is_waited_for(*d, w.file), timeout};
        return 0;
    }
    if (!w.active) {
        w.active = true;
        w.said = false;
        w.file.clear();
        w.since.start();
        tell_waiters(Wait{true, QString()});
    }
    if (!w.said && w.since.elapsed() >= kWaitSaidAfterMs) {
        w.said = true;
        tell_waiters(Wait{true, find_what_is_waited_for(*d, w.file)});
    }
    const int step = kDelays[std::min<int>(count, std::size(kDelays) - 1)];
    sqlite3_sleep(static_cast<int>(std::min<qint64>(step, timeout - waited)));
    return 1;
}

}  // namespace

void set_wait_observer(std::function<void(const Wait&)> observer) { wait_observer() = std::move(observer); }

sqlite3* sqlite_handle(const QSqlDatabase& connection) {
    const QVariant handle = connection.driver() ? connection.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

void watch_waits(const QSqlDatabase& connection, const DatabaseImpl* d) {
    if (sqlite3* h = sqlite_handle(connection)) sqlite3_busy_handler(h, &on_busy, const_cast<DatabaseImpl*>(d));
}

RefusedWait refused_wait() { return t_refused; }

QString refused_wait_file(const QString& path) {
    return t_wait.file.isEmpty() ? path : t_wait.file;
}

WaitEnd::~WaitEnd() {
    WaitState& w = t_wait;
    const bool active = w.active;
    w = WaitState();
    if (active) tell_waiters(Wait{false, QString()});
}

}  // namespace kv::db
