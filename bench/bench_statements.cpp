// The follow-up prints of the sales ledger on 20,000 invoices of a year (100,000 lines, half of
// them archived) and on sixteen times as many: the commission rebuild of statd beside the same
// statements run alone through Qt Sql over the whole period, with the slowest invoice saved at
// another desk meanwhile; and, at the bench size, the statements of every client for the year
// printed to a PDF file beside the selection read alone.

#include "bench/bench_sizes.h"
#include "bench/bench_support.h"
#include "bench/bench_desks.h"
#include "bench/replay.h"
#include "data/installation.h"
#include "data/sales_slices.h"
#include "data/schema.h"
#include "documents/commissions.h"
#include "documents/statements_rules.h"
#include "platform/db/db.h"
#include "platform/print/printer.h"
#include "shell/QV_variable.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <cstdio>

namespace kv::bench {

namespace {

// Invoices of 2026, five lines each, over the generated articles and clients: the odd ones in
// the archive "histofac.mdb", a credit note every fifty, every client receiving statements.
void statements_fill(const QString& dataFolder, int invoices) {
    const QString name = QStringLiteral("bench_statements_fill");
    {
        QSqlDatabase m = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        m.setDatabaseName(dataFolder + QStringLiteral("mondrel.mdb"));
        m.open();
        QSqlQuery q(m);
        q.exec(QStringLiteral("UPDATE strclient SET clt_edtr = 'O', clt_rep = substr('00' || (rowid % 7), -3)"));
        q.exec(QStringLiteral("DELETE FROM strtauxrep"));
        q.exec(QStringLiteral("INSERT INTO strtauxrep (c_rep, c_ref, c_tau) VALUES ('001', 'ZZZ', 2.5), ('002', 'ZZZ', 3)"));
        q.finish();
        m.close();
        // Each file's invoices in two statements (its headers, then their lines), the even
        // invoices in the sales file, the odd ones in the archive; the lines of a credit note (one
        // invoice in fifty) negative, the header's TTC the sum of its lines' in their order.
        for (const QString& file : {QStringLiteral("vente.mdb"), QStringLiteral("histofac.mdb")}) {
            const bool archive = file == QLatin1String("histofac.mdb");
            m.setDatabaseName(dataFolder + file);
            m.open();
            QSqlQuery d(m);
            plain_exec(d, QStringLiteral("ATTACH DATABASE ? AS m"), {dataFolder + QStringLiteral("mondrel.mdb")});
            d.exec(QStringLiteral("CREATE TEMP TABLE kv_refs (n INTEGER PRIMARY KEY, ref TEXT)"));
            d.exec(QStringLiteral("INSERT INTO temp.kv_refs SELECT row_number() OVER (ORDER BY rowid) - 1, art_ref FROM m.strarticle"));
            d.exec(QStringLiteral("CREATE TEMP TABLE kv_clients (n INTEGER PRIMARY KEY, clt TEXT)"));
            d.exec(QStringLiteral("INSERT INTO temp.kv_clients SELECT row_number() OVER (ORDER BY rowid) - 1, clt_cod FROM m.strclient"));
            d.exec(QStringLiteral("SELECT (SELECT count(*) FROM temp.kv_refs), (SELECT count(*) FROM temp.kv_clients)"));
            d.next();
            const int refs = std::max(1, d.value(0).toInt()), clients = std::max(1, d.value(1).toInt());
            d.finish();
            m.transaction();
            d.exec(QStringLiteral("DELETE FROM strfacl"));
            d.exec(QStringLiteral("DELETE FROM strface"));
            // Built by replacing names, not by arg(): the printf patterns would be taken for markers.
            const QString sign = QStringLiteral("(CASE WHEN i % 50 = 49 THEN -1.0 ELSE 1.0 END)");
            QStringList amounts;
            for (int k = 0; k < 5; ++k)
                amounts << QStringLiteral("(") + sign + QStringLiteral(" * ") + QString::number(1 + k % 3) +
                               QStringLiteral(" * (10.0 + (i + ") + QString::number(k) + QStringLiteral(") % 200) * 1.2)");
            const auto sql = [&](QString text) {
                // The invoice numbers i of this file: from 0 or 1, by two.
                return text
                    .replace(QStringLiteral("{numbers}"), QStringLiteral("WITH RECURSIVE k(i) AS (SELECT {first} UNION ALL "
                                                                         "SELECT i + 2 FROM k WHERE i + 2 < {invoices})"))
                    .replace(QStringLiteral("{first}"), archive ? QStringLiteral("1") : QStringLiteral("0"))
                    .replace(QStringLiteral("{invoices}"), QString::number(invoices))
                    .replace(QStringLiteral("{sign}"), sign)
                    .replace(QStringLiteral("{ttc}"), amounts.join(QStringLiteral(" + ")))
                    .replace(QStringLiteral("{datf}"), QStringLiteral("printf('%02d/%02d/2026', 1 + i % 28, 1 + (i / 28) % 12)"))
                    .replace(QStringLiteral("{refs}"), QString::number(refs))
                    .replace(QStringLiteral("{clients}"), QString::number(clients));
            };
            if (invoices > (archive ? 1 : 0)) {
                plain_exec(d, sql(QStringLiteral(
                    "{numbers}, l(i, j) AS (SELECT i, j FROM k, (SELECT 0 AS j UNION ALL SELECT 1 UNION ALL SELECT 2 UNION "
                    "ALL SELECT 3 UNION ALL SELECT 4)) INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_li1, fac_qte, "
                    "fac_px, fac_tar, fac_ht, fac_pa, fac_tva, fac_clt, fac_cpt) SELECT '2026', printf('%06d', i + 1), "
                    "printf('%03d', j + 1), r.ref, r.ref, {sign} * (1 + j % 3), 10.0 + (i + j) % 200, CASE WHEN j % 4 THEN "
                    "'H' ELSE 'T' END, {sign} * (1 + j % 3) * (10.0 + (i + j) % 200), (10.0 + (i + j) % 200) / 2, CAST(1 + "
                    "j % 3 AS TEXT), c.clt, 'N' FROM l JOIN temp.kv_refs r ON r.n = (i * 7 + j * 13) % {refs} JOIN "
                    "temp.kv_clients c ON c.n = i % {clients} ORDER BY i, j")));
                plain_exec(d, sql(QStringLiteral(
                    "{numbers} INSERT INTO strface (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_nom_edt, fac_l1, fac_l5, "
                    "fac_datf, tri_datf, fac_ech, fac_rglt, fac_rep, fac_chr, fac_rem, fac_mon, fac_eur, fac_ttc, fac_acpt, "
                    "fac_cpt) SELECT '2026', printf('%06d', i + 1), 'ENT', c.clt, 'CLIENT ' || c.clt, 'CLIENT ' || c.clt, "
                    "'Service comptable', '75001 PARIS', {datf}, printf('2026%02d%02d', 1 + (i / 28) % 12, 1 + i % 28), "
                    "{datf}, '01', '00' || (i % 3), '00' || (i % 5), CASE WHEN i % 7 THEN 0.0 ELSE 5.0 END, 'EUR', 100000, "
                    "{ttc}, 0, 'N' FROM k JOIN temp.kv_clients c ON c.n = i % {clients} ORDER BY i")));
            }
            m.commit();
            d.exec(QStringLiteral("DROP TABLE temp.kv_refs"));
            d.exec(QStringLiteral("DROP TABLE temp.kv_clients"));
            d.exec(QStringLiteral("DETACH DATABASE m"));
            d.finish();
            m.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
}

// The same statements as the rebuild, run alone through Qt Sql on one connection.
double statements_plain_rebuild(const QString& dataFolder, const QString& triPath) {
    const QString name = QStringLiteral("bench_statements_plain");
    double ms = 0;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.setDatabaseName(triPath);
        d.open();
        QSqlQuery q(d);
        // As the program's connections free pages (and so the attached files).
        q.exec(QStringLiteral("PRAGMA secure_delete=FAST"));
        q.exec(QStringLiteral("ATTACH DATABASE '%1mondrel.mdb' AS com_m").arg(dataFolder));
        q.exec(QStringLiteral("ATTACH DATABASE '%1vente.mdb' AS com_v").arg(dataFolder));
        q.exec(QStringLiteral("ATTACH DATABASE '%1histofac.mdb' AS com_h").arg(dataFolder));
        ms = elapsed_ms([&] {
            for (const char* sql :
                 {"DROP TABLE IF EXISTS temp.com_art",
                  "CREATE TEMP TABLE com_art (art_ref TEXT COLLATE NOCASE PRIMARY KEY, art_fam, art_fou, art_crp)",
                  "INSERT INTO temp.com_art SELECT art_ref, art_fam, art_fou, art_crp FROM com_m.strarticle WHERE rowid IN "
                  "(SELECT min(rowid) FROM com_m.strarticle GROUP BY art_ref)",
                  "DROP TABLE IF EXISTS temp.com_clt",
                  "CREATE TEMP TABLE com_clt (clt_cod TEXT COLLATE NOCASE PRIMARY KEY, clt_nom, clt_l5, clt_fam, clt_rep)",
                  "INSERT INTO temp.com_clt SELECT clt_cod, clt_nom, clt_l5, clt_fam, clt_rep FROM com_m.strclient WHERE "
                  "rowid IN (SELECT min(rowid) FROM com_m.strclient GROUP BY clt_cod)",
                  "DROP TABLE IF EXISTS temp.com_tva",
                  "CREATE TEMP TABLE com_tva (par1_cde TEXT COLLATE NOCASE PRIMARY KEY, par1_tx)",
                  "INSERT INTO temp.com_tva SELECT par1_cde, par1_tx FROM com_m.strparfac WHERE rowid IN "
                  "(SELECT min(rowid) FROM com_m.strparfac GROUP BY par1_cde)",
                  "BEGIN IMMEDIATE", "DROP TABLE IF EXISTS main.statd_plain",
                  "CREATE TABLE main.statd_plain AS SELECT * FROM main.statd WHERE 0"})
                q.exec(QString::fromLatin1(sql));
            for (const auto& [source, schema] : {std::pair{documents::commissions::Source::Current, "com_v"},
                                                 {documents::commissions::Source::Archive, "com_h"}}) {
                // The same statement over the whole period at once.
                q.prepare(documents::commissions::rebuild_statement(source, QString::fromLatin1(schema),
                                                                    QStringLiteral("main.statd_plain"))
                              .replace(data::sales_slice_condition(QStringLiteral("h")),
                                       QStringLiteral("h.tri_datf >= ? AND h.tri_datf <= ?")));
                q.addBindValue(QStringLiteral("20260101"));
                q.addBindValue(QStringLiteral("20261231"));
                q.exec();
            }
            // The rows alone: no index (the rebuild's own index is its work, not the baseline's).
            q.exec(QStringLiteral("DROP TABLE main.statd_plain"));
            q.exec(QStringLiteral("COMMIT"));
        });
        q.finish();
        d.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ms;
}

}  // namespace

void bench_statements(const data::InstallationPaths& paths) {
    const GlobalContext& g = gv();
    const QString triPath = g.chemin_user + QStringLiteral("tri.mdb");
    // The commission rebuild at the bench size and at sixteen times as many invoices, each the
    // best of three beside the same statements run alone over the whole period (best of three
    // too), then once more while another desk saves invoices. The statements' PDF is made at
    // the bench size, so the large size comes first.
    const int sizes[2] = {16, 1};
    double rebuild[2] = {0, 0}, plain[2] = {0, 0};
    long peak[2] = {-1, -1};  // of the first rebuild, which also warms the files
    for (int i = 0; i < 2; ++i) {
        const int invoices = 20000 * sizes[i];
        std::printf("\nCommissions (%d factures, %d lignes, moitié archivées ; %dx)\n", invoices, invoices * 5, sizes[i]);
        statements_fill(paths.data, invoices);
        int rows = 0;
        {
            db::Database tri = db::Database::open(triPath);
            // The peak of the same runs: each rebuild replaces statd whole.
            peak[i] = run_peak_mb([&] {
                rebuild[i] = best_ms(3, nullptr, [&] {
                    documents::commissions::rebuild_statd(tri, paths.data, QStringLiteral("20260101"),
                                                          QStringLiteral("20261231"));
                });
            });
            rows = tri.scalar(QStringLiteral("select count(*) from statd")).toInt();
            tri.close();
        }
        plain[i] = statements_plain_rebuild(paths.data, triPath);
        for (int run = 1; run < runs_for(3, plain[i]); ++run)
            plain[i] = std::min(plain[i], statements_plain_rebuild(paths.data, triPath));
        const QString what = QStringLiteral("Commissions : reconstruction de statd (%1x)").arg(sizes[i]);
        // A rebuild that wrote no commission line measured nothing.
        if (!run_done(rows > 0, qPrintable(what), QStringLiteral("aucune ligne de commission écrite"))) continue;
        ratio_figure(qPrintable(what), 2, {rebuild[i], plain[i]}, [&] {
            db::Database tri = db::Database::open(triPath);
            InTurn again;
            for (int run = 0; run < 3; ++run) {
                again.value = std::min(again.value, elapsed_ms([&] {
                    documents::commissions::rebuild_statd(tri, paths.data, QStringLiteral("20260101"),
                                                          QStringLiteral("20261231"));
                }));
                again.baseline = std::min(again.baseline, statements_plain_rebuild(paths.data, triPath));
            }
            rebuild[i] = std::min(rebuild[i], again.value);
            plain[i] = std::min(plain[i], again.baseline);
            return again;
        });
        std::printf("  (%d lignes ; %.2f fois les mêmes instructions seules sans index, limite 2)\n", rows,
                    plain[i] > 0 ? rebuild[i] / plain[i] : 0.0);
        print_memory(qPrintable(QStringLiteral("  mémoire de la reconstruction (%1x)").arg(sizes[i])), peak[i]);
        const DeskSaves saves = saves_beside(paths, [&] {
            db::Database tri = db::Database::open(triPath);
            documents::commissions::rebuild_statd(tri, paths.data, QStringLiteral("20260101"), QStringLiteral("20261231"));
        });
        print_saves(qPrintable(QStringLiteral("la reconstruction des commissions (%1x)").arg(sizes[i])), saves);
        std::fflush(stdout);
    }
    std::printf("  (croissance 16x/1x : reconstruction %.1f, instructions seules %.1f)\n",
                rebuild[1] > 0 ? rebuild[0] / rebuild[1] : 0.0, plain[1] > 0 ? plain[0] / plain[1] : 0.0);

    // The statements of every client for the year, to a PDF file, beside the invoices of the year
    // read alone through Qt Sql and the same pages drawn by QPainter alone (from the operations
    // of the run recorded once): pages that no statement can draw set-based.
    const QString pdf = paths.data + QStringLiteral("bench_releves.pdf");
    int statements = 0;
    const auto print_to = [&](print::Printer& printer) {
        db::Database vente = db::Database::open(paths.data + QStringLiteral("vente.mdb"), db::OpenMode::ReadOnly);
        db::Database mondrel = db::Database::open(paths.data + QStringLiteral("mondrel.mdb"), db::OpenMode::ReadOnly);
        const auto sel = documents::statements::select_invoices(vente, QStringLiteral("20260101"), QStringLiteral("20261231"),
                                                                QStringLiteral("000000"));
        documents::statements::StatementRun run;
        run.company = {g.cod_ste, g.nom_ste};
        run.debText = QStringLiteral("01/01/2026");
        run.finText = QStringLiteral("31/12/2026");
        run.main = &sel;
        run.clients = documents::statements::statement_clients(mondrel);
        run.paymentLabels = documents::statements::payment_labels(mondrel);
        statements = documents::statements::print_statements(printer, run);
        printer.endDoc();
    };
    const print::Recording pages = [&] {
        print::RecordingScope scope;
        print_to(scope.printer());
        return scope.recording();
    }();
    QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_statements_base"));
    base.setDatabaseName(paths.data + QStringLiteral("vente.mdb"));
    base.open();
    const QString bare = pdf + QStringLiteral(".seul.pdf");
    ratio_figure("Relevés de tous les clients sur un an en PDF", 2,
                 in_turn(
                     3, nullptr,
                     [&] {
                         auto printer = print::Printer::makePdf(pdf);
                         print_to(*printer);
                     },
                     [&] {
                         plain_rows(base,
                                    QStringLiteral("select * from strface where tri_datf >= ? and tri_datf <= ? and "
                                                   "fac_lg = 'ENT' order by fac_clt, fac_no"),
                                    {QStringLiteral("20260101"), QStringLiteral("20261231")}, -1);
                         replay_pages(pages, {}, bare);
                     }),
                 "lecture+QPainter");
    QFile::remove(bare);
    base.close();
    base = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench_statements_base"));
    std::printf("  (%d relevés, %lld octets)\n", statements, static_cast<long long>(QFile(pdf).size()));
    if (!qEnvironmentVariableIsSet("KV_BENCH_KEEP")) QFile::remove(pdf);
}

}  // namespace kv::bench

namespace kv::bench {

// The statements of a client of a distributor's size: every n-th invoice of the ledger is its
// own, four hundred over the years whatever the ledger's size; it receives statements.
// Its statement of the five years printed to a PDF file, beside the selection read alone.
void bench_statements_client(const data::InstallationPaths& paths, int size, SizedFigures& figures) {
    const QString client = QStringLiteral("C00042");
    const QString ventePath = paths.data + QStringLiteral("vente.mdb");
    {
        const db::Database vente = db::Database::open(ventePath);
        const int every = std::max(1, vente.scalar(QStringLiteral("select count(*) from strface")).toInt() / 400);
        db::in_transaction(vente, [&] {
            // Its turn among the clients goes to its neighbour, so that it has as many invoices at
            // every size.
            for (const char* table : {"strface", "strfacl"})
                vente.execute(QStringLiteral("update %1 set fac_clt = 'C00043' where fac_clt = ?").arg(QLatin1String(table)),
                              {client});
            const QString his = QStringLiteral("cast(fac_no as integer) % %1 = 0").arg(every);
            vente.execute(QStringLiteral("update strface set fac_clt = ?, fac_nom = ?, fac_nom_edt = ? where ") + his,
                          {client, QStringLiteral("CLIENT ") + client, QStringLiteral("CLIENT ") + client});
            vente.execute(QStringLiteral("update strfacl set fac_clt = ? where ") + his, {client});
        });
        const db::Database mondrel = db::Database::open(paths.data + QStringLiteral("mondrel.mdb"));
        mondrel.execute(QStringLiteral("update strclient set clt_edtr = 'O' where clt_cod = ?"), {client});
    }
    const QString deb = QStringLiteral("20210101"), fin = QStringLiteral("20251231");
    const QString pdf = paths.data + QStringLiteral("bench_releve_client.pdf");
    int invoices = 0;
    const auto print_to = [&](print::Printer& printer) {
        const db::Database vente = db::Database::open(ventePath, db::OpenMode::ReadOnly);
        const db::Database mondrel = db::Database::open(paths.data + QStringLiteral("mondrel.mdb"), db::OpenMode::ReadOnly);
        const auto sel = documents::statements::select_invoices(vente, deb, fin, client);
        documents::statements::StatementRun run;
        run.company = {gv().cod_ste, gv().nom_ste};
        run.debText = QStringLiteral("01/01/2021");
        run.finText = QStringLiteral("31/12/2025");
        run.main = &sel;
        run.clients = documents::statements::statement_clients(mondrel);
        run.paymentLabels = documents::statements::payment_labels(mondrel);
        documents::statements::print_statements(printer, run);
        printer.endDoc();
        invoices = static_cast<int>(sel.size());
    };
    const auto printed = [&] {
        return best_ms(3, {}, [&] {
            auto printer = print::Printer::makePdf(pdf);
            print_to(*printer);
        });
    };
    double first = 0;
    const long peak = run_peak_mb([&] { first = printed(); });
    // The baseline: the client's invoices read alone through Qt Sql and the same pages drawn by
    // QPainter alone, the best of three.
    const print::Recording pages = [&] {
        print::RecordingScope scope;
        print_to(scope.printer());
        return scope.recording();
    }();
    const QString bare = pdf + QStringLiteral(".seul.pdf");
    const auto reads = [&] {
        double read = 1e12;
        {
            QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_statements_client"));
            base.setDatabaseName(ventePath);
            base.open();
            for (int i = 0; i < 3; ++i)
                read = std::min(read, elapsed_ms([&] {
                    plain_rows(base,
                               QStringLiteral("select * from strface where tri_datf >= ? and tri_datf <= ? and fac_lg = 'ENT' "
                                              "and fac_clt = ? order by fac_clt, fac_no"),
                               {deb, fin, client}, -1);
                    replay_pages(pages, {}, bare);
                }));
            base.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench_statements_client"));
        return read;
    };
    figures.recordRatio(QStringLiteral("Relevé d'un client sur cinq ans en PDF"), 2, size, first, reads(), peak,
                        QStringLiteral("%1 factures du client").arg(invoices),
                        [&] {
                            const double again = printed();
                            return InTurn{again, reads()};
                        },
                        1.5);
    QFile::remove(pdf);
    QFile::remove(bare);
}

}  // namespace kv::bench
