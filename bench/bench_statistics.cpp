// The statistics measurements, at the bench company's 100,000 invoice lines and at sixteen
// times as many: the work table rebuilt beside the plain INSERT ... SELECT with the same joins
// run by the sqlite3 shell alone, and each kind's selection with its first screen page.

#include "bench/bench_desks.h"
#include "bench/bench_support.h"
#include "data/installation.h"
#include "data/schema.h"
#include "platform/db/db.h"
#include "shell/QV_variable.h"
#include "statistics/QV_staedt.h"
#include "statistics/staedt_build.h"
#include "statistics/staedt_kinds.h"
#include "statistics/staedt_pages.h"
#include "statistics/staedt_select.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QStringList>
#include <cstdio>
#include <utility>
#include <vector>

namespace kv::bench {

namespace {


// Invoices of two years, five lines each, over the generated articles and clients, a credit
// note every fifty invoices; each table in one statement.
void stat_fill(const QString& dataFolder, int lines);

void stat_invoices(const QString& dataFolder, int lines) {
    stat_fill(dataFolder, lines);
    QSqlDatabase::removeDatabase(QStringLiteral("bench_stat_fill"));
}

void stat_fill(const QString& dataFolder, int lines) {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_stat_fill"));
    d.setDatabaseName(dataFolder + QStringLiteral("vente.mdb"));
    d.open();
    {
        QSqlQuery q(d);
        q.exec(QStringLiteral("ATTACH DATABASE '%1' AS m").arg(dataFolder + QStringLiteral("mondrel.mdb")));
        q.exec(QStringLiteral("CREATE TEMP TABLE kv_refs (n INTEGER PRIMARY KEY, ref TEXT)"));
        q.exec(QStringLiteral("INSERT INTO temp.kv_refs SELECT row_number() OVER (ORDER BY rowid) - 1, art_ref FROM m.strarticle"));
        q.exec(QStringLiteral("CREATE TEMP TABLE kv_clients (n INTEGER PRIMARY KEY, clt TEXT)"));
        q.exec(QStringLiteral("INSERT INTO temp.kv_clients SELECT row_number() OVER (ORDER BY rowid) - 1, clt_cod FROM m.strclient"));
        q.exec(QStringLiteral("SELECT (SELECT count(*) FROM temp.kv_refs), (SELECT count(*) FROM temp.kv_clients)"));
        q.next();
        const int refs = std::max(1, q.value(0).toInt()), clients = std::max(1, q.value(1).toInt());
        const int invoices = lines / 5;
        d.transaction();
        // The measure is on its own invoices: those of the benches before it are set aside.
        q.exec(QStringLiteral("DELETE FROM strfacl"));
        q.exec(QStringLiteral("DELETE FROM strface"));
        // Built by replacing names, not by arg(): the printf patterns would be taken for markers.
        const auto sql = [&](QString text) {
            return text.replace(QStringLiteral("{aa}"), QStringLiteral("(CASE WHEN i % 2 THEN '2025' ELSE '2024' END)"))
                .replace(QStringLiteral("{day}"), QStringLiteral("(1 + i % 28)"))
                .replace(QStringLiteral("{month}"), QStringLiteral("(1 + (i / 28) % 12)"))
                .replace(QStringLiteral("{qte}"), QStringLiteral("((CASE WHEN i % 50 = 49 THEN -1.0 ELSE 1.0 END) * (1 + j % 3))"))
                .replace(QStringLiteral("{px}"), QStringLiteral("(10.0 + (i + j) % 200)"))
                .replace(QStringLiteral("{invoices}"), QString::number(invoices))
                .replace(QStringLiteral("{lines}"), QString::number(invoices * 5))
                .replace(QStringLiteral("{refs}"), QString::number(refs))
                .replace(QStringLiteral("{clients}"), QString::number(clients));
        };
        plain_exec(q, sql(QStringLiteral(
                          "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < {invoices}) "
                          "INSERT INTO strface (fac_aa, fac_no, fac_lg, fac_datf, tri_datf, fac_clt, fac_rep, fac_chr, fac_rem, "
                          "fac_mon, fac_cpt) SELECT {aa}, printf('%06d', i / 2 + 1), 'ENT', printf('%02d/%02d/', {day}, {month}) "
                          "|| {aa}, {aa} || printf('%02d%02d', {month}, {day}), c.clt, 'R' || (i % 9), 'H' || (i % 13), CASE "
                          "WHEN i % 7 THEN 0.0 ELSE 5.0 END, 'EUR', 'N' FROM k JOIN temp.kv_clients c ON c.n = i % {clients} "
                          "ORDER BY i")));
        plain_exec(q, sql(QStringLiteral(
                          "WITH RECURSIVE k(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM k WHERE n + 1 < {lines}), l(i, j) AS "
                          "(SELECT n / 5, n % 5 FROM k) INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_li1, fac_qte, "
                          "fac_px, fac_tar, fac_ht, fac_pa, fac_tva, fac_clt, fac_fou, fac_cpt) SELECT {aa}, printf('%06d', i / 2 "
                          "+ 1), printf('%03d', j + 1), r.ref, r.ref, {qte}, {px}, CASE WHEN j % 4 THEN 'H' ELSE 'T' END, {qte} * "
                          "{px}, {px} / 2, CAST(1 + j % 3 AS TEXT), c.clt, CASE WHEN j % 2 THEN NULL ELSE 'F00012' END, 'N' FROM "
                          "l JOIN temp.kv_refs r ON r.n = (i * 7 + j * 13) % {refs} JOIN temp.kv_clients c ON c.n = i % "
                          "{clients} ORDER BY i, j")));
        d.commit();
        q.finish();
        q.exec(QStringLiteral("DROP TABLE temp.kv_refs"));
        q.exec(QStringLiteral("DROP TABLE temp.kv_clients"));
        q.exec(QStringLiteral("DETACH DATABASE m"));
    }
    d.close();
}


// The plain statement the rebuild is measured against: the same lines, the same joins (headers,
// lines, articles, clients, catalogue prices, rates, families), every field of the work table
// filled from them in one INSERT ... SELECT without the rounding rules, and no index: the rows
// alone (the rebuild makes only the index the window opens on; the kinds make theirs when
// first read, which the pages' figures count).
QString stat_plain_statement(const QString& schema) {
    return QStringLiteral(
               "INSERT INTO main.statd (sta_aa, sta_no, sta_lg, sta_imm, sta_ref, sta_li1, sta_li2, sta_id1, sta_id2, "
               "sta_pvt, sta_typ, sta_ste, sta_dst, sta_dpr, sta_qte, sta_pa, sta_px, sta_remx, sta_pv, sta_ht, sta_tva, "
               "sta_clt, sta_nho, sta_tip, sta_dep, sta_tar, sta_ttc, sta_nbl, sta_cpt, sta_fimm, sta_fref, sta_imp, "
               "sta_fou, sta_datf, sta_mon, sta_eur, sta_rep, sta_mac, sta_rem, sta_chr, sta_fam, sta_crp, sta_regf, "
               "sta_cdf, sta_nom, sta_cp, sta_vil, sta_net, sta_brut, sta_achat, sta_marge, sta_pourc) "
               "SELECT l.fac_aa, l.fac_no, l.fac_lg, l.fac_imm, l.fac_ref, l.fac_li1, l.fac_li2, l.fac_id1, l.fac_id2, "
               "l.fac_pvt, l.fac_typ, l.fac_ste, l.fac_dst, l.fac_dpr, l.fac_qte, l.fac_pa, l.fac_px, l.fac_remx, "
               "l.fac_pv, l.fac_ht, l.fac_tva, l.fac_clt, l.fac_nho, '', l.fac_dep, l.fac_tar, l.fac_ttc, l.fac_no, "
               "l.fac_cpt, l.fac_fimm, l.fac_fref, l.fac_imp, l.fac_fou, h.tri_datf, h.fac_mon, h.fac_eur, h.fac_rep, "
               "'EUR', h.fac_rem, h.fac_chr, a.art_fam, a.art_crp, p.fam_dep, c.clt_fam, c.clt_nom, "
               "substr(c.clt_l5, 1, 5), substr(c.clt_l5, 7), l.fac_ht, l.fac_px * l.fac_qte, l.fac_qte * coalesce(fc.pa, l.fac_pa), "
               "l.fac_ht - l.fac_qte * coalesce(fc.pa, l.fac_pa), t.taux "
               "FROM %1.strface h JOIN %1.strfacl l ON l.fac_aa = h.fac_aa AND l.fac_no = h.fac_no "
               "LEFT JOIN stat_m.strarticle a ON a.art_ref = l.fac_ref "
               "LEFT JOIN stat_m.strclient c ON c.clt_cod = h.fac_clt "
               "LEFT JOIN temp.stat_cat fc ON fc.ref = l.fac_ref "
               "LEFT JOIN temp.stat_taux t ON t.code IS l.fac_tva AND t.datf IS h.fac_datf "
               "LEFT JOIN stat_m.strparam p ON p.cod_par = 'A' AND p.num_par = a.art_fam "
               "WHERE h.tri_datf >= '20240101' AND h.tri_datf <= '20251231' AND h.fac_lg = 'ENT' AND "
               "l.fac_lg <> '000' AND l.fac_qte IS NOT NULL AND l.fac_qte <> 0 "
               "ORDER BY h.fac_aa, h.fac_no, l.rowid")
        .arg(schema);
}

struct StatFigures {
    DeskSaves saves;
    double rebuild = 0, plain = 0, worstPage = 0, window = 0, worstFirst = 0;
    QString worstKind, worstFirstKind;
    int rows = 0;
    long peakMb = -1;  // of one rebuild
};

StatFigures stat_measure(const data::InstallationPaths& paths, int lines) {
    StatFigures f;
    stat_invoices(paths.data, lines);
    const GlobalContext& g = gv();
    statistics::BuildRequest r;
    r.company = g.cod_ste;
    r.kind = QStringLiteral("1");
    r.deb = QStringLiteral("20240101");
    r.fin = QStringLiteral("20251231");
    r.dataFolder = paths.data;
    const QString triPath = g.chemin_user + QStringLiteral("tri.mdb");
    QString plainTable;
    {
        db::Database tri = statistics::open_work_database(g.chemin_user);
        // The best of three (the first also warms the file cache; the disk may still be writing
        // the invoices just made).
        // The peak of the same runs: each rebuild replaces the table whole, the highest of them
        // is one rebuild's.
        f.peakMb = kv::bench::run_peak_mb(
            [&] { f.rebuild = kv::bench::best_ms(3, nullptr, [&] { f.rows = statistics::regenerate(tri, r); }); });
        db::Recordset ddl = tri.openRecordset(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'statd'"));
        plainTable = ddl.value(0).toString();
        plainTable.replace(QRegularExpression(QStringLiteral("^CREATE TABLE\\s+(\"statd\"|statd)")),
                           QStringLiteral("CREATE TABLE main.statd_plain"));
    }

    // The plain statement through the sqlite3 shell alone: attach, rates, empty, insert.
    const QString script = paths.data + QStringLiteral("bench_statistics.sql");
    {
        QFile file(script);
        file.open(QIODevice::WriteOnly);
        QString s;
        s += QStringLiteral("ATTACH DATABASE '%1mondrel.mdb' AS stat_m;\n").arg(paths.data);
        s += QStringLiteral("ATTACH DATABASE '%1vente.mdb' AS stat_v;\nATTACH DATABASE '%1histofac.mdb' AS stat_h;\n")
                 .arg(paths.data);
        s += QStringLiteral(
            "CREATE TEMP TABLE stat_taux (code TEXT, datf TEXT, taux REAL);\n"
            "INSERT INTO stat_taux SELECT DISTINCT l.fac_tva, h.fac_datf, coalesce((SELECT par1_tx FROM "
            "stat_m.strparfac WHERE par1_cde = l.fac_tva), 20) FROM stat_v.strface h JOIN stat_v.strfacl l ON "
            "l.fac_aa = h.fac_aa AND l.fac_no = h.fac_no WHERE h.tri_datf >= '20240101' AND h.tri_datf <= "
            "'20251231' AND h.fac_lg = 'ENT';\n");
        // The catalogue price of a reference, its first row, as the rebuild reads it.
        s += QStringLiteral("ATTACH DATABASE '%1fouach.mdb' AS stat_f;\n"
                            "CREATE TEMP TABLE stat_cat (ref TEXT COLLATE NOCASE, pa);\n"
                            "INSERT INTO stat_cat SELECT fouach_ref, fouach_pa FROM stat_f.strfouach WHERE rowid IN "
                            "(SELECT min(rowid) FROM stat_f.strfouach GROUP BY fouach_ref);\n"
                            "CREATE INDEX temp.stat_cat_ref ON stat_cat (ref);\n")
                 .arg(paths.data);
        // The table declared as the program declares statd (its texts compare without case, in
        // the table and in its indexes), filled first, then indexed, as SQLite fills a table best.
        s += QStringLiteral("DROP TABLE IF EXISTS main.statd_plain;\n%1;\nBEGIN IMMEDIATE;\n").arg(plainTable);
        for (const QString& source : {QStringLiteral("stat_v"), QStringLiteral("stat_h")})
            s += stat_plain_statement(source).replace(QStringLiteral("INSERT INTO main.statd "),
                                                      QStringLiteral("INSERT INTO main.statd_plain ")) +
                 QStringLiteral(";\n");
        // No index and no totals: the rows alone, as the statement writes them.
        s += QStringLiteral("COMMIT;\nDROP TABLE main.statd_plain;\n");
        file.write(s.toUtf8());
    }
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (!shell.isEmpty()) {
        auto run = [&] {
            QProcess p;
            p.setStandardInputFile(script);
            p.start(shell, {triPath});
            p.waitForFinished(-1);
            if (p.exitCode() != 0) std::printf("  (sqlite3 : %s)\n", p.readAllStandardError().constData());
        };
        f.plain = kv::bench::best_ms(3, nullptr, run);
    }
    if (!qEnvironmentVariableIsSet("KV_BENCH_KEEP")) QFile::remove(script);

    // The table the program built, while another desk saves invoices, then each kind: its
    // selection and its first screen page.
    f.saves = saves_beside(paths, [&] {
        db::Database tri = statistics::open_work_database(g.chemin_user);
        statistics::regenerate(tri, r);
    });
    // The window opened on the table built (it names the first and the last invoice), until painted.
    {
        gv().num_choix = QStringLiteral("1");
        statistics::QV_staedt* w = nullptr;
        f.window = kv::bench::elapsed_shown_ms([&] {
            w = new statistics::QV_staedt;
            w->show();
        });
        delete w;  // its files closed before the next measures
        QApplication::processEvents();
    }
    db::Database tri = db::Database::open(triPath);
    db::Database mondrel = db::Database::open(paths.data + QStringLiteral("mondrel.mdb"));
    db::Database compta = db::Database::open(paths.data + QStringLiteral("compta.mdb"));
    for (const QString& kind : statistics::statistics_kinds()) {
        statistics::Labels labels(mondrel, compta);
        // The first read of a kind since the rebuild makes the index its pages read by.
        double first = 0;
        const auto read = [&] {
            const statistics::SelectionQuery q = statistics::selection_query({}, kind, r.company);
            statistics::ScreenTotals totals;
            statistics::ScreenPage page;
            const statistics::PageFrame frame{kind, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2025")};
            // As the window does: the one-level and two-level kinds page over their groups, kind
            // "52" over a client at a time.
            if (statistics::page_shape(kind) == statistics::PageShape::OneLevel) {
                statistics::OneLevelGroups groups = statistics::one_level_groups(tri, kind, q.where, q.params);
                statistics::draw_next_page(groups, totals, frame, labels, page);
            } else if (statistics::page_shape(kind) == statistics::PageShape::ThreeLevel) {
                statistics::ClientPages clients = statistics::client_pages(tri, q.where, q.params);
                statistics::draw_next_page(clients, totals, frame, labels, page);
            } else if (statistics::page_shape(kind) == statistics::PageShape::TwoLevel) {
                statistics::TwoLevelGroups pairs = statistics::two_level_groups(tri, kind, q.where, q.params);
                statistics::draw_next_page(pairs, totals, frame, labels, page);
            } else {
                db::Recordset rs = tri.openRecordset(q.sql, q.params);
                statistics::StatCursor c(&rs);
                statistics::draw_next_page(c, totals, frame, labels, page);
            }
        };
        first = kv::bench::elapsed_ms([&] {
            statistics::ensure_kind_indexes(tri, kind);
            read();
        });
        const double t = kv::bench::elapsed_ms(read);
        if (t > f.worstPage) {
            f.worstPage = t;
            f.worstKind = kind;
        }
        if (first > f.worstFirst) {
            f.worstFirst = first;
            f.worstFirstKind = kind;
        }
        std::printf("  (genre %-2s : sélection et première page %.1f ms ; à la première lecture, son index compris, "
                    "%.1f ms)\n",
                    qPrintable(kind), t, first);
        std::fflush(stdout);
    }
    return f;
}

}  // namespace

void bench_statistics(const data::InstallationPaths& paths) {
    // The bench company's invoice lines, then sixteen times as many.
    const int base = 100000;
    StatFigures at[2];
    const int factors[2] = {1, 16};
    for (int i = 0; i < 2; ++i) {
        std::printf("\nStatistiques : %d lignes de factures (%dx)\n", base * factors[i], factors[i]);
        at[i] = stat_measure(paths, base * factors[i]);
        const QString size = QStringLiteral(" (%1x)").arg(factors[i]);
        // A rebuild that wrote no statistics line measured nothing.
        if (!kv::bench::run_done(at[i].rows > 0, qPrintable(QStringLiteral("Statistiques : régénération") + size),
                                 QStringLiteral("aucune ligne de statistiques écrite")))
            continue;
        // A miss is measured again once: the rebuild and its baseline, and the first pages.
        bool again = false;
        const auto measure_again = [&] {
            if (again) return;
            again = true;
            std::printf("  (un chiffre hors limite : les statistiques mesurées à nouveau)\n");
            const StatFigures next = stat_measure(paths, base * factors[i]);
            at[i].rebuild = std::min(at[i].rebuild, next.rebuild);
            at[i].plain = std::min(at[i].plain, next.plain);
            if (next.worstPage < at[i].worstPage) {
                at[i].worstPage = next.worstPage;
                at[i].worstKind = next.worstKind;
            }
        };
        kv::bench::ratio_figure(
            qPrintable(QStringLiteral("Statistiques : régénération") + size), 2, {at[i].rebuild, at[i].plain},
            [&] {
                measure_again();
                return kv::bench::InTurn{at[i].rebuild, at[i].plain};
            },
            "sqlite3 seul");
        std::printf("  (%d lignes de statistiques, %.2f fois l'INSERT ... SELECT simple du shell sqlite3 sans index, "
                    "limite 2)\n",
                    at[i].rows, at[i].plain > 0 ? at[i].rebuild / at[i].plain : 0.0);
        kv::bench::print_memory(qPrintable(QStringLiteral("  mémoire de la régénération") + size), at[i].peakMb);
        print_saves(qPrintable(QStringLiteral("la régénération%1").arg(size)), at[i].saves);
        // The first page has no baseline: a limit in milliseconds.
        bool measured = false;
        kv::bench::ms_figure(qPrintable(QStringLiteral("Statistiques : 1re page%1").arg(size)), 200, [&] {
            if (measured) measure_again();
            measured = true;
            return at[i].worstPage;
        });
        std::printf("  (pire genre : %s)\n", qPrintable(at[i].worstKind));
        std::printf("  (première lecture la plus longue d'un genre, son index compris : %.1f ms, genre %s)\n",
                    at[i].worstFirst, qPrintable(at[i].worstFirstKind));
        std::printf("  (fenêtre des statistiques ouverte sur ces lignes : %.1f ms)\n", at[i].window);
        std::fflush(stdout);
    }
    std::printf("  (croissance 16x/1x : régénération %.1f, sqlite3 seul %.1f, 1re page %.1f)\n",
                at[0].rebuild > 0 ? at[1].rebuild / at[0].rebuild : 0.0, at[0].plain > 0 ? at[1].plain / at[0].plain : 0.0,
                at[0].worstPage > 0 ? at[1].worstPage / at[0].worstPage : 0.0);
}

}  // namespace kv::bench
