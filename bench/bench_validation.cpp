// The measurements of the validation: a delivery note of 50 lines and 500 tracked units
// invoiced (its sub-header, its lines copied, its units sold and the note closed, in one
// transaction over three files), and the move of a depot's 500 units to a zone database, each
// beside the same statements done alone through Qt Sql on the same files.

#include "bench/bench_support.h"
#include "data/installation.h"
#include "data/schema.h"
#include "data/unit_moves.h"
#include "documents/validation_invoicing.h"
#include "platform/db/db.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <functional>

namespace {

// The single article of all the units made here; undo and the checks find the units by it, and the
// documents by their numbers.
const QString kBenchValRef = QStringLiteral("BENCH-VALID");
// The note and the invoice bear the same number but lie in different files, bonliv and vente. A
// unit's num_vte therefore reads 900001 both before and after the invoicing; it is tes_vte, 'L'
// then 'O', that tells the two states apart.
const QString kBenchValNote = QStringLiteral("900001");
const QString kBenchValInvoice = QStringLiteral("900001");
// 50 lines of 10 units give the 500 units the checks expect. Line numbers are written on three
// digits and compared as text, so the count has to stay under 1000.
constexpr int kBenchValLines = 50;
constexpr int kBenchValPerLine = 10;
// Differs from the '101' of the note's units, so that a selection on num_dep leaves those where
// they are.
const QString kBenchValDepot = QStringLiteral("777");

// Each connection needs a name of its own, since addDatabase called again with a name in use
// replaces the earlier connection. The object returned is a handle on the named connection, which
// stays registered until removeDatabase.
QSqlDatabase bench_val_plain(const QString& name, const QString& path) {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    d.setDatabaseName(path);
    d.open();
    return d;
}

// Inside a quoted SQL literal a quote is doubled: the folder l'an becomes l''an. This is needed
// because the path is written into the text of ATTACH instead of being bound. The work is done on
// a copy, as replace() changes its string in place.
QString bench_val_quoted(const QString& path) { return QString(path).replace('\'', QStringLiteral("''")); }

// The units of a depot in a zone file, read through Qt Sql alone.
int plain_zone_count(const QString& zonePath, const QString& depot) {
    // Stays at -1 when the query fails, a value no count can give, so a failure is not read as an
    // empty depot.
    int n = -1;
    {
        // The inner block ends the life of the query and of the handle before removeDatabase,
        // which Qt wants called when nothing uses the connection any more.
        QSqlDatabase d = bench_val_plain(QStringLiteral("bench_val_count"), zonePath);
        QSqlQuery q(d);
        q.prepare(QStringLiteral("SELECT count(*) FROM strproduit WHERE num_dep = ?"));
        q.addBindValue(depot);
        if (q.exec() && q.next()) n = q.value(0).toInt();
        q.finish();
        d.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_val_count"));
    return n;
}

}  // namespace

namespace kv::bench {

// Measures the invoicing to its end, then makes the units of the move and measures that. In each
// pair the program's side runs first and the baseline last, so the program is checked by the
// counts it returned and the baseline by the rows it left in the files.
void bench_validation(const kv::data::InstallationPaths& paths) {
    const QString mondrelPath = paths.data + QStringLiteral("mondrel.mdb");
    const QString ventePath = paths.data + QStringLiteral("vente.mdb");
    const QString livPath = paths.data + QStringLiteral("bonliv.mdb");
    // These connections stay open while the Qt Sql ones write to the same files. SQLite admits one
    // writer at a time to a file, so each side must have ended its transaction before the other
    // begins.
    kv::db::Database mondrel = kv::db::Database::open(mondrelPath);
    kv::db::Database vente = kv::db::Database::open(ventePath);
    kv::db::Database bonliv = kv::db::Database::open(livPath);

    // The delivery note: 50 lines of 10 units each, and an invoice with only its header.
    kv::db::in_transaction(mondrel, [&] {
        mondrel.execute(QStringLiteral("INSERT INTO strarticle (art_ref, art_li1, art_aig, art_tar, art_pv1, art_tva, "
                                       "art_typste) VALUES (?, 'ARTICLE DE MESURE', 'O', 'H', 100, '1', '0')"),
                        {kBenchValRef});
        for (int i = 0; i < kBenchValLines * kBenchValPerLine; ++i)
            mondrel.execute(QStringLiteral("INSERT INTO strproduit (imm_art, pro_ann, ref_art, lot_art, num_dep, tes_vte, "
                                           "num_vte, fou_sam, pro_typ, etat_chrono, etat_num) VALUES (?, '27', ?, ?, "
                                           "'101', 'L', ?, ?, 'N', '00', '00')"),
                            {QStringLiteral("8%1").arg(i, 7, 10, QChar(u'0')), kBenchValRef,
                             QStringLiteral("LOT%1").arg(i / kBenchValPerLine), kBenchValNote,
                             QStringLiteral("%1").arg(i / kBenchValPerLine + 1, 3, 10, QChar(u'0'))});
    });
    // Serves the note and the invoice alike: an 'ENT' row in strface and a '000' row in strfacl.
    // The '000' row is the last line of a document still empty, from which the copied lines are
    // numbered 001 and up. The 5000 is the sum of the note's 50 lines at 100.
    const auto header = [](const kv::db::Database& d, const QString& no) {
        d.execute(QStringLiteral("INSERT INTO strface (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_cpt, fac_mon, fac_ht, "
                                 "fac_blv) VALUES ('2026', ?, 'ENT', '000001', 'CLIENT DE MESURE', 'N', 'EUR', 5000, "
                                 "'000000')"),
                  {no});
        d.execute(QStringLiteral("INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_clt) VALUES ('2026', ?, '000', '000001')"),
                  {no});
    };
    header(bonliv, kBenchValNote);
    header(vente, kBenchValInvoice);
    kv::db::in_transaction(bonliv, [&] {
        for (int l = 1; l <= kBenchValLines; ++l)
            bonliv.execute(QStringLiteral("INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_qte, fac_px, fac_ht, "
                                          "fac_tva, fac_clt, fac_nbl, fac_lot) VALUES ('2026', ?, ?, ?, ?, 10, 100, '1', "
                                          "'000001', '000000', ?)"),
                           {kBenchValNote, QStringLiteral("%1").arg(l, 3, 10, QChar(u'0')), kBenchValRef,
                            kBenchValPerLine, QStringLiteral("LOT%1").arg(l - 1)});
    });

    // Puts back what an invoicing reads or adds to: the invoice keeps only its 'ENT' and '000'
    // rows, the note is open again, its units are 'L' under the note's number. Without it a second
    // run would find no 'L' unit left to sell.
    const auto undo = [&] {
        vente.execute(QStringLiteral("DELETE FROM strfacl WHERE fac_no = ? AND fac_lg <> '000'"), {kBenchValInvoice});
        vente.execute(QStringLiteral("DELETE FROM strface WHERE fac_no = ? AND fac_lg <> 'ENT'"), {kBenchValInvoice});
        bonliv.execute(QStringLiteral("UPDATE strface SET fac_cpt = 'N' WHERE fac_no = ?"), {kBenchValNote});
        // Selects by article alone. The units of the zone move have the same article but are
        // inserted further down, after the invoicing has been measured, so this update does not
        // reach them.
        mondrel.execute(QStringLiteral("UPDATE strproduit SET tes_vte = 'L', num_vte = ? WHERE ref_art = ?"),
                        {kBenchValNote, kBenchValRef});
    };
    kv::documents::Integration in;
    in.invoiceNo = kBenchValInvoice;
    in.invoiceDate = QStringLiteral("20/03/2026");
    in.noteNo = kBenchValNote;
    in.kind = kv::documents::NoteKind::Delivery;
    // The units of the note were inserted in the main database, so the product file is the same
    // file as the article file.
    in.mondrelPath = mondrelPath;
    in.productPath = mondrelPath;
    // Lives outside the timed code so that the counts of the program's last run can still be read
    // by invoicingDone.
    kv::documents::IntegrationResult result;

    // The same statements through Qt Sql alone, in one transaction over the three files.
    QSqlDatabase plainVente = bench_val_plain(QStringLiteral("bench_val_vente"), ventePath);
    {
        // Attached once, outside the timed part. Vente is the connection's main database, so
        // strface and strfacl without a prefix mean the invoice's tables, while note. and prod.
        // reach the other two files.
        QSqlQuery a(plainVente);
        kv::bench::plain_exec(a, QStringLiteral("ATTACH DATABASE '%1' AS note").arg(bench_val_quoted(livPath)));
        kv::bench::plain_exec(a, QStringLiteral("ATTACH DATABASE '%1' AS prod").arg(bench_val_quoted(mondrelPath)));
    }
    
    // The values of a braced list are evaluated from left to right, so the program's runs all
    // precede the baseline's. invoicingDone relies on that order when it takes the rows in the
    // files for the baseline's.
    const auto invoicing = [&] { return kv::bench::InTurn{kv::bench::best_ms(3, undo, [&] { result = kv::documents::integrate_note(vente, bonliv, in); }), kv::bench::best_ms(3, undo, [&] {
        plainVente.transaction();
        QSqlQuery q(plainVente);
        kv::bench::plain_exec(q, QStringLiteral("SELECT rowid, fac_cpt FROM note.strface WHERE fac_no = ? ORDER BY fac_lg LIMIT 1"),
                       {kBenchValNote});
        q.next();
        // Taken out now because q is used again for the next statements, which discard its current
        // row.
        const QVariant headRow = q.value(0);
        QSqlQuery lines(plainVente);
        kv::bench::plain_exec(lines, QStringLiteral("SELECT rowid, fac_lg, fac_ref FROM note.strfacl WHERE fac_no = ? AND "
                                             "fac_lg <> '000' ORDER BY fac_lg"),
                       {kBenchValNote});
        struct L {
            QVariant id;
            QString lg, ref;
        };
        // The lines are read to the end into memory first, so that no read of note.strfacl is
        // still under way while the loop writes.
        std::vector<L> ls;
        while (lines.next()) ls.push_back({lines.value(0), lines.value(1).toString(), lines.value(2).toString()});
        // On the invoice as undo leaves it, the last line is '000', which toInt turns into 0; the
        // first copied line is then 001.
        kv::bench::plain_exec(q, QStringLiteral("SELECT fac_lg FROM strfacl WHERE fac_no = ? ORDER BY fac_lg DESC LIMIT 1"),
                       {kBenchValInvoice});
        q.next();
        int lineNo = q.value(0).toInt();
        kv::bench::plain_exec(q, QStringLiteral("INSERT INTO strface (fac_aa, fac_no, fac_lg, fac_cpt, fac_blv, fac_mon, fac_clt, "
                                         "fac_nom, fac_ht) SELECT '2026', ?, 'F01', 'N', ?, fac_mon, fac_clt, fac_nom, fac_ht "
                                         "FROM note.strface WHERE rowid = ?"),
                       {kBenchValInvoice, kBenchValNote, headRow});
        kv::bench::plain_exec(q, QStringLiteral("UPDATE note.strface SET fac_cpt = 'T' WHERE rowid = ?"), {headRow});
        QSqlQuery ins(plainVente), art(plainVente), upd(plainVente);
        for (const L& l : ls) {
            const QString lg = QStringLiteral("%1").arg(++lineNo, 3, 10, QChar(u'0'));
            kv::bench::plain_exec(ins, QStringLiteral("INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_nbl, fac_ref, fac_qte, fac_px, "
                                               "fac_ht, fac_tva, fac_clt, fac_lot) SELECT '2026', ?, ?, fac_no, fac_ref, "
                                               "fac_qte, fac_px, fac_ht, fac_tva, fac_clt, fac_lot FROM note.strfacl WHERE "
                                               "rowid = ?"),
                           {kBenchValInvoice, lg, l.id});
            kv::bench::plain_exec(art, QStringLiteral("SELECT art_aig FROM prod.strarticle WHERE art_ref = ?"), {l.ref});
            art.next();
            // fou_sam is both matched and rewritten: the units are found by the note's line l.lg
            // and then given the invoice's line lg. Here the two are equal, 001 to 050, because
            // the invoice starts empty. Each pass sells 10 units.
            kv::bench::plain_exec(upd, QStringLiteral("UPDATE prod.strproduit SET tes_vte = 'O', num_vte = ?, dat_vte = ?, "
                                               "tri_vte = ?, fou_sam = ? WHERE tes_vte = 'L' AND ref_art = ? AND num_vte = ? "
                                               "AND substr(fou_sam, 1, 3) = ?"),
                           {kBenchValInvoice, QStringLiteral("20/03/2026"), QStringLiteral("20260320"), lg, l.ref,
                            kBenchValNote, l.lg});
        }
        plainVente.commit();
    })}; };
    // Each side must copy the note's 50 lines and sell its 500 units, or the figure measured
    // nothing: the program's counts, then the baseline's rows (its run came last).
    constexpr int kUnits = kBenchValLines * kBenchValPerLine;
    QString invoiced;
    const auto invoicingDone = [&] {
        const int plainLines = vente.scalar(QStringLiteral("SELECT count(*) FROM strfacl WHERE fac_no = ? AND fac_lg <> '000'"),
                                            {kBenchValInvoice}).toInt();
        const int plainSold = mondrel.scalar(QStringLiteral("SELECT count(*) FROM strproduit WHERE ref_art = ? AND tes_vte = 'O' "
                                                            "AND num_vte = ?"),
                                             {kBenchValRef, kBenchValInvoice}).toInt();
        // The program's side is judged by its returned counts only, since the baseline has since
        // replaced its rows. The baseline's message is looked at when those counts are right.
        if (result.linesCopied != kBenchValLines || result.unitsSold != kUnits)
            invoiced = QStringLiteral("%1 lignes copiées sur %2, %3 unités vendues sur %4")
                           .arg(result.linesCopied).arg(kBenchValLines).arg(result.unitsSold).arg(kUnits);
        else if (plainLines != kBenchValLines || plainSold != kUnits)
            invoiced = QStringLiteral("Qt Sql seul : %1 lignes copiées, %2 unités vendues").arg(plainLines).arg(plainSold);
        return invoiced.isEmpty();
    };
    const kv::bench::InTurn firstInvoicing = invoicing();
    if (kv::bench::run_done(invoicingDone(), "Validation : facturation d'un BL (50 l., 500 u.)", invoiced))
        kv::bench::ratio_figure("Validation : facturation d'un BL (50 l., 500 u.)", 2, firstInvoicing, [&] {
            const kv::bench::InTurn again = invoicing();
            // A repeat that did not do all its work reports 1e12 ms for the program, so that it
            // cannot pass for a fast run.
            return invoicingDone() ? again : kv::bench::InTurn{1e12, again.baseline};
        });
    std::printf("  (%d lignes copiées, %d unités vendues, autant par Qt Sql seul)\n", result.linesCopied, result.unitsSold);

    // A zone move of a depot's 500 units, and back.
    const QString zonePath = paths.data + QStringLiteral("produit_BVZ.mdb");
    // A file already there is kept and may hold other units; the later count looks at the measured
    // depot alone. The new database is closed at once, as the move and the plain connection open
    // it by path.
    if (!QFile::exists(zonePath))
        kv::data::create_database(zonePath, *kv::data::registry().database(QStringLiteral("produit_zone.mdb"))).close();
    kv::db::in_transaction(mondrel, [&] {
        // Numbers 70000000 to 70000499, apart from the note's units, which begin with 8. They are
        // 'N' and have no num_vte.
        for (int i = 0; i < 500; ++i)
            mondrel.execute(QStringLiteral("INSERT INTO strproduit (imm_art, pro_ann, ref_art, lot_art, num_dep, tes_vte, "
                                           "pro_typ, etat_chrono, etat_num) VALUES (?, '27', ?, 'LOTZ', ?, 'N', 'N', '00', "
                                           "'00')"),
                            {QStringLiteral("7%1").arg(i, 7, 10, QChar(u'0')), kBenchValRef, kBenchValDepot});
    });
    const kv::data::UnitSelection depot{{QStringLiteral("num_dep"), kBenchValDepot}};
    // The same move with source and target exchanged; it resets the depot between runs and, at the
    // end, empties the zone file of it.
    const auto back = [&] { kv::data::move_units(mondrel, zonePath, mondrelPath, depot); };
    int moved = 0;
    
    QSqlDatabase plainMain = bench_val_plain(QStringLiteral("bench_val_main"), mondrelPath);
    {
        QSqlQuery a(plainMain);
        kv::bench::plain_exec(a, QStringLiteral("ATTACH DATABASE '%1' AS zone").arg(bench_val_quoted(zonePath)));
    }
    // The baseline copies the same columns as the program. Naming them on both sides of the INSERT
    // also frees it from the order of columns in the two tables.
    const QString fields = kv::data::moved_unit_fields().join(QStringLiteral(", "));
    
    // The copy comes before the delete, which would otherwise leave nothing to select; one
    // transaction holds both, so no unit is lost or doubled if it is not committed.
    const auto zoneMove = [&] { return kv::bench::InTurn{kv::bench::best_ms(3, back, [&] { moved = kv::data::move_units(mondrel, mondrelPath, zonePath, depot).moved; }), kv::bench::best_ms(3, back, [&] {
        plainMain.transaction();
        QSqlQuery q(plainMain);
        kv::bench::plain_exec(q, QStringLiteral("INSERT INTO zone.strproduit (%1) SELECT %1 FROM main.strproduit WHERE num_dep = ? "
                                         "ORDER BY rowid")
                              .arg(fields),
                       {kBenchValDepot});
        kv::bench::plain_exec(q, QStringLiteral("DELETE FROM main.strproduit WHERE num_dep = ?"), {kBenchValDepot});
        plainMain.commit();
    })}; };
    // The program's run must move the 500 units and the baseline's (the last run) leave them in
    // the zone file, or the figure measured nothing.
    QString moveProblem;
    // Counts through a new connection what the baseline's last run left in the zone file; moved
    // holds the figure of the program's last run.
    const auto moveDone = [&] {
        const int inZone = plain_zone_count(zonePath, kBenchValDepot);
        moveProblem.clear();
        if (moved != 500) moveProblem = QStringLiteral("%1 unités déplacées sur 500").arg(moved);
        else if (inZone != 500) moveProblem = QStringLiteral("Qt Sql seul : %1 unités déplacées sur 500").arg(inZone);
        return moveProblem.isEmpty();
    };
    const kv::bench::InTurn firstMove = zoneMove();
    if (kv::bench::run_done(moveDone(), "Validation : déplacement de zone (500 u.)", moveProblem))
        kv::bench::ratio_figure("Validation : déplacement de zone (500 u.)", 2, firstMove, [&] {
            const kv::bench::InTurn again = zoneMove();
            return moveDone() ? again : kv::bench::InTurn{1e12, again.baseline};
        });
    // The last baseline run left the units in the zone file; this returns them to the main
    // database.
    back();
    std::printf("  (%d unités déplacées à chaque passage, autant par Qt Sql seul)\n", moved);
}

}  // namespace kv::bench
