// The figures of the stock reports, at the bench's size (50,000 units) and at sixteen times it
// (800,000), the units spread over the main database, six zone databases and the archive: the
// merge of the product databases into the work copy (with the slowest write of another desk
// to the main database meanwhile), the inventory's depot recap printed to a PDF file, the
// all-zone inventory to its CSV file and the gathering delivery index (summary, detail and
// extraction), each with its peak memory; then the purchase statistics over 100,000 units of
// the main database and the archive. Each beside the same statements run alone through Qt Sql
// on the same files.

#include "bench/bench_support.h"
#include "data/installation.h"
#include "data/schema.h"
#include "data/unit_moves.h"
#include "platform/print/printer.h"
#include "products/QV_stkstat.h"
#include "products/stock_reports.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>
#include <QVariant>

#include <atomic>
#include <chrono>
#include <thread>

namespace kv::bench {

namespace {

// The units of the generated company with the supplier, order, delivery and price that the
// reports read: field list and select list for a copy from the schema "p".
// With `copies`, the select reads the copy number k.n of a join and makes each copy's
// registration number its own.
std::pair<QString, QString> unit_copy(bool copies = false) {
    QStringList fields = data::moved_unit_fields();
    QStringList select;
    for (const QString& f : fields) {
        // Each reference bought from its article's supplier, as a distributor does.
        if (f == QLatin1String("fou_cde"))
            select << QStringLiteral("printf('F%05d', cast(substr(u.ref_art, 4) as integer) % 300)");
        else if (f == QLatin1String("num_cde")) select << QStringLiteral("'CF' || (u.rowid / 7)");
        // The units of an order delivered together.
        else if (f == QLatin1String("tri_liv"))
            select << QStringLiteral("printf('2016%02d%02d', (u.rowid / 7) % 12 + 1, (u.rowid / 7) % 28 + 1)");
        else if (f == QLatin1String("dat_liv"))
            select << QStringLiteral("printf('%02d/%02d/2016', (u.rowid / 7) % 28 + 1, (u.rowid / 7) % 12 + 1)");
        // Planned for the first of the month, ordered a month before.
        else if (f == QLatin1String("tri_dlv")) select << QStringLiteral("printf('2016%02d01', (u.rowid / 7) % 12 + 1)");
        else if (f == QLatin1String("dat_dlv")) select << QStringLiteral("printf('01/%02d/2016', (u.rowid / 7) % 12 + 1)");
        else if (f == QLatin1String("dat_cde")) select << QStringLiteral("printf('01/%02d/2015', (u.rowid / 7) % 12 + 1)");
        else if (f == QLatin1String("tri_cde")) select << QStringLiteral("printf('2015%02d01', (u.rowid / 7) % 12 + 1)");
        else if (f == QLatin1String("pro_pac")) select << QStringLiteral("(u.rowid % 500) + 0.25");
        else if (f == QLatin1String("pro_li1")) select << QStringLiteral("'DESIGNATION ' || u.ref_art");
        else if (f == QLatin1String("imm_art") && copies)
            select << QStringLiteral("CAST(CAST(u.imm_art AS INTEGER) + k.n * 1000000 AS TEXT)");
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
        QStringList files;
        for (const QString& f : products::all_zone_product_files())
            if (QFile::exists(QDir(folder).filePath(f))) files << f;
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
// reference and supplier, one label per depot; with `csvPath`, each unit also written to that
// file as a line of its fields and price.
double recap_plain(const QString& triPath, const QString& fouach, const QString& master, const QString& csvPath = {}) {
    double elapsed = 0;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_recap"));
        d.setDatabaseName(triPath);
        d.open();
        QSqlQuery a(d);
        a.exec(QStringLiteral("ATTACH DATABASE '%1' AS f").arg(fouach));
        a.exec(QStringLiteral("ATTACH DATABASE '%1' AS m").arg(master));
        elapsed = elapsed_ms([&] {
            QFile csv(csvPath);
            QTextStream out(&csv);
            if (!csvPath.isEmpty()) csv.open(QIODevice::WriteOnly);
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
                auto known = seen.constFind(key);
                if (known == seen.constEnd()) {
                    price.addBindValue(q.value(1));
                    price.addBindValue(q.value(5));
                    price.exec();
                    known = seen.insert(key, price.next() ? price.value(0).toDouble() : 0);
                }
                if (!csvPath.isEmpty())
                    out << q.value(1).toString() << ',' << q.value(2).toString() << ',' << q.value(3).toString() << ','
                        << q.value(4).toString() << ',' << q.value(0).toString() << ',' << *known << ','
                        << q.value(6).toString() << "\r\n";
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

// An order line of the detailed delivery index: its supplier, order, dates and units.
struct OrderLine {
    QString supplier, order, orderDate, planned, delivered;
    int units = 0;
};

// The detailed index's pages drawn by QPainter alone into a PDF file: a page per supplier with
// its heading, a line per order (a new page when one is full), the frame; in milliseconds.
double detail_pages_plain(const std::vector<OrderLine>& lines, const QString& file, int* pages) {
    return elapsed_ms([&] {
        QPdfWriter w(file);
        w.setPageSize(QPageSize(QPageSize::A4));
        w.setResolution(1200);
        QPainter p(&w);
        const double k = 1200.0 / print::kTwipsPerInch;
        QFont font(QStringLiteral("Arial Narrow"));
        font.setPointSizeF(10);
        const auto at = [&](double x, double y, const QString& t) { p.drawText(QPointF(x * k, y * k), t); };
        const auto frame = [&](double bottom) {
            p.drawRect(QRectF(QPointF(50 * k, 500 * k), QPointF(11000 * k, bottom * k)));
            for (int x : {6900, 8900, 10100}) p.drawLine(QPointF(x * k, 500 * k), QPointF(x * k, bottom * k));
        };
        const auto heading = [&](const QString& supplier) {
            font.setBold(true);
            p.setFont(font);
            at(0, 150, QString(85, QLatin1Char('_')) + QStringLiteral("BENCH"));
            at(1000, 150, QStringLiteral("Indice calculé du 01/01/2016 au 31/12/2016"));
            at(100, 750, QStringLiteral("Fournisseurs"));
            at(7000, 750, QStringLiteral("Nbre de Produits Livrés"));
            at(9500, 750, QStringLiteral("Ecarts"));
            at(10300, 750, QStringLiteral("Indice"));
            font.setBold(false);
            p.setFont(font);
            at(1500, 750, supplier);
        };
        *pages = 0;
        double y = 0;
        QString supplier;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const OrderLine& l = lines[i];
            if (i == 0 || l.supplier != supplier) {
                if (i > 0) {
                    frame(y + 800);
                    w.newPage();
                }
                supplier = l.supplier;
                heading(supplier);
                ++*pages;
                y = 1000;
            }
            y += 300;
            if (y > 14000) {
                frame(y + 400);
                w.newPage();
                heading(supplier);
                ++*pages;
                y = 1300;
            }
            at(200, y, QStringLiteral("Commande N° ") + l.order + QStringLiteral(" du ") + l.orderDate);
            at(3700, y, QStringLiteral("Prévu :  ") + l.planned + QStringLiteral(" Livré :  ") + l.delivered);
            at(8000, y, QString::number(l.units));
            at(9500, y, QStringLiteral("0,00"));
            at(10300, y, QStringLiteral("100"));
            at(10700, y, QStringLiteral("%"));
        }
        if (!lines.empty()) frame(y + 800);
    });
}

// Another desk's write to the main database of the folder (a transaction of one row, as a
// save is), every 20 ms while `work` runs: the slowest of them, in milliseconds.
double slowest_write_during(const QString& mondrel, const std::function<void()>& work, int* writes) {
    std::atomic<bool> done{false};
    double slowest = 0;
    int count = 0;
    std::thread desk([&] {
        {
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_desk"));
            d.setDatabaseName(mondrel);
            d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
            d.open();
            QSqlQuery q(d);
            while (!done) {
                QElapsedTimer t;
                t.start();
                q.exec(QStringLiteral("BEGIN IMMEDIATE"));
                q.exec(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values ('X', 'BCH', 'POSTE')"));
                q.exec(QStringLiteral("COMMIT"));
                slowest = std::max(slowest, t.nsecsElapsed() / 1e6);
                ++count;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            q.exec(QStringLiteral("delete from strparam where cod_par = 'X'"));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench_desk"));
    });
    work();
    done = true;
    desk.join();
    if (writes) *writes = count;
    return slowest;
}

// The figures of one size, for the growth printed at the end.
struct Sized {
    double merge = 0, recap = 0, csv = 0, index = 0, detail = 0;
    long mergeMb = 0, recapMb = 0, csvMb = 0, indexMb = 0;
};

// The main database, six zone databases and the archive, each holding its share of `scale`
// copies of the generated company's 50,000 units (untimed), in a folder of their own so that
// the other figures keep their company as it is. The seventh zone of the list has no file.
QString spread_units(const data::InstallationPaths& paths, int scale) {
    const QString folder = QDir(paths.users).filePath(QStringLiteral("bench_inventory_%1").arg(scale));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString master = QDir(paths.data).filePath(QStringLiteral("mondrel.mdb"));
    QStringList files = products::all_zone_product_files().mid(0, 7);
    files << QStringLiteral("historic.mdb");
    const auto [fields, select] = unit_copy(true);
    for (int i = 0; i < files.size(); ++i) {
        const QString path = QDir(folder).filePath(files[i]);
        const QString layout = i == 0 ? QStringLiteral("mondrel.mdb")
                               : i == files.size() - 1 ? QStringLiteral("historic.mdb")
                                                       : QStringLiteral("produit_zone.mdb");
        db::Database z = data::create_database(path, *data::registry().database(layout));
        z.attach(master, QStringLiteral("p"));
        // Concatenated: the select list holds printf patterns that arg() would take for markers.
        z.execute(QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM k WHERE n + 1 < ") +
                  QString::number(scale) + QStringLiteral(") insert into strproduit (") + fields +
                  QStringLiteral(") select ") + select + QStringLiteral(" from p.strproduit u, k where (u.rowid + k.n) % ") +
                  QString::number(files.size()) + QStringLiteral(" = ") + QString::number(i) +
                  // Only the generated company's own units: the groups run before this one (in the
                  // whole bench) add units of other numbers, whose copies could take eight digits
                  // or another unit's number.
                  QStringLiteral(" and u.imm_art between '") + unit_number(0) + QStringLiteral("' and '") +
                  unit_number(CompanySize{}.units - 1) + QStringLiteral("'"));
        if (i == 0) z.execute(QStringLiteral("insert into strparam select * from p.strparam"));
        z.detach(QStringLiteral("p"));
        z.close();
    }
    return folder;
}

Sized inventory_at(const data::InstallationPaths& paths, int scale) {
    Sized out;
    const int runs = 3;
    QElapsedTimer made;
    made.start();
    const QString folder = spread_units(paths, scale);
    const double madeSeconds = made.elapsed() / 1000.0;
    const QString triPath = QDir(paths.users).filePath(QStringLiteral("bench_inventory_tri.mdb"));
    QFile::remove(triPath);
    db::Database tri = data::create_database(triPath, *data::registry().database(QStringLiteral("tri.mdb")));
    const QString fouach = QDir(paths.data).filePath(QStringLiteral("fouach.mdb"));
    const QString main0 = QDir(folder).filePath(QStringLiteral("mondrel.mdb"));
    const QStringList files = products::all_zone_product_files();
    const char* size = scale == 1 ? "1x" : "16x";
    std::printf("-- %s : %d unités sur la base principale, six zones et l'archive (réparties en %.1f s)\n", size,
                50000 * scale, madeSeconds);

    products::InventoryCriteria c;
    c.order = products::InventoryOrder::DepotRecap;
    const products::InventorySelection s = products::build_inventory_selection(c);
    const QStringList copyFields = products::inventory_copy_fields(QStringLiteral("QX"));
    int merged = 0, writes = 0;
    const auto merge_all = [&] {
        merged = products::merge_product_databases(tri, folder, files, copyFields, s.where, s.params).count;
    };
    reset_peak_memory();
    out.merge = best_ms(runs, {}, merge_all);
    out.mergeMb = peak_memory_mb();
    // Each baseline is the best of as many runs as its figure.
    const auto best_plain = [&](const std::function<double()>& plain) {
        double best = 1e12;
        for (int i = 0, n = runs; i < n; ++i) {
            best = std::min(best, plain());
            if (i == 0) n = runs_for(n, best);
        }
        return best;
    };
    // Within twice the same work through Qt Sql at 16x; at 1x, where the baselines take a few
    // hundred milliseconds, the run's fixed costs (files opened and attached, the PDF or CSV file
    // made) weigh more: within three times.
    const double slack = scale == 1 ? 3 : 2;
    // A figure judged by its ratio; on a miss, the run and its baseline measured again (the best
    // of as many runs each).
    const auto judge = [&](const QString& what, double ratio, double value, double plain, const std::function<void()>& run,
                           const std::function<double()>& plainAgain) {
        ratio_figure(what.toUtf8().constData(), ratio, {value, plain},
                     [&] { return InTurn{best_ms(runs, {}, run), best_plain(plainAgain)}; });
    };
    const auto mergePlainRun = [&] { return merge_plain(triPath, folder, copyFields, s); };
    const double mergePlain = best_plain(mergePlainRun);
    std::printf("(fusion : %d unités en stock sur 7 bases, la 8e absente)\n", merged);
    judge(QStringLiteral("Inventaire : fusion des bases produits %1").arg(QLatin1String(size)), slack, out.merge, mergePlain,
          merge_all, mergePlainRun);
    print_memory("  mémoire de la fusion", out.mergeMb);
    // Another desk's slowest write has no baseline: a limit in milliseconds.
    ms_figure("  écriture d'un autre poste pendant la fusion", 1000,
              [&] { return slowest_write_during(main0, merge_all, &writes); });
    std::printf("  (%d écritures)\n", writes);

    const db::Database fou = db::Database::open(fouach);
    const db::Database mondrel = db::Database::open(main0);
    products::InventoryHead head;
    head.companyName = QStringLiteral("BENCH");
    head.summary = s.summary;
    head.now = QDateTime::currentDateTime();
    head.depotLabel = [&](const QString& d) {
        return mondrel
            .scalar(QStringLiteral("select lib_par from strparam where cod_par = 'D' and num_par = ? order by rowid"), {d})
            .toString();
    };
    const QString pdf = QDir(paths.users).filePath(QStringLiteral("bench_inventaire.pdf"));
    int pages = 0;
    reset_peak_memory();
    const auto recap = [&] {
        std::unique_ptr<print::Printer> p = print::Printer::makePdf(pdf);
        pages = products::print_inventory(*p, products::inventory_units(tri, QStringLiteral("tripro"), s), head,
                                          products::catalogue_prices(fou))
                    .pages;
        p->endDoc();
    };
    out.recap = best_ms(runs, {}, recap);
    out.recapMb = peak_memory_mb();
    const auto recapPlainRun = [&] { return recap_plain(triPath, fouach, main0); };
    const double recapPlain = best_plain(recapPlainRun);
    std::printf("(récapitulatif : %d pages)\n", pages);
    judge(QStringLiteral("Inventaire : récapitulatif par dépôt en PDF %1").arg(QLatin1String(size)), slack, out.recap,
          recapPlain, recap, recapPlainRun);
    print_memory("  mémoire du récapitulatif", out.recapMb);

    // The all-zone inventory to its CSV file, as the window runs it: the merge, then the file.
    const QString csv = QDir(paths.users).filePath(QStringLiteral("bench_inventaire.csv"));
    const QString csvName = QStringLiteral("Inventaire toutes zones en CSV %1").arg(QLatin1String(size));
    bool csvDone = true;
    QString csvError;
    reset_peak_memory();
    const auto csvRun = [&] {
        merge_all();
        csvDone = products::write_inventory_csv(csv, products::inventory_units(tri, QStringLiteral("tripro"), s), false,
                                                products::catalogue_prices(fou), &csvError) &&
                  csvDone;
    };
    out.csv = best_ms(runs, {}, csvRun);
    out.csvMb = peak_memory_mb();
    // The same merge, then the same units read with their catalogue price and written a line each.
    const QString csvPlainPath = csv + QStringLiteral(".plain");
    const auto csvPlainRun = [&] {
        return merge_plain(triPath, folder, copyFields, s) + recap_plain(triPath, fouach, main0, csvPlainPath);
    };
    const double csvPlain = best_plain(csvPlainRun);
    std::printf("(fichier CSV : %lld octets)\n", static_cast<long long>(QFileInfo(csv).size()));
    if (run_done(csvDone && merged > 0, csvName.toUtf8().constData(),
                 merged > 0 ? csvError : QStringLiteral("aucune unité en stock fusionnée")))
        judge(csvName, slack, out.csv, csvPlain, csvRun, csvPlainRun);
    QFile::remove(csvPlainPath);
    print_memory("  mémoire de l'inventaire en CSV", out.csvMb);

    // The gathering delivery index over the year: the merge of the year's deliveries, the
    // summary, the detail (after its fill pass) and the extraction, as the window runs them.
    const QString start = QStringLiteral("20160101"), end = QStringLiteral("20161231");
    products::InventorySelection period;
    period.where = QStringLiteral("tri_liv >= ? and tri_liv <= ?");
    period.params = {start, end};
    const QStringList indexFields{QStringLiteral("fou_cde"), QStringLiteral("dat_liv"), QStringLiteral("tri_liv"),
                                  QStringLiteral("dat_dlv"), QStringLiteral("tri_dlv"), QStringLiteral("dat_cde"),
                                  QStringLiteral("tri_cde"), QStringLiteral("num_cde"), QStringLiteral("ref_art")};
    products::IndexPrintSetup setup;
    setup.companyName = QStringLiteral("BENCH");
    setup.start = QStringLiteral("01/01/2016");
    setup.end = QStringLiteral("31/12/2016");
    setup.supplierName = [&](const QString& code) {
        return mondrel.scalar(QStringLiteral("select fou_nom from strfournis where fou_cod = ? order by rowid"), {code})
            .toString();
    };
    const QString extraction = QDir(paths.users).filePath(QStringLiteral("bench_indice.csv"));
    const QString indexName = QStringLiteral("Indice livraison toutes zones %1").arg(QLatin1String(size));
    const QString detailName = QStringLiteral("Indice livraison détaillé %1").arg(QLatin1String(size));
    // The fill pass of the detailed print: every unit of the period gets an order number and date.
    const QString fill = QStringLiteral("update tripro set num_cde = coalesce(num_cde, '0'), dat_cde = coalesce(dat_cde, "
                                        "'__/__/____') where (num_cde is null or dat_cde is null) and ") +
                         period.where;
    int indexed = 0;
    bool indexDone = true, detailDone = true;
    QString indexError, detailError;
    reset_peak_memory();
    double parts[2] = {};
    const auto units = products::index_units(tri, QStringLiteral("tripro"), start, end);
    // The window's summary run: the merge of the year's deliveries, then the summary and its
    // extraction in one walk.
    const auto indexRun = [&] {
        QElapsedTimer t;
        t.start();
        indexed = products::merge_product_databases(tri, folder, files, indexFields, period.where, period.params,
                                                    products::SliceRead::SelectedRowids)
                      .count;
        parts[0] = t.nsecsElapsed() / 1e6;
        products::IndexExtraction extracted(extraction);
        std::unique_ptr<print::Printer> p = print::Printer::makePdf(pdf);
        products::print_index_summary(*p, extracted.along(units), {}, setup);
        p->endDoc();
        indexDone = extracted.commit(&indexError) && indexDone;
        parts[1] = t.nsecsElapsed() / 1e6 - parts[0];
    };
    out.index = best_ms(runs, {}, indexRun);
    out.indexMb = peak_memory_mb();
    std::printf("(dernier passage : fusion %.0f ms, récapitulatif et extraction %.0f ms)\n", parts[0], parts[1]);
    // The window's detailed run over the same units: the fill pass, then the page per supplier
    // and the line per order with the extraction, in one walk.
    const auto detailRun = [&] {
        tri.execute(fill, period.params);
        products::IndexExtraction extracted(extraction);
        std::unique_ptr<print::Printer> d = print::Printer::makePdf(pdf);
        products::print_index_detail(*d, extracted.along(units), {}, setup);
        d->endDoc();
        detailDone = extracted.commit(&detailError) && detailDone;
    };
    out.detail = best_ms(runs, {}, detailRun);
    const qint64 extracted = QFileInfo(extraction).size();
    // The baselines do the same reading with Qt alone, the best of as many runs: the merge
    // statements (the summary's) or the fill statement (the detail's), then the units read
    // once in the print's order, counted by supplier and order and written to a CSV file line
    // by line.
    const QString walk = QStringLiteral("select fou_cde, num_cde, dat_cde, dat_dlv, tri_dlv, dat_liv, ref_art from tripro "
                                        "where tri_liv >= ? and tri_liv <= ? order by fou_cde, tri_cde, num_cde, rowid");
    std::vector<OrderLine> orderLines;
    // The best of as many runs of each baseline: the summary's, then the detail's.
    const auto indexPlains = [&] {
    double indexPlain = 1e12, detailPlain = 1e12;
    for (int run = 0; run < runs; ++run) {
        const double merged = merge_plain(triPath, folder, indexFields, period);
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_index"));
        d.setDatabaseName(triPath);
        d.open();
        const auto read_and_write = [&] {
            QFile csv(extraction + QStringLiteral(".plain"));
            csv.open(QIODevice::WriteOnly);
            QTextStream out(&csv);
            QSqlQuery q(d);
            q.setForwardOnly(true);
            plain_exec(q, walk, period.params);
            QHash<QString, int> bySupplier;
            orderLines.clear();
            while (q.next()) {
                ++bySupplier[q.value(0).toString()];
                const QString supplier = q.value(0).toString(), order = q.value(1).toString(),
                              orderDate = q.value(2).toString(), delivered = q.value(5).toString();
                if (orderLines.empty() || orderLines.back().supplier != supplier || orderLines.back().order != order ||
                    orderLines.back().orderDate != orderDate || orderLines.back().delivered != delivered)
                    orderLines.push_back({supplier, order, orderDate, q.value(3).toString(), delivered});
                ++orderLines.back().units;
                out << q.value(6).toString() << ';' << q.value(0).toString() << ';' << q.value(1).toString() << ';'
                    << q.value(2).toString() << ';' << q.value(3).toString() << ';' << q.value(5).toString() << "\r\n";
            }
        };
        indexPlain = std::min(indexPlain, merged + elapsed_ms(read_and_write));
        detailPlain = std::min(detailPlain, elapsed_ms([&] {
                                   QSqlQuery q(d);
                                   plain_exec(q, fill, period.params);
                                   read_and_write();
                               }));
        QFile::remove(extraction + QStringLiteral(".plain"));
        d.close();
        d = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("bench_index"));
    }
    return InTurn{indexPlain, detailPlain};
    };
    const InTurn plains = indexPlains();
    const double indexPlain = plains.value, detailPlain = plains.baseline;
    std::printf("(indice : %d unités livrées, extraction de %lld octets)\n", indexed, static_cast<long long>(extracted));
    // The detail draws a page per supplier and a line per order, as many at 1x as at 16x: pages
    // that no statement can draw, so its baseline is the reading and the same pages drawn by
    // QPainter alone (best of as many runs), at both sizes.
    int detailPages = 0;
    const QString barePdf = pdf + QStringLiteral(".plain");
    const auto pagesPlainRun = [&] {
        double best = 1e12;
        for (int run = 0; run < runs; ++run) best = std::min(best, detail_pages_plain(orderLines, barePdf, &detailPages));
        QFile::remove(barePdf);
        return best;
    };
    const double pagesPlain = pagesPlainRun();
    std::printf("(détail : %zu lignes de commande sur %d pages, dessinées par QPainter seul en %.0f ms)\n",
                orderLines.size(), detailPages, pagesPlain);
    if (run_done(indexDone && indexed > 0, indexName.toUtf8().constData(),
                 indexed > 0 ? indexError : QStringLiteral("aucune unité livrée fusionnée")))
        judge(indexName, slack, out.index, indexPlain, indexRun, [&] { return indexPlains().value; });
    if (run_done(detailDone && extracted > 0, detailName.toUtf8().constData(), detailError))
        judge(detailName, 2, out.detail, detailPlain + pagesPlain, detailRun,
              [&] { return indexPlains().baseline + pagesPlainRun(); });
    print_memory("  mémoire de l'indice livraison", out.indexMb);
    tri.close();
    return out;
}

}  // namespace

void bench_inventory(const data::InstallationPaths& paths) {
    const QString fouach = QDir(paths.data).filePath(QStringLiteral("fouach.mdb"));
    const QString master = QDir(paths.data).filePath(QStringLiteral("mondrel.mdb"));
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
    const Sized small = inventory_at(paths, 1);
    const Sized large = inventory_at(paths, 16);
    const auto growth = [](const char* what, double a, double b, long ma, long mb) {
        std::printf("  (croissance 16x/1x %-28s temps %5.1f   mémoire %ld -> %ld Mo)\n", what, a > 0 ? b / a : 0, ma, mb);
    };
    growth("fusion", small.merge, large.merge, small.mergeMb, large.mergeMb);
    growth("récapitulatif", small.recap, large.recap, small.recapMb, large.recapMb);
    growth("inventaire en CSV", small.csv, large.csv, small.csvMb, large.csvMb);
    growth("indice livraison", small.index, large.index, small.indexMb, large.indexMb);
    growth("indice livraison détaillé", small.detail, large.detail, small.indexMb, large.indexMb);

    const QString folder = QDir(paths.users).filePath(QStringLiteral("bench_inventory_1"));
    const auto [fields, select] = unit_copy();
    const QString triPath = QDir(paths.users).filePath(QStringLiteral("bench_inventory_tri.mdb"));
    db::Database tri = db::Database::open(triPath);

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
        QFile::remove(archive);
        QFile::copy(main0, archive);
    }
    const QStringList statFields = products::statistics_copy_fields(QStringLiteral("QX"));
    int counted = 0;
    double copyMs = 0, runsMs = 0;
    const auto statRun = [&] {
        QElapsedTimer t;
        t.start();
        counted = products::merge_product_databases(tri, folder, {QStringLiteral("mondrel.mdb"), QStringLiteral("historic.mdb")},
                                                    statFields,
                                                    QStringLiteral("tri_liv >= ? and tri_liv <= ? and ") +
                                                        products::pseudo_order_exclusion(),
                                                    {QStringLiteral("20160101"), QStringLiteral("20161231")})
                      .count;
        copyMs = t.nsecsElapsed() / 1e6;
        products::write_purchase_runs(
            tri, products::purchase_runs(tri, QStringLiteral("select fou_cde, ref_art, pro_li1, lot_art, dat_per, tes_vte, pro_pac from tripro "
                                           "order by fou_cde, ref_art, rowid"), {}, false));
        runsMs = t.nsecsElapsed() / 1e6 - copyMs;
    };
    const double stat = best_ms(3, {}, statRun);
    std::printf("(dernier passage : copie %.0f ms, cumul %.0f ms, %d lignes)\n", copyMs, runsMs,
                tri.scalar(QStringLiteral("select count(*) from cumul")).toInt());
    // The same copy and sums through Qt Sql alone, the best of as many runs.
    const auto statPlainRun = [&] {
        double best = 1e12;
        for (int run = 0; run < 3; ++run) best = std::min(best, statistics_plain(triPath, main0, archive, statFields));
        return best;
    };
    const double statPlain = statPlainRun();
    std::printf("(statistiques : %d unités)\n", counted);
    ratio_figure("Statistiques achats : 100 000 unités", 2, {stat, statPlain},
                 [&] { return InTurn{best_ms(3, {}, statRun), statPlainRun()}; });
    tri.close();
}

}  // namespace kv::bench
