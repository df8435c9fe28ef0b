#pragma once
// The files of a test's own file layer above the program's: each is the layer below's file,
// its structure placed just after the layer's own, every call handed on to it unless the layer
// sets its own. `File` is the layer's structure: a `sqlite3_file base` first (what the engine
// sees) and a `sqlite3_file* below`.

#include <sqlite3.h>

#include <QMap>

#include <mutex>

namespace kv::test {

template <typename File>
class FileLayer {
public:
    static sqlite3_file* below(sqlite3_file* f) { return reinterpret_cast<File*>(f)->below; }

    // The methods of a wrapped file, those the file below has and no more, each handing the call
    // on; `adjust` then sets the layer's own. One set per set below (the system's layer has a
    // few), kept for the process.
    static const sqlite3_io_methods* methods(const sqlite3_io_methods* m, void (*adjust)(sqlite3_io_methods&)) {
        static std::mutex mutex;
        static QMap<const sqlite3_io_methods*, sqlite3_io_methods*> known;
        std::lock_guard lock(mutex);
        sqlite3_io_methods*& w = known[m];
        if (!w) {
            w = new sqlite3_io_methods(pass_through(m));
            adjust(*w);
        }
        return w;
    }

    static int close(sqlite3_file* f) {
        sqlite3_file* b = below(f);
        const int rc = b->pMethods ? b->pMethods->xClose(b) : SQLITE_OK;
        f->pMethods = nullptr;
        return rc;
    }
    static int read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return below(f)->pMethods->xRead(below(f), p, n, o); }
    static int lock(sqlite3_file* f, int l) { return below(f)->pMethods->xLock(below(f), l); }
    static int unlock(sqlite3_file* f, int l) { return below(f)->pMethods->xUnlock(below(f), l); }
    static int sync(sqlite3_file* f, int flags) { return below(f)->pMethods->xSync(below(f), flags); }
    static int fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
        return below(f)->pMethods->xFetch(below(f), o, n, p);
    }

private:
    static int write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
        return below(f)->pMethods->xWrite(below(f), p, n, o);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 n) { return below(f)->pMethods->xTruncate(below(f), n); }
    static int size(sqlite3_file* f, sqlite3_int64* n) { return below(f)->pMethods->xFileSize(below(f), n); }
    static int check(sqlite3_file* f, int* r) { return below(f)->pMethods->xCheckReservedLock(below(f), r); }
    static int control(sqlite3_file* f, int op, void* a) { return below(f)->pMethods->xFileControl(below(f), op, a); }
    static int sector(sqlite3_file* f) { return below(f)->pMethods->xSectorSize(below(f)); }
    static int device(sqlite3_file* f) { return below(f)->pMethods->xDeviceCharacteristics(below(f)); }
    static int shm_map(sqlite3_file* f, int i, int n, int e, void volatile** p) {
        return below(f)->pMethods->xShmMap(below(f), i, n, e, p);
    }
    static int shm_lock(sqlite3_file* f, int o, int n, int fl) { return below(f)->pMethods->xShmLock(below(f), o, n, fl); }
    static void shm_barrier(sqlite3_file* f) { below(f)->pMethods->xShmBarrier(below(f)); }
    static int shm_unmap(sqlite3_file* f, int d) { return below(f)->pMethods->xShmUnmap(below(f), d); }
    static int unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return below(f)->pMethods->xUnfetch(below(f), o, p); }

    static sqlite3_io_methods pass_through(const sqlite3_io_methods* m) {
        sqlite3_io_methods w{};
        w.iVersion = m->iVersion;
        w.xClose = close;
        w.xRead = read;
        w.xWrite = write;
        w.xTruncate = truncate;
        w.xSync = sync;
        w.xFileSize = size;
        w.xLock = lock;
        w.xUnlock = unlock;
        w.xCheckReservedLock = check;
        w.xFileControl = control;
        w.xSectorSize = sector;
        w.xDeviceCharacteristics = device;
        if (m->iVersion >= 2) {
            w.xShmMap = m->xShmMap ? shm_map : nullptr;
            w.xShmLock = m->xShmLock ? shm_lock : nullptr;
            w.xShmBarrier = m->xShmBarrier ? shm_barrier : nullptr;
            w.xShmUnmap = m->xShmUnmap ? shm_unmap : nullptr;
        }
        if (m->iVersion >= 3) {
            w.xFetch = m->xFetch ? fetch : nullptr;
            w.xUnfetch = m->xUnfetch ? unfetch : nullptr;
        }
        return w;
    }
};

}  // namespace kv::test
