// Presence markers: "<name>.ldb" beside an open database lists, one line "host pid" per
// process, who has it open, so that a backup can refuse to copy a database in use; a process
// running a labelled long run adds a tab and the run's name, so that a save waiting for the
// file at another workstation can say what it waits for. The file is
// changed under an exclusive flock; a marker unlinked by its last user while another process
// waited for it is detected (the path no longer names the locked file) and made again.

#include "platform/db/db_internal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::db {

QString this_host() {
    const QString h = QSysInfo::machineHostName();
    return h.isEmpty() ? QStringLiteral("localhost") : h;
}

namespace {

// The run this process names in its marker lines (RunLabel), guarded by opens_mutex().
QString& run_label() {
    static QString label;
    return label;
}

QString own_line() {
    const QString line = this_host() + QLatin1Char(' ') + QString::number(::getpid());
    return run_label().isEmpty() ? line : line + QLatin1Char('\t') + run_label();
}

bool process_alive(qint64 pid) {
    if (pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// "host pid" or "host pid<tab>run"; pid 0 when the line is not of that form.
MarkerHolder parse_line(const QString& line) {
    MarkerHolder h;
    const int tab = line.indexOf(QLatin1Char('\t'));
    const QString head = tab < 0 ? line : line.left(tab);
    if (tab >= 0) h.run = line.mid(tab + 1).trimmed();
    const int space = head.lastIndexOf(QLatin1Char(' '));
    if (space <= 0) return h;
    bool ok = false;
    const qint64 pid = head.mid(space + 1).toLongLong(&ok);
    if (!ok) return h;
    h.host = head.left(space);
    h.pid = pid;
    return h;
}

bool own_marker_line(const QString& line) {
    const MarkerHolder h = parse_line(line);
    return h.pid == ::getpid() && h.host == this_host();
}

// A line of a dead process of this host: it no longer holds anything open.
bool stale(const QString& line) {
    const MarkerHolder h = parse_line(line);
    return h.pid > 0 && h.host == this_host() && !process_alive(h.pid);
}

QStringList read_lines(int fd) {
    QByteArray data;
    char buf[4096];
    ::lseek(fd, 0, SEEK_SET);
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        data.append(buf, n);
    }
    QStringList lines;
    for (const QByteArray& l : data.split('\n')) {
        const QString s = QString::fromUtf8(l).trimmed();
        if (!s.isEmpty()) lines << s;
    }
    return lines;
}

void write_lines(int fd, const QStringList& lines) {
    const QByteArray data = lines.isEmpty() ? QByteArray() : (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (::ftruncate(fd, 0) != 0) return;
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::pwrite(fd, data.constData() + done, data.size() - done, done);
        if (n <= 0) return;
        done += n;
    }
}

// Opens and locks the marker; -1 when it cannot (read-only folder, or absent and !create).
int lock_marker(const QByteArray& path, bool create) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0666);
        if (fd < 0) return -1;
        // A share without flock support still gets its marker, unlocked: better a marker
        // written without the lock than none.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat locked {}, named {};
        if (::fstat(fd, &locked) == 0 && ::stat(path.constData(), &named) == 0 &&
            locked.st_dev == named.st_dev && locked.st_ino == named.st_ino)
            return fd;
        ::close(fd);  // removed or replaced meanwhile: take the current one
        if (!create) return -1;
    }
    return -1;
}

void add_line(const QString& marker) {
    const QByteArray path = QFile::encodeName(marker);
    const int fd = lock_marker(path, true);
    if (fd < 0) return;  // a read-only folder does not prevent opening the database
    QStringList lines = read_lines(fd);
    const QStringList before = lines;
    lines.removeIf(stale);
    // This process's line in its place, with the run it names now.
    const auto at = std::find_if(lines.begin(), lines.end(), own_marker_line);
    if (at == lines.end()) lines << own_line();
    else *at = own_line();
    if (lines != before) write_lines(fd, lines);
    ::close(fd);
}

void remove_line(const QString& marker) {
    const QByteArray path = QFile::encodeName(marker);
    const int fd = lock_marker(path, false);
    if (fd < 0) return;
    QStringList lines = read_lines(fd);
    lines.removeIf(own_marker_line);
    lines.removeIf(stale);
    if (lines.isEmpty()) ::unlink(path.constData());  // still locked: no one writes meanwhile
    else write_lines(fd, lines);
    ::close(fd);
}

QMutex& opens_mutex() {
    static QMutex m;
    return m;
}
QHash<QString, int>& opens() {
    static QHash<QString, int> h;
    return h;
}

QString key_of(const QString& databasePath) {
    const QFileInfo fi(databasePath);
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? fi.absoluteFilePath() : canonical;
}

}  // namespace

QString lock_marker_path(const QString& databasePath) {
    const QFileInfo fi(databasePath);
    return fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".ldb"));
}

bool lock_marker_live(const QString& markerPath) {
    QFile f(markerPath);
    if (!f.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.isEmpty() && !stale(line)) return true;
    }
    return false;
}

QString marker_acquire(const QString& databasePath) {
    const QString key = key_of(databasePath);
    QMutexLocker lock(&opens_mutex());
    if (opens()[key]++ == 0) add_line(lock_marker_path(key));
    return key;
}

void marker_release(const QString& key) {
    QMutexLocker lock(&opens_mutex());
    auto it = opens().find(key);
    if (it == opens().end()) return;
    if (--it.value() == 0) {
        opens().erase(it);
        remove_line(lock_marker_path(key));
    }
}

std::vector<MarkerHolder> marker_holders(const QString& databasePath) {
    std::vector<MarkerHolder> holders;
    QFile f(lock_marker_path(databasePath));
    if (!f.open(QIODevice::ReadOnly)) return holders;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || own_marker_line(line) || stale(line)) continue;
        MarkerHolder h = parse_line(line);
        if (h.host.isEmpty()) h.host = line;  // a line of another form still names its workstation
        holders.push_back(h);
    }
    return holders;
}

RunLabel::RunLabel(const QString& run) {
    QString name = run.simplified();  // one line of the marker, whatever the text
    QMutexLocker lock(&opens_mutex());
    previous_ = run_label();
    run_label() = name;
    for (auto it = opens().cbegin(); it != opens().cend(); ++it) add_line(lock_marker_path(it.key()));
}

RunLabel::~RunLabel() {
    QMutexLocker lock(&opens_mutex());
    run_label() = previous_;
    for (auto it = opens().cbegin(); it != opens().cend(); ++it) add_line(lock_marker_path(it.key()));
}

int marker_local_opens(const QString& databasePath) {
    QMutexLocker lock(&opens_mutex());
    return opens().value(key_of(databasePath), 0);
}

}  // namespace kv::db
