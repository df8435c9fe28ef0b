// A commit over several files (a connection with attached files) writes a master journal
// beside the connection's main file, listing every file's journal by its full path, and
// records the master journal's full path at the end of each file's journal. The engine takes a
// journal whose master journal it cannot find at that path for the journal of a finished
// commit and deletes it without rolling it back. A workstation that reaches the data folder by
// another path than the one that stopped in the middle of such a commit would so keep half of
// it. Before the engine reads a file with a journal, the master journal recorded there is
// looked for by its name in the company's folders; when it is found elsewhere than at the
// recorded path, the master journal and every journal of the commit are made to name each
// other by the paths of this workstation, and the engine's own rollback then undoes every file
// of the commit: the rollback stays the engine's, only the names change.
//
// Record at the end of a journal that belongs to a commit over several files:
//   4 bytes   page number of the lock byte (kept as it is)
//   N bytes   full path of the master journal (UTF-8, no terminator)
//   4 bytes   N (big-endian)
//   4 bytes   checksum: the sum of the N bytes, each as a signed char
//   8 bytes   the journal magic d9 d5 05 f9 20 a1 63 d7
// The master journal itself is the list of the journals' full paths, each ended by a NUL.

#include "platform/db/db_internal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::db {

namespace {

const unsigned char kMagic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
constexpr qint64 kMaxName = 4096;

QMutex g_foldersMutex;
QStringList g_companyFolders;

quint32 be32(const unsigned char* p) {
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}
void put_be32(QByteArray& out, quint32 v) {
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}
quint32 name_checksum(const QByteArray& name) {
    quint32 sum = 0;
    for (const char c : name) sum += static_cast<quint32>(static_cast<int>(static_cast<signed char>(c)));
    return sum;
}

struct Pointer {
    QByteArray name;      // the master journal's path as recorded
    qint64 offset = 0;    // where the record begins
    QByteArray lockPage;  // its first 4 bytes
};

std::optional<Pointer> read_pointer(const QString& journal) {
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const qint64 size = f.size();
    if (size < 8 + 20) return std::nullopt;
    const QByteArray head = f.read(8);
    if (head.size() != 8 || std::memcmp(head.constData(), kMagic, 8) != 0) return std::nullopt;  // not a live journal
    if (!f.seek(size - 16)) return std::nullopt;
    const QByteArray tail = f.read(16);
    if (tail.size() != 16 || std::memcmp(tail.constData() + 8, kMagic, 8) != 0) return std::nullopt;
    const auto* t = reinterpret_cast<const unsigned char*>(tail.constData());
    const qint64 len = be32(t);
    if (len <= 0 || len > kMaxName || len > size - 16 - 4 - 8) return std::nullopt;
    Pointer p;
    p.offset = size - 16 - len - 4;
    if (!f.seek(p.offset)) return std::nullopt;
    p.lockPage = f.read(4);
    p.name = f.read(len);
    if (p.lockPage.size() != 4 || p.name.size() != len || name_checksum(p.name) != be32(t + 4)) return std::nullopt;
    return p;
}

bool sync_file(QFile& f) { return f.flush() && ::fsync(f.handle()) == 0; }

// Replaces the record's path, keeping everything before it.
bool write_pointer(const QString& journal, const Pointer& old, const QByteArray& name) {
    QFile f(journal);
    if (!f.open(QIODevice::ReadWrite)) return false;
    QByteArray record = old.lockPage;
    record += name;
    put_be32(record, static_cast<quint32>(name.size()));
    put_be32(record, name_checksum(name));
    record.append(reinterpret_cast<const char*>(kMagic), 8);
    if (!f.seek(old.offset) || f.write(record) != record.size()) return false;
    if (!f.resize(old.offset + record.size())) return false;
    return sync_file(f);
}

enum class Presence { Here, Absent, Unknown };

// Absent only when the file system says so: a folder that cannot be read rules nothing out.
Presence presence(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) return Presence::Here;
    return errno == ENOENT || errno == ENOTDIR ? Presence::Absent : Presence::Unknown;
}

QString canonical(const QString& path) {
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
}

QString database_of(const QString& journal) { return journal.chopped(int(strlen("-journal"))); }

// Another process holds the reserved lock of the file: its write is going on, not stopped.
// Only asked for a file this process does not hold open: closing a descriptor of a file drops
// every lock the process holds on it.
bool written_elsewhere(const QString& database) {
    if (marker_local_opens(database) > 0) return true;
    const int fd = ::open(QFile::encodeName(database).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = kReservedByte;
    l.l_len = 1;
    const bool held = ::fcntl(fd, F_GETLK, &l) == 0 && l.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

struct Member {
    QString journal;  // canonical path
    Pointer pointer;
};

// What one look at the folders found about a commit's master journal.
struct Commit {
    QString master;            // canonical path of the master journal found
    QList<QByteArray> listed;  // the journals it names
    QList<Member> members;     // the journals that name it (by its file name)
    QStringList unreadable;    // folders or files that could be neither read nor ruled out
};

QStringList company_folders() {
    QMutexLocker lock(&g_foldersMutex);
    return g_companyFolders;
}

// The folders searched: the file's own, the master journal's, the company's and their direct
// subfolders (the users' private folders).
QStringList search_folders(const QStringList& own, QStringList* unreadable) {
    QStringList folders;
    auto add = [&](const QString& f) {
        const QString c = canonical(f);
        if (!c.isEmpty() && !folders.contains(c)) folders << c;
    };
    for (const QString& f : own) add(f);
    for (const QString& f : company_folders()) {
        if (presence(f) == Presence::Absent) continue;
        add(f);
        const QDir dir(f);
        if (!dir.isReadable()) {
            *unreadable << QDir::toNativeSeparators(f);
            continue;
        }
        for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            add(sub.filePath());
    }
    return folders;
}

QList<QByteArray> read_master(const QString& master, bool* ok) {
    QFile f(master);
    *ok = f.open(QIODevice::ReadOnly);
    QList<QByteArray> names;
    if (!*ok) return names;
    for (const QByteArray& n : f.readAll().split('\0'))
        if (!n.isEmpty()) names << n;
    return names;
}

Commit look(const QString& master, const QString& masterName, const QStringList& folders) {
    Commit c;
    c.master = canonical(master);
    bool ok = false;
    c.listed = read_master(c.master, &ok);
    if (!ok) c.unreadable << QDir::toNativeSeparators(c.master);
    for (const QString& folder : folders) {
        const QDir dir(folder);
        if (!dir.isReadable()) {
            c.unreadable << QDir::toNativeSeparators(folder);
            continue;
        }
        for (const QFileInfo& j : dir.entryInfoList({QStringLiteral("*-journal")}, QDir::Files | QDir::Hidden)) {
            const auto p = read_pointer(j.filePath());
            if (!p || QFileInfo(QString::fromUtf8(p->name)).fileName() != masterName) continue;
            c.members.push_back({canonical(j.filePath()), *p});
        }
    }
    return c;
}

// Every journal of the commit names the master journal by the path it was found at, and the
// master journal names each of them by its path here: the engine's rollback then finds it
// from each of them, and keeps it until the last is undone.
bool consistent(const Commit& c) {
    const QByteArray master = c.master.toUtf8();
    for (const Member& m : c.members)
        if (m.pointer.name != master || !c.listed.contains(m.journal.toUtf8())) return false;
    return true;
}

// A journal the master journal lists that is neither among those found nor ruled out.
QStringList unaccounted(const Commit& c, const QString& recordedFolder, const QStringList& folders) {
    QStringList lost;
    for (const QByteArray& entry : c.listed) {
        const QString path = QString::fromUtf8(entry);
        bool found = false;
        for (const Member& m : c.members) found = found || m.journal == path;
        if (found) continue;
        const QFileInfo fi(path);
        if (fi.path() == recordedFolder) {
            // Beside the master journal where it was written: looked for beside it here.
            if (presence(QFileInfo(c.master).dir().filePath(fi.fileName())) != Presence::Unknown) continue;
        } else if (presence(path) == Presence::Absent) {
            // Its database stands in one of the folders searched, without a journal of the commit.
            const QString database = database_of(fi.fileName());
            bool standing = false;
            for (const QString& f : folders) standing = standing || presence(QDir(f).filePath(database)) == Presence::Here;
            if (standing) continue;
        } else if (presence(path) == Presence::Here) {
            continue;  // reachable by its own path: the engine finds it there
        }
        lost << QDir::toNativeSeparators(path);
    }
    return lost;
}

[[noreturn]] void refuse(const QString& database, const QString& recorded, const QStringList& files) {
    fail(err::CannotOpen, interrupted_commit_refusal(database, recorded, files));
}

// An exclusive lock of the open file description (not dropped when the engine closes its own
// descriptor of the file): two workstations never rename one commit's journals at once.
class MasterLock {
public:
    explicit MasterLock(const QString& master) {
        fd_ = ::open(QFile::encodeName(master).constData(), O_RDWR | O_CLOEXEC);
        if (fd_ < 0) return;
        QElapsedTimer clock;
        clock.start();
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        while (::fcntl(fd_, F_OFD_SETLK, &l) != 0) {
            if ((errno != EAGAIN && errno != EACCES) || clock.elapsed() > busy_timeout()) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
            QThread::msleep(20);
        }
        locked_ = true;
    }
    ~MasterLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool locked() const { return locked_; }
    int fd() const { return fd_; }

private:
    int fd_ = -1;
    bool locked_ = false;
};

bool write_master(int fd, const QList<Member>& members) {
    QByteArray list;
    for (const Member& m : members) list += m.journal.toUtf8() + '\0';
    if (::pwrite(fd, list.constData(), size_t(list.size()), 0) != list.size()) return false;
    return ::ftruncate(fd, list.size()) == 0 && ::fsync(fd) == 0;
}

}  // namespace

void set_company_folders(const QStringList& folders) {
    QMutexLocker lock(&g_foldersMutex);
    g_companyFolders = folders;
}

QString interrupted_commit_refusal(const QString& database, const QString& recorded, const QStringList& files) {
    return QStringLiteral("La base %1 garde l'écriture interrompue d'un poste qui s'est arrêté au milieu d'un "
                          "enregistrement sur plusieurs fichiers. Son journal principal %2 ne peut être ni trouvé ni "
                          "écarté : %3 ne peut pas être lu. Rien n'est ouvert, pour ne pas garder la moitié de cet "
                          "enregistrement : rouvrez la société depuis le poste qui s'est arrêté (ou rendez ce dossier "
                          "lisible), puis recommencez ici.")
        .arg(quoted(QDir::toNativeSeparators(database)), quoted(QDir::toNativeSeparators(recorded)),
             files.join(QStringLiteral(", ")));
}

bool engine_master_name(const QString& name) {
    static const QRegularExpression engineName(QStringLiteral("-mj[0-9A-F]{8,9}$"));
    return engineName.match(name).hasMatch();
}

QString find_file_elsewhere(const QString& recorded, const QStringList& ownFolders, QStringList* unreadable) {
    const QString name = QFileInfo(recorded).fileName();
    for (const QString& f : search_folders(ownFolders, unreadable)) {
        const QString candidate = QDir(f).filePath(name);
        const Presence p = presence(candidate);
        if (p == Presence::Here) return candidate;
        if (p == Presence::Unknown) *unreadable << QDir::toNativeSeparators(candidate);
    }
    return {};
}

bool path_absent(const QString& path) { return presence(path) == Presence::Absent; }

QStringList canonical_company_folders() {
    QStringList folders;
    for (const QString& f : company_folders()) {
        const QString c = QFileInfo(f).canonicalFilePath();
        if (!c.isEmpty() && !folders.contains(c)) folders << c;
    }
    return folders;
}

QString master_journal_of(const QString& journal) {
    const auto p = read_pointer(journal);
    return p ? QString::fromUtf8(p->name) : QString();
}

void settle_interrupted_commit(const QString& databasePath) {
    const QString journal = databasePath + QStringLiteral("-journal");
    if (!QFileInfo::exists(journal)) return;
    const auto pointer = read_pointer(journal);
    if (!pointer) return;  // one file's journal: the engine's rollback needs no other file
    const QString recorded = QString::fromUtf8(pointer->name);
    const QString name = QFileInfo(recorded).fileName();
    // Only a name the engine gives its master journals is looked for: a journal made up to
    // name another file never gets that file written.
    if (!engine_master_name(name)) return;

    QStringList unreadable;
    const QStringList folders = search_folders({QFileInfo(databasePath).absolutePath()}, &unreadable);
    const Presence atRecorded = presence(recorded);
    QString master;
    if (atRecorded == Presence::Here) {
        master = recorded;
    } else {
        QStringList notRuledOut;  // the folders themselves were named by the search above
        master = find_file_elsewhere(recorded, {QFileInfo(databasePath).absolutePath()}, &notRuledOut);
        for (const QString& u : notRuledOut)
            if (!unreadable.contains(u)) unreadable << u;
        if (master.isEmpty()) {
            // Nowhere: the commit had deleted it, which is its end; the engine finishes the journal.
            if (atRecorded == Presence::Absent && unreadable.isEmpty()) return;
            if (atRecorded == Presence::Unknown) unreadable.prepend(QDir::toNativeSeparators(recorded));
            refuse(databasePath, recorded, unreadable);
        }
    }

    QStringList searched = folders;
    const QString masterFolder = QFileInfo(canonical(master)).absolutePath();
    if (!searched.contains(masterFolder)) searched << masterFolder;
    Commit c = look(master, name, searched);
    if (consistent(c)) return;  // the engine's own rollback finds every file of the commit
    for (const Member& m : c.members)
        if (written_elsewhere(database_of(m.journal))) return;  // a commit going on: the engine waits for it

    MasterLock lock(c.master);
    if (!lock.locked()) {
        if (presence(c.master) == Presence::Absent) return;  // rolled back meanwhile by another workstation
        fail(err::CannotLock, QStringLiteral("L'écriture interrompue dont la base %1 garde le journal est en cours "
                                             "d'annulation par un autre poste : réessayez dans un moment.")
                                  .arg(quoted(QDir::toNativeSeparators(databasePath))));
    }
    // Looked at again under the lock: another workstation may have undone it meanwhile.
    c = look(c.master, name, searched);
    if (c.members.isEmpty()) return;
    // The master journal lists every journal that names it (by its file name, whatever its path).
    QSet<QString> listedNames;
    for (const QByteArray& entry : c.listed) listedNames << QFileInfo(QString::fromUtf8(entry)).fileName();
    for (const Member& m : c.members)
        if (!listedNames.contains(QFileInfo(m.journal).fileName())) return;
    c.unreadable << unreadable;
    c.unreadable << unaccounted(c, QFileInfo(recorded).path(), searched);
    if (!c.unreadable.isEmpty()) refuse(databasePath, recorded, c.unreadable);
    if (!consistent(c)) {
        if (!write_master(lock.fd(), c.members))
            fail(err::CannotOpen, QStringLiteral("Le journal principal %1 ne peut pas être écrit : l'écriture "
                                                 "interrompue ne peut pas être annulée.")
                                      .arg(quoted(QDir::toNativeSeparators(c.master))));
        const QByteArray here = c.master.toUtf8();
        for (const Member& m : c.members)
            if (m.pointer.name != here && !write_pointer(m.journal, m.pointer, here))
                fail(err::CannotOpen, QStringLiteral("Le journal %1 ne peut pas être écrit : l'écriture interrompue "
                                                     "ne peut pas être annulée.")
                                          .arg(quoted(QDir::toNativeSeparators(m.journal))));
    }
    // Every file of the commit is rolled back now, while the lock keeps other workstations out.
    for (const Member& m : c.members) Database::open(database_of(m.journal)).close();
    bool left = false;
    for (const Member& m : c.members) left = left || QFileInfo::exists(m.journal);
    if (!left) QFile::remove(c.master);
}

namespace {

// A journal the engine would roll back: its header has been written and synced (until its
// first sync the engine keeps the header blank, and has written nothing into the database yet).
bool live_journal(const QString& journal) {
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly)) return true;  // what cannot be read is not ruled out
    const QByteArray head = f.read(8);
    return head.size() == 8 && std::memcmp(head.constData(), kMagic, 8) == 0;
}

// Removes `file` while this workstation holds the write lock of `database`: no commit of another
// one can be under way on it, nor begin meanwhile. False when another holds the lock.
bool remove_under_write_lock(const QString& database, const QString& file, const std::function<bool()>& stillStray) {
    try {
        Database d = Database::open(database);
        d.beginTrans();
        const bool removed = stillStray() && QFile::remove(file);
        d.rollback();
        d.close();
        return removed;
    } catch (const DbError&) {
        return false;
    }
}

}  // namespace

QStringList remove_stray_journals(const QString& folder) {
    QStringList removed;
    const QDir dir(folder);
    // Journals the engine rules out: blank headers of writes stopped before anything reached
    // their database.
    for (const QFileInfo& j : dir.entryInfoList({QStringLiteral("*-journal")}, QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString journal = j.filePath();
        const QString database = database_of(journal);
        if (live_journal(journal) || !QFileInfo(database).isFile()) continue;
        if (remove_under_write_lock(database, journal, [&] { return !live_journal(journal); }))
            removed << j.fileName();
    }
    // Master journals that no journal of the company's folders names any more: their commit was
    // rolled back, or stopped before any journal recorded them.
    for (const QFileInfo& m : dir.entryInfoList({QStringLiteral("*-mj*")}, QDir::Files | QDir::Hidden, QDir::Name)) {
        const QString name = m.fileName();
        if (!engine_master_name(name)) continue;
        const QString database = dir.filePath(name.left(name.lastIndexOf(QStringLiteral("-mj"))));
        if (!QFileInfo(database).isFile()) continue;
        const auto unnamed = [&] {
            QStringList unreadable;
            const QStringList folders = search_folders({folder}, &unreadable);
            if (!unreadable.isEmpty()) return false;
            const Commit c = look(m.filePath(), name, folders);
            return c.members.isEmpty() && c.unreadable.isEmpty();
        };
        // The commit that writes a master journal holds its main file's write lock until the
        // master journal is gone.
        if (unnamed() && remove_under_write_lock(database, m.filePath(), unnamed)) removed << name;
    }
    return removed;
}

}  // namespace kv::db
