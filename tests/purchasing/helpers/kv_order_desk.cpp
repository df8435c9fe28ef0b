// A second workstation for the supplier-order tests: creates <count> supplier orders one
// after the other, each numbered and written as the header validation does it (the number
// taken in the transaction that writes the header), and prints each number on its own line.
// The environment KV_START_AT_S and KV_START_AT_MS give the moment to begin (seconds and
// milliseconds since the epoch), so that two desks start their work at the same time.
// Usage: kv_order_desk <data folder> <droit_zone> <user abbreviation> <year> <count>

#include "platform/db/db.h"
#include "purchasing/order_numbering.h"
#include "tests/support/helper_start.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: kv_order_desk <data folder> <droit_zone> <user> <year> <count>\n");
        return 2;
    }
    namespace db = kv::db;
    namespace p = kv::purchasing;
    db::set_busy_timeout(60000);  // the tests run on a busy machine
    kv::test::wait_for_the_common_start();
    const QString data = QDir(args.at(1)).absolutePath() + QLatin1Char('/');
    const QString year = args.at(4);
    try {
        db::Database cdefou = db::Database::open(data + QStringLiteral("cdefou.mdb"));
        for (int i = 0, n = args.at(5).toInt(); i < n; ++i) {
            const p::OrderNumber number =
                p::add_numbered_order(cdefou, data, args.at(2), args.at(3), year,
                                      {{QStringLiteral("fac_aa"), year},
                                       {QStringLiteral("fac_lg"), QStringLiteral("ENT")},
                                       {QStringLiteral("fac_rep"), QStringLiteral("CDE")},
                                       {QStringLiteral("fac_cpt"), QStringLiteral("N")}});
            if (number.status != p::OrderNumber::Status::Given) {
                std::fprintf(stderr, "refused: %s %s\n", number.number.toUtf8().constData(),
                             number.message.toUtf8().constData());
                return 1;
            }
            std::printf("%s\n", number.number.toUtf8().constData());
        }
    } catch (const db::DbError& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}
