/*
 * Runs a caller's workload while a helper process saves invoices into the same company, then
 * reports how those saves fared. The article and its units are prepared first, then the invoice
 * counter is raised and the helper started; the workload begins once the helper has written
 * output. A stop file ends the helper, and its output lines are parsed into the counts and the
 * slowest time that are printed afterwards.
 */
#include "bench/bench_desks.h"
#include "bench/bench_support.h"

#include "platform/db/db.h"
#include "shell/QV_variable.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>

namespace kv::bench {

namespace {

const QString kDeskArticle = QStringLiteral("BENCH-POSTE2");

// The desk's tracked article with units enough in the main depot, its client, its folder.
QString desk_prepare(const data::InstallationPaths& paths) {
    const db::Database m = db::Database::open(paths.data + QStringLiteral("mondrel.mdb"));
    // The article stands for its units too: both are inserted in one transaction, so finding it
    // means the 20,000 units were also written.
    if (m.scalar(QStringLiteral("SELECT count(*) FROM strarticle WHERE art_ref = ?"), {kDeskArticle}).toInt() == 0) {
        db::in_transaction(m, [&] {
            m.execute(QStringLiteral("INSERT INTO strarticle (art_ref, art_li1, art_aig, art_tar, art_pv1, art_tva, "
                                     "art_typste) VALUES (?, 'ARTICLE DU SECOND POSTE', 'O', 'H', 100, '1', '0')"),
                      {kDeskArticle});
            // n runs from 0 to 19999, giving numbers 80000000 to 80019999; integer division puts
            // 100 units in each lot, so n = 250 falls in P2LOT2.
            m.execute(QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM k WHERE n < 19999) "
                                     "INSERT INTO strproduit (imm_art, pro_ann, ref_art, lot_art, num_ste, num_dep, tes_vte, "
                                     "pro_typ, etat_chrono, etat_num) SELECT printf('8%07d', n), '26', ?, 'P2LOT' || (n / 100), "
                                     "'01/01/2030', '001', 'N', 'N', '00', '00' FROM k"),
                      {kDeskArticle});
        });
    }
    const QString folder = QDir(paths.data).filePath(QStringLiteral("../poste2"));
    QDir().mkpath(folder);
    return folder;
}

}  // namespace

// Each path calls `run` exactly once, so the caller's work is done even without the helper;
// slowestMs then stays at -1.
DeskSaves saves_beside(const data::InstallationPaths& paths, const std::function<void()>& run) {
    DeskSaves out;
    const QString saver = QCoreApplication::applicationDirPath() + QStringLiteral("/../tests/kv_invoice_saver");
    if (!QFileInfo::exists(saver)) {
        run();
        return out;
    }
    const QString folder = desk_prepare(paths);
    const QString client = db::Database::open(paths.data + QStringLiteral("mondrel.mdb"))
                               .scalar(QStringLiteral("SELECT clt_cod FROM strclient ORDER BY rowid LIMIT 1"))
                               .toString();
    // Its invoice numbers after those of the invoices the bench made.
    {
        const QString last = db::Database::open(paths.data + QStringLiteral("vente.mdb"))
                                 .scalar(QStringLiteral("SELECT max(fac_no) FROM strface"))
                                 .toString();
        // The counter is only ever raised: a row already at or past the last invoice is left
        // alone.
        db::Database::open(paths.data + QStringLiteral("numerotation_fac.mdb"))
            .execute(QStringLiteral("UPDATE strnumero SET doc_num = ? WHERE doc_typ = 'FAC' AND doc_aa = ? AND doc_num < ?"),
                     {last, QString::number(QDate::currentDate().year()), last});
    }
    const QString stop = QDir(folder).filePath(QStringLiteral("stop"));
    // A file left by an interrupted run would already be there as the stop signal.
    QFile::remove(stop);
    QProcess desk;
    desk.start(saver, {paths.data, folder, gv().cod_ste, client, kDeskArticle, stop, QStringLiteral("200")});
    if (!desk.waitForStarted()) {
        run();
        return out;
    }
    // Waits up to 10 seconds (100 times 100 ms) for a first line, without consuming it, and gives
    // up early if the helper exits.
    for (int i = 0; i < 100 && !desk.canReadLine() && desk.state() == QProcess::Running; ++i) desk.waitForReadyRead(100);
    run();
    // Opening for writing creates the empty file; the temporary closes it at once.
    QFile(stop).open(QIODevice::WriteOnly);
    desk.waitForFinished(60000);
    // Zero marks that the helper ran, even if it saved nothing.
    out.slowestMs = 0;
    for (const QString& line : QString::fromUtf8(desk.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char(' '));
        if (f.size() == 4 && f[0] == QLatin1String("save")) {
            ++out.saves;
            out.slowestMs = std::max(out.slowestMs, f[3].toDouble());
        } else if (f.value(0) == QLatin1String("refused")) {
            ++out.refused;
            std::printf("  (refus : %s)\n", qPrintable(line));
        }
    }
    QFile::remove(stop);
    return out;
}

void print_saves(const char* what, const DeskSaves& s) {
    if (s.slowestMs < 0) {
        std::printf("  (autre poste pendant %s : kv_invoice_saver introuvable)\n", what);
        return;
    }
    // The verdict depends on refusals alone, not on the slowest time.
    std::printf("  (autre poste pendant %s : %d factures enregistrées, %d refusées, la plus lente %.0f ms)  %s\n", what,
                s.saves, s.refused, s.slowestMs, kv::bench::verdict(s.refused == 0));
}

}  // namespace kv::bench
