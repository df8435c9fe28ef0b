// The figures of the traceability of a reference and of the purchase catalogue: the summary of
// a reference with 2,000 units spread over the main database, six zone databases and an archive
// of 50,000 units, its lot detail, the zone-wide stock view, and the discount recomputation of
// 10,000 catalogue rows; each beside the same reads done alone through Qt Sql.

#include "bench/bench_support.h"
#include "data/installation.h"
#include "data/schema.h"
#include "master/QV_catedt.h"
#include "master/artges_trac.h"
#include "platform/db/db.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace kv::bench {

namespace {

const QString kRef = QStringLiteral("TRC000");

// Units of the traced reference: n units in lots LT00..LT19, numbers of sterilisation S0..S4,
// states spread, depots 001 and a few others.
void add_units(const db::Database& d, int n, int first) {
    db::in_transaction(d, [&] {
        for (int i = 0; i < n; ++i) {
            const int k = first + i;
            static const char* states[] = {"N", "A", "L", "O", "O"};
            d.execute(QStringLiteral("insert into strproduit (imm_art, pro_ann, ref_art, lot_art, num_ste, num_dep, tes_vte, "
                                     "pro_li1, tri_vte, etat_chrono, etat_num) values (?, '20', ?, ?, ?, ?, ?, 'TRACE', ?, '01', '01')"),
                      {QString::number(90000000 + k), kRef, QStringLiteral("LT%1").arg(k % 20, 2, 10, QLatin1Char('0')),
                       QStringLiteral("S%1").arg(k % 5), k % 4 == 0 ? QStringLiteral("001") : QStringLiteral("0%1").arg(10 + k % 7),
                       QString::fromLatin1(states[k % 5]), QStringLiteral("2020%1").arg(k % 12 + 1, 2, 10, QLatin1Char('0')) + "15"});
        }
    });
}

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

void bench_trace(const data::InstallationPaths& paths) {
    const db::Database mondrel = db::Database::open(paths.data + QStringLiteral("mondrel.mdb"));
    for (const QString& zone : master::trac::trace_zones()) {
        mondrel.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) select 'Z', ?, ? "
                                       "where not exists (select 1 from strparam where cod_par = 'Z' and num_par = ?)"),
                        {zone, zone, zone});
        const QString path = paths.data + QStringLiteral("produit_%1.mdb").arg(zone);
        if (!QFileInfo::exists(path))
            data::create_database(path, *data::registry().database(QStringLiteral("produit_zone.mdb"))).close();
    }
    add_units(mondrel, 700, 0);
    int first = 700;
    for (const QString& zone : master::trac::trace_zones()) {
        add_units(db::Database::open(paths.data + QStringLiteral("produit_%1.mdb").arg(zone)), 150, first);
        first += 150;
    }
    const db::Database archive = db::Database::open(paths.data + QStringLiteral("historic.mdb"));
    add_units(archive, 400, first);
    // The archive holds 50,000 units in all: the others belong to other references.
    db::in_transaction(archive, [&] {
        for (int i = 0; i < 49600; ++i)
            archive.execute(QStringLiteral("insert into strproduit (imm_art, pro_ann, ref_art, lot_art, num_ste, num_dep, "
                                           "tes_vte, etat_chrono, etat_num) values (?, '19', ?, 'LX', 'S', '001', 'O', '01', '01')"),
                            {QString::number(80000000 + i), QStringLiteral("ARC%1").arg(i % 3000)});
    });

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

    const QString triPath = QDir(gv().chemin_user).filePath(QStringLiteral("tri.mdb"));
    {
        QSqlDatabase plain = plain_with(triPath, all);
        const double summary = best_ms(3, {}, [&] { master::trac::build_summary(tri, kRef, sources); });
        const double base1 = best_ms(3, {}, [&] {
            plain_groups(plain, all.size(), QStringLiteral("ref_art = ?"), QStringLiteral("lot_art, num_ste"), {kRef});
        });
        print_figure("Tracabilité : récapitulatif (2 000 unités)", summary, base1, 200);
        const double detail = best_ms(3, {}, [&] {
            master::trac::build_detail(tri, kRef, QStringLiteral("LT03"), QStringLiteral("S3"), all);
        });
        const double base2 = best_ms(3, {}, [&] {
            plain_groups(plain, all.size(), QStringLiteral("ref_art = ? and lot_art = ? and num_ste = ?"),
                         QStringLiteral("num_dep"), {kRef, QStringLiteral("LT03"), QStringLiteral("S3")});
        });
        print_figure("Tracabilité : détail d'un lot", detail, base2, 100);
        const double stock = best_ms(3, {}, [&] { master::trac::build_stock(tri, kRef, bases); });
        const double base3 = best_ms(3, {}, [&] {
            plain_groups(plain, bases.size(), QStringLiteral("tes_vte <> 'O' and ref_art = ?"),
                         QStringLiteral("lot_art, num_ste, tes_vte, num_dep"), {kRef});
        });
        print_figure("Stock d'une référence, toutes zones", stock, base3, 200);
        plain.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_trace"));

    // 10,000 catalogue rows of the generated articles.
    const db::Database fouach = db::Database::open(paths.data + QStringLiteral("fouach.mdb"));
    db::in_transaction(fouach, [&] {
        for (int i = 0; i < 10000; ++i)
            fouach.execute(QStringLiteral("insert into strfouach (fouach_ref, fouach_fou, fouach_nom, fouach_pa) values (?, ?, 'F', ?)"),
                           {QStringLiteral("ART%1").arg(i % 5000, 6, 10, QLatin1Char('0')),
                            QStringLiteral("F%1").arg(i / 5000, 5, 10, QLatin1Char('0')), 10.0 + i % 90});
    });
    mondrel.execute(QStringLiteral("update strarticle set art_pv1 = 120, art_fam = 'HAN'"));
    const double recompute = best_ms(3, {}, [&] { master::catedt::recompute_discounts(fouach, mondrel, {}); });
    const double base4 = best_ms(3, {}, [&] {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_fouach"));
        d.setDatabaseName(paths.data + QStringLiteral("fouach.mdb"));
        d.open();
        QSqlQuery q(d);
        q.exec(QStringLiteral("begin"));
        q.exec(QStringLiteral("update strfouach set fouach_taux = round((120 - fouach_pa) / 120 * 100, 2), fouach_pv = 120, "
                              "fouach_fam = 'HAN'"));
        q.exec(QStringLiteral("commit"));
        d.close();
    });
    QSqlDatabase::removeDatabase(QStringLiteral("bench_fouach"));
    print_figure("Catalogue : recalcul des remises (10 000)", recompute, base4, 1000);
}

}  // namespace kv::bench
