// Another desk saving whole invoices during the long runs over the product files: the
// inventory's merge of every product database, the delivery index (the main database's units,
// then those gathered from every product database), the product selection's work copy (the
// main database and the archive) and the zone check and move (tool 00, zone KOD), each run
// once while kv_invoice_saver saves an invoice every 200 ms, on 50,000 units spread as a
// distributor's are and on sixteen times as many: the run's time, the saves, the refusals and
// the slowest save.
#include "bench/bench_desks.h"
#include "bench/generate.h"
#include "data/installation.h"
#include "data/schema.h"
#include "data/zone_files.h"
#include "platform/db/db.h"
#include "products/proedt_query.h"
#include "products/stock_reports.h"
#include "tools/zone_tools.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace kv::bench {

void bench_desk_runs(const data::InstallationPaths&) {
    std::printf("\nAutre poste pendant les longs traitements sur les bases produits (une facture suivie toutes les "
                "200 ms)\n");
    for (const int factor : {1, 16}) {
        QTemporaryDir dir;
        ZoneSpread spread;
        spread.units = 50000 * factor;
        const data::InstallationPaths paths =
            zone_spread_company(dir.filePath(QStringLiteral("korvalis")), QStringLiteral("POSTES MESURE"), spread);
        std::printf("-- %dx : %d unités sur la base principale, sept zones et l'archive\n", factor, spread.units);
        const QString mondrelPath = paths.data + QStringLiteral("mondrel.mdb");
        const db::Database mondrel = db::Database::open(mondrelPath);
        const QStringList files = products::all_zone_product_files(mondrel, paths.data);
        const db::Database tri = data::create_database(dir.filePath(QStringLiteral("tri.mdb")),
                                                       *data::registry().database(QStringLiteral("tri.mdb")));
        const QString from = QStringLiteral("20000101"), to = QStringLiteral("20991231");
        const auto walked = [](const products::UnitWalk<products::IndexUnit>& walk) {
            int n = 0;
            walk([&](const products::IndexUnit&) { ++n; });
            return n;
        };
        const struct {
            const char* what;
            std::function<int()> run;
        } runs[] = {
            {"la fusion de l'inventaire",
             [&] {
                 const products::InventorySelection s = products::build_inventory_selection({});
                 return products::merge_product_databases(tri, paths.data, files, products::inventory_copy_fields(data::CompanyOptions().code),
                                                          s.where, s.params)
                     .count;
             }},
            {"l'indice de livraison",
             [&] {
                 int n = walked(products::index_units(mondrel, QStringLiteral("strproduit"), from, to));
                 products::merge_product_databases(tri, paths.data, files, products::index_copy_fields(),
                                                   QStringLiteral("tri_liv >= ? and tri_liv <= ?"), {from, to});
                 return n + walked(products::index_units(tri, QStringLiteral("tripro"), from, to));
             }},
            {"la copie de travail de la sélection",
             [&] {
                 return products::copy_selected_units(tri, mondrelPath, data::archive_database_path(paths.data), mondrelPath,
                                                      products::build_product_selection({}), data::CompanyOptions().code);
             }},
            {"l'outil 00 (zone KOD)", [&] { return tools::move_zone_products(paths.data, QStringLiteral("KOD")).moved; }},
        };
        for (const auto& r : runs) {
            double ms = 0;
            int rows = 0;
            const DeskSaves saves = saves_beside(paths, [&] {
                QElapsedTimer t;
                t.start();
                rows = r.run();
                ms = t.nsecsElapsed() / 1e6;
            });
            std::printf("  %s %dx : %.0f ms, %d unités\n", r.what, factor, ms, rows);
            print_saves(qPrintable(QStringLiteral("%1 (%2x)").arg(QString::fromUtf8(r.what)).arg(factor)), saves);
        }
    }
}

}  // namespace kv::bench
