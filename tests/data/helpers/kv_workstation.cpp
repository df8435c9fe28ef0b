// A second workstation for the race tests: runs one of the program's own write paths many
// times on a company data folder, as an operator at another desk would.
// The environment KV_START_AT_S and KV_START_AT_MS give the moment to begin (seconds and
// milliseconds since the epoch), so that two desks start their work at the same time.
// Usage: kv_workstation clients <data folder> <count>     adds clients with the proposed code
//        kv_workstation suppliers <data folder> <count>   adds suppliers 000001 .. count
//        kv_workstation codes <data folder> <count>       adds representatives R01 .. of list "R"
//        kv_workstation stock <data folder> <depot> <count> enters one unit <count> times

#include "master/cltges_records.h"
#include "master/fouges_records.h"
#include "platform/db/db.h"
#include "products/stock_entry.h"
#include "reference/param_rules.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <QDir>
#include <cstdio>

namespace {

namespace db = kv::db;

int clients(const db::Database& mondrel, int count) {
    int added = 0;
    for (int i = 0; i < count; ++i) {
        // As the card does: propose the next code, then save; a code taken meanwhile by the
        // other desk is refused and the operator validates again with the next proposal.
        for (;;) {
            const QString code = kv::master::propose_client_code(mondrel, QStringLiteral("QX"));
            try {
                kv::master::add_client(mondrel, {{"clt_cod", code},
                                                 {"clt_nom", QStringLiteral("CLIENT %1").arg(code)},
                                                 {"clt_zone", "000"},
                                                 {"clt_dep", "000"},
                                                 {"clt_rgt", "01"},
                                                 {"clt_fam", "000"},
                                                 {"clt_rep", "000"},
                                                 {"clt_rem", "0"},
                                                 {"clt_exp", "N"},
                                                 {"clt_fac", "O"}});
                ++added;
                break;
            } catch (const db::DbError& e) {
                if (e.number() != db::err::DuplicateKey) throw;
            }
        }
    }
    return added;
}

int suppliers(const db::Database& mondrel, int count) {
    int added = 0;
    for (int i = 1; i <= count; ++i) {
        kv::master::suppliers::Supplier s;
        s.cod = QString::number(i);
        s.nom = QStringLiteral("FOURNISSEUR %1").arg(i);
        if (kv::master::suppliers::add_supplier(mondrel, s, QStringLiteral("QX")) ==
            kv::master::suppliers::SaveResult::Saved)
            ++added;
    }
    return added;
}

int codes(const db::Database& mondrel, int count) {
    int added = 0;
    for (int i = 1; i <= count; ++i) {
        const auto r = kv::reference::param::save_code(
            mondrel, {QStringLiteral("R"), QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("REP"), {}, {}, {}},
            true);
        if (r.status == kv::reference::param::Status::Written) ++added;
    }
    return added;
}

int stock(const db::Database& mondrel, const QString& data, const QString& depot, int count) {
    kv::products::EntryContext c;
    c.dataFolder = data;
    c.zoneRight = QStringLiteral("O");
    c.companyCode = QStringLiteral("QX");
    c.companyName = QStringLiteral("ORTHO SUD");
    c.currency = QStringLiteral("EUR");
    c.user = QStringLiteral("ADM");
    c.today = QDate(2016, 4, 15);
    kv::products::StockEntry e;
    e.reference = QStringLiteral("HAN-CUP-52");
    e.label = QStringLiteral("COTYLE");
    e.type = QStringLiteral("N");
    e.depot = depot;
    e.quantity = QStringLiteral("1");
    e.supplier = QStringLiteral("000001");
    e.deliveryDate = QStringLiteral("28/03/2016");
    e.lot = QStringLiteral("L1");
    int added = 0;
    for (int i = 0; i < count; ++i) {
        const auto r = kv::products::entree_stock(mondrel, c, e);
        if (!r.ok) throw db::DbError(db::err::Generic, r.message);
        ++added;
    }
    return added;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: kv_workstation clients|suppliers|codes|stock <data folder> [depot] <count>\n");
        return 2;
    }
    db::set_busy_timeout(60000);  // the tests run on a busy machine
    // Desks started together begin together: KV_START_AT is the moment (ms since the epoch).
    const qint64 start = qEnvironmentVariableIntValue("KV_START_AT_S") * 1000LL + qEnvironmentVariableIntValue("KV_START_AT_MS");
    while (QDateTime::currentMSecsSinceEpoch() < start) QThread::usleep(200);
    try {
        const QString data = QDir(args.at(2)).absolutePath() + QLatin1Char('/');
        db::Database mondrel = db::Database::open(data + QStringLiteral("mondrel.mdb"));
        const QString action = args.at(1);
        int done = 0;
        if (action == QLatin1String("clients")) done = clients(mondrel, args.at(3).toInt());
        else if (action == QLatin1String("suppliers")) done = suppliers(mondrel, args.at(3).toInt());
        else if (action == QLatin1String("codes")) done = codes(mondrel, args.at(3).toInt());
        else if (action == QLatin1String("stock") && args.size() == 5) done = stock(mondrel, data, args.at(3), args.at(4).toInt());
        else return 2;
        std::printf("%d\n", done);
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}
