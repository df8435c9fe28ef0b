// A workstation for the tests that saves a client's depot and zone change as its card does (the
// relabel, the move of its units and confirmations and its row, in one transaction over every
// file they write), so that a test can stop it at any moment.
// Usage: kv_client_mover <data folder> <client> <old depot> <new depot> <old zone> <new zone>

#include "data/client_units.h"
#include "platform/db/db.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) {
        std::fprintf(stderr, "usage: kv_client_mover <data folder> <client> <old depot> <new depot> <old zone> <new zone>\n");
        return 2;
    }
    namespace db = kv::db;
    namespace data = kv::data;
    db::set_busy_timeout(60000);  // the tests run on a busy machine
    try {
        const db::Database mondrel = db::Database::open(QDir(args.at(1)).filePath(QStringLiteral("mondrel.mdb")));
        data::ClientMove move;
        move.client = args.at(2);
        move.oldDepot = args.at(3);
        move.newDepot = args.at(4);
        move.oldZone = args.at(5);
        move.newZone = args.at(6);
        data::MoveFiles files(mondrel);
        const data::ClientMovePlan plan = data::plan_client_move(files, mondrel, args.at(1), move);
        if (!plan.refusal.isEmpty()) {
            std::fprintf(stderr, "%s\n", plan.refusal.toUtf8().constData());
            return 3;
        }
        files.attach();
        db::in_transaction(mondrel, [&] {
            data::client_move_in(files, mondrel, plan, move);
            mondrel.execute(QStringLiteral("update strclient set clt_dep = ?, clt_zone = ? where clt_cod = ?"),
                            {move.newDepot, move.newZone, move.client});
        });
        std::printf("%d %d\n", plan.units, plan.confirmations);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}
