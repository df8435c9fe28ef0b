// The watching file layer of ReadLockWatch: the files of the watched name are the layer
// below's, wrapped so that their locks and reads are seen.

#include "tests/support/read_lock_watch.h"

#include "platform/db/vfs_layer.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <mutex>

namespace kv::test {

// Named apart: the support files are built together, each layer with its own state.
namespace read_lock_layer {

std::mutex g_mutex;
bool g_watching = false;
QString g_name;
QList<ReadLockWatch::Span> g_spans;
sqlite3_vfs* g_below = nullptr;
sqlite3_vfs g_vfs;

struct WatchedFile {
    sqlite3_file base;  // first: the engine sees this
    bool watched;
    int level;              // the lock the engine holds on the file
    qint64 pages;           // read during the current span
    QElapsedTimer* clock;   // the current span's
    sqlite3_file* below;    // the layer below's file, just after this structure
};

WatchedFile* watched(sqlite3_file* f) { return reinterpret_cast<WatchedFile*>(f); }
sqlite3_file* below(sqlite3_file* f) { return watched(f)->below; }

int w_close(sqlite3_file* f) {
    sqlite3_file* b = below(f);
    const int rc = b->pMethods ? b->pMethods->xClose(b) : SQLITE_OK;
    delete watched(f)->clock;
    watched(f)->clock = nullptr;
    f->pMethods = nullptr;
    return rc;
}
int w_read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
    WatchedFile* w = watched(f);
    if (w->watched && w->level >= SQLITE_LOCK_SHARED && n >= 512) ++w->pages;
    return below(f)->pMethods->xRead(below(f), p, n, o);
}
int w_write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
    return below(f)->pMethods->xWrite(below(f), p, n, o);
}
int w_truncate(sqlite3_file* f, sqlite3_int64 n) { return below(f)->pMethods->xTruncate(below(f), n); }
int w_sync(sqlite3_file* f, int flags) { return below(f)->pMethods->xSync(below(f), flags); }
int w_size(sqlite3_file* f, sqlite3_int64* n) { return below(f)->pMethods->xFileSize(below(f), n); }
int w_lock(sqlite3_file* f, int l) {
    const int rc = below(f)->pMethods->xLock(below(f), l);
    WatchedFile* w = watched(f);
    if (rc == SQLITE_OK) {
        if (w->level == SQLITE_LOCK_NONE && l >= SQLITE_LOCK_SHARED) {
            w->pages = 0;
            if (!w->clock) w->clock = new QElapsedTimer;
            w->clock->start();
        }
        w->level = std::max(w->level, l);
    }
    return rc;
}
int w_unlock(sqlite3_file* f, int l) {
    const int rc = below(f)->pMethods->xUnlock(below(f), l);
    WatchedFile* w = watched(f);
    if (w->level >= SQLITE_LOCK_SHARED && l == SQLITE_LOCK_NONE && w->watched) {
        std::lock_guard lock(g_mutex);
        if (g_watching) g_spans.append({w->pages, w->clock ? w->clock->elapsed() : 0});
    }
    w->level = std::min(w->level, l);
    return rc;
}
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
int w_fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
    // Pages mapped instead of read are read all the same.
    WatchedFile* w = watched(f);
    if (w->watched && w->level >= SQLITE_LOCK_SHARED) ++w->pages;
    return below(f)->pMethods->xFetch(below(f), o, n, p);
}
int w_unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return below(f)->pMethods->xUnfetch(below(f), o, p); }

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
    w->level = SQLITE_LOCK_NONE;
    w->pages = 0;
    w->clock = nullptr;
    {
        std::lock_guard lock(g_mutex);
        w->watched = name && (flags & SQLITE_OPEN_MAIN_DB) &&
                     QFileInfo(QString::fromUtf8(name)).fileName().compare(g_name, Qt::CaseInsensitive) == 0;
    }
    w->below = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(WatchedFile));
    const int rc = g_below->xOpen(g_below, name, w->below, flags, outFlags);
    if (w->below->pMethods) w->base.pMethods = wrapped_methods(w->below->pMethods);
    return rc;
}

void register_watch_layer() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_below = sqlite3_vfs_find(nullptr);
        g_vfs = db::layer_above(g_below, "kv_test_read_lock_watch");
        g_vfs.szOsFile = static_cast<int>(sizeof(WatchedFile)) + g_below->szOsFile;
        g_vfs.xOpen = w_open;
        sqlite3_vfs_register(&g_vfs, 0);
    });
}

}  // namespace read_lock_layer

namespace rl = read_lock_layer;

ReadLockWatch::ReadLockWatch(const QString& fileName) {
    rl::register_watch_layer();
    std::lock_guard lock(rl::g_mutex);
    previous_ = sqlite3_vfs_find(nullptr);
    rl::g_name = fileName;
    rl::g_spans.clear();
    rl::g_watching = true;
    sqlite3_vfs_register(&rl::g_vfs, 1);
}

ReadLockWatch::~ReadLockWatch() {
    std::lock_guard lock(rl::g_mutex);
    rl::g_watching = false;
    sqlite3_vfs_register(static_cast<sqlite3_vfs*>(previous_), 1);
}

QList<ReadLockWatch::Span> ReadLockWatch::spans() const {
    std::lock_guard lock(rl::g_mutex);
    return rl::g_spans;
}

qint64 ReadLockWatch::mostPages() const {
    qint64 most = 0;
    for (const Span& s : spans()) most = std::max(most, s.pages);
    return most;
}

}  // namespace kv::test
