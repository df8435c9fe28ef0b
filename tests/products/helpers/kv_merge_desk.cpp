// A workstation gathering the units of every product database into its work table for the
// lock tests: the inventory's merge (every zone, every unit held), several times in a row.
// Usage: kv_merge_desk <data folder> <user folder> <company> <count>
// Prints the units of the last merge and the milliseconds of the slowest.
// With "purchase", the supplier purchase statistics of another desk of the same user: the units
// of the period ("yyyymmdd") copied and summed by supplier and reference as the window's
// validation does; prints the units copied.
// Usage: kv_merge_desk purchase <data folder> <user folder> <company> <deb> <fin>

#include "platform/db/db.h"
#include "products/QV_stkstat.h"
#include "products/stock_reports.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 7 && args[1] == QLatin1String("purchase")) {
        namespace p = kv::products;
        try {
            const kv::db::Database tri = p::open_purchase_work(args[3]);
            const int copied = p::copy_purchased_units(tri, QDir(args[2]).absolutePath() + QLatin1Char('/'), args[4],
                                                       args[5], args[6])
                                   .count;
            p::write_purchase_runs(tri, p::purchase_runs(tri, QStringLiteral("select fou_cde, ref_art, pro_li1, lot_art, "
                                                                             "dat_per, tes_vte, pro_pac from tripro order "
                                                                             "by fou_cde, ref_art, rowid"),
                                                         {}, false));
            std::printf("%d\n", copied);
            return 0;
        } catch (const kv::db::DbError& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.text()));
            return 1;
        }
    }
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: kv_merge_desk <data folder> <user folder> <company> <count>\n");
        return 2;
    }
    try {
        namespace p = kv::products;
        const kv::db::Database tri = kv::db::Database::open(QDir(args[2]).filePath(QStringLiteral("tri.mdb")));
        const kv::db::Database mondrel = kv::db::Database::open(QDir(args[1]).filePath(QStringLiteral("mondrel.mdb")));
        const QStringList files = p::all_zone_product_files(mondrel, args[1]);
        const p::InventorySelection s = p::build_inventory_selection({});
        int merged = 0;
        qint64 slowest = 0;
        for (int i = 0; i < args[4].toInt(); ++i) {
            QElapsedTimer t;
            t.start();
            merged = p::merge_product_databases(tri, args[1], files, p::inventory_copy_fields(args[3]), s.where, s.params)
                         .count;
            slowest = std::max(slowest, t.elapsed());
        }
        std::printf("%d %lld\n", merged, static_cast<long long>(slowest));
        return 0;
    } catch (const kv::db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
