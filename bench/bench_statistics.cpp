// The statistics measurements: the work table rebuilt from 100,000 invoice lines beside the
// same statements run by the sqlite3 shell alone, and each kind's selection with its first
// screen page.

#include "bench/bench_support.h"
#include "data/installation.h"
#include "platform/db/db.h"
#include "shell/QV_variable.h"
#include "statistics/staedt_build.h"
#include "statistics/staedt_kinds.h"
#include "statistics/staedt_pages.h"
#include "statistics/staedt_select.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>
#include <cstdio>

namespace kv::bench {

namespace {


// Invoices of two years: 20,000 headers of five lines each, over the generated articles and
// clients, a credit note every fifty invoices.
void stat_invoices(const QString& dataFolder, int lines) {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_stat_fill"));
    d.setDatabaseName(dataFolder + QStringLiteral("vente.mdb"));
    d.open();
    QSqlQuery q(d);
    q.exec(QStringLiteral("ATTACH DATABASE '%1' AS m").arg(dataFolder + QStringLiteral("mondrel.mdb")));
    QStringList refs, clients;
    q.exec(QStringLiteral("SELECT art_ref FROM m.strarticle ORDER BY rowid"));
    while (q.next()) refs << q.value(0).toString();
    q.exec(QStringLiteral("SELECT clt_cod FROM m.strclient ORDER BY rowid"));
    while (q.next()) clients << q.value(0).toString();
    q.finish();
    d.transaction();
    // The measure is on its own invoices: those of the benches before it are set aside.
    q.exec(QStringLiteral("DELETE FROM strfacl"));
    q.exec(QStringLiteral("DELETE FROM strface"));
    QSqlQuery h(d), l(d);
    h.prepare(QStringLiteral("INSERT INTO strface (fac_aa, fac_no, fac_lg, fac_datf, tri_datf, fac_clt, fac_rep, "
                             "fac_chr, fac_rem, fac_mon, fac_cpt) VALUES (?, ?, 'ENT', ?, ?, ?, ?, ?, ?, 'EUR', 'N')"));
    l.prepare(QStringLiteral("INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_li1, fac_qte, fac_px, fac_tar, "
                             "fac_ht, fac_pa, fac_tva, fac_clt, fac_fou, fac_cpt) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N')"));
    const int perInvoice = 5;
    for (int i = 0; i < lines / perInvoice; ++i) {
        const QString aa = i % 2 ? QStringLiteral("2025") : QStringLiteral("2024");
        const QString no = QStringLiteral("%1").arg(i / 2 + 1, 6, 10, QLatin1Char('0'));
        const int day = 1 + i % 28, month = 1 + (i / 28) % 12;
        const QString datf = QStringLiteral("%1/%2/%3").arg(day, 2, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0')).arg(aa);
        const QString client = clients[i % clients.size()];
        for (const QVariant& v : QVariantList{aa, no, datf, datf.mid(6, 4) + datf.mid(3, 2) + datf.left(2), client,
                                              QStringLiteral("R%1").arg(i % 9), QStringLiteral("H%1").arg(i % 13),
                                              i % 7 ? 0.0 : 5.0})
            h.addBindValue(v);
        h.exec();
        const double sign = i % 50 == 49 ? -1 : 1;
        for (int k = 0; k < perInvoice; ++k) {
            const QString ref = refs[(i * 7 + k * 13) % refs.size()];
            const double qte = sign * (1 + k % 3);
            const double px = 10.0 + (i + k) % 200;
            for (const QVariant& v : QVariantList{aa, no, QStringLiteral("%1").arg(k + 1, 3, 10, QLatin1Char('0')), ref,
                                                  ref, qte, px, k % 4 ? QStringLiteral("H") : QStringLiteral("T"),
                                                  qte * px, px / 2, QString::number(1 + k % 3), client,
                                                  k % 2 ? QString() : QStringLiteral("F00012")})
                l.addBindValue(v);
            l.exec();
        }
    }
    d.commit();
    d.close();
}

void stat_line(const char* what, double value, double baseline, double limit, const char* base) {
    const double ratio = baseline > 0 ? value / baseline : 0;
    std::printf("%-46s %9.2f ms   %s %8.2f ms   rapport %6.2f   limite %5.0f ms  %s\n", what, value, base, baseline,
                ratio, limit, value <= limit ? "ok" : "DEPASSE");
}

}  // namespace

void bench_statistics(const data::InstallationPaths& paths) {
    const int lines = 100000;
    std::printf("\nStatistiques : %d lignes de factures\n", lines);
    stat_invoices(paths.data, lines);
    const GlobalContext& g = gv();
    db::Database tri = statistics::open_work_database(g.chemin_user);
    statistics::BuildRequest r;
    r.company = g.cod_ste;
    r.kind = QStringLiteral("1");
    r.deb = QStringLiteral("20240101");
    r.fin = QStringLiteral("20251231");
    r.dataFolder = paths.data;
    int built = 0;
    kv::bench::elapsed_ms([&] { built = statistics::regenerate(tri, r); });  // warms the file cache
    const double regen = kv::bench::elapsed_ms([&] { built = statistics::regenerate(tri, r); });

    // The same statements through the sqlite3 shell alone: attach, rates, empty, build.
    const QString script = paths.data + QStringLiteral("bench_statistics.sql");
    {
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        QString s;
        s += QStringLiteral("ATTACH DATABASE '%1mondrel.mdb' AS stat_m;\n").arg(paths.data);
        if (r.company == QLatin1String("CH") || r.company == QLatin1String("QX"))
            s += QStringLiteral("ATTACH DATABASE '%1fouach.mdb' AS stat_f;\n").arg(paths.data);
        s += QStringLiteral("ATTACH DATABASE '%1vente.mdb' AS stat_v;\nATTACH DATABASE '%1histofac.mdb' AS stat_h;\n")
                 .arg(paths.data);
        s += QStringLiteral(
            "CREATE TEMP TABLE stat_taux (code TEXT, datf TEXT, taux REAL);\n"
            "INSERT INTO stat_taux SELECT DISTINCT l.fac_tva, h.fac_datf, coalesce((SELECT par1_tx FROM "
            "stat_m.strparfac WHERE par1_cde = l.fac_tva), 20) FROM stat_v.strface h JOIN stat_v.strfacl l ON "
            "l.fac_aa = h.fac_aa AND l.fac_no = h.fac_no WHERE h.tri_datf >= '20240101' AND h.tri_datf <= "
            "'20251231' AND h.fac_lg = 'ENT';\n");
        QString build = statistics::build_statement(r, statistics::Source::Current, QStringLiteral("stat_v"));
        QString archive = statistics::build_statement(r, statistics::Source::Archive, QStringLiteral("stat_h"));
        for (QString* b : {&build, &archive}) {
            b->replace(QStringLiteral("h.tri_datf >= ?"), QStringLiteral("h.tri_datf >= '20240101'"));
            b->replace(QStringLiteral("h.tri_datf <= ?"), QStringLiteral("h.tri_datf <= '20251231'"));
        }
        s += QStringLiteral("BEGIN IMMEDIATE;\nDELETE FROM main.statd;\n") + build + QStringLiteral(";\n") + archive +
             QStringLiteral(";\nCOMMIT;\n");
        f.write(s.toUtf8());
    }
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    double baseline = 0;
    const QString triPath = g.chemin_user + QStringLiteral("tri.mdb");
    tri.close();
    if (!shell.isEmpty()) {
        auto run = [&] {
            QProcess p;
            p.setStandardInputFile(script);
            p.start(shell, {triPath});
            p.waitForFinished(-1);
            if (p.exitCode() != 0) std::printf("  (sqlite3 : %s)\n", p.readAllStandardError().constData());
        };
        run();
        baseline = kv::bench::elapsed_ms(run);
    }
    stat_line("Statistiques : régénération", regen, baseline, 3 * baseline, "sqlite3 seul");
    std::printf("  (%d lignes de statistiques, %.2f fois le temps du shell sqlite3, limite 3)\n", built,
                baseline > 0 ? regen / baseline : 0.0);

    // Each kind: the selection and its first screen page.
    tri = db::Database::open(triPath);
    db::Database mondrel = db::Database::open(paths.data + QStringLiteral("mondrel.mdb"));
    db::Database compta = db::Database::open(paths.data + QStringLiteral("compta.mdb"));
    double worst = 0;
    QString worstKind;
    for (const QString& kind : statistics::statistics_kinds()) {
        statistics::Labels labels(mondrel, compta);
        const double t = kv::bench::elapsed_ms([&] {
            const statistics::SelectionQuery q = statistics::selection_query({}, kind, r.company);
            statistics::ScreenTotals totals;
            statistics::ScreenPage page;
            const statistics::PageFrame frame{kind, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2025")};
            // As the window does: the one-level kinds page over their groups.
            if (statistics::page_shape(kind) == statistics::PageShape::OneLevel) {
                tri.scalar(QStringLiteral("select 1 from statd limit 1"));
                statistics::OneLevelGroups groups = statistics::one_level_groups(tri, kind, q.where, q.params);
                statistics::draw_next_page(groups, totals, frame, labels, page);
            } else {
                db::Recordset rs = tri.openRecordset(q.sql, q.params);
                statistics::StatCursor c(&rs);
                statistics::draw_next_page(c, totals, frame, labels, page);
            }
        });
        if (t > worst) {
            worst = t;
            worstKind = kind;
        }
        std::printf("  (genre %-2s : sélection et première page %.1f ms)\n", qPrintable(kind), t);
    }
    std::printf("%-46s %9.2f ms   limite   200 ms  %s\n",
                qPrintable(QStringLiteral("Statistiques : sélection et 1re page (pire : %1)").arg(worstKind)), worst,
                worst <= 200 ? "ok" : "DEPASSE");
    if (!qEnvironmentVariableIsSet("KV_BENCH_KEEP")) QFile::remove(script);
}

}  // namespace kv::bench
