// The accounting transfer of a distributor's quarter: 5,000 invoices of five lines each, their
// journal, the export file of the company and their marking, beside the same reads done alone
// through Qt Sql on the same files.

#include "accounting/trsfac_run.h"
#include "data/installation.h"
#include "platform/db/db.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

namespace kv::bench {
namespace {

constexpr int kAccountingInvoices = 5000;
constexpr int kAccountingLines = 5;

void accounting_fill(const data::InstallationPaths& paths) {
    const db::Database mondrel = db::Database::open(paths.data + QStringLiteral("mondrel.mdb"));
    db::in_transaction(mondrel, [&] {
        mondrel.execute(QStringLiteral("update strarticle set art_cpt = '70700000' || (rowid % 7), "
                                       "art_cpts = '70720000' || (rowid % 3)"));
        mondrel.execute(QStringLiteral("update strclient set clt_exp = case when rowid % 10 = 0 then 'I' else 'N' end, "
                                       "clt_ccmx = 'CLI' || clt_cod"));
        mondrel.execute(QStringLiteral("insert into strparfac (par1_cde, par1_tx, par1_cpt) values ('1', 20, '445710000')"));
    });
    const QStringList clients = [&] {
        QStringList c;
        for (db::Recordset rs = mondrel.openRecordset(QStringLiteral("select clt_cod from strclient order by rowid"));
             !rs.eof(); rs.moveNext())
            c << rs.text(QStringLiteral("clt_cod"));
        return c;
    }();
    const QStringList articles = [&] {
        QStringList a;
        for (db::Recordset rs = mondrel.openRecordset(QStringLiteral("select art_ref from strarticle order by rowid"));
             !rs.eof(); rs.moveNext())
            a << rs.text(QStringLiteral("art_ref"));
        return a;
    }();
    const db::Database vente = db::Database::open(paths.data + QStringLiteral("vente.mdb"));
    db::in_transaction(vente, [&] {
        for (int i = 0; i < kAccountingInvoices; ++i) {
            const QString no = QString::number(100000 + i);
            const int day = i % 28 + 1, month = i % 3 + 1;
            const QString datf = QStringLiteral("%1/%2/2024").arg(day, 2, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
            const QString tri = QStringLiteral("2024%1%2").arg(month, 2, 10, QLatin1Char('0')).arg(day, 2, 10, QLatin1Char('0'));
            const QString client = clients.value(i % std::max<qsizetype>(1, clients.size()));
            double ht = 0;
            vente.execute(QStringLiteral("insert into strfacl (fac_aa, fac_no, fac_lg, fac_cpt) values ('2024', ?, '000', 'N')"),
                          {no});
            for (int l = 1; l <= kAccountingLines; ++l) {
                const double amount = (i % 97 + l) * 10.0 + 0.25 * l;
                ht += amount;
                vente.execute(QStringLiteral("insert into strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_ht, fac_tva, fac_clt, "
                                             "fac_cpt) values ('2024', ?, ?, ?, ?, '1', ?, 'N')"),
                              {no, QStringLiteral("%1").arg(l, 3, 10, QLatin1Char('0')),
                               articles.value((i * 7 + l) % std::max<qsizetype>(1, articles.size())), amount, client});
            }
            const double tva = std::round(ht * 20.0) / 100.0;
            vente.execute(QStringLiteral("insert into strface (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_datf, tri_datf, "
                                         "fac_ech, fac_mon, fac_eur, fac_cpt, fac_ht, fac_tv1, fac_ttc) values "
                                         "('2024', ?, 'ENT', ?, ?, ?, ?, ?, 'EUR', 100000, 'N', ?, ?, ?)"),
                          {no, client, QStringLiteral("CLIENT ") + client, datf, tri, datf, ht, tva, ht + tva});
        }
    });
}

// The reads of the transfer through Qt Sql alone: the selection, the lines of each invoice,
// its client and the article of each line.
double accounting_baseline(const data::InstallationPaths& paths) {
    QElapsedTimer t;
    t.start();
    {
        QSqlDatabase v = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_acc_v"));
        v.setDatabaseName(paths.data + QStringLiteral("vente.mdb"));
        v.open();
        QSqlDatabase m = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_acc_m"));
        m.setDatabaseName(paths.data + QStringLiteral("mondrel.mdb"));
        m.open();
        QSqlQuery heads(v), lines(v), client(m), article(m);
        heads.setForwardOnly(true);
        lines.setForwardOnly(true);
        heads.exec(QStringLiteral("select * from strface where tri_datf <= '20240331' and fac_cpt = 'N' and fac_ttc <> 0 "
                                  "and fac_lg = 'ENT' order by fac_aa, fac_no"));
        lines.prepare(QStringLiteral("select * from strfacl where fac_aa = ? and fac_no = ? and fac_lg <> '000' "
                                     "order by fac_aa, fac_no, fac_lg"));
        client.prepare(QStringLiteral("select * from strclient where clt_cod = ?"));
        article.prepare(QStringLiteral("select * from strarticle where art_ref = ?"));
        const int columns = heads.record().count();
        while (heads.next()) {
            for (int c = 0; c < columns; ++c) heads.value(c);
            client.bindValue(0, heads.value(QStringLiteral("fac_clt")));
            client.exec();
            client.next();
            lines.bindValue(0, heads.value(QStringLiteral("fac_aa")));
            lines.bindValue(1, heads.value(QStringLiteral("fac_no")));
            lines.exec();
            while (lines.next()) {
                article.bindValue(0, lines.value(QStringLiteral("fac_ref")));
                article.exec();
                article.next();
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_acc_v"));
    QSqlDatabase::removeDatabase(QStringLiteral("bench_acc_m"));
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

}  // namespace

void bench_accounting(const data::InstallationPaths& paths) {
    QElapsedTimer prep;
    prep.start();
    accounting_fill(paths);
    std::printf("  (%d factures de %d lignes générées en %.1f s)\n", kAccountingInvoices, kAccountingLines,
                prep.elapsed() / 1000.0);
    const double baseline = accounting_baseline(paths);
    QElapsedTimer t;
    t.start();
    const accounting::RunOutcome out = accounting::transfer_and_export(
        paths.data, QDir(paths.users).filePath(QStringLiteral("admin")), accounting::Selection{QStringLiteral("20240331"), false});
    const double run = static_cast<double>(t.nsecsElapsed()) / 1e6;
    const double limit = 5000;
    std::printf("%-46s %9.2f ms   Qt Sql seul %8.2f ms   rapport %6.1f   limite %5.0f ms  %s\n",
                "Transfert en comptabilité et fichier export", run, baseline, baseline > 0 ? run / baseline : 0, limit,
                run <= limit ? "ok" : "DEPASSE");
    std::printf("  (%d pièces, %d écritures, %d factures marquées, %d lignes dans %s)\n", out.transfer.pieces,
                out.transfer.entries, out.marked, out.exported.lines, qPrintable(out.exported.path));
}

}  // namespace kv::bench
