// Every call of a layer made by layer_above, handed to the layer below with that layer's own
// structure.

#include "platform/db/vfs_layer.h"

namespace kv::db {

namespace {

// Each forwarder finds the layer below through pAppData and calls the same method there, passing
// that lower structure instead of its own, so the lower layer reads its own fields and pAppData.
// layer_above fills a structure with these forwarders. An opened file gets its methods from the
// layer below, so reads, writes and locks on it do not pass through here.
int open_below(sqlite3_vfs* v, sqlite3_filename n, sqlite3_file* f, int fl, int* o) {
    return layer_below(v)->xOpen(layer_below(v), n, f, fl, o);
}
int delete_below(sqlite3_vfs* v, const char* n, int d) { return layer_below(v)->xDelete(layer_below(v), n, d); }
int access_below(sqlite3_vfs* v, const char* n, int f, int* r) {
    return layer_below(v)->xAccess(layer_below(v), n, f, r);
}
int full_pathname_below(sqlite3_vfs* v, const char* n, int k, char* o) {
    return layer_below(v)->xFullPathname(layer_below(v), n, k, o);
}
void* dl_open_below(sqlite3_vfs* v, const char* n) { return layer_below(v)->xDlOpen(layer_below(v), n); }
void dl_error_below(sqlite3_vfs* v, int n, char* o) { layer_below(v)->xDlError(layer_below(v), n, o); }
void (*dl_sym_below(sqlite3_vfs* v, void* h, const char* s))(void) { return layer_below(v)->xDlSym(layer_below(v), h, s); }
void dl_close_below(sqlite3_vfs* v, void* h) { layer_below(v)->xDlClose(layer_below(v), h); }
int randomness_below(sqlite3_vfs* v, int n, char* o) { return layer_below(v)->xRandomness(layer_below(v), n, o); }
int sleep_below(sqlite3_vfs* v, int us) { return layer_below(v)->xSleep(layer_below(v), us); }
int current_time_below(sqlite3_vfs* v, double* t) { return layer_below(v)->xCurrentTime(layer_below(v), t); }
int last_error_below(sqlite3_vfs* v, int n, char* o) { return layer_below(v)->xGetLastError(layer_below(v), n, o); }
int current_time64_below(sqlite3_vfs* v, sqlite3_int64* t) {
    return layer_below(v)->xCurrentTimeInt64(layer_below(v), t);
}
int set_call_below(sqlite3_vfs* v, const char* n, sqlite3_syscall_ptr p) {
    return layer_below(v)->xSetSystemCall(layer_below(v), n, p);
}
sqlite3_syscall_ptr get_call_below(sqlite3_vfs* v, const char* n) {
    return layer_below(v)->xGetSystemCall(layer_below(v), n);
}
const char* next_call_below(sqlite3_vfs* v, const char* n) { return layer_below(v)->xNextSystemCall(layer_below(v), n); }

}  // namespace

// The result holds the pointers below and name, so both must outlive it. SQLite keeps the address
// given to sqlite3_vfs_register, so the registered structure must stay where it is.
sqlite3_vfs layer_above(sqlite3_vfs* below, const char* name) {
    sqlite3_vfs v{};
    v.iVersion = below->iVersion;
    // SQLite allocates this many bytes for a file, and the layer below lays its own file structure
    // in them.
    v.szOsFile = below->szOsFile;
    v.mxPathname = below->mxPathname;
    v.zName = name;
    v.pAppData = below;
    v.xOpen = open_below;
    v.xDelete = delete_below;
    v.xAccess = access_below;
    v.xFullPathname = full_pathname_below;
    // A call the layer below does not offer stays null, so that SQLite sees it as absent; a
    // forwarder would call through a null pointer.
    v.xDlOpen = below->xDlOpen ? dl_open_below : nullptr;
    v.xDlError = below->xDlError ? dl_error_below : nullptr;
    v.xDlSym = below->xDlSym ? dl_sym_below : nullptr;
    v.xDlClose = below->xDlClose ? dl_close_below : nullptr;
    v.xRandomness = randomness_below;
    v.xSleep = sleep_below;
    v.xCurrentTime = current_time_below;
    v.xGetLastError = last_error_below;
    // A structure of a lower version may end before these fields, so the version is tested before
    // they are read.
    if (below->iVersion >= 2) v.xCurrentTimeInt64 = below->xCurrentTimeInt64 ? current_time64_below : nullptr;
    if (below->iVersion >= 3) {
        v.xSetSystemCall = below->xSetSystemCall ? set_call_below : nullptr;
        v.xGetSystemCall = below->xGetSystemCall ? get_call_below : nullptr;
        v.xNextSystemCall = below->xNextSystemCall ? next_call_below : nullptr;
    }
    return v;
}

}  // namespace kv::db
