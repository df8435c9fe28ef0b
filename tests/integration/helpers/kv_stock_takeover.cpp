// A workstation stopped in the middle of a stock takeover: runs the takeover of a file as the
// administrator and, once the given number of units is written (inside the run's transaction,
// with a cache small enough for the engine to write pages into the file), prints "ready" and
// waits to be killed.
// With 0 units it is a workstation racing others: it starts at the common moment, runs the
// takeover to its end and prints "ok <count>" or "refused <message>".
// Usage: kv_stock_takeover <data folder> <program folder> <file> <kind> <units before the stop>

#include "integration/integration_kinds.h"
#include "tests/support/helper_start.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: kv_stock_takeover <data> <program> <file> <kind> <units>\n");
        return 2;
    }
    try {
        kv::integration::RunContext c;
        c.dataFolder = args[1];
        c.programFolder = args[2];
        c.filePath = args[3];
        c.user = QStringLiteral("ADM");
        c.profile = QStringLiteral("ADMIN");
        c.mondrel = kv::db::Database::open(c.dataFolder + QStringLiteral("mondrel.mdb"));
        c.mondrel.execute(QStringLiteral("PRAGMA cache_size = 2"));
        const int stopAt = args[5].toInt();
        c.afterUnit = [stopAt](int written) {
            if (written != stopAt) return;
            std::printf("ready\n");
            std::fflush(stdout);
            for (;;) QThread::sleep(1);
        };
        if (stopAt <= 0) kv::test::wait_for_the_common_start();
        const kv::integration::RunResult r = kv::integration::run_integration(args[4], c);
        if (stopAt <= 0) {
            std::printf("%s %d %s\n", r.ok ? "ok" : "refused", r.count, r.message.toUtf8().constData());
            return 0;
        }
        std::fprintf(stderr, "finished: %s\n", r.message.toUtf8().constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
