// The measurements of the document lines: an article with 5,000 units in stock across 200
// lots, the available-units work table filled for a line, and a line of 200 units committed
// (its lot lines and the marks of its units in one transaction), each beside the same work
// done alone through Qt Sql on the same files.

#include "bench/bench_support.h"
#include "data/installation.h"
#include "data/schema.h"
#include "documents/line_commit.h"
#include "documents/line_units.h"
#include "platform/db/db.h"
#include "shell/QV_variable.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <functional>

namespace {

// The seeded units and the lot lines of the baseline carry this reference, and both the listing
// and undo() filter on it, which keeps other articles of the same file out of the work measured.
const QString kBenchLinesRef = QStringLiteral("BENCH-LIGNES");
// 5,000 units over 200 lots gives 25 units a lot, so a line of 200 units needs the equivalent of
// eight full lots. The final check of the commit compares with a literal 200: change it together
// with kBenchLinesTaken.
constexpr int kBenchLinesUnits = 5000;
constexpr int kBenchLinesLots = 200;
constexpr int kBenchLinesTaken = 200;
// The available-units table and the commit of a line, each beside the same statements alone.
constexpr double kLinesFillRatio = 3;
constexpr double kLinesCommitRatio = 2;


// Qt keeps connections by name, and adding one under a name already in use replaces the earlier
// one, so each caller passes its own. The baseline thus works on connections separate from those
// of kv::db.
QSqlDatabase bench_lines_plain(const QString& name, const QString& path) {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    d.setDatabaseName(path);
    d.open();
    return d;
}

// Values are bound by position from 0, so their order must follow the question marks of a query
// already prepared. A failure is printed and the run goes on.
void bench_lines_exec(QSqlQuery& q, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
    if (!q.exec()) std::printf("  (Qt Sql : %s)\n", qPrintable(q.lastError().text()));
}

// The same listing through Qt Sql alone: the units in order, grouped in one pass, one row per
// group written in one transaction.
void bench_lines_plain_fill(QSqlDatabase& units, QSqlDatabase& tri) {
    QSqlQuery del(tri);
    del.exec(QStringLiteral("DELETE FROM cumul"));
    QSqlQuery q(units);
    q.setForwardOnly(true);
    // The sort begins with the four columns that form the group key. Equal keys therefore arrive
    // side by side, which the single pass relies on: unsorted, one group would be written as
    // several rows.
    q.prepare(QStringLiteral("SELECT num_dep, lot_art, num_ste, tes_vte FROM strproduit WHERE ref_art = ? AND "
                             "tes_vte = 'N' AND num_dep IN ('001') ORDER BY num_dep, lot_art, num_ste, tes_vte, imm_art"));
    bench_lines_exec(q, {kBenchLinesRef});
    tri.transaction();
    QSqlQuery ins(tri);
    ins.prepare(QStringLiteral("INSERT INTO cumul (ref_tri, lot_tri, ste_tri, tes_tri, qte_tri, sel_tri, dep_tri) "
                               "VALUES (?, ?, ?, ?, ?, 0, ?)"));
    QString key, dep, lot, ste, tes;
    int n = 0;
    // Writes the group just ended, with its unit count as quantity. The test on n skips the call
    // made at the first row, when no group is open yet, and writes nothing for an empty listing.
    auto flush = [&] {
        if (n) bench_lines_exec(ins, {kBenchLinesRef, lot, ste, tes, n, dep});
    };
    while (q.next()) {
        const QString k = q.value(0).toString() + '|' + q.value(1).toString() + '|' + q.value(2).toString() + '|' +
                          q.value(3).toString();
        // The key starts empty while k holds at least its three bars, so the first row also opens
        // a group.
        if (k != key) {
            flush();
            key = k;
            dep = q.value(0).toString();
            lot = q.value(1).toString();
            ste = q.value(2).toString();
            tes = q.value(3).toString();
            n = 0;
        }
        ++n;
    }
    // The last group has no later key change to write it. With 200 groups of 25, the loop writes
    // 199 rows and this call the 200th.
    flush();
    tri.commit();
}

}  // namespace

namespace kv::bench {

void bench_lines(const kv::data::InstallationPaths& paths) {
    namespace kd = kv::documents;
    const QString mondrelPath = paths.data + QStringLiteral("mondrel.mdb");
    const QString ventePath = paths.data + QStringLiteral("vente.mdb");
    const QString triPath = kv::gv().chemin_user + QStringLiteral("tri.mdb");
    if (!QFile::exists(triPath))
        kv::data::create_database(triPath, *kv::data::registry().database(QStringLiteral("tri.mdb"))).close();
    kv::db::Database mondrel = kv::db::Database::open(mondrelPath);
    kv::db::Database vente = kv::db::Database::open(ventePath);
    kv::db::Database tri = kv::db::Database::open(triPath);

    // The article and its units: 25 units in each of 200 lots, in the main depot.
    kv::db::in_transaction(mondrel, [&] {
        mondrel.execute(QStringLiteral("INSERT INTO strarticle (art_ref, art_li1, art_aig, art_tar, art_pv1, art_tva, "
                                       "art_typste) VALUES (?, 'ARTICLE DE MESURE', 'O', 'H', 100, '1', '0')"),
                        {kBenchLinesRef});
        // Lot and date both come from i % 200, so a lot has a single date and forms one group. For
        // i = 228: unit 90000228, LOT0028, and 1 + 28 % 28 gives 01/01/2030. LOT0000 has that date
        // too, but its lot keeps it apart.
        for (int i = 0; i < kBenchLinesUnits; ++i) {
            mondrel.execute(QStringLiteral("INSERT INTO strproduit (imm_art, pro_ann, ref_art, lot_art, num_ste, num_dep, "
                                           "tes_vte, pro_typ, etat_chrono, etat_num) VALUES (?, '26', ?, ?, ?, '001', "
                                           "'N', 'N', '00', '00')"),
                            {QStringLiteral("9%1").arg(i, 7, 10, QChar(u'0')), kBenchLinesRef,
                             QStringLiteral("LOT%1").arg(i % kBenchLinesLots, 4, 10, QChar(u'0')),
                             QStringLiteral("%1/01/2030").arg(1 + (i % kBenchLinesLots) % 28, 2, 10, QChar(u'0'))});
        }
    });

    // The baseline's listing states its filters as literals (state 'N', depot '001'); a change
    // here must be made there too, or the two sides no longer do the same work.
    kd::UnitLookup lookup;
    lookup.ref = kBenchLinesRef;
    lookup.state = QStringLiteral("N");
    lookup.depots = {kd::kMainDepot};
    const kd::StockCheckInput check{lookup, double(kBenchLinesTaken), false, kd::kMainDepot, kd::kMainZone};

    QSqlDatabase plainUnits = bench_lines_plain(QStringLiteral("bench_lines_units"), mondrelPath);
    QSqlDatabase plainTri = bench_lines_plain(QStringLiteral("bench_lines_tri"), triPath);
    int groups = 0;

    // Both timings stand in a braced list, which C++ evaluates left to right: the program's runs
    // end before those of Qt Sql begin. Both sides rewrite the same cumul table.
    kv::bench::ratio_figure("Lignes : table des unités disponibles", kLinesFillRatio, [&] { return kv::bench::InTurn{kv::bench::best_ms(5, [] {}, [&] {
        const kd::StockCheck c = kd::check_new_tracked_line(tri, mondrel, check);
        groups = static_cast<int>(kd::read_cumul(tri, kd::cumul_available_sql(false)).size());
        (void)c;
    }), kv::bench::best_ms(5, [] {}, [&] { bench_lines_plain_fill(plainUnits, plainTri); })}; });
    std::printf("  (%d unités en %d groupes)\n", kBenchLinesUnits, groups);

    // A line of 200 units of the first lots, committed on an invoice.
    kd::DocumentHeader h;
    // The baseline repeats client '000001', depot '101' and price 100 as literals in its SQL, so
    // these values and those of the entry below go together with it.
    h.kind = QStringLiteral("FAC");
    h.docNo = QStringLiteral("900001");
    h.docDate = QStringLiteral("15/03/2026");
    h.client = QStringLiteral("000001");
    h.clientName = QStringLiteral("CLIENT DE MESURE");
    h.depot = QStringLiteral("101");
    h.companyCode = kv::gv().cod_ste;
    h.companyName = kv::gv().nom_ste;
    kd::TrackedLineInput in;
    in.lineNo = 3;
    in.entry.ref = kBenchLinesRef;
    in.entry.aig = QStringLiteral("O");
    in.entry.qtel = QString::number(kBenchLinesTaken);
    in.entry.px = QStringLiteral("100");
    in.entry.tva = QStringLiteral("1");
    // Frees the article's units and removes the document's lines. Both sides commit under the same
    // number and pick units in state 'N', so one run's marks would leave fewer units for the next.
    const auto undo = [&] {
        mondrel.execute(QStringLiteral("UPDATE strproduit SET tes_vte = 'N', num_dep = '001', num_vte = NULL, fou_sam = NULL "
                                       "WHERE ref_art = ?"),
                        {kBenchLinesRef});
        vente.execute(QStringLiteral("DELETE FROM strfacl WHERE fac_no = ?"), {h.docNo});
    };
    // The order matters: units are freed first, then the table is rebuilt from them, then
    // quantities are chosen. Each group is asked only for what is still missing; if each gives its
    // 25, the requests go 200, 175, down to 0 after eight groups.
    const auto choose = [&] {
        undo();
        kd::check_new_tracked_line(tri, mondrel, check);
        int chosen = 0;
        for (const kd::CumulRow& r : kd::read_cumul(tri, kd::cumul_available_sql(false)))
            chosen += kd::take_available(tri, r, kBenchLinesTaken - chosen);
    };
    // Declared outside the timed body because the check reads it afterwards; it holds the outcome
    // of the last program run.
    kd::TrackedLineResult result;

    // The same writes through Qt Sql alone: the units of the chosen groups read, one line per
    // group added and its units marked, in one transaction over both files.
    QSqlDatabase plainVente = bench_lines_plain(QStringLiteral("bench_lines_vente"), ventePath);
    {
        QSqlQuery a(plainVente);
        // The path sits inside an SQL literal, so its quotes are doubled: d'essai becomes
        // d''essai. Attaching lets one connection write both files in one transaction.
        a.exec(QStringLiteral("ATTACH DATABASE '%1' AS prod").arg(QString(mondrelPath).replace('\'', QStringLiteral("''"))));
    }
    
    kv::bench::worked_figure("Lignes : validation d'une ligne de 200 unités", kLinesCommitRatio, [&] { return kv::bench::InTurn{kv::bench::best_ms(3, choose, [&] {
        result = kd::commit_tracked_line(vente, tri, mondrel, mondrelPath, h, in);
    }), kv::bench::best_ms(3, choose, [&] {
        // This connection reads the choices that take_available stored through tri.
        QSqlQuery groupsQ(plainTri);
        groupsQ.exec(QStringLiteral("SELECT lot_tri, ste_tri, dep_tri, sel_tri FROM cumul WHERE sel_tri <> 0 ORDER BY rowid"));
        struct G {
            QString lot, ste, dep;
            int n;
        };
        std::vector<G> gs;
        while (groupsQ.next())
            gs.push_back({groupsQ.value(0).toString(), groupsQ.value(1).toString(), groupsQ.value(2).toString(),
                          groupsQ.value(3).toInt()});
        plainVente.transaction();
        QSqlQuery sel(plainVente), line(plainVente), mark(plainVente);
        sel.prepare(QStringLiteral("SELECT rowid FROM prod.strproduit WHERE ref_art = ? AND tes_vte = 'N' AND num_dep = ? "
                                   "AND num_ste = ? AND lot_art = ? ORDER BY rowid LIMIT ?"));
        line.prepare(QStringLiteral("INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_imm, fac_ref, fac_qte, fac_px, "
                                    "fac_ht, fac_clt, fac_dep, fac_lot) VALUES ('2026', ?, ?, '99999999', ?, ?, 100, ?, "
                                    "'000001', '101', ?)"));
        mark.prepare(QStringLiteral("UPDATE prod.strproduit SET tes_vte = 'O', num_dep = '101', num_vte = ?, fou_sam = ?, "
                                    "clt_vte = '000001', pro_vte = 100 WHERE rowid = ?"));
        // Starts at the same line number as in.lineNo; eight groups would take 003 to 010.
        int lg = 3;
        for (const G& g : gs) {
            bench_lines_exec(sel, {kBenchLinesRef, g.dep, g.ste, g.lot, g.n});
            // The row ids are gathered before any update, because marking changes tes_vte and
            // num_dep, the very columns the open SELECT filters on.
            QVariantList ids;
            while (sel.next()) ids << sel.value(0);
            // The same padded number goes into the lot line and, as fou_sam, into its units, which
            // ties them together.
            const QString l = QStringLiteral("%1").arg(lg++, 3, 10, QChar(u'0'));
            bench_lines_exec(line, {h.docNo, l, kBenchLinesRef, g.n, g.n * 100.0, g.lot});
            for (const QVariant& id : ids) bench_lines_exec(mark, {h.docNo, l, id});
        }
        plainVente.commit();
    })}; }, [&](QString* note) {
        // The program's lines, then the units the baseline (run last) marked: 200 on each side.
        const int marked = mondrel.scalar(QStringLiteral("SELECT count(*) FROM strproduit WHERE num_vte = ?"), {h.docNo}).toInt();
        *note = QStringLiteral("%1 lignes écrites par le programme ; %2 unités marquées par Qt Sql seul")
                    .arg(result.linesWritten)
                    .arg(marked);
        // An empty string means the figure holds, a text says why not. The marks counted are the
        // baseline's alone, since choose cleared the program's beforehand.
        return result.outcome == kd::TrackedLineResult::Outcome::Written && result.linesWritten > 0 && marked == 200
                   ? QString()
                   : QStringLiteral("ligne non écrite ou unités manquantes");
    });
    // Clears the marks and lines of the last run; the article and its units stay in the file.
    undo();
}

}  // namespace kv::bench
