// The watching file layer of CommitWatch: every file it opens is the layer below's, wrapped so
// that its syncs are seen.

#include "tests/support/commit_watch.h"

#include "platform/db/vfs_layer.h"

#include <QFileInfo>
#include <QMap>

#include <cstring>
#include <mutex>

namespace kv::test {

namespace {

enum class Kind { Database, Journal, Master, Other };

// What the files were asked, in order: "+name" a journal created (by its database's name), "-name"
// one deleted, "+" a master journal created, "-" one deleted.
struct Counts {
    QStringList events;
    CommitWatch::Seen seen;  // its commits made from the events when asked
};

std::mutex g_mutex;
bool g_watching = false;
Counts g_counts;
sqlite3_vfs* g_below = nullptr;
sqlite3_vfs g_vfs;

struct WatchedFile {
    sqlite3_file base;  // first: the engine sees this
    Kind kind;
    sqlite3_file* below;  // the layer below's file, just after this structure
};

sqlite3_file* below(sqlite3_file* f) { return reinterpret_cast<WatchedFile*>(f)->below; }

template <typename F>
void counted(F f) {
    std::lock_guard lock(g_mutex);
    if (g_watching) f(g_counts);
}

Kind kind_of(int flags) {
    if (flags & SQLITE_OPEN_MAIN_DB) return Kind::Database;
    if (flags & SQLITE_OPEN_MAIN_JOURNAL) return Kind::Journal;
    if (flags & SQLITE_OPEN_SUPER_JOURNAL) return Kind::Master;
    return Kind::Other;
}

bool is_master_name(const QString& name) { return name.contains(QLatin1String("-mj")); }

int w_close(sqlite3_file* f) {
    sqlite3_file* b = below(f);
    const int rc = b->pMethods ? b->pMethods->xClose(b) : SQLITE_OK;
    f->pMethods = nullptr;
    return rc;
}
int w_read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return below(f)->pMethods->xRead(below(f), p, n, o); }
int w_write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    return below(f)->pMethods->xWrite(below(f), p, n, o);
}
int w_truncate(sqlite3_file* f, sqlite3_int64 n) { return below(f)->pMethods->xTruncate(below(f), n); }
int w_sync(sqlite3_file* f, int flags) {
    const Kind k = reinterpret_cast<WatchedFile*>(f)->kind;
    counted([k](Counts& c) {
        if (k == Kind::Journal) ++c.seen.journalSyncs;
        if (k == Kind::Master) ++c.seen.masterJournalSyncs;
        if (k == Kind::Database) ++c.seen.databaseSyncs;
    });
    return below(f)->pMethods->xSync(below(f), flags);
}
int w_size(sqlite3_file* f, sqlite3_int64* n) { return below(f)->pMethods->xFileSize(below(f), n); }
int w_lock(sqlite3_file* f, int l) { return below(f)->pMethods->xLock(below(f), l); }
int w_unlock(sqlite3_file* f, int l) { return below(f)->pMethods->xUnlock(below(f), l); }
int w_check(sqlite3_file* f, int* r) { return below(f)->pMethods->xCheckReservedLock(below(f), r); }
int w_control(sqlite3_file* f, int op, void* a) { return below(f)->pMethods->xFileControl(below(f), op, a); }
int w_sector(sqlite3_file* f) { return below(f)->pMethods->xSectorSize(below(f)); }
int w_device(sqlite3_file* f) { return below(f)->pMethods->xDeviceCharacteristics(below(f)); }
int w_shm_map(sqlite3_file* f, int i, int n, int e, void volatile** p) {
    return below(f)->pMethods->xShmMap(below(f), i, n, e, p);
}
int w_shm_lock(sqlite3_file* f, int o, int n, int fl) { return below(f)->pMethods->xShmLock(below(f), o, n, fl); }
void w_shm_barrier(sqlite3_file* f) { below(f)->pMethods->xShmBarrier(below(f)); }
int w_shm_unmap(sqlite3_file* f, int d) { return below(f)->pMethods->xShmUnmap(below(f), d); }
int w_fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return below(f)->pMethods->xFetch(below(f), o, n, p); }
int w_unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return below(f)->pMethods->xUnfetch(below(f), o, p); }

// The methods of a wrapped file: those the file below has, no more.
sqlite3_io_methods methods_for(const sqlite3_io_methods* m) {
    sqlite3_io_methods w{};
    w.iVersion = m->iVersion;
    w.xClose = w_close;
    w.xRead = w_read;
    w.xWrite = w_write;
    w.xTruncate = w_truncate;
    w.xSync = w_sync;
    w.xFileSize = w_size;
    w.xLock = w_lock;
    w.xUnlock = w_unlock;
    w.xCheckReservedLock = w_check;
    w.xFileControl = w_control;
    w.xSectorSize = w_sector;
    w.xDeviceCharacteristics = w_device;
    if (m->iVersion >= 2) {
        w.xShmMap = m->xShmMap ? w_shm_map : nullptr;
        w.xShmLock = m->xShmLock ? w_shm_lock : nullptr;
        w.xShmBarrier = m->xShmBarrier ? w_shm_barrier : nullptr;
        w.xShmUnmap = m->xShmUnmap ? w_shm_unmap : nullptr;
    }
    if (m->iVersion >= 3) {
        w.xFetch = m->xFetch ? w_fetch : nullptr;
        w.xUnfetch = m->xUnfetch ? w_unfetch : nullptr;
    }
    return w;
}

// One set of methods per set below (the system's layer has a few), kept for the process.
const sqlite3_io_methods* wrapped_methods(const sqlite3_io_methods* m) {
    static std::mutex mutex;
    static QMap<const sqlite3_io_methods*, sqlite3_io_methods*> known;
    std::lock_guard lock(mutex);
    sqlite3_io_methods*& w = known[m];
    if (!w) w = new sqlite3_io_methods(methods_for(m));
    return w;
}

int w_open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* w = reinterpret_cast<WatchedFile*>(file);
    w->base.pMethods = nullptr;
    w->kind = kind_of(flags);
    w->below = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(WatchedFile));
    const int rc = g_below->xOpen(g_below, name, w->below, flags, outFlags);
    if (w->below->pMethods) w->base.pMethods = wrapped_methods(w->below->pMethods);
    if (rc == SQLITE_OK && name && (flags & SQLITE_OPEN_CREATE)) {
        const QString file = QFileInfo(QString::fromUtf8(name)).fileName();
        counted([&](Counts& c) {
            if (w->kind == Kind::Journal) {
                c.seen.journalsCreated << file.chopped(int(std::strlen("-journal")));
                c.events << QLatin1Char('+') + c.seen.journalsCreated.last();
            }
            if (w->kind == Kind::Master) {
                ++c.seen.masterJournalsCreated;
                c.events << QStringLiteral("+");
            }
        });
    }
    return rc;
}

int w_delete(sqlite3_vfs*, const char* name, int syncDir) {
    const QString file = QFileInfo(QString::fromUtf8(name)).fileName();
    counted([&](Counts& c) {
        if (file.endsWith(QLatin1String("-journal"))) {
            ++c.seen.journalsDeleted;
            c.events << QLatin1Char('-') + file.chopped(int(std::strlen("-journal")));
        } else if (is_master_name(file)) {
            ++c.seen.masterJournalsDeleted;
            c.events << QStringLiteral("-");
        }
    });
    return g_below->xDelete(g_below, name, syncDir);
}

// Registered once, above the layer that was the default at the first watch.
void register_watch_layer() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_below = sqlite3_vfs_find(nullptr);
        g_vfs = db::layer_above(g_below, "kv_test_commit_watch");
        g_vfs.szOsFile = static_cast<int>(sizeof(WatchedFile)) + g_below->szOsFile;
        g_vfs.xOpen = w_open;
        g_vfs.xDelete = w_delete;
        sqlite3_vfs_register(&g_vfs, 0);
    });
}

}  // namespace

CommitWatch::CommitWatch() {
    register_watch_layer();
    std::lock_guard lock(g_mutex);
    previous_ = sqlite3_vfs_find(nullptr);
    g_counts = Counts{};
    g_watching = true;
    sqlite3_vfs_register(&g_vfs, 1);
}

CommitWatch::~CommitWatch() {
    std::lock_guard lock(g_mutex);
    g_watching = false;
    sqlite3_vfs_register(static_cast<sqlite3_vfs*>(previous_), 1);
}

CommitWatch::Seen CommitWatch::seen() const {
    Counts c;
    {
        std::lock_guard lock(g_mutex);
        c = g_counts;
    }
    Seen out = c.seen;
    QStringList open;
    for (const QString& e : c.events) {
        const QString name = e.mid(1);
        if (e.startsWith(QLatin1Char('+'))) {
            // The master journal comes at the commit, while its journals are there; one
            // without them would be a commit of its own.
            if (open.isEmpty()) out.commits.append(Commit{});
            if (name.isEmpty()) {
                ++out.commits.last().masterJournals;
            } else {
                open << name;
                out.commits.last().files << name;
            }
        } else if (!name.isEmpty()) {
            open.removeOne(name);
        }
    }
    for (Commit& commit : out.commits) commit.files.sort();
    return out;
}

}  // namespace kv::test
