// The maintenance tools on a company of a distributor's size: the LPP tariff check and update
// (tool 12) over 5,000 articles, and the zone check and move (tool 00) of 10,000 units, each
// beside the same statements run alone through Qt Sql on the same files.
#include "bench/bench_support.h"
#include "data/installation.h"
#include "data/schema.h"
#include "platform/db/db.h"
#include "platform/print/printer.h"
#include "tools/lpp_tools.h"
#include "tools/zone_tools.h"

#include <QDir>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace kv::bench {
namespace {

constexpr int kArticles = 5000, kUnits = 10000, kClients = 20;

void tools_company(const QString& folder) {
    const db::Database m = data::create_database(QDir(folder).filePath("mondrel.mdb"), *data::registry().database("mondrel.mdb"));
    for (const QString& z : tools::fixed_zones())
        data::create_database(QDir(folder).filePath(QStringLiteral("produit_%1.mdb").arg(z)),
                              *data::registry().database("produit_zone.mdb"))
            .close();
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
        m.execute("insert into strparam (cod_par, num_par, lib_par) values ('Z', 'KOD', 'ZONE KOD')");
        for (int c = 0; c < kClients; ++c)
            m.execute("insert into strclient (clt_cod, clt_nom, clt_dep, clt_zone) values (?, 'CLIENT', ?, 'KOD')",
                      {QStringLiteral("%1").arg(c + 1, 6, 10, QLatin1Char('0')), QString::number(200 + c)});
    });
}

void units(const QString& folder) {
    const db::Database m = db::Database::open(QDir(folder).filePath("mondrel.mdb"));
    db::in_transaction(m, [&] {
        m.execute("delete from strproduit");
        for (int i = 0; i < kUnits; ++i)
            m.execute("insert into strproduit (imm_art, pro_ann, ref_art, num_dep, tes_vte, etat_chrono, etat_num) values "
                      "(?, '20', 'ART', ?, 'N', '00', '00')",
                      {QStringLiteral("16%1").arg(i, 6, 10, QLatin1Char('0')), QString::number(200 + i % kClients)});
    });
    db::Database::open(QDir(folder).filePath("produit_KOD.mdb")).execute("delete from strproduit");
}

}  // namespace

void bench_tools(const data::InstallationPaths&) {
    std::printf("\nOutils de maintenance : %d articles LPP, %d produits de %d clients d'une zone\n", kArticles, kUnits, kClients);
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    tools_company(folder);

    // Tool 12: the report pass, the update pass and their lines, as the run does them.
    print::RecordingScope printer;
    const double lpp = best_ms(
        3, [&] { db::Database::open(folder + "mondrel.mdb").execute("update strarticle set art_ttc = 90"); },
        [&] {
            const tools::LppCheck report = tools::check_lpp_prices(folder);
            tools::print_report_lines(report.singleReport + report.multiReport);
            const tools::LppCheck now = tools::check_lpp_prices(folder);
            tools::apply_price_updates(folder, now.updates);
        });
    QSqlDatabase base = QSqlDatabase::addDatabase("QSQLITE", "bench_tools");
    base.setDatabaseName(folder + "mondrel.mdb");
    base.open();
    const double lppBase = best_ms(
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
        });
    print_figure("Outil 12 : contrôle et mise à jour LPP", lpp, lppBase, 1000);

    // Tool 00: the zone's clients' units into the zone's file, then the main depot back.
    const double move = best_ms(2, [&] { units(folder); }, [&] { tools::move_zone_products(folder, "KOD"); });
    const double moveBase = best_ms(2, [&] { units(folder); }, [&] {
        QSqlQuery q(base);
        q.exec("attach database '" + folder + "produit_KOD.mdb' as kod");
        base.transaction();
        for (int c = 0; c < kClients; ++c) {
            const QString dep = QString::number(200 + c);
            QSqlQuery s(base);
            s.prepare("insert into kod.strproduit select * from main.strproduit where num_dep = ?");
            s.bindValue(0, dep);
            s.exec();
            s.prepare("delete from main.strproduit where num_dep = ?");
            s.bindValue(0, dep);
            s.exec();
        }
        base.commit();
        q.exec("detach database kod");
    });
    print_figure("Outil 00 : contrôle et transfert de 10 000 produits", move, moveBase, 3000);
    base.close();
    base = QSqlDatabase();
    QSqlDatabase::removeDatabase("bench_tools");
}

}  // namespace kv::bench
