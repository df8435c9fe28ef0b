// A second workstation for the tests: moves the units of a client and depot from one product
// database to another, as the client zone change does, through a connection to a third file
// (or to one of the two). Usage: kv_unit_mover <connection> <source> <destination> <client> <depot>

#include "data/unit_moves.h"
#include "platform/db/db.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: kv_unit_mover <connection> <source> <destination> <client> <depot>\n");
        return 2;
    }
    namespace db = kv::db;
    db::set_busy_timeout(60000);  // the tests run on a busy machine
    try {
        db::Database connection = db::Database::open(args.at(1));
        const auto r = kv::data::move_units(connection, args.at(2), args.at(3),
                                            {{QStringLiteral("clt_dep"), args.at(4)}, {QStringLiteral("num_dep"), args.at(5)}});
        std::printf("%d\n", r.moved);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}
