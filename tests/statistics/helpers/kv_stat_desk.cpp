// A workstation running its long runs for the lock tests: the rebuild of the user's "tri.mdb"
// from the company's invoices, several times in a row, then, when asked, the rebuild of the
// commissions over the same invoices, and with "all" after them the other runs that read the
// files other desks write: the inventory's merge of every product database, the delivery
// index (the main database's units, then those gathered from every product database), the
// product selection's work copy (the main database and the archive) and the zone check and
// move of the zone given. Prints the number of rows of the last statistics rebuild; with
// "commissions" or "all", a line per run "<run> <start> <end> <rows>" (milliseconds since the
// epoch; the rows the run wrote or read), so that a test can tell which run another desk's
// save met.
// With "period", the statistics alone, of that period ("yyyymmdd"), as another desk's window
// rebuilds them; prints the rows built.
// Usage: kv_stat_desk <data folder> <user folder> <company> <count> [commissions | all <zone> | period <deb> <fin>]

#include "data/zone_files.h"
#include "documents/commissions.h"
#include "platform/db/db.h"
#include "products/proedt_query.h"
#include "products/stock_reports.h"
#include "statistics/staedt_build.h"
#include "tools/zone_tools.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <cstdio>
#include <functional>

namespace {

// Runs one long run and prints its line.
void timed(const char* name, const std::function<int()>& run) {
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    const int rows = run();
    std::printf("%s %lld %lld %d\n", name, static_cast<long long>(start),
                static_cast<long long>(QDateTime::currentMSecsSinceEpoch()), rows);
    std::fflush(stdout);
}

// The units a walk reads.
template <typename Walk>
int walked(const Walk& walk) {
    int n = 0;
    walk([&](const auto&) { ++n; });
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.size() > 5 ? args[5] : QString();
    const bool all = args.size() == 7 && mode == QLatin1String("all");
    const bool period = args.size() == 8 && mode == QLatin1String("period");
    if (args.size() != 5 && !(args.size() == 6 && mode == QLatin1String("commissions")) && !all && !period) {
        std::fprintf(stderr, "usage: kv_stat_desk <data folder> <user folder> <company> <count> [commissions | all <zone>]\n");
        return 2;
    }
    try {
        namespace p = kv::products;
        const kv::db::Database tri = kv::statistics::open_work_database(args[2]);
        kv::statistics::BuildRequest r;
        r.company = args[3];
        r.kind = QStringLiteral("1");
        r.deb = period ? args[6] : QStringLiteral("20000101");
        r.fin = period ? args[7] : QStringLiteral("20991231");
        r.dataFolder = args[1];
        int built = 0;
        const qint64 start = QDateTime::currentMSecsSinceEpoch();
        for (int i = 0; i < args[4].toInt(); ++i) built = kv::statistics::regenerate(tri, r);
        std::printf("%d\n", built);
        if (mode.isEmpty() || period) return 0;
        std::printf("statistics %lld %lld %d\n", static_cast<long long>(start),
                    static_cast<long long>(QDateTime::currentMSecsSinceEpoch()), built);
        timed("commissions", [&] {
            kv::documents::commissions::rebuild_statd(tri, r.dataFolder, r.deb, r.fin);
            return tri.scalar(QStringLiteral("select count(*) from statd")).toInt();
        });
        if (!all) return 0;
        const QString data = QDir(args[1]).absolutePath() + QLatin1Char('/');
        const QString mondrelPath = data + QStringLiteral("mondrel.mdb");
        const kv::db::Database mondrel = kv::db::Database::open(mondrelPath);
        const QStringList files = p::all_zone_product_files(mondrel, data);
        timed("inventaire", [&] {
            const p::InventorySelection s = p::build_inventory_selection({});
            return p::merge_product_databases(tri, data, files, p::inventory_copy_fields(args[3]), s.where, s.params)
                .count;
        });
        timed("indice_livraison", [&] {
            // Every delivery of the units' years, as the window asks it: from the main database,
            // then gathered from every product database.
            const QString from = QStringLiteral("20000101"), to = QStringLiteral("20991231");
            int n = walked(p::index_units(mondrel, QStringLiteral("strproduit"), from, to));
            p::merge_product_databases(tri, data, files, p::index_copy_fields(), QStringLiteral("tri_liv >= ? and tri_liv <= ?"),
                                       {from, to});
            n += walked(p::index_units(tri, QStringLiteral("tripro"), from, to));
            return n;
        });
        timed("selection_produits", [&] {
            return p::copy_selected_units(tri, mondrelPath, kv::data::archive_database_path(data), mondrelPath,
                                          p::build_product_selection({}), args[3]);
        });
        timed("outil_00", [&] {
            const kv::tools::ZoneMoveResult z = kv::tools::move_zone_products(data, args[6]);
            if (!z.refusal.isEmpty()) throw kv::db::DbError(0, z.refusal);
            return z.moved;
        });
        return 0;
    } catch (const kv::db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
