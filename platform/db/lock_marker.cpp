// Presence markers: "<name>.ldb" beside an open database lists, one line per process, who has
// it open, so that a backup can refuse to copy a database in use: "host pid since ticks boot",
// since the time (seconds since 1970, UTC) the process put its line there, ticks and boot the
// process's own start (process_start), by which a line of this workstation is told from a
// process given the same number later; a process running a labelled
// long run adds a tab and the run's name, so that a save waiting for the file at another
// workstation can say what it waits for, and a run that needs every other workstation closed
// adds a further tab and "seul", so that their openings are refused meanwhile. The file is
// changed under an exclusive flock; a marker unlinked by its last user while another process
// waited for it is detected (the path no longer names the locked file) and made again.
//
// Anyone who can write in the data folder can put anything under a marker's name: a marker is
// read bounded, its well-formed lines alone are kept (the others are dropped when it is next
// written), and no link is followed: a link (symbolic, or a second name of another file) or
// another kind of file in a marker's place is replaced by a plain marker, never written
// through. A folder cannot be replaced: it is left, and the runs that rely on the markers are
// told (lock_marker_kind).

#include "platform/db/db_internal.h"
#include "platform/db/plain_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <optional>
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

// A few hundred processes' lines: a marker grown past it (damaged, or written by something
// else) is read no further, and written back with its well-formed lines alone.
constexpr qint64 kMaxBytes = 64 * 1024;
constexpr int kMaxLines = 1000;
constexpr int kMaxRun = 200;
constexpr auto kAlone = "seul";

// The run this process names in its marker lines (RunLabel), guarded by opens_mutex().
QString& run_label() {
    static QString label;
    return label;
}
bool& run_alone() {
    static bool alone = false;
    return alone;
}

bool well_formed_host(const QString& host) {
    if (host.isEmpty() || host.size() > 64) return false;
    for (const QChar c : host)
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) return false;
    return true;
}

bool well_formed_run(const QString& run) {
    if (run.isEmpty() || run.size() > kMaxRun) return false;
    for (const QChar c : run)
        if (c.category() == QChar::Other_Control) return false;
    return true;
}

// "host pid", "host pid since", "host pid since ticks boot", each optionally followed by a tab
// and the run, and then by a tab and "seul"; nothing when the line is not of that form.
std::optional<MarkerHolder> parse_line(const QString& line) {
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() > 3) return std::nullopt;
    const QStringList head = fields[0].split(QLatin1Char(' '));
    if (head.size() < 2 || head.size() == 4 || head.size() > 5 || !well_formed_host(head[0])) return std::nullopt;
    MarkerHolder h;
    bool ok = false;
    h.host = head[0];
    h.pid = head[1].toLongLong(&ok);
    if (!ok || h.pid <= 0 || h.pid > INT_MAX) return std::nullopt;
    if (head.size() >= 3) {
        const qint64 since = head[2].toLongLong(&ok);
        if (!ok || since < 0) return std::nullopt;
        h.since = QDateTime::fromSecsSinceEpoch(since, Qt::UTC);
    }
    if (head.size() == 5) {
        h.start.ticks = head[3].toLongLong(&ok);
        h.start.boot = head[4];
        if (!ok || !h.start.known() || h.start.boot.size() > 64) return std::nullopt;
    }
    if (fields.size() >= 2) {
        h.run = fields[1];
        if (!well_formed_run(h.run)) return std::nullopt;
    }
    if (fields.size() == 3) {
        if (fields[2] != QLatin1String(kAlone)) return std::nullopt;
        h.everyDeskClosed = true;
    }
    return h;
}

QString line_of(const MarkerHolder& h) {
    QString line = h.host + QLatin1Char(' ') + QString::number(h.pid) + QLatin1Char(' ') +
                   QString::number(h.since.toSecsSinceEpoch());
    if (h.start.known()) line += QLatin1Char(' ') + QString::number(h.start.ticks) + QLatin1Char(' ') + h.start.boot;
    if (!h.run.isEmpty()) line += QLatin1Char('\t') + h.run;
    if (!h.run.isEmpty() && h.everyDeskClosed) line += QLatin1Char('\t') + QLatin1String(kAlone);
    return line;
}

QString own_line(const QDateTime& since) {
    MarkerHolder h;
    h.host = this_host();
    h.pid = ::getpid();
    h.since = since;
    h.start = own_process_start();
    h.run = run_label();
    h.everyDeskClosed = run_alone();
    return line_of(h);
}

bool own_holder(const MarkerHolder& h) { return h.pid == ::getpid() && h.host == this_host(); }

bool own_marker_line(const QString& line) {
    const auto h = parse_line(line);
    return h && own_holder(*h);
}

// A holder of this host whose process is gone, or whose number now names another process (one
// started after the line's): it no longer holds anything open.
bool stale_holder(const MarkerHolder& h) {
    return h.host == this_host() &&
           !recorded_process_runs(h.pid, h.start, h.since.isValid() ? h.since.toSecsSinceEpoch() : 0);
}

bool stale(const QString& line) {
    const auto h = parse_line(line);
    return h && stale_holder(*h);
}

// A marker's well-formed lines; malformed when anything else was there (a line of another
// form, more than the bound) or a line gave no time: it takes the marker's, which it keeps once
// written back, whoever changes the marker after.
struct Contents {
    QStringList lines;
    bool malformed = false;
};

Contents read_contents(int fd) {
    Contents c;
    struct stat st {};
    const QDateTime changed = ::fstat(fd, &st) == 0 ? QDateTime::fromSecsSinceEpoch(st.st_mtime, Qt::UTC)
                                                     : QDateTime::currentDateTimeUtc();
    QByteArray data;
    char buf[4096];
    ::lseek(fd, 0, SEEK_SET);
    while (data.size() <= kMaxBytes) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        data.append(buf, n);
    }
    QList<QByteArray> raw = data.split('\n');
    if (data.size() > kMaxBytes) {
        c.malformed = true;
        raw.removeLast();  // cut off in the middle
    }
    for (const QByteArray& l : raw) {
        const QString s = QString::fromUtf8(l).trimmed();
        if (s.isEmpty()) continue;
        auto h = parse_line(s);
        if (!h || c.lines.size() >= kMaxLines || c.lines.contains(s)) {
            c.malformed = true;
            continue;
        }
        if (h->since.isValid()) {
            c.lines << s;
        } else {
            h->since = changed;
            c.lines << line_of(*h);
            c.malformed = true;
        }
    }
    return c;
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

std::function<int(const QString&)>& access_probe() {
    static std::function<int(const QString&)> probe;
    return probe;
}

// ::open for reading and writing, or the error the tests' probe gives for that marker.
int open_marker(const QByteArray& path, int flags) {
    if (const auto& probe = access_probe())
        if (const int refused = probe(QFile::decodeName(path)); refused != 0) {
            errno = refused;
            return -1;
        }
    return ::open(path.constData(), flags, 0666);
}

// The errors of an opening that say this process may not write or read a plain file there.
bool access_refused(int error) { return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY; }

// Opens and locks the marker; -1 when it cannot (read-only folder, a folder in its place, a
// marker this process may not write, or absent and !create).
int lock_marker(const QByteArray& path, bool create) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = open_marker(path, O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (create ? O_CREAT : 0));
        // A marker this process may not write stays as it is: replacing it would take the lines
        // of the processes that could write there.
        if (fd < 0 && access_refused(errno)) return -1;
        struct stat locked {}, named {};
        // Not a plain file of its own (ELOOP: a symbolic link; more than one name: a hard link,
        // whose other name may be any file of the folder's file system): not ours to write
        // through: put aside by an empty plain file renamed over it, the file a link leads to
        // left as it was.
        if (fd < 0 || ::fstat(fd, &locked) != 0 || !S_ISREG(locked.st_mode) || locked.st_nlink > 1) {
            const bool foreign = fd >= 0 || errno == ELOOP || errno == ENXIO;
            if (fd >= 0) ::close(fd);
            if (!create || !foreign || !replace_plain_file(QFile::decodeName(path), {})) return -1;
            continue;
        }
        // A share without flock support still gets its marker, unlocked: better a marker
        // written without the lock than none.
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
        if (::lstat(path.constData(), &named) == 0 && locked.st_dev == named.st_dev && locked.st_ino == named.st_ino)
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
    const Contents before = read_contents(fd);
    QStringList lines = before.lines;
    lines.removeIf(stale);
    // This process's line in its place, with the run it names now and the time it came.
    const auto at = std::find_if(lines.begin(), lines.end(), own_marker_line);
    if (at == lines.end()) {
        lines << own_line(QDateTime::currentDateTimeUtc());
    } else {
        const auto mine = parse_line(*at);
        *at = own_line(mine->since.isValid() ? mine->since : QDateTime::currentDateTimeUtc());
    }
    if (lines != before.lines || before.malformed) write_lines(fd, lines);
    ::close(fd);
}

// Removes the lines that drop says go; the marker goes when none is left.
template <typename Drop>
void remove_lines(const QString& marker, Drop drop) {
    const QByteArray path = QFile::encodeName(marker);
    const int fd = lock_marker(path, false);
    if (fd < 0) return;
    const Contents before = read_contents(fd);
    QStringList lines = before.lines;
    lines.removeIf(drop);
    lines.removeIf(stale);
    if (lines.isEmpty()) ::unlink(path.constData());  // still locked: no one writes meanwhile
    else if (lines != before.lines || before.malformed) write_lines(fd, lines);
    ::close(fd);
}

void remove_line(const QString& marker) { remove_lines(marker, own_marker_line); }

// The well-formed lines of a marker, read without taking its lock, following no link.
std::vector<MarkerHolder> read_holders(const QString& markerPath) {
    std::vector<MarkerHolder> holders;
    const int fd = ::open(QFile::encodeName(markerPath).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return holders;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        for (const QString& line : read_contents(fd).lines) holders.push_back(*parse_line(line));
    ::close(fd);
    return holders;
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
    const auto holders = read_holders(markerPath);
    return std::any_of(holders.begin(), holders.end(), [](const MarkerHolder& h) { return !stale_holder(h); });
}

MarkerKind lock_marker_kind(const QString& markerPath) {
    struct stat st {};
    if (::lstat(QFile::encodeName(markerPath).constData(), &st) != 0)
        return errno == ENOENT ? MarkerKind::Absent : MarkerKind::Other;
    if (S_ISDIR(st.st_mode)) return MarkerKind::Folder;
    if (!S_ISREG(st.st_mode)) return MarkerKind::Other;
    // Opened as an opening opens it, to know whether this workstation may write its line there
    // and read the others'; nothing is written.
    const int fd = open_marker(QFile::encodeName(markerPath), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return access_refused(errno) ? MarkerKind::Unwritable : MarkerKind::Plain;
    ::close(fd);
    return MarkerKind::Plain;
}

void set_marker_access_probe(std::function<int(const QString& markerPath)> probe) { access_probe() = std::move(probe); }

bool process_holds(const QString& host, qint64 pid) {
    MarkerHolder h;
    h.host = host;
    h.pid = pid;
    return pid > 0 && !stale_holder(h);
}

std::vector<MarkerHolder> marker_file_holders(const QString& markerPath) {
    std::vector<MarkerHolder> holders = read_holders(markerPath);
    holders.erase(std::remove_if(holders.begin(), holders.end(),
                                 [](const MarkerHolder& h) { return own_holder(h) || stale_holder(h); }),
                  holders.end());
    return holders;
}

void marker_clear_host(const QString& markerPath, const QString& host) {
    // The processes of this workstation answer for themselves: only their stale lines go.
    if (host.compare(this_host(), Qt::CaseInsensitive) == 0) return remove_lines(markerPath, stale);
    remove_lines(markerPath, [&](const QString& line) {
        const auto h = parse_line(line);
        return h && h->host.compare(host, Qt::CaseInsensitive) == 0;
    });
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
    return marker_file_holders(lock_marker_path(databasePath));
}

RunLabel::RunLabel(const QString& run, Others others) {
    const QString name = run.simplified().left(kMaxRun);  // one line of the marker, whatever the text
    QMutexLocker lock(&opens_mutex());
    previous_ = run_label();
    previousAlone_ = run_alone();
    run_label() = name;
    run_alone() = others == Others::MustBeClosed || (previousAlone_ && !name.isEmpty());
    for (auto it = opens().cbegin(); it != opens().cend(); ++it) add_line(lock_marker_path(it.key()));
}

RunLabel::~RunLabel() {
    QMutexLocker lock(&opens_mutex());
    run_label() = previous_;
    run_alone() = previousAlone_;
    for (auto it = opens().cbegin(); it != opens().cend(); ++it) add_line(lock_marker_path(it.key()));
}

MarkerPresence::MarkerPresence(const QString& databasePath) : key_(marker_acquire(databasePath)) {}
MarkerPresence::~MarkerPresence() { marker_release(key_); }

int marker_local_opens(const QString& databasePath) {
    QMutexLocker lock(&opens_mutex());
    return opens().value(key_of(databasePath), 0);
}

}  // namespace kv::db
