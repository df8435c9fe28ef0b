// The figures of the supplier deliveries: a delivery of 1,000 units over 20 order lines, and
// the import of a 5,000-row delivery file, each beside the same inserts done alone through
// Qt Sql on the same files.

#include "bench/bench_support.h"
#include "data/installation.h"
#include "data/schema.h"
#include "purchasing/gesfouliv_import.h"
#include "purchasing/gesfouliv_stock.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <cstdio>
#include <functional>

namespace kv::bench {

namespace {

// Times two ways of putting delivered units into stock and sets each beside a hand-written SQL
// baseline that copies a row the program has just stored. One run delivers 20 order lines through
// the purchasing code; the other builds a delivery file in memory, then parses, loads and
// integrates it. Both runs share the same order, articles and connections, so each turn undoes the
// previous one, runs the program, counts its rows and only then runs the baseline, which needs one
// of those rows as its model. A figure keeps the fastest of three turns, and row counts on both
// sides decide whether it stands.
constexpr int kDeliveryLines = 20;
// 20 lines of 50 units give the 1,000 units of the first figure. The printed labels spell out 1
// 000 and 5 000 as text, so they do not follow a change of these constants.
constexpr int kPerLine = 50;
// Must stay a multiple of kDeliveryLines: the baseline writes kFileRows / kDeliveryLines rows per
// reference, so 5,010 would give 250 x 20 = 5,000 rows and fail the count check.
constexpr int kFileRows = 5000;



// Pads to six digits: 0 gives ART000000 and 19 gives ART000019. The stock reset in
// deliveries_plain matches ART0000%, which covers these references only while the index stays
// below 100.
QString deliveries_ref(int i) { return QStringLiteral("ART%1").arg(i, 6, 10, QLatin1Char('0')); }

// The same unit rows, article and order-line updates through Qt Sql alone: each unit row with
// every field of a row the program wrote for the same note (`note`), its number its own.
double deliveries_plain(const QString& mondrel, const QString& cdefou, const QString& prefix, int lines, int perLine,
                        bool workRows, const QString& tri, const QString& note, int* written) {
    // Filled in inside the block below and returned after it, because the connection has to be out
    // of scope before its name can be removed.
    double elapsed = 0;
    *written = 0;
    {
        // A second connection to files the caller already has open. SQLite allows one writer per
        // file, so the caller must have no write transaction open when this runs.
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_deliveries"));
        d.setDatabaseName(mondrel);
        d.open();
        QSqlQuery q(d);
        q.exec(QStringLiteral("ATTACH DATABASE '%1' AS c").arg(cdefou));
        // The work table is attached only for the file case; the delivery case passes an empty
        // path and never touches the t schema.
        if (workRows) q.exec(QStringLiteral("ATTACH DATABASE '%1' AS t").arg(tri));
        QElapsedTimer t;
        t.start();
        QSqlQuery ins(d), art(d), line(d), work(d);
        // The row the program wrote, read before the time runs.
        QSqlQuery model(d);
        // Any one row of the note serves as the model, so the program must have stored its units
        // under that note before this function is called.
        model.prepare(QStringLiteral("select * from strproduit where num_liv = ? limit 1"));
        model.addBindValue(note);
        model.exec();
        model.next();
        const QSqlRecord fields = model.record();
        QStringList names, marks;
        QVariantList values;
        // Positions of the three columns that differ from the model row; the other columns are
        // written back as they were read.
        int immAt = -1, refAt = -1, numLivAt = -1;
        for (int c = 0; c < fields.count(); ++c) {
            names << fields.fieldName(c);
            marks << QStringLiteral("?");
            values << model.value(c);
            if (fields.fieldName(c) == QLatin1String("imm_art")) immAt = c;
            if (fields.fieldName(c) == QLatin1String("ref_art")) refAt = c;
            if (fields.fieldName(c) == QLatin1String("num_liv")) numLivAt = c;
        }
        // Ends the select so that it holds no read on the table while the inserts run.
        model.finish();
        if (immAt < 0 || refAt < 0 || numLivAt < 0) std::printf("  (Qt Sql : aucune ligne du programme pour %s)\n", qPrintable(note));
        values[numLivAt] = QStringLiteral("BL-PLAIN");
        // Numbers of a month no one else uses, deleted again below.
        ins.prepare(QStringLiteral("insert into strproduit (%1) values (%2)")
                        .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        art.prepare(QStringLiteral("update strarticle set art_stk = coalesce(art_stk, 0) + ?, art_dpa = 10 where art_ref = ?"));
        // Takes the quantity off what remains on the order: with 300 left, a line of 50 leaves 250
        // and a file line of 250 leaves 50.
        line.prepare(QStringLiteral("update c.strcdel set fac_qrel = fac_qrel - ? where fac_no = 'B00001' and fac_ref = ?"));
        work.prepare(QStringLiteral("insert into t.tripro (pro_ann, imm_art, ref_art, lot_art, pro_vte) values ('20', ?, ?, 'L', 10)"));
        int n = 0;
        if (workRows) q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        for (int l = 0; l < lines; ++l) {
            // A delivered line is one transaction of its own; a file is one transaction.
            if (!workRows) q.exec(QStringLiteral("BEGIN IMMEDIATE"));
            for (int u = 0; u < perLine; ++u) {
                // The counter runs on across the lines, so numbers stay unique within a run:
                // prefix 2511 gives 25110001 to 25111000, and 2512 ends at 25125000. Beyond 9,999
                // units the number would grow by a digit.
                const QString imm = prefix + QStringLiteral("%1").arg(++n, 4, 10, QLatin1Char('0'));
                if (workRows) {
                    work.addBindValue(imm);
                    work.addBindValue(deliveries_ref(l));
                    work.exec();
                }
                values[immAt] = imm;
                values[refAt] = deliveries_ref(l);
                // Binds by position: names, marks and values were filled in the same loop, so
                // index c is the same column in all three.
                for (int c = 0; c < values.size(); ++c) ins.bindValue(c, values[c]);
                ins.exec();
                if (workRows) {
                    art.addBindValue(1);
                    art.addBindValue(deliveries_ref(l));
                    art.exec();
                }
            }
            art.addBindValue(perLine);
            art.addBindValue(deliveries_ref(l));
            art.exec();
            line.addBindValue(perLine);
            line.addBindValue(deliveries_ref(l));
            line.exec();
            // Twenty lines therefore cost twenty commits in the delivery case, against a single
            // one for the whole file.
            if (!workRows) q.exec(QStringLiteral("COMMIT"));
        }
        if (workRows) q.exec(QStringLiteral("COMMIT"));
        // Nanoseconds to milliseconds, taken after the last commit so that the count and the
        // clean-up below stay out of the figure.
        elapsed = static_cast<double>(t.nsecsElapsed()) / 1e6;
        // The rows this side wrote, before they go: the same count as the program's, or the
        // baseline did less work than the figure it stands beside.
        if (q.exec(QStringLiteral("select count(*) from strproduit where num_liv = 'BL-PLAIN'")) && q.next())
            *written = q.value(0).toInt();
        // The caller's undo deletes only the program's own note, so these rows have to go here or
        // the next turn would count them again.
        q.exec(QStringLiteral("delete from strproduit where num_liv = 'BL-PLAIN'"));
        // Empties the whole work table, whoever wrote the rows, so the next import does not find
        // this turn's rows in it.
        if (workRows) q.exec(QStringLiteral("delete from t.tripro"));
        // Also takes back the stock added by the program's run just before, which undo leaves
        // alone; 10 is the stock the articles were given at the start.
        q.exec(QStringLiteral("update strarticle set art_stk = 10 where art_ref like 'ART0000%'"));
        q.exec(QStringLiteral("update c.strcdel set fac_qrel = fac_qte where fac_no = 'B00001'"));
        ins.finish();
        art.finish();
        line.finish();
        work.finish();
        q.finish();
        d.close();
    }
    // Qt wants no QSqlDatabase or QSqlQuery of this connection alive at this point, which is why
    // everything above sits in its own block. Removing the name lets the next turn add it again.
    QSqlDatabase::removeDatabase(QStringLiteral("bench_deliveries"));
    return elapsed;
}

}  // namespace

// Prepares the order and articles, then measures the deliveries and the file one after the other.
// It writes into the databases under the given paths and leaves its order, articles and last units
// there, so it needs a folder made for measuring.
void bench_deliveries(const data::InstallationPaths& paths) {
    const QDir data(paths.data);
    db::Database mondrel = db::Database::open(data.filePath(QStringLiteral("mondrel.mdb")));
    db::Database cdefou = db::Database::open(data.filePath(QStringLiteral("cdefou.mdb")));
    const QString triPath = QDir(paths.users).filePath(QStringLiteral("bench_tri.mdb"));
    // Drops a work database left by an earlier run, so that the new one starts from an empty path.
    QFile::remove(triPath);
    db::Database tri = data::create_database(triPath, *data::registry().database(QStringLiteral("tri.mdb")));

    // Twenty tracked articles on one order of 50 pieces each (1,000 units), and as many again
    // for the file (250 rows of each reference).
    cdefou.execute(QStringLiteral("insert into strcdee (fac_no, fac_aa, fac_lg, fac_clt, fac_nom, fac_datf, fac_rep, fac_blv, "
                                  "fac_cpt) values ('B00001', '2025', 'ENT', 'F00001', 'FOURNISSEUR 1', '02/01/2025', 'CDE', "
                                  "'000000', 'N')"));
    for (int l = 0; l < kDeliveryLines; ++l) {
        // An update, not an insert: the articles ART000000 to ART000019 must already be in the
        // main database.
        mondrel.execute(QStringLiteral("update strarticle set art_aig = 'O', art_typ = 'N', art_rfou = ?, art_stk = 10, "
                                       "art_pam = 9 where art_ref = ?"),
                        {deliveries_ref(l), deliveries_ref(l)});
        // Line numbers go up in threes, 001, 004 and so on to 058, and deliver builds them with
        // the same expression to find its line. Each line orders 50 + 250 = 300 pieces, enough for
        // the delivery and the file.
        cdefou.execute(QStringLiteral("insert into strcdel (fac_no, fac_aa, fac_lg, fac_ref, fac_qte, fac_qliv, fac_qrel, fac_pv) "
                                      "values ('B00001', '2025', ?, ?, ?, 0, ?, 10)"),
                       {QStringLiteral("%1").arg(l * 3 + 1, 3, 10, QLatin1Char('0')), deliveries_ref(l),
                        kPerLine + kFileRows / kDeliveryLines, kPerLine + kFileRows / kDeliveryLines});
    }
    products::EntryContext context;
    context.dataFolder = paths.data;
    context.companyCode = QStringLiteral("QX");
    context.currency = QStringLiteral("EUR");
    context.user = QStringLiteral("ADM");

    // Before each run of the program: its units of an earlier run gone and the order lines as
    // they were, so that each run delivers the same quantities on the same order.
    const auto undo = [&](const QString& note) {
        // Deletes one note only, so the file runs leave the last delivery's BL-BENCH units in
        // place.
        mondrel.execute(QStringLiteral("delete from strproduit where num_liv = ?"), {note});
        cdefou.execute(QStringLiteral("update strcdel set fac_qliv = 0, fac_qrel = fac_qte where fac_no = 'B00001'"));
    };
    // Kept outside the lambda so that the checks and the closing line can read it; deliver sets it
    // back to zero, so it holds the count of one run and not the sum of three.
    int created = 0;
    const auto deliver = [&] {
        created = 0;
        for (int l = 0; l < kDeliveryLines; ++l) {
            purchasing::DeliveredLine line;
            line.order = QStringLiteral("B00001");
            line.year = QStringLiteral("2025");
            line.line = QStringLiteral("%1").arg(l * 3 + 1, 3, 10, QLatin1Char('0'));
            line.orderDate = QStringLiteral("02/01/2025");
            line.supplier = QStringLiteral("F00001");
            line.supplierName = QStringLiteral("FOURNISSEUR 1");
            line.note = QStringLiteral("BL-BENCH");
            line.date = QStringLiteral("15/01/2025");
            line.reference = deliveries_ref(l);
            line.quantity = QString::number(kPerLine);
            line.price = line.typedPrice = 10;
            line.lot = QStringLiteral("LOT-BENCH");
            // Counts the unit numbers handed back, which the caller then compares with the rows
            // found in the table.
            created += static_cast<int>(purchasing::deliver_line(mondrel, context, line).numbers.size());
        }
    };
    // Three runs of each in turn; the file's quantities are then left on the order. Each run of
    // either side must write its 1,000 units, or the figure measured nothing.
    constexpr int kDelivered = kDeliveryLines * kPerLine;
    // Never cleared: once a turn has failed, a later measurement counts as failed too, even if its
    // own turns were good.
    QString problem;
    const auto deliveries = [&] {
        kv::bench::InTurn m;
        for (int turn = 0; turn < 3; ++turn) {
            undo(QStringLiteral("BL-BENCH"));
            // Undo before and the count after are outside the timed call, so only the delivery
            // itself is measured. The minimum drops turns slowed by other activity on the machine.
            m.value = std::min(m.value, kv::bench::elapsed_ms(deliver));
            const int stored = mondrel.scalar(QStringLiteral("select count(*) from strproduit where num_liv = 'BL-BENCH'")).toInt();
            int plainRows = 0;
            // Comes after the program's run because it copies a BL-BENCH row. It returns its own
            // time, so its clean-up is not counted.
            m.baseline = std::min(m.baseline, deliveries_plain(mondrel.path(), cdefou.path(), QStringLiteral("2511"),
                                                               kDeliveryLines, kPerLine, false, QString(),
                                                               QStringLiteral("BL-BENCH"), &plainRows));
            // The program's two counts are checked first; the baseline's is looked at only when
            // they are right, so one message names one side.
            if (created != kDelivered || stored != kDelivered)
                problem = QStringLiteral("%1 produits livrés, %2 écrits sur %3").arg(created).arg(stored).arg(kDelivered);
            else if (plainRows != kDelivered)
                problem = QStringLiteral("Qt Sql seul : %1 produits écrits sur %2").arg(plainRows).arg(kDelivered);
        }
        return m;
    };
    const kv::bench::InTurn firstDeliveries = deliveries();
    if (kv::bench::run_done(problem.isEmpty(), "Livraison : 1 000 produits (20 lignes)", problem)) {
        kv::bench::ratio_figure("Livraison : 1 000 produits (20 lignes)", 2, firstDeliveries, [&] {
            const kv::bench::InTurn again = deliveries();
            // A failed repeat reports 1e12 ms, so a run that wrote too few rows can never pass for
            // a fast one.
            return problem.isEmpty() ? again : kv::bench::InTurn{1e12, again.baseline};
        });
        std::printf("  (%d produits livrés et écrits à chaque passage, autant par Qt Sql seul)\n", created);
    }

    // The delivery file: 5,000 unit rows, read, written to the work table and integrated.
    QByteArray file = "immat-mondrel,immat_frs,reference,lot,LPP,nho,peremption,num-ste,type-doc,no-doc,date-doc,no-client,"
                      "nom-client,P-Vente,tarif\r\n";
    // References turn with i % 20, so rows 0, 20, 40 share ART000000 and each reference gets 250
    // rows. The numbers S0 to S4999 are all different, and the empty fields keep the values under
    // the 15 header columns. Built once, outside the timed part.
    for (int i = 0; i < kFileRows; ++i)
        file += QStringLiteral("S%1,,%2,LOTF,,,2028/02,,BL,BLF,15/02/2025,,,12.5,H\r\n")
                    .arg(i)
                    .arg(deliveries_ref(i % kDeliveryLines))
                    .toLatin1();
    purchasing::FileIntegration result;
    // The timed part covers all three steps: parsing the bytes, filling the work table and
    // integrating it. The note BLF is what undo, the count and the baseline's model row look for.
    const auto import = [&] {
        const purchasing::DeliveryFile parsed = purchasing::parse_delivery_file(file);
        purchasing::load_work_rows(tri, parsed.rows);
        purchasing::FileDelivery d;
        d.order = QStringLiteral("B00001");
        d.orderDate = QStringLiteral("02/01/2025");
        d.supplier = QStringLiteral("F00001");
        d.note = QStringLiteral("BLF");
        d.date = QStringLiteral("15/02/2025");
        result = purchasing::integrate_work_rows(mondrel, tri, context, d);
    };
    QString fileProblem;
    const auto fileRuns = [&] {
        kv::bench::InTurn m;
        for (int turn = 0; turn < 3; ++turn) {
            undo(QStringLiteral("BLF"));
            m.value = std::min(m.value, kv::bench::elapsed_ms(import));
            const int stored = mondrel.scalar(QStringLiteral("select count(*) from strproduit where num_liv = 'BLF'")).toInt();
            int plainRows = 0;
            // Prefix 2512 keeps these numbers apart from those of the delivery baseline, and 250
            // units per line over 20 lines make up the 5,000 rows.
            m.baseline = std::min(m.baseline, deliveries_plain(mondrel.path(), cdefou.path(), QStringLiteral("2512"),
                                                               kDeliveryLines, kFileRows / kDeliveryLines, true, triPath,
                                                               QStringLiteral("BLF"), &plainRows));
            // A refused row fails the turn as well, even if both counts are right.
            if (result.created != kFileRows || stored != kFileRows || !result.refused.isEmpty())
                fileProblem = QStringLiteral("%1 produits du fichier, %2 écrits sur %3, %4 lignes refusées")
                                  .arg(result.created)
                                  .arg(stored)
                                  .arg(kFileRows)
                                  .arg(result.refused.size());
            else if (plainRows != kFileRows)
                fileProblem = QStringLiteral("Qt Sql seul : %1 produits écrits sur %2").arg(plainRows).arg(kFileRows);
        }
        return m;
    };
    const kv::bench::InTurn firstFile = fileRuns();
    if (kv::bench::run_done(fileProblem.isEmpty(), "Fichier BL : intégration de 5 000 lignes", fileProblem))
        kv::bench::ratio_figure("Fichier BL : intégration de 5 000 lignes", 2, firstFile, [&] {
            const kv::bench::InTurn again = fileRuns();
            return fileProblem.isEmpty() ? again : kv::bench::InTurn{1e12, again.baseline};
        });
    // Printed even after a failed check; the figures are those of the last delivery run and the
    // last import.
    std::printf("  (%d produits livrés, %d produits du fichier écrits, %d lignes refusées)\n", created, result.created,
                static_cast<int>(result.refused.size()));
}

}  // namespace kv::bench
