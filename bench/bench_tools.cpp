// The maintenance tools on a company of a distributor's size: the LPP tariff check and update
// (tool 12) over 5,000 articles, and the zone check and move (tool 00) for a zone of 600
// clients over 50,000 units spread over the main, zone and archive databases and over sixteen
// times as many, each beside the same statements run alone through Qt Sql on the same files.
#include "bench/bench_support.h"
#include "bench/generate.h"
#include "data/unit_moves.h"
#include "data/installation.h"
#include "data/schema.h"
#include "platform/db/db.h"
#include "platform/print/printer.h"
#include "tools/lpp_tools.h"
#include "tools/zone_tools.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace kv::bench {
namespace {

constexpr int kArticles = 5000;
// Tool 12 beside the same reads and updates through Qt Sql alone (its former limit in
// milliseconds was ten times them).
constexpr double kLppRatio = 4;

void tools_company(const QString& folder) {
    const db::Database m = data::create_database(QDir(folder).filePath("mondrel.mdb"), *data::registry().database("mondrel.mdb"));
    db::in_transaction(m, [&] {
        for (int i = 0; i < kArticles; ++i) {
            const QString code = QStringLiteral("%1").arg(1000000 + i);
            m.execute("insert into strlpp (lpp_code, lpp_lib, lpp_ttc) values (?, 'TARIF', ?)", {code, 100.0 + i % 50});
            const bool multi = i % 5 == 0;
            m.execute("insert into strarticle (art_ref, art_cat, art_lpp, art_tva, art_ttc, art_pv1) values (?, ?, ?, ?, ?, ?)",
                      {QStringLiteral("ART%1").arg(i, 5, 10, QLatin1Char('0')), multi ? "M" : "L",
                       multi ? QStringLiteral("MULTI") : code, i % 2 ? "1" : "2", 90.0 + i % 30, 80.0});
            if (multi)
                m.execute("insert into strartlpp (lpp_ref, lpp_1, lpp_2, lpp_3, lpp_4, lpp_5) values (?, ?, ?, '', '', '')",
                          {QStringLiteral("ART%1").arg(i, 5, 10, QLatin1Char('0')), code, QStringLiteral("%1").arg(1000001 + i)});
        }
    });
}

// ---- tool 00 on units spread as a distributor's are --------------------------------------

struct ZoneMoveFigure {
    double value = 0, baseline = 0;
    int clients = 0, units = 0, moved = 0;
    long peakMb = 0;
};

// The zone's clients' units into produit_KOD.mdb from the main database and the other zones'
// databases, then depot 001 back, on an installation of its own; beside the same INSERT ...
// SELECT and DELETE pair per file over the zone's depots run alone through Qt Sql.
ZoneSpread zone_move_spread(int factor) {
    ZoneSpread spread;
    spread.units = 50000 * factor;
    return spread;
}

// The installation the figure works on, made once for its measurements (the first, and the
// one more of a miss): each measurement puts its files back as they were made.
data::InstallationPaths zone_move_company(const QTemporaryDir& dir, int factor) {
    return zone_spread_company(dir.filePath(QStringLiteral("korvalis")), QStringLiteral("ZONES MESURE"),
                               zone_move_spread(factor));
}

ZoneMoveFigure zone_move_figure(const QTemporaryDir& dir, const data::InstallationPaths& paths, int factor) {
    const ZoneSpread spread = zone_move_spread(factor);
    ZoneMoveFigure f;
    f.clients = spread.clientsPerZone;
    f.units = spread.units;

    // The files the run writes, kept to be put back before each run.
    QStringList written{QStringLiteral("mondrel.mdb")};
    for (const QString& z : spread.zones) written << QStringLiteral("produit_%1.mdb").arg(z);
    for (const QString& w : written)
        if (!QFile::exists(dir.filePath(w + QStringLiteral(".kept"))))
            QFile::copy(paths.data + w, dir.filePath(w + QStringLiteral(".kept")));
    const auto reset = [&] {
        for (const QString& w : written) {
            QFile::remove(paths.data + w);
            QFile::copy(dir.filePath(w + QStringLiteral(".kept")), paths.data + w);
        }
    };
    f.value = best_ms(3, reset, [&] {
        f.peakMb = run_peak_mb([&] { f.moved = tools::move_zone_products(paths.data, QStringLiteral("KOD")).moved; });
    });

    QStringList marks, depots;
    for (int j = 0; j < spread.clientsPerZone; ++j) {
        const QString d = zone_client_depot(spread, 0, j);
        if (d.isEmpty() || d == QLatin1String("000") || d == QLatin1String("001") || d == QLatin1String("002") ||
            depots.contains(d))
            continue;
        depots << d;
        marks << QStringLiteral("?");
    }
    const QString list = data::moved_unit_fields().join(QStringLiteral(", "));
    const QString in = QStringLiteral("num_dep in (%1)").arg(marks.join(QStringLiteral(", ")));
    f.baseline = best_ms(3, reset, [&] {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_zone_plain"));
        d.setDatabaseName(paths.data + QStringLiteral("mondrel.mdb"));
        d.open();
        {
            QSqlQuery q(d);
            QStringList sources{QStringLiteral("main")};
            for (int z = 0; z < spread.zones.size(); ++z) {
                const QString schema = QStringLiteral("z%1").arg(z);
                q.exec(QStringLiteral("ATTACH DATABASE '%1' AS %2")
                           .arg(paths.data + QStringLiteral("produit_%1.mdb").arg(spread.zones.at(z)), schema));
                if (z > 0) sources << schema;
            }
            q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            const auto run = [&](const QString& sql, const QStringList& values) {
                QSqlQuery s(d);
                s.prepare(sql);
                for (int v = 0; v < values.size(); ++v) s.bindValue(v, values.at(v));
                s.exec();
            };
            for (const QString& s : sources) {
                run(QStringLiteral("insert into z0.strproduit (%1) select %1 from %2.strproduit where %3").arg(list, s, in),
                    depots);
                run(QStringLiteral("delete from %1.strproduit where %2").arg(s, in), depots);
            }
            run(QStringLiteral("insert into main.strproduit (%1) select %1 from z0.strproduit where num_dep = '001'").arg(list),
                {});
            run(QStringLiteral("delete from z0.strproduit where num_dep = '001'"), {});
            q.exec(QStringLiteral("COMMIT"));
        }
        d.close();
        d = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("bench_zone_plain"));
    });
    return f;
}

}  // namespace

void bench_tools(const data::InstallationPaths&) {
    std::printf("\nOutils de maintenance : %d articles LPP\n", kArticles);
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    tools_company(folder);

    // Tool 12: the report pass, the update pass and their lines, as the run does them.
    print::RecordingScope printer;
    
    QSqlDatabase base = QSqlDatabase::addDatabase("QSQLITE", "bench_tools");
    base.setDatabaseName(folder + "mondrel.mdb");
    base.open();
    
    ratio_figure("Outil 12 : contrôle et mise à jour LPP", kLppRatio, [&] { return InTurn{best_ms(
        3, [&] { db::Database::open(folder + "mondrel.mdb").execute("update strarticle set art_ttc = 90"); },
        [&] {
            const tools::LppCheck report = tools::check_lpp_prices(folder);
            tools::print_report_lines(report.singleReport + report.multiReport);
            const tools::LppCheck now = tools::check_lpp_prices(folder);
            tools::apply_price_updates(folder, now.updates);
        }), best_ms(
        3, [&] { QSqlQuery(base).exec("update strarticle set art_ttc = 90"); },
        [&] {
            // The same statements: the tariffs, the codes rows and the articles read once per
            // pass, the updates in one transaction.
            for (int pass = 0; pass < 2; ++pass) {
                QHash<QString, double> tariffs;
                QSqlQuery t(base);
                t.setForwardOnly(true);
                t.exec("select lpp_code, lpp_ttc from strlpp order by rowid");
                while (t.next()) tariffs.insert(t.value(0).toString(), t.value(1).toDouble());
                QHash<QString, QStringList> codes;
                t.exec("select lpp_ref, lpp_1, lpp_2, lpp_3, lpp_4, lpp_5 from strartlpp order by rowid");
                while (t.next())
                    codes.insert(t.value(0).toString(), {t.value(1).toString(), t.value(2).toString(), t.value(3).toString(),
                                                         t.value(4).toString(), t.value(5).toString()});
                std::vector<std::pair<qint64, double>> updates;
                QSqlQuery a(base);
                a.setForwardOnly(true);
                a.exec("select rowid, art_lpp, art_ttc from strarticle where art_cat = 'L' and art_lpp <> 'NSOUMIS' order by rowid");
                while (a.next()) {
                    auto it = tariffs.find(a.value(1).toString());
                    if (it != tariffs.end() && *it != a.value(2).toDouble()) updates.emplace_back(a.value(0).toLongLong(), *it);
                }
                a.exec("select rowid, art_ref, art_ttc from strarticle where art_cat = 'M' and art_lpp = 'MULTI' order by rowid");
                while (a.next()) {
                    double sum = 0;
                    for (const QString& c : codes.value(a.value(1).toString()))
                        if (!c.isEmpty()) sum += tariffs.value(c);
                    if (sum != a.value(2).toDouble()) updates.emplace_back(a.value(0).toLongLong(), sum);
                }
                if (pass == 1) {
                    base.transaction();
                    QSqlQuery u(base);
                    u.prepare("update strarticle set art_ttc = ?, art_res = ?, art_pv1 = ? where rowid = ?");
                    for (const auto& [row, v] : updates) {
                        u.bindValue(0, v);
                        u.bindValue(1, v);
                        u.bindValue(2, v / 1.2);
                        u.bindValue(3, row);
                        u.exec();
                    }
                    base.commit();
                }
            }
        })}; });

    base.close();
    base = QSqlDatabase();
    QSqlDatabase::removeDatabase("bench_tools");

    // Tool 00 at the bench size and at sixteen times its units, the same clients.
    ZoneMoveFigure at[2];
    for (int i = 0; i < 2; ++i) {
        const int factor = i == 0 ? 1 : 16;
        QTemporaryDir dir;
        const data::InstallationPaths paths = zone_move_company(dir, factor);
        at[i] = zone_move_figure(dir, paths, factor);
        const QString what = QStringLiteral("Outil 00 : zone KOD, %1 clients (%2x)").arg(at[i].clients).arg(factor);
        std::printf("  (%d produits dans les bases, %d déplacés)\n", at[i].units, at[i].moved);
        // A run that moved nothing measured nothing.
        if (!run_done(at[i].moved > 0, qPrintable(what), QStringLiteral("aucun produit déplacé"))) continue;
        // Within twice the same statements set-based alone, at both sizes.
        ratio_figure(qPrintable(what), 2, {at[i].value, at[i].baseline}, [&] {
            const ZoneMoveFigure again = zone_move_figure(dir, paths, factor);
            at[i].value = std::min(at[i].value, again.value);
            at[i].baseline = std::min(at[i].baseline, again.baseline);
            return InTurn{again.value, again.baseline};
        });
        print_memory(qPrintable(QStringLiteral("  mémoire du traitement (%1x)").arg(factor)), at[i].peakMb);
        std::fflush(stdout);
    }
    std::printf("  (croissance 16x/1x : outil 00 %.1f, Qt Sql seul %.1f)\n", at[0].value > 0 ? at[1].value / at[0].value : 0.0,
                at[0].baseline > 0 ? at[1].baseline / at[0].baseline : 0.0);
}

}  // namespace kv::bench
