// The figures of the stock reports: the merge of the main and seven zone product databases
// (50,000 units) into the work copy, the inventory's depot recap printed to a PDF file, and the
// purchase statistics over 100,000 units of the main database and the archive; each beside the
// same statements run alone through Qt Sql on the same files.

#include "bench/bench_support.h"
#include "data/installation.h"
#include "data/schema.h"
#include "data/unit_moves.h"
#include "platform/print/printer.h"
#include "products/QV_stkstat.h"
#include "products/stock_reports.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace kv::bench {

namespace {

// The units of the generated company with the supplier, order, delivery and price that the
// reports read: field list and select list for a copy from the schema "p".
std::pair<QString, QString> unit_copy() {
    QStringList fields = data::moved_unit_fields();
    QStringList select;
    for (const QString& f : fields) {
        // Each reference bought from its article's supplier, as a distributor does.
        if (f == QLatin1String("fou_cde"))
            select << QStringLiteral("printf('F%05d', cast(substr(u.ref_art, 4) as integer) % 300)");
        else if (f == QLatin1String("num_cde")) select << QStringLiteral("'CF' || (u.rowid / 7)");
        else if (f == QLatin1String("tri_liv")) select << QStringLiteral("printf('2016%02d%02d', u.rowid % 12 + 1, u.rowid % 28 + 1)");
        else if (f == QLatin1String("dat_liv")) select << QStringLiteral("printf('%02d/%02d/2016', u.rowid % 28 + 1, u.rowid % 12 + 1)");
        else if (f == QLatin1String("pro_pac")) select << QStringLiteral("(u.rowid % 500) + 0.25");
        else if (f == QLatin1String("pro_li1")) select << QStringLiteral("'DESIGNATION ' || u.ref_art");
        else select << QStringLiteral("u.") + f;
    }
    return {fields.join(QStringLiteral(", ")), select.join(QStringLiteral(", "))};
}

// The statement that makes a table of the work table's own layout, as the copies fill one and
// then put it in the work table's place.
QString work_twin_sql(const QSqlDatabase& d) {
    QSqlQuery q(d);
    q.exec(QStringLiteral("DROP TABLE IF EXISTS tripro_plain"));
    q.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'tripro'"));
    const QString sql = q.next() ? q.value(0).toString() : QString();
    return QString(sql).replace(QStringLiteral("\"tripro\""), QStringLiteral("tripro_plain"));
}

// The merge statements through Qt Sql alone.
double merge_plain(const QString& triPath, const QString& folder, const QStringList& fields,
                   const products::InventorySelection& s) {
    double elapsed = 0;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_inventory"));
        d.setDatabaseName(triPath);
        d.open();
        QSqlQuery q(d);
        const QStringList files = products::all_zone_product_files();
        q.exec(QStringLiteral("PRAGMA secure_delete=FAST"));  // as the program's connections
        for (int i = 0; i < files.size(); ++i)
            q.exec(QStringLiteral("ATTACH DATABASE '%1' AS src%2").arg(QDir(folder).filePath(files[i])).arg(i));
        const QString twin = work_twin_sql(d);
        elapsed = elapsed_ms([&] {
            q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            q.exec(twin);
            // The sources hold the work copy's size checks: the copy does not check them again.
            q.exec(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
            for (int i = 0; i < files.size(); ++i) {
                QSqlQuery ins(d);
                ins.prepare(QStringLiteral("insert into tripro_plain (%1) select %1 from src%2.strproduit where %3")
                                .arg(fields.join(QStringLiteral(", ")), QString::number(i), s.where));
                for (const QVariant& v : s.params) ins.addBindValue(v);
                ins.exec();
            }
            q.exec(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
            q.exec(QStringLiteral("DROP TABLE tripro"));
            q.exec(QStringLiteral("ALTER TABLE tripro_plain RENAME TO tripro"));
            q.exec(QStringLiteral("COMMIT"));
        });
        q.finish();
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_inventory"));
    return elapsed;
}

// The recap's reads through Qt Sql alone: the units in depot order, one catalogue price per
// reference and supplier, one label per depot.
double recap_plain(const QString& triPath, const QString& fouach, const QString& master) {
    double elapsed = 0;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_recap"));
        d.setDatabaseName(triPath);
        d.open();
        QSqlQuery a(d);
        a.exec(QStringLiteral("ATTACH DATABASE '%1' AS f").arg(fouach));
        a.exec(QStringLiteral("ATTACH DATABASE '%1' AS m").arg(master));
        elapsed = elapsed_ms([&] {
            QSqlQuery q(d);
            q.setForwardOnly(true);
            q.exec(QStringLiteral("select num_dep, ref_art, pro_li1, lot_art, dat_per, fou_cde, tes_vte, pro_pac from "
                                  "tripro where tes_vte <> 'O' order by num_dep, rowid"));
            QSqlQuery price(d), label(d);
            price.prepare(QStringLiteral("select coalesce(fouach_pa, 0) from f.strfouach where fouach_ref = ? and "
                                         "fouach_fou = ? order by rowid limit 1"));
            label.prepare(QStringLiteral("select lib_par from m.strparam where cod_par = 'D' and num_par = ? order by rowid"));
            QString depot;
            QHash<QString, double> seen;
            while (q.next()) {
                const QString key = q.value(1).toString() + QChar(0) + q.value(5).toString();
                if (!seen.contains(key)) {
                    price.addBindValue(q.value(1));
                    price.addBindValue(q.value(5));
                    price.exec();
                    seen.insert(key, price.next() ? price.value(0).toDouble() : 0);
                }
                if (q.value(0).toString() != depot) {
                    depot = q.value(0).toString();
                    label.addBindValue(depot);
                    label.exec();
                    label.next();
                }
            }
        });
        a.finish();
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_recap"));
    return elapsed;
}

// The statistics' copy and sums through Qt Sql alone.
double statistics_plain(const QString& triPath, const QString& master, const QString& archive, const QStringList& fields) {
    double elapsed = 0;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_stat"));
        d.setDatabaseName(triPath);
        d.open();
        QSqlQuery q(d);
        q.exec(QStringLiteral("PRAGMA secure_delete=FAST"));  // as the program's connections
        q.exec(QStringLiteral("ATTACH DATABASE '%1' AS src0").arg(master));
        q.exec(QStringLiteral("ATTACH DATABASE '%1' AS src1").arg(archive));
        const QString twin = work_twin_sql(d);
        elapsed = elapsed_ms([&] {
            q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            q.exec(twin);
            q.exec(QStringLiteral("PRAGMA ignore_check_constraints = ON"));  // as the program's copy
            for (const char* s : {"src0", "src1"})
                q.exec(QStringLiteral("insert into tripro_plain (%1) select %1 from %2.strproduit where tri_liv >= '20160101' "
                                      "and tri_liv <= '20161231' and %3")
                           .arg(fields.join(QStringLiteral(", ")), QLatin1String(s), products::pseudo_order_exclusion()));
            q.exec(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
            q.exec(QStringLiteral("DROP TABLE tripro"));
            q.exec(QStringLiteral("ALTER TABLE tripro_plain RENAME TO tripro"));
            q.exec(QStringLiteral("COMMIT"));
            q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            q.exec(QStringLiteral("delete from cumul"));
            q.exec(QStringLiteral("insert into cumul (num_tri, ref_tri, lib_tri, lot_tri, ste_tri, tes_tri, qte_tri, sel_tri) "
                                  "select fou_cde, trim(ref_art), min(pro_li1), '', '', '', count(*), "
                                  "round(avg(pro_pac), 2) from tripro group by fou_cde, trim(ref_art)"));
            q.exec(QStringLiteral("COMMIT"));
        });
        q.finish();
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_stat"));
    return elapsed;
}

}  // namespace

void bench_inventory(const data::InstallationPaths& paths) {
    // The company spread over eight product databases of a folder of its own (untimed), so that
    // the other figures keep their company as it is.
    const QString folder = QDir(paths.users).filePath(QStringLiteral("bench_inventory"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString master = QDir(paths.data).filePath(QStringLiteral("mondrel.mdb"));
    const QStringList files = products::all_zone_product_files();
    const auto [fields, select] = unit_copy();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = QDir(folder).filePath(files[i]);
        db::Database z = data::create_database(
            path, *data::registry().database(i == 0 ? QStringLiteral("mondrel.mdb") : QStringLiteral("produit_zone.mdb")));
        z.attach(master, QStringLiteral("p"));
        // Concatenated: the select list holds printf patterns that arg() would take for markers.
        z.execute(QStringLiteral("insert into strproduit (") + fields + QStringLiteral(") select ") + select +
                  QStringLiteral(" from p.strproduit u where u.rowid % 8 = ") + QString::number(i));
        if (i == 0) z.execute(QStringLiteral("insert into strparam select * from p.strparam"));
        z.detach(QStringLiteral("p"));
        z.close();
    }
    const QString triPath = QDir(paths.users).filePath(QStringLiteral("bench_inventory_tri.mdb"));
    QFile::remove(triPath);
    db::Database tri = data::create_database(triPath, *data::registry().database(QStringLiteral("tri.mdb")));
    const QString fouach = QDir(paths.data).filePath(QStringLiteral("fouach.mdb"));
    {
        // A catalogue price for every reference of the first suppliers.
        db::Database f = db::Database::open(fouach);
        f.execute(QStringLiteral("delete from strfouach"));
        f.attach(master, QStringLiteral("p"));
        f.execute(QStringLiteral("insert into strfouach (fouach_ref, fouach_fou, fouach_pa) select a.art_ref, "
                                 "printf('F%05d', s.n), 100 + s.n from p.strarticle a, (select 0 as n union select 1 "
                                 "union select 2) s"));
        f.detach(QStringLiteral("p"));
    }

    products::InventoryCriteria c;
    c.order = products::InventoryOrder::DepotRecap;
    const products::InventorySelection s = products::build_inventory_selection(c);
    const QStringList copyFields = products::inventory_copy_fields(QStringLiteral("QX"));
    int merged = 0;
    const double merge = best_ms(3, {}, [&] {
        merged = products::merge_product_databases(tri, folder, files, copyFields, s.where, s.params, QString()).count;
    });
    const double mergePlain = merge_plain(triPath, folder, copyFields, s);
    std::printf("(fusion : %d unités sur 8 bases)\n", merged);
    print_figure("Inventaire : fusion des 8 bases produits", merge, mergePlain, 1000);

    const QString pdf = QDir(paths.users).filePath(QStringLiteral("bench_inventaire.pdf"));
    const db::Database fou = db::Database::open(fouach);
    const db::Database mondrel = db::Database::open(QDir(folder).filePath(QStringLiteral("mondrel.mdb")));
    int pages = 0;
    const double recap = best_ms(3, {}, [&] {
        std::unique_ptr<print::Printer> p = print::Printer::makePdf(pdf);
        const std::vector<products::InventoryUnit> units = products::read_inventory_units(tri, QStringLiteral("tripro"), s);
        products::InventoryHead head;
        head.companyName = QStringLiteral("BENCH");
        head.summary = s.summary;
        head.now = QDateTime::currentDateTime();
        head.depotLabel = [&](const QString& d) {
            return mondrel
                .scalar(QStringLiteral("select lib_par from strparam where cod_par = 'D' and num_par = ? order by rowid"), {d})
                .toString();
        };
        pages = products::print_inventory(*p, units, head, products::catalogue_prices(fou)).pages;
        p->endDoc();
    });
    const double recapPlain = recap_plain(triPath, fouach, QDir(folder).filePath(QStringLiteral("mondrel.mdb")));
    std::printf("(récapitulatif : %d pages)\n", pages);
    print_figure("Inventaire : récapitulatif par dépôt en PDF", recap, recapPlain, 2000);

    // The purchase statistics: the same 50,000 units in the main database and in the archive.
    const QString main0 = QDir(folder).filePath(QStringLiteral("mondrel.mdb"));
    const QString archive = QDir(folder).filePath(QStringLiteral("historic.mdb"));
    {
        db::Database m = db::Database::open(main0);
        m.execute(QStringLiteral("delete from strproduit"));
        m.attach(master, QStringLiteral("p"));
        m.execute(QStringLiteral("insert into strproduit (") + fields + QStringLiteral(") select ") + select +
                  QStringLiteral(" from p.strproduit u"));
        m.detach(QStringLiteral("p"));
        m.close();
        QFile::copy(main0, archive);
    }
    const QStringList statFields = products::statistics_copy_fields(QStringLiteral("QX"));
    int counted = 0;
    double copyMs = 0, runsMs = 0;
    const double stat = best_ms(3, {}, [&] {
        QElapsedTimer t;
        t.start();
        counted = products::merge_product_databases(tri, folder, {QStringLiteral("mondrel.mdb"), QStringLiteral("historic.mdb")},
                                                    statFields,
                                                    QStringLiteral("tri_liv >= ? and tri_liv <= ? and ") +
                                                        products::pseudo_order_exclusion(),
                                                    {QStringLiteral("20160101"), QStringLiteral("20161231")},
                                                    QString())
                      .count;
        copyMs = t.nsecsElapsed() / 1e6;
        products::write_purchase_runs(
            tri, products::purchase_runs(tri, QStringLiteral("select fou_cde, ref_art, pro_li1, lot_art, dat_per, tes_vte, pro_pac from tripro "
                                           "order by fou_cde, ref_art, rowid"), {}, false));
        runsMs = t.nsecsElapsed() / 1e6 - copyMs;
    });
    std::printf("(dernier passage : copie %.0f ms, cumul %.0f ms, %d lignes)\n", copyMs, runsMs,
                tri.scalar(QStringLiteral("select count(*) from cumul")).toInt());
    const double statPlain = statistics_plain(triPath, main0, archive, statFields);
    std::printf("(statistiques : %d unités)\n", counted);
    print_figure("Statistiques achats : 100 000 unités", stat, statPlain, 1000);
    tri.close();
}

}  // namespace kv::bench
