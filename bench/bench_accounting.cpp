// The accounting transfer of a distributor's quarter: 5,000 invoices of five lines each, their
// journal, the export file of the company and their marking, beside the same reads done alone
// through Qt Sql on the same files.

#include "accounting/QV_trsfac.h"
#include "accounting/trsfac_run.h"
#include "bench/bench_sizes.h"
#include "bench/bench_support.h"
#include "bench/kept_files.h"
#include "data/installation.h"
#include "platform/db/db.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

namespace kv::bench {
namespace {

constexpr int kAccountingInvoices = 5000;
constexpr int kAccountingLines = 5;
// The transfer beside the reads it needs alone (it also writes its entries and file), and the
// window's selection beside the same selection read alone.
constexpr double kTransferReadsRatio = 2;
constexpr double kSelectionRatio = 10;

// The accounts of the articles and clients, the export kind of a client in ten and the VAT
// rate "1" of the invoice lines.
void accounting_accounts(const db::Database& mondrel) {
    db::in_transaction(mondrel, [&] {
        mondrel.execute(QStringLiteral("update strarticle set art_cpt = '70700000' || (rowid % 7), "
                                       "art_cpts = '70720000' || (rowid % 3)"));
        mondrel.execute(QStringLiteral("update strclient set clt_exp = case when rowid % 10 = 0 then 'I' else 'N' end, "
                                       "clt_ccmx = 'CLI' || clt_cod"));
        // The collected VAT account of code "1" as the transfer's journal names it.
        if (mondrel.execute(QStringLiteral("update strparfac set par1_cpt = '445710000' where par1_cde = '1'")) == 0)
            mondrel.execute(QStringLiteral("insert into strparfac (par1_cde, par1_tx, par1_cpt) values ('1', 20, '445710000')"));
    });
}

void accounting_fill(const data::InstallationPaths& paths) {
    const db::Database mondrel = db::Database::open(paths.data + QStringLiteral("mondrel.mdb"));
    accounting_accounts(mondrel);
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
double accounting_baseline(const data::InstallationPaths& paths, const QString& upTo = QStringLiteral("20240331")) {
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
        heads.prepare(QStringLiteral("select * from strface where tri_datf <= ? and fac_cpt = 'N' and fac_ttc <> 0 "
                                     "and fac_lg = 'ENT' order by fac_aa, fac_no"));
        heads.addBindValue(upTo);
        heads.exec();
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

// The window's selection at "&Ok" until its list shows (best of three), the date typed as
// the operator does; the rows the list shows in *rows.
double trsfac_window_selection(const QString& date, int* rows) {
    print::RecordingScope printer;
    print::ScriptedPrintDialog dialog;  // cancelled: the recording printer stays
    auto* w = new accounting::QV_trsfac;
    w->show();
    QApplication::processEvents();
    auto* start = w->findChild<QPushButton*>(QStringLiteral("cmdnew"));
    auto* frame = w->findChild<QWidget*>(QStringLiteral("Frame1"));
    if (start && frame && start->isVisible() && !frame->isVisible()) start->click();
    auto* box = w->findChild<ui::DateEdit*>(QStringLiteral("Mskdat"));
    auto* ok = w->findChild<QPushButton*>(QStringLiteral("Cmdok"));
    double best = 0;
    if (box && ok) {
        box->setText(date);
        best = best_ms(3, {}, [&] { ok->click(); });
    }
    auto* grid = w->findChild<ui::DataGrid*>(QStringLiteral("DBGrid1"));
    *rows = grid ? grid->rowCountShown() : -1;
    w->close();
    QApplication::processEvents();
    return best;
}

// The statements of that selection alone through Qt Sql (best of three): the keys of the
// three totals' selections read whole, then the list's first screen.
double trsfac_selection_plain(const QString& vente, const accounting::Selection& s) {
    double best = 1e12;
    {
        QSqlDatabase v = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_acc_sel"));
        v.setDatabaseName(vente);
        v.open();
        for (int run = 0; run < 3; ++run)
            best = std::min(best, elapsed_ms([&] {
                for (accounting::TotalFilter f : {accounting::TotalFilter::NoTotal, accounting::TotalFilter::ZeroTotal,
                                                  accounting::TotalFilter::NonZeroTotal}) {
                    const accounting::Query q = accounting::selection_query(s, f);
                    plain_rows(v, QString(q.sql).replace(QStringLiteral("select *"), QStringLiteral("select rowid, fac_aa, fac_no")),
                               q.params, -1);
                }
                const accounting::Query list = accounting::selection_query(s, accounting::TotalFilter::NonZeroTotal);
                plain_rows(v, list.sql, list.params, 60);
            }));
        v.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_acc_sel"));
    return best;
}


// What a transfer wrote: its journal rows, the invoices it marked and its lines' accounts.
struct TransferWrites {
    std::vector<QVariantList> journal, accounts;  // accounts: fac_imp, then the line's rowid
    std::vector<qint64> marked;
};
const QString kJournalColumns = QStringLiteral("mvt_num, mvt_pie, mvt_mvt, mvt_lib, mvt_licp, mvt_cpt, mvt_cpcl, mvt_mon, "
                                               "mvt_cod, mvt_let, mvt_rel1, mvt_rel2, dte_mvt, dech_mvt, tri_mvt");

// Read after the run, against the invoice file as it was before it (`before`, a copy): the
// rows the run changed, nothing of the file held in memory while the run is measured.
TransferWrites transfer_writes_of(const QString& vente, const QString& compta, const QString& before) {
    TransferWrites w;
    db::Database::open(compta, db::OpenMode::ReadOnly)
        .forEachRow(QStringLiteral("select %1 from strecrit order by rowid").arg(kJournalColumns), {},
                    [&](const QStringList&, const QVariantList& r) { w.journal.push_back(r); });
    const db::Database v = db::Database::open(vente, db::OpenMode::ReadOnly);
    const db::Attached kept(v, before, QStringLiteral("kept"));
    v.forEachRow(QStringLiteral("select n.rowid from strface n join kept.strface o on o.rowid = n.rowid "
                                "where n.fac_cpt = 'T' and o.fac_cpt is not 'T'"),
                 {}, [&](const QStringList&, const QVariantList& r) { w.marked.push_back(r.at(0).toLongLong()); });
    v.forEachRow(QStringLiteral("select n.fac_imp, n.rowid from strfacl n join kept.strfacl o on o.rowid = n.rowid "
                                "where n.fac_imp is not o.fac_imp"),
                 {}, [&](const QStringList&, const QVariantList& r) { w.accounts.push_back(r); });
    return w;
}

// The same rows written alone through Qt Sql: each kind by one statement prepared once, in one
// transaction over both files.
double transfer_writes_plain(const QString& vente, const QString& compta, const TransferWrites& w) {
    double ms = 0;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_acc_w"));
        c.setDatabaseName(compta);
        c.open();
        ms = elapsed_ms([&] {
            QSqlQuery q(c);
            plain_exec(q, QStringLiteral("attach database ? as vte"), {vente});
            q.exec(QStringLiteral("begin immediate"));
            q.exec(QStringLiteral("delete from strecrit"));
            const auto each = [&](const QString& sql, const std::vector<QVariantList>& rows) {
                QSqlQuery s(c);
                s.prepare(sql);
                for (const QVariantList& r : rows) {
                    for (int k = 0; k < r.size(); ++k) s.bindValue(k, r.at(k));
                    s.exec();
                }
            };
            each(QStringLiteral("update vte.strfacl set fac_imp = ? where rowid = ?"), w.accounts);
            each(QStringLiteral("insert into strecrit (%1) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(kJournalColumns),
                 w.journal);
            std::vector<QVariantList> marks;
            for (const qint64 r : w.marked) marks.push_back({r});
            each(QStringLiteral("update vte.strface set fac_cpt = 'T' where rowid = ?"), marks);
            q.exec(QStringLiteral("commit"));
        });
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_acc_w"));
    return ms;
}

// The best of three: the transfer's reads, then the same rows written, alone through Qt Sql,
// the files put back before each and after the last.
double transfer_plain(const data::InstallationPaths& paths, const QString& upTo, const TransferWrites& w,
                      const std::function<void()>& reset) {
    const QString vente = paths.data + QStringLiteral("vente.mdb"), compta = paths.data + QStringLiteral("compta.mdb");
    double plain = 1e12;
    for (int i = 0; i < 3; ++i) {
        reset();
        plain = std::min(plain, accounting_baseline(paths, upTo) + transfer_writes_plain(vente, compta, w));
    }
    reset();
    return plain;
}
}  // namespace

void bench_accounting_spread(const data::InstallationPaths& paths, int size, SizedFigures& figures) {
    const QString vente = paths.data + QStringLiteral("vente.mdb");
    accounting_accounts(db::Database::open(paths.data + QStringLiteral("mondrel.mdb")));
    const QString date = QStringLiteral("31/03/2025");
    const accounting::Selection upTo{QStringLiteral("20250331"), false};
    const int invoices = db::Database::open(vente, db::OpenMode::ReadOnly)
                             .scalar(QStringLiteral("select count(*) from strface where fac_lg = 'ENT'"))
                             .toInt();

    // The selection of the window, up to the date, then in the month mode of company ZK.
    for (const bool month : {false, true}) {
        GlobalContext& g = gv();
        const QString code = g.cod_ste;
        if (month) g.cod_ste = QStringLiteral("ZK");
        int rows = 0;
        double shown = 0;
        const long peak = run_peak_mb([&] { shown = trsfac_window_selection(date, &rows); });
        g.cod_ste = code;
        const auto plainRun = [&] {
            double best = 1e12;
            for (int i = 0; i < 3; ++i) best = std::min(best, trsfac_selection_plain(vente, {upTo.datfac, month}));
            return best;
        };
        const double plain = plainRun();
        figures.recordRatio(month ? QStringLiteral("Transfert compta : sélection du mois (ZK)")
                                  : QStringLiteral("Transfert compta : sélection jusqu'à l'affichage"),
                            kSelectionRatio, size, shown, plain, peak,
                            QStringLiteral("%1 factures listées sur %2").arg(rows).arg(invoices), [&] {
                                if (month) gv().cod_ste = QStringLiteral("ZK");
                                const double again = trsfac_window_selection(date, &rows);
                                gv().cod_ste = code;
                                return InTurn{again, plainRun()};
                            });
    }

    // The transfer of the same 5,000 invoices, from the same files at each run.
    const QString compta = paths.data + QStringLiteral("compta.mdb");
    const KeptFiles kept({vente, compta});
    const auto reset = [&] { kept.putBack(); };
    accounting::RunOutcome out;
    const auto transfer = [&] {
        out = accounting::transfer_and_export(paths.data, QDir(paths.users).filePath(QStringLiteral("admin")), upTo);
    };
    const double run = best_ms(3, reset, transfer);
    reset();
    // The peak of one run alone, the files put back before it.
    const long peak = run_peak_mb(transfer);
    const TransferWrites written = transfer_writes_of(vente, compta, kept.keptPath(vente));
    // The same reads, then the same rows written, alone through Qt Sql.
    const double plain = transfer_plain(paths, upTo.datfac, written, reset);
    const QString what = QStringLiteral("Transfert compta des mêmes factures");
    // Within three times the same reads and writes alone, at both sizes.
    figures.recordRatio(what, 3, size, run, plain, peak,
                        QStringLiteral("%1 pièces, %2 écritures, %3 marquées")
                            .arg(out.transfer.pieces)
                            .arg(out.transfer.entries)
                            .arg(out.marked),
                        [&] {
                            const InTurn again{best_ms(3, reset, transfer), transfer_plain(paths, upTo.datfac, written, reset)};
                            reset();
                            return again;
                        },
                        1.5);
}

void bench_accounting(const data::InstallationPaths& paths) {
    QElapsedTimer prep;
    prep.start();
    accounting_fill(paths);
    std::printf("  (%d factures de %d lignes générées en %.1f s)\n", kAccountingInvoices, kAccountingLines,
                prep.elapsed() / 1000.0);
    // The run marks the invoices it transfers: the files are put back before a second one.
    const QString vente = paths.data + QStringLiteral("vente.mdb"), compta = paths.data + QStringLiteral("compta.mdb");
    const KeptFiles kept({vente, compta});
    accounting::RunOutcome out;
    const auto measured = [&] {
        kept.putBack();
        InTurn m;
        m.baseline = accounting_baseline(paths);
        m.value = elapsed_ms([&] {
            out = accounting::transfer_and_export(paths.data, QDir(paths.users).filePath(QStringLiteral("admin")),
                                                  accounting::Selection{QStringLiteral("20240331"), false});
        });
        return m;
    };
    // A run that marked no invoice, wrote no entry or exported no line measured nothing.
    worked_figure("Transfert en comptabilité et fichier export", kTransferReadsRatio, measured, [&](QString* note) {
        *note = QStringLiteral("%1 pièces, %2 écritures, %3 factures marquées, %4 lignes dans %5")
                    .arg(out.transfer.pieces)
                    .arg(out.transfer.entries)
                    .arg(out.marked)
                    .arg(out.exported.lines)
                    .arg(out.exported.path);
        return out.marked > 0 && out.transfer.entries > 0 && out.exported.lines > 0 ? QString()
                                                                                    : QStringLiteral("rien de transféré");
    });
}

}  // namespace kv::bench

namespace kv::bench {
// The transfer of 5,000 invoices beside the same reads and the same writes done alone through
// Qt Sql (transfer_writes_plain). The limit is three times that. False when the figure is over
// it or the run transferred nothing.
bool bench_transfer_writes(const data::InstallationPaths& paths) {
    accounting_fill(paths);
    const QString vente = paths.data + QStringLiteral("vente.mdb"), compta = paths.data + QStringLiteral("compta.mdb");
    const KeptFiles kept({vente, compta});
    const auto reset = [&] { kept.putBack(); };
    const accounting::Selection upTo{QStringLiteral("20240331"), false};
    accounting::RunOutcome out;
    const auto transfer = [&] {
        out = accounting::transfer_and_export(paths.data, QDir(paths.users).filePath(QStringLiteral("admin")), upTo);
    };
    const double run = best_ms(3, reset, transfer);
    const TransferWrites w = transfer_writes_of(vente, compta, kept.keptPath(vente));
    const double plain = transfer_plain(paths, upTo.datfac, w, reset);
    const double writesAlone = transfer_writes_plain(vente, compta, w);
    reset();
    if (!run_done(!w.journal.empty() && out.marked > 0, "Transfert compta : 5 000 factures, écritures",
                  QStringLiteral("%1 écritures, %2 factures marquées").arg(w.journal.size()).arg(out.marked)))
        return false;
    const bool held = ratio_figure("Transfert compta : 5 000 factures, écritures", 3, {run, plain}, [&] {
        const InTurn again{best_ms(3, reset, transfer), transfer_plain(paths, upTo.datfac, w, reset)};
        reset();
        return again;
    });
    std::printf("  (%d écritures, %d factures marquées, %d comptes de lignes ; Qt Sql seul : les mêmes lectures et "
                "écritures, dont %.2f ms pour les écritures seules)\n",
                static_cast<int>(w.journal.size()), static_cast<int>(w.marked.size()), static_cast<int>(w.accounts.size()),
                writesAlone);
    std::fflush(stdout);
    return !w.journal.empty() && out.marked > 0 && held;
}

}  // namespace kv::bench
