// The bench's own fsync and fdatasync: each counts the call, then hands it to the system's. The
// engine's library takes them from the program (they come first in the lookup), so every sync
// a commit makes is counted, the folder syncs of new journals included.

#include "bench/bench_syncs.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <unistd.h>

namespace {

std::atomic<long> g_syncs{0};

using SyncCall = int (*)(int);

SyncCall system_call(const char* name) { return reinterpret_cast<SyncCall>(dlsym(RTLD_NEXT, name)); }

int counted(SyncCall call, int fd) {
    if (!call) {
        errno = ENOSYS;
        return -1;
    }
    g_syncs.fetch_add(1, std::memory_order_relaxed);
    return call(fd);
}

}  // namespace

extern "C" int fsync(int fd) {
    static const SyncCall call = system_call("fsync");
    return counted(call, fd);
}

extern "C" int fdatasync(int fd) {
    static const SyncCall call = system_call("fdatasync");
    return counted(call, fd);
}

namespace kv::bench {

long syncs_made() {
    static const bool found = system_call("fsync") && system_call("fdatasync");
    return found ? g_syncs.load(std::memory_order_relaxed) : -1;
}

}  // namespace kv::bench
