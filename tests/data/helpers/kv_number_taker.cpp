// A second workstation for the numbering tests: takes <count> numbers of one counter through
// the program's numbering, one after the other, and prints each number on its own line.
// The environment KV_START_AT_S and KV_START_AT_MS give the moment to begin (seconds and
// milliseconds since the epoch), so that two desks start their work at the same time.
// Usage: kv_number_taker <data folder> <kind> <year> <count> [zone]

#include "data/numbering.h"
#include "platform/db/db.h"
#include "tests/support/helper_start.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5 && args.size() != 6) {
        std::fprintf(stderr, "usage: kv_number_taker <data folder> <kind> <year> <count> [zone]\n");
        return 2;
    }
    kv::db::set_busy_timeout(60000);  // the tests run on a busy machine
    kv::test::wait_for_the_common_start();
    kv::data::NumberRequest request;
    request.dataFolder = QDir(args.at(1)).absolutePath() + QLatin1Char('/');
    request.kind = args.at(2);
    request.year = args.at(3);
    if (args.size() == 6) request.zone = args.at(5);
    const int count = args.at(4).toInt();
    try {
        for (int i = 0; i < count; ++i)
            std::printf("%s\n", kv::data::take_number(request).toUtf8().constData());
    } catch (const kv::db::DbError& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}
