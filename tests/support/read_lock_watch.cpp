// The watching file layer of ReadLockWatch: the files of the watched name are the layer
// below's, wrapped so that their locks and reads are seen.

#include "tests/support/read_lock_watch.h"

#include "platform/db/vfs_layer.h"
#include "tests/support/file_layer.h"

#include <QElapsedTimer>
#include <QFileInfo>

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
using Layer = FileLayer<WatchedFile>;

int w_close(sqlite3_file* f) {
    delete watched(f)->clock;
    watched(f)->clock = nullptr;
    return Layer::close(f);
}
int w_read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) {
    WatchedFile* w = watched(f);
    if (w->watched && w->level >= SQLITE_LOCK_SHARED && n >= 512) ++w->pages;
    return Layer::read(f, p, n, o);
}
int w_lock(sqlite3_file* f, int l) {
    const int rc = Layer::lock(f, l);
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
    const int rc = Layer::unlock(f, l);
    WatchedFile* w = watched(f);
    if (w->level >= SQLITE_LOCK_SHARED && l == SQLITE_LOCK_NONE && w->watched) {
        std::lock_guard lock(g_mutex);
        if (g_watching) g_spans.append({w->pages, w->clock ? w->clock->elapsed() : 0});
    }
    w->level = std::min(w->level, l);
    return rc;
}
int w_fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
    // Pages mapped instead of read are read all the same.
    WatchedFile* w = watched(f);
    if (w->watched && w->level >= SQLITE_LOCK_SHARED) ++w->pages;
    return Layer::fetch(f, o, n, p);
}

// The methods of a wrapped file: its locks and reads are seen.
const sqlite3_io_methods* wrapped_methods(const sqlite3_io_methods* m) {
    return Layer::methods(m, [](sqlite3_io_methods& w) {
        w.xClose = w_close;
        w.xRead = w_read;
        w.xLock = w_lock;
        w.xUnlock = w_unlock;
        if (w.xFetch) w.xFetch = w_fetch;
    });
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
