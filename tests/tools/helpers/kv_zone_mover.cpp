// A workstation for the tests that runs the zone check and move of the maintenance tools on a
// data folder, so that a test can stop it at any moment. Usage: kv_zone_mover <data folder> <zone>

#include "platform/db/db.h"
#include "tools/zone_tools.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: kv_zone_mover <data folder> <zone>\n");
        return 2;
    }
    kv::db::set_busy_timeout(60000);  // the tests run on a busy machine
    try {
        const kv::tools::ZoneMoveResult r = kv::tools::move_zone_products(args.at(1), args.at(2));
        if (!r.refusal.isEmpty()) {
            std::fprintf(stderr, "%s\n", r.refusal.toUtf8().constData());
            return 3;
        }
        std::printf("%d\n", r.moved);
    } catch (const kv::db::DbError& e) {
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}
