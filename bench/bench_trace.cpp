// The figures of the traceability of a reference and of the purchase catalogue. The
// traceability reads a company of a distributor's shape at two sizes (bench_sizes.h): the
// summary of a reference of ten lots (10,000 units spread over the main database, six zone
// databases and the archive), the detail of one lot of 1,000 units, the zone-wide stock view;
// each beside the same reads done alone through Qt Sql. The discount recomputation of 10,000
// catalogue rows runs on the bench company.

#include "bench/bench_sizes.h"
#include "bench/bench_support.h"
#include "data/installation.h"
#include "data/schema.h"
#include "master/QV_catedt.h"
#include "master/artges_trac.h"
#include "platform/db/db.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace kv::bench {

// The traceability figures beside the same groups read alone through Qt Sql: the summary of a
// reference, the detail of a lot, the stock of a reference; each its former limit in
// milliseconds over its baseline at the larger size, rounded down.
constexpr double kTraceRatios[3] = {20, 60, 10};

namespace {

QSqlDatabase plain_with(const QString& tri, const std::vector<master::trac::ProductBase>& bases) {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_trace"));
    d.setDatabaseName(tri);
    d.open();
    QSqlQuery q(d);
    for (std::size_t i = 0; i < bases.size(); ++i) {
        q.prepare(QStringLiteral("attach database ? as p%1").arg(i));
        q.addBindValue(bases[i].path);
        q.exec();
    }
    return d;
}

// The grouping reads alone, one per database, rows fetched.
void plain_groups(const QSqlDatabase& d, std::size_t count, const QString& where, const QString& groups,
                  const QVariantList& values) {
    for (std::size_t i = 0; i < count; ++i) {
        QSqlQuery q(d);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("select %1, count(*), sum(tes_vte = 'O') from p%2.strproduit where %3 group by %1")
                      .arg(groups).arg(i).arg(where));
        for (int v = 0; v < values.size(); ++v) q.bindValue(v, values[v]);
        q.exec();
        while (q.next()) q.value(0);
    }
}

}  // namespace

void bench_trace_spread(const data::InstallationPaths& paths, int size, SizedFigures& figures) {
    const db::Database mondrel = db::Database::open(paths.data + QStringLiteral("mondrel.mdb"));
    const db::Database tri = master::trac::open_work(gv().chemin_user);
    auto bases = master::trac::product_bases(mondrel, paths.data, true);
    std::vector<master::trac::SummarySource> sources;
    for (const auto& b : bases) sources.push_back({b, b.label, {}});
    const auto his = master::trac::archive_base(paths.data);
    master::trac::Filter archiveFilter;
    archiveFilter.periodAlways = true;
    sources.push_back({his, his.label, archiveFilter});
    auto all = bases;
    all.push_back(his);
    // The reference of the lots LOT00000 to LOT00009, one sterilisation number a lot.
    const QString ref = QStringLiteral("ART000000"), lot = QStringLiteral("LOT00007"), ste = QStringLiteral("S00007");

    const QString triPath = QDir(gv().chemin_user).filePath(QStringLiteral("tri.mdb"));
    {
        QSqlDatabase plain = plain_with(triPath, all);
        const QString files = QStringLiteral("%1 bases").arg(all.size());
        master::trac::SummaryResult summary;
        double value = 0;
        long peak = run_peak_mb([&] { value = best_ms(3, {}, [&] { summary = master::trac::build_summary(tri, ref, sources); }); });
        int units = 0;
        for (int n : summary.units) units += n;
        // Each figure within its ratio to the same groups read alone, measured again on a miss.
        int figure = 0;
        const auto judged = [&](const QString& what, const QString& note, const std::function<void()>& run,
                                const std::function<void()>& reads) {
            figures.recordRatio(what, kTraceRatios[figure++], size, value, best_ms(3, {}, reads), peak, note,
                                [&] { return InTurn{best_ms(3, {}, run), best_ms(3, {}, reads)}; });
        };
        judged(QStringLiteral("Traçabilité : récapitulatif d'une référence"),
               QStringLiteral("%1 unités, %2 lignes, %3").arg(units).arg(summary.rows).arg(files),
               [&] { summary = master::trac::build_summary(tri, ref, sources); },
               [&] { plain_groups(plain, all.size(), QStringLiteral("ref_art = ?"), QStringLiteral("lot_art, num_ste"), {ref}); });
        int rows = 0;
        peak = run_peak_mb([&] { value = best_ms(3, {}, [&] { rows = master::trac::build_detail(tri, ref, lot, ste, all); }); });
        const int lotUnits = tri.scalar(QStringLiteral("select sum(qte_001 + qte_n + qte_l + qte_o) from tracadetail")).toInt();
        judged(QStringLiteral("Traçabilité : détail d'un lot"), QStringLiteral("%1 unités, %2 dépôts").arg(lotUnits).arg(rows),
               [&] { rows = master::trac::build_detail(tri, ref, lot, ste, all); },
               [&] {
                   plain_groups(plain, all.size(), QStringLiteral("ref_art = ? and lot_art = ? and num_ste = ?"),
                                QStringLiteral("num_dep"), {ref, lot, ste});
               });
        master::trac::StockResult stock;
        peak = run_peak_mb([&] { value = best_ms(3, {}, [&] { stock = master::trac::build_stock(tri, ref, bases); }); });
        judged(QStringLiteral("Stock d'une référence, toutes zones"), QStringLiteral("%1 unités").arg(stock.total),
               [&] { stock = master::trac::build_stock(tri, ref, bases); },
               [&] {
                   plain_groups(plain, bases.size(), QStringLiteral("tes_vte <> 'O' and ref_art = ?"),
                                QStringLiteral("lot_art, num_ste, tes_vte, num_dep"), {ref});
               });
        plain.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_trace"));
}

void bench_trace(const data::InstallationPaths& paths) {
    const db::Database mondrel = db::Database::open(paths.data + QStringLiteral("mondrel.mdb"));
    // 10,000 catalogue rows of the generated articles.
    const db::Database fouach = db::Database::open(paths.data + QStringLiteral("fouach.mdb"));
    db::in_transaction(fouach, [&] {
        for (int i = 0; i < 10000; ++i)
            fouach.execute(QStringLiteral("insert into strfouach (fouach_ref, fouach_fou, fouach_nom, fouach_pa) values (?, ?, 'F', ?)"),
                           {QStringLiteral("ART%1").arg(i % 5000, 6, 10, QLatin1Char('0')),
                            QStringLiteral("F%1").arg(i / 5000, 5, 10, QLatin1Char('0')), 10.0 + i % 90});
    });
    mondrel.execute(QStringLiteral("update strarticle set art_pv1 = 120, art_fam = 'HAN'"));

    int recomputed = 0;
    // Each side must write the 10,000 catalogue rows: the program's count, then the rows the
    // baseline (run last) left at the article's price. Each run starts from rows without a price,
    // so that what the baseline leaves priced is its own work, not the program's.
    const auto unpriced = [&] { fouach.execute(QStringLiteral("update strfouach set fouach_pv = null")); };
    worked_figure("Catalogue : recalcul des remises (10 000)", 2, [&] { return InTurn{best_ms(3, unpriced, [&] { recomputed = master::catedt::recompute_discounts(fouach, mondrel, {}); }), best_ms(3, unpriced, [&] {
        {
            QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_fouach"));
            d.setDatabaseName(paths.data + QStringLiteral("fouach.mdb"));
            d.open();
            QSqlQuery q(d);
            // The same reading of the articles and the same three values written, set-based.
            plain_exec(q, QStringLiteral("attach database ? as m"), {paths.data + QStringLiteral("mondrel.mdb")});
            q.exec(QStringLiteral("begin"));
            plain_exec(q, QStringLiteral("update strfouach set fouach_taux = round((a.art_pv1 - fouach_pa) / a.art_pv1 * 100, "
                                         "2), fouach_pv = a.art_pv1, fouach_fam = upper(a.art_fam) from m.strarticle a "
                                         "where a.art_ref = strfouach.fouach_ref"));
            q.exec(QStringLiteral("commit"));
            q.finish();
            d.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench_fouach"));
    })}; }, [&](QString* note) {
        // The catalogue may hold the rows of groups run before this one besides its 10,000: both
        // sides must have priced the same rows, the 10,000 at least.
        const int priced = fouach.scalar(QStringLiteral("select count(*) from strfouach where fouach_pv = 120")).toInt();
        *note = QStringLiteral("%1 lignes du catalogue recalculées, %2 par Qt Sql seul").arg(recomputed).arg(priced);
        return recomputed >= 10000 && recomputed == priced ? QString()
                                                           : QStringLiteral("lignes recalculées : %1").arg(*note);
    });
}

}  // namespace kv::bench
