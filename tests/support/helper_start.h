#pragma once
// The helper programs' side of run_side_by_side (side_by_side.h): each copy waits for the
// moment given by KV_START_AT_S and KV_START_AT_MS (seconds and milliseconds since the epoch),
// so that the copies begin their work at the same time. Header only: the helpers link the
// program's libraries, not the test support.

#include <QDateTime>
#include <QThread>
#include <QtGlobal>

namespace kv::test {

inline void wait_for_the_common_start() {
    const qint64 start =
        qEnvironmentVariableIntValue("KV_START_AT_S") * 1000LL + qEnvironmentVariableIntValue("KV_START_AT_MS");
    while (QDateTime::currentMSecsSinceEpoch() < start) QThread::usleep(200);
}

}  // namespace kv::test
