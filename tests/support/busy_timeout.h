#pragma once
// The busy timeout of the program's connections set for a while (a short wait for a lock, or
// none), the one before put back when it goes.

#include "platform/db/db.h"

namespace kv::test {

class BusyTimeout {
public:
    explicit BusyTimeout(int ms) : previous_(db::busy_timeout()) { db::set_busy_timeout(ms); }
    ~BusyTimeout() { db::set_busy_timeout(previous_); }
    BusyTimeout(const BusyTimeout&) = delete;
    BusyTimeout& operator=(const BusyTimeout&) = delete;

private:
    int previous_;
};

}  // namespace kv::test
