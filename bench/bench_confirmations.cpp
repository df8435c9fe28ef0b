// The measurement of the confirmation invoicing: 200 placement confirmations of a clinic's
// depot, each placing one unit, invoiced in one run (each invoice one transaction over the
// invoice database, the confirmations, the units and the invoice counter, the files opened
// once for the run), beside the same reads and writes done alone through Qt Sql on the same
// files, one transaction per invoice as well. The syncs each invoice asks of the disk are
// counted beside the baseline's: the commits are the same, so the program may not make more.
// The confirmation window and the invoicing window are opened before the run, beside their own
// queries run alone through Qt Sql.
//
// Both are measured at two sizes of the company's history, each in a copy of the data folder
// (the other measurements keep the company as it was): 20,000 invoices of five lines, 5,000
// confirmations invoiced and 50,000 units in the main database, then sixteen times as many.

#include "bench/bench_support.h"
#include "bench/bench_syncs.h"
#include "bench/generate.h"
#include "confirmations/QV_facpose.h"
#include "confirmations/QV_gespose.h"
#include "confirmations/facpose_rules.h"
#include "confirmations/pose_store.h"
#include "data/installation.h"
#include "data/numbering.h"
#include "platform/db/db.h"
#include "shell/QV_variable.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <cstdio>

namespace {

constexpr int kBenchPoseCount = 200;
// The windows' openings beside the reads of the rows they show first, through Qt Sql alone: their
// former limit in milliseconds over their baseline at the first size, rounded down.
constexpr double kPoseWindowRatio = 15;
const QString kBenchPoseKey = QStringLiteral("2027/01");

// Reads every row of a query, every column of each.
void bench_pose_read(QSqlQuery& q, const QString& sql, const QVariantList& values) {
    if (!kv::bench::plain_exec(q, sql, values)) return;
    const int columns = q.record().count();
    while (q.next())
        for (int c = 0; c < columns; ++c) q.value(c);
}

// A file of the baseline named for the system's own file layer ("unix"), not the program's: the
// baseline's syncs are the engine's alone.
QString bench_pose_system_file(const QString& path) {
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + QStringLiteral("?vfs=unix");
}

// The confirmations to invoice, made through the entry's own writes: a header numbered from
// the counter, one line placing one unit of the depot. Returns the confirmations made.
int bench_pose_make(const kv::db::Database& mondrel, const QString& dataFolder, const QString& date,
                    const QString& depot, const QString& client, int wanted) {
    const QString confirmations = dataFolder + QStringLiteral("cdekstr.mdb");
    const kv::db::Database cdp = kv::db::Database::open(confirmations);
    struct Unit {
        QString ref, lot;
    };
    std::vector<Unit> units;
    for (kv::db::Recordset rs = mondrel.openRecordset(
             QStringLiteral("select ref_art, lot_art from strproduit where num_dep = ? and tes_vte = 'N' and "
                            "dat_ste = ? order by rowid limit ?"),
             {depot, kBenchPoseKey, wanted});
         !rs.eof(); rs.moveNext())
        units.push_back({rs.text("ref_art"), rs.text("lot_art")});
    int made = 0;
    for (const Unit& u : units) {
        kv::confirmations::PoseHeader h;
        h.clt = h.nclt = client;
        h.nom = h.lvn = QStringLiteral("CLINIQUE MESURE");
        h.chr = QStringLiteral("000");
        h.pat = QStringLiteral("PATIENT %1").arg(made);
        h.dat = h.intervention = h.liv = date;
        h.dep = depot;
        h.dos = QStringLiteral("DOS-%1").arg(made);
        kv::confirmations::create_header(cdp, dataFolder, QString(), h);
        kv::confirmations::PoseLine line;
        line.aa = h.aa;
        line.no = h.no;
        line.lg = QStringLiteral("001");
        line.ref = u.ref;
        line.li1 = QStringLiteral("IMPLANT");
        line.lot = u.lot;
        line.rnv = QStringLiteral("N");
        line.qte = 1;
        const kv::confirmations::LineSave s = kv::confirmations::save_line(
            confirmations, mondrel.path(), line, {depot, kBenchPoseKey, QString(), date}, QStringLiteral("QX"),
            QString());
        if (s.status == kv::confirmations::LineSave::Status::Saved) ++made;
    }
    return made;
}

// The same work through Qt Sql alone: for each invoiced confirmation, read its header, lines,
// unit, client, article and payment mode, then in one transaction over the attached files take
// the next counter value and write the header and lines the program wrote for that confirmation
// (the same fields and values), the confirmation's mark and the unit's sale fields. The rows it
// writes carry numbers of their own, removed after. Every one of the four files takes part in
// each commit, as in the program's: a commit of three files (a write that leaves its row as it
// was) costs four syncs less. The files are opened through the system's file layer, the engine
// at its defaults (rollback journal deleted at the commit, full syncs). `syncs` gets the syncs
// per commit of the timed loop, -1 when they could not be counted.
double bench_pose_plain(const QString& dataFolder, const QString& year, const QString& date, double& syncs) {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_pose"));
    d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    d.setDatabaseName(bench_pose_system_file(dataFolder + QStringLiteral("vente.mdb")));
    d.open();
    double ms = 0;
    syncs = -1;
    {
        QSqlQuery q(d);
        kv::bench::plain_exec(q, QStringLiteral("PRAGMA journal_mode=DELETE"));
        const std::pair<const char*, const char*> files[] = {{"cdekstr.mdb", "conf"},
                                                             {"mondrel.mdb", "prod"},
                                                             {"numerotation_fac.mdb", "counter"}};
        for (const auto& [file, schema] : files)
            kv::bench::plain_exec(q, QStringLiteral("ATTACH DATABASE ? AS %1").arg(QLatin1String(schema)),
                                  {bench_pose_system_file(dataFolder + QLatin1String(file))});
        struct Pose {
            QString aa, no, invoice;
        };
        std::vector<Pose> poses;
        kv::bench::plain_exec(q, QStringLiteral("select fac_aa, fac_no, numero_fac from conf.strcdee where fac_dat = ? and "
                                          "fac_cpt = 'T' order by fac_no"),
                        {date});
        while (q.next()) poses.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
        // The rows the program wrote for each confirmation, read before the timing: the baseline
        // writes the same fields with the same values under numbers of its own, so that every
        // row passes the checks the schema declares and the work is the program's.
        struct Row {
            QString sql;
            QVariantList values;
            int numberAt = -1;
        };
        const auto rows_of = [&](const QString& table, const Pose& p) {
            std::vector<Row> out;
            QSqlQuery r(d);
            kv::bench::plain_exec(r, QStringLiteral("select * from %1 where fac_aa = ? and fac_no = ? order by fac_lg, rowid").arg(table),
                            {year, p.invoice});
            const QSqlRecord rec = r.record();
            while (r.next()) {
                Row row;
                QStringList names, marks;
                for (int c = 0; c < rec.count(); ++c) {
                    if (r.isNull(c)) continue;
                    if (rec.fieldName(c) == QLatin1String("fac_no")) row.numberAt = static_cast<int>(row.values.size());
                    names << rec.fieldName(c);
                    marks << QStringLiteral("?");
                    row.values << r.value(c);
                }
                row.sql = QStringLiteral("insert into %1 (%2) values (%3)")
                              .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
                out.push_back(row);
            }
            return out;
        };
        std::vector<std::vector<Row>> headers, lines;
        for (const Pose& p : poses) {
            headers.push_back(rows_of(QStringLiteral("strface"), p));
            lines.push_back(rows_of(QStringLiteral("strfacl"), p));
        }
        const auto write = [&](QSqlQuery& w, const Row& row, const QString& no) {
            QVariantList values = row.values;
            if (row.numberAt >= 0) values[row.numberAt] = no;
            return kv::bench::plain_exec(w, row.sql, values);
        };
        int headersWritten = 0, linesWritten = 0;
        // The counter, the confirmations' invoice numbers and the units' sale numbers take the
        // baseline's numbers, as the program's writes change them (a write that leaves a row as
        // it was changes no page, and its file would not take part in the commit); they are put
        // back after.
        kv::bench::plain_exec(q, QStringLiteral("select doc_num from counter.strnumero where doc_typ = 'FAC' and doc_aa = ?"), {year});
        const QVariant counterWas = q.next() ? q.value(0) : QVariant();
        q.finish();
        std::vector<QVariant> soldUnits;
        const long syncsBefore = kv::bench::syncs_made();
        ms = kv::bench::elapsed_ms([&] {
            int n = 0;
            for (const Pose& p : poses) {
                QSqlQuery r(d);
                bench_pose_read(r, QStringLiteral("select * from conf.strcdee where fac_aa = ? and fac_no = ?"), {p.aa, p.no});
                bench_pose_read(r, QStringLiteral("select * from conf.strcdel where fac_aa = ? and fac_no = ? order by fac_lg"),
                                {p.aa, p.no});
                QVariant unit;
                kv::bench::plain_exec(r, QStringLiteral("select rowid, * from prod.strproduit where tes_vte = 'O' and "
                                                  "num_vte = ? and nbl_dep = ?"),
                                {p.invoice, p.no});
                while (r.next()) unit = r.value(0);
                soldUnits.push_back(unit);
                bench_pose_read(r, QStringLiteral("select * from prod.strclient where clt_cod = (select fac_clt from "
                                                  "conf.strcdee where fac_aa = ? and fac_no = ?)"),
                                {p.aa, p.no});
                bench_pose_read(r, QStringLiteral("select * from prod.strarticle where art_ref = (select fac_ref from "
                                                  "conf.strcdel where fac_aa = ? and fac_no = ? and fac_lg = '001')"),
                                {p.aa, p.no});
                bench_pose_read(r, QStringLiteral("select * from prod.strparrgt limit 1"), {});
                const size_t i = static_cast<size_t>(n);
                const QString no = QStringLiteral("9%1").arg(n++, 5, 10, QLatin1Char('0'));
                QSqlQuery w(d);
                kv::bench::plain_exec(w, QStringLiteral("BEGIN"));
                kv::bench::plain_exec(w, QStringLiteral("update counter.strnumero set doc_num = ? where doc_typ = 'FAC' "
                                                  "and doc_aa = ?"),
                                {no, year});
                bench_pose_read(r, QStringLiteral("select count(*) from strface where fac_no = ?"), {no});
                for (const Row& row : headers[i]) headersWritten += write(w, row, no) ? 1 : 0;
                for (const Row& row : lines[i]) linesWritten += write(w, row, no) ? 1 : 0;
                kv::bench::plain_exec(w, QStringLiteral("update conf.strcdee set fac_cpt = 'T', numero_fac = ? where "
                                                  "fac_aa = ? and fac_no = ?"),
                                {no, p.aa, p.no});
                kv::bench::plain_exec(w, QStringLiteral("update prod.strproduit set tes_vte = 'O', num_vte = ?, dat_vte = ?, "
                                                  "tri_vte = tri_vte, fou_sam = fou_sam, clt_dep = clt_dep, nom_dep = nom_dep, "
                                                  "clt_vte = clt_vte, reg_clt = reg_clt, ref_vte = ref_vte, reg_pat = reg_pat, "
                                                  "reg_dat = reg_dat where rowid = ?"),
                                {no, date, unit});
                kv::bench::plain_exec(w, QStringLiteral("COMMIT"));
            }
        });
        if (syncsBefore >= 0 && !poses.empty())
            syncs = static_cast<double>(kv::bench::syncs_made() - syncsBefore) / static_cast<double>(poses.size());
        std::printf("  (Qt Sql seul : %d en-têtes et %d lignes écrits pour %d confirmations)\n", headersWritten,
                    linesWritten, static_cast<int>(poses.size()));
        kv::bench::plain_exec(q, QStringLiteral("BEGIN"));
        kv::bench::plain_exec(q, QStringLiteral("update counter.strnumero set doc_num = ? where doc_typ = 'FAC' and doc_aa = ?"),
                        {counterWas, year});
        for (size_t i = 0; i < poses.size(); ++i) {
            kv::bench::plain_exec(q, QStringLiteral("update conf.strcdee set numero_fac = ? where fac_aa = ? and fac_no = ?"),
                            {poses[i].invoice, poses[i].aa, poses[i].no});
            if (i < soldUnits.size())
                kv::bench::plain_exec(q, QStringLiteral("update prod.strproduit set num_vte = ? where rowid = ?"),
                                {poses[i].invoice, soldUnits[i]});
        }
        kv::bench::plain_exec(q, QStringLiteral("COMMIT"));
        kv::bench::plain_exec(q, QStringLiteral("delete from strfacl where fac_no like '9%' and length(fac_no) = 6"));
        kv::bench::plain_exec(q, QStringLiteral("delete from strface where fac_no like '9%' and length(fac_no) = 6"));
        for (const char* schema : {"conf", "prod", "counter"})
            kv::bench::plain_exec(q, QStringLiteral("DETACH DATABASE %1").arg(QLatin1String(schema)));
    }
    d.close();
    d = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench_pose"));
    return ms;
}

// The company's history at a size: the data folder copied beside it, then topped up to
// `factor` times 20,000 invoices of five lines, 5,000 confirmations invoiced (two lines each,
// their placeholder) and 50,000 units in the main database, each table in one statement.
// Returns the copy's data folder.
QString bench_pose_history(const kv::data::InstallationPaths& paths, int factor) {
    const QDir source(paths.data);
    const QString folder = QDir(paths.data + QStringLiteral("..")).absoluteFilePath(QStringLiteral("donnees_pose_%1x/").arg(factor));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (const QString& f : source.entryList({QStringLiteral("*.mdb")}, QDir::Files))
        QFile::copy(source.filePath(f), folder + f);
    QElapsedTimer grow;
    grow.start();
    const auto top_up = [](const kv::db::Database& d, const QString& table, const QString& where, int wanted) {
        return std::max(0, wanted - d.scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt());
    };
    {
        const kv::db::Database v = kv::db::Database::open(folder + QStringLiteral("vente.mdb"));
        int add = top_up(v, QStringLiteral("strface"), QStringLiteral("fac_lg = 'ENT'"), factor * 20000);
        int from = v.scalar(QStringLiteral("select coalesce(max(cast(fac_no as integer)), 0) from strface")).toInt() + 1;
        if (from + add > 990000) {
            // In a whole bench run the earlier groups have taken invoice numbers up to the
            // 900,000s: the history would pass six digits. In this copy of its own it replaces the
            // copy's invoices and is numbered from 1, below the numbers the run will take.
            v.execute(QStringLiteral("delete from strfacl"));
            v.execute(QStringLiteral("delete from strface"));
            add = factor * 20000;
            from = 1;
        }
        const QString no = QStringLiteral("printf('%06d', %1 + i)").arg(from);
        const QString lineNo = QStringLiteral("printf('%06d', %1 + i / 5)").arg(from);
        const QString client = QStringLiteral("printf('C%05d', i % 3000)");
        kv::db::in_transaction(v, [&] {
            kv::bench::insert_rows(v, QStringLiteral("vente.mdb"), QStringLiteral("strface"), add,
                                   {{QStringLiteral("fac_aa"), QStringLiteral("'2025'")},
                                    {QStringLiteral("fac_no"), no},
                                    {QStringLiteral("fac_lg"), QStringLiteral("'ENT'")},
                                    {QStringLiteral("fac_clt"), client},
                                    {QStringLiteral("fac_datf"), QStringLiteral("printf('%02d/%02d/2025', i % 28 + 1, i % 12 + 1)")},
                                    {QStringLiteral("tri_datf"), QStringLiteral("printf('2025%02d%02d', i % 12 + 1, i % 28 + 1)")},
                                    {QStringLiteral("fac_cpt"), QStringLiteral("'O'")}}, {}, false, true);
            kv::bench::insert_rows(v, QStringLiteral("vente.mdb"), QStringLiteral("strfacl"), add * 5,
                                   {{QStringLiteral("fac_aa"), QStringLiteral("'2025'")},
                                    {QStringLiteral("fac_no"), lineNo},
                                    {QStringLiteral("fac_lg"), QStringLiteral("printf('%03d', i % 5 + 1)")},
                                    {QStringLiteral("fac_ref"), QStringLiteral("printf('ART%06d', i % 5000)")},
                                    {QStringLiteral("fac_clt"), QStringLiteral("printf('C%05d', (i / 5) % 3000)")},
                                    {QStringLiteral("fac_qte"), QStringLiteral("1")}}, {}, false, true);
        });
    }
    {
        const kv::db::Database c = kv::db::Database::open(folder + QStringLiteral("cdekstr.mdb"));
        const int add = top_up(c, QStringLiteral("strcdee"), QStringLiteral("fac_cpt = 'T'"), factor * 5000);
        const QString no = QStringLiteral("printf('%06d', 500000 + i)");
        kv::db::in_transaction(c, [&] {
            kv::bench::insert_rows(c, QStringLiteral("cdekstr.mdb"), QStringLiteral("strcdee"), add,
                                   {{QStringLiteral("fac_aa"), QStringLiteral("'2025'")},
                                    {QStringLiteral("fac_no"), no},
                                    {QStringLiteral("fac_lg"), QStringLiteral("'ENT'")},
                                    {QStringLiteral("fac_clt"), QStringLiteral("printf('C%05d', i % 196)")},
                                    {QStringLiteral("fac_dat"), QStringLiteral("printf('%02d/%02d/2025', i % 28 + 1, i % 12 + 1)")},
                                    {QStringLiteral("fac_cpt"), QStringLiteral("'T'")},
                                    {QStringLiteral("numero_fac"), QStringLiteral("printf('%06d', i % 20000 + 1)")}}, {}, false, true);
            kv::bench::insert_rows(c, QStringLiteral("cdekstr.mdb"), QStringLiteral("strcdel"), add * 3,
                                   {{QStringLiteral("fac_aa"), QStringLiteral("'2025'")},
                                    {QStringLiteral("fac_no"), QStringLiteral("printf('%06d', 500000 + i / 3)")},
                                    {QStringLiteral("fac_lg"), QStringLiteral("printf('%03d', i % 3)")},
                                    {QStringLiteral("fac_ref"), QStringLiteral("printf('ART%06d', i % 5000)")},
                                    {QStringLiteral("fac_qte"), QStringLiteral("1")}}, {}, false, true);
        });
    }
    {
        const kv::db::Database m = kv::db::Database::open(folder + QStringLiteral("mondrel.mdb"));
        const int add = top_up(m, QStringLiteral("strproduit"), QStringLiteral("1"), factor * 50000);
        // Sold units of the history: those of the confirmations carry their placement marks.
        kv::db::in_transaction(m, [&] {
            kv::bench::insert_rows(m, QStringLiteral("mondrel.mdb"), QStringLiteral("strproduit"), add,
                                   {{QStringLiteral("imm_art"), QStringLiteral("printf('%08d', 30000000 + i)")},
                                    {QStringLiteral("pro_ann"), QStringLiteral("'19'")},
                                    {QStringLiteral("ref_art"), QStringLiteral("printf('ART%06d', i % 5000)")},
                                    {QStringLiteral("lot_art"), QStringLiteral("printf('HLOT%05d', i / 100)")},
                                    {QStringLiteral("num_dep"), QStringLiteral("printf('%03d', i % 186 + 11)")},
                                    {QStringLiteral("clt_dep"), QStringLiteral("printf('C%05d', i % 186 + 10)")},
                                    {QStringLiteral("tes_vte"), QStringLiteral("'O'")},
                                    {QStringLiteral("num_vte"), QStringLiteral("printf('%06d', i % 20000 + 1)")},
                                    {QStringLiteral("nbl_dep"), QStringLiteral("CASE WHEN i % 4 = 0 THEN printf('%06d', 500000 + i / 4) ELSE '' END")},
                                    {QStringLiteral("imm_sam"), QStringLiteral("CASE WHEN i % 4 = 0 THEN '001' ELSE '' END")},
                                    {QStringLiteral("ann_sam"), QStringLiteral("CASE WHEN i % 4 = 0 THEN printf('2025%06d', 500000 + i / 4) ELSE '' END")},
                                    {QStringLiteral("fou_imm"), QStringLiteral("'HI' || i")},
                                    {QStringLiteral("fou_ref"), QStringLiteral("'FR' || (i % 700)")},
                                    {QStringLiteral("etat_chrono"), QStringLiteral("'01'")},
                                    {QStringLiteral("etat_num"), QStringLiteral("'01'")}}, {}, false, true);
        });
    }
    const kv::db::Database v = kv::db::Database::open(folder + QStringLiteral("vente.mdb"));
    const kv::db::Database c = kv::db::Database::open(folder + QStringLiteral("cdekstr.mdb"));
    const kv::db::Database m = kv::db::Database::open(folder + QStringLiteral("mondrel.mdb"));
    std::printf("\nConfirmations de pose (%dx) : %d factures, %d lignes, %d confirmations, %d unités dans la base "
                "principale (%.1f s)\n",
                factor, v.scalar(QStringLiteral("select count(*) from strface where fac_lg = 'ENT'")).toInt(),
                v.scalar(QStringLiteral("select count(*) from strfacl")).toInt(),
                c.scalar(QStringLiteral("select count(*) from strcdee")).toInt(),
                m.scalar(QStringLiteral("select count(*) from strproduit")).toInt(), grow.elapsed() / 1000.0);
    std::fflush(stdout);
    return folder;
}

// What the run changes, kept before it so that each run of the best of three invoices the same
// confirmations: the counter, the confirmations' marks and the units' sale fields.
struct PoseState {
    QVariant counter;
    std::vector<QVariantList> confirmations;  // fac_aa, fac_no, numero_fac
    QStringList unitColumns;
    std::vector<QVariantList> units;  // rowid, then the columns
};

const QStringList& bench_pose_unit_columns() {
    static const QStringList c = {"tes_vte", "num_vte", "dat_vte", "tri_vte", "fou_sam", "clt_dep",
                                  "nom_dep", "clt_vte", "reg_clt", "ref_vte", "reg_pat", "reg_dat"};
    return c;
}

PoseState bench_pose_keep(const QString& dataFolder, const QString& year, const QString& date) {
    PoseState s;
    const kv::db::Database counter = kv::db::Database::open(dataFolder + kv::data::numbering_file(QStringLiteral("FAC")));
    s.counter = counter.scalar(QStringLiteral("select doc_num from strnumero where doc_typ = 'FAC' and doc_aa = ?"), {year});
    const kv::db::Database c = kv::db::Database::open(dataFolder + QStringLiteral("cdekstr.mdb"));
    QStringList nos;
    c.forEachRow(QStringLiteral("select fac_aa, fac_no, numero_fac from strcdee where fac_dat = ? and fac_cpt = 'N'"), {date},
                 [&](const QStringList&, const QVariantList& values) {
                     s.confirmations.push_back(values);
                     nos << values.at(1).toString();
                 });
    const kv::db::Database m = kv::db::Database::open(dataFolder + QStringLiteral("mondrel.mdb"));
    m.forEachRow(QStringLiteral("select rowid, %1 from strproduit where tes_vte = 'L'").arg(bench_pose_unit_columns().join(QStringLiteral(", "))),
                 {}, [&](const QStringList&, const QVariantList& values) { s.units.push_back(values); });
    return s;
}

// The run undone: its invoices removed, the confirmations, the units and the counter as kept.
void bench_pose_restore(const QString& dataFolder, const QString& year, const PoseState& s,
                        const kv::confirmations::InvoicingResult& r) {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_pose_undo"));
    d.setDatabaseName(dataFolder + QStringLiteral("vente.mdb"));
    d.open();
    {
        QSqlQuery q(d);
        kv::bench::plain_exec(q, QStringLiteral("ATTACH DATABASE ? AS conf"), {dataFolder + QStringLiteral("cdekstr.mdb")});
        kv::bench::plain_exec(q, QStringLiteral("ATTACH DATABASE ? AS prod"), {dataFolder + QStringLiteral("mondrel.mdb")});
        kv::bench::plain_exec(q, QStringLiteral("ATTACH DATABASE ? AS counter"),
                              {dataFolder + kv::data::numbering_file(QStringLiteral("FAC"))});
        kv::bench::plain_exec(q, QStringLiteral("BEGIN"));
        for (const char* table : {"strface", "strfacl"})
            kv::bench::plain_exec(q, QStringLiteral("delete from %1 where fac_aa = ? and fac_no between ? and ?").arg(QLatin1String(table)),
                                  {year, r.first, r.last});
        for (const QVariantList& k : s.confirmations)
            kv::bench::plain_exec(q, QStringLiteral("update conf.strcdee set fac_cpt = 'N', numero_fac = ? where fac_aa = ? and fac_no = ?"),
                                  {k.at(2), k.at(0), k.at(1)});
        QStringList sets;
        for (const QString& c : bench_pose_unit_columns()) sets << c + QStringLiteral(" = ?");
        const QString update = QStringLiteral("update prod.strproduit set %1 where rowid = ?").arg(sets.join(QStringLiteral(", ")));
        for (const QVariantList& u : s.units) {
            QVariantList values = u.mid(1);
            values << u.at(0);
            kv::bench::plain_exec(q, update, values);
        }
        kv::bench::plain_exec(q, QStringLiteral("update counter.strnumero set doc_num = ? where doc_typ = 'FAC' and doc_aa = ?"),
                              {s.counter, year});
        kv::bench::plain_exec(q, QStringLiteral("COMMIT"));
        for (const char* schema : {"conf", "prod", "counter"})
            kv::bench::plain_exec(q, QStringLiteral("DETACH DATABASE %1").arg(QLatin1String(schema)));
    }
    d.close();
    d = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("bench_pose_undo"));
}

// A window created and shown until it has painted, the best of three; each is closed (its files
// with it) before the next, outside the time.
template <typename Window>
double bench_pose_open(const std::function<void(Window*)>& check = {}) {
    Window* w = nullptr;
    const auto drop = [&] {
        delete w;
        w = nullptr;
        QApplication::processEvents();
    };
    const double ms = kv::bench::best_ms(3, drop, [&] {
        w = new Window;
        w->show();
    });
    if (check) check(w);
    drop();
    return ms;
}

// The queries of the confirmation window's opening alone through Qt Sql: its files opened, the
// step row of the confirmation database, the count and every key of the confirmations, the
// last one, its surgeon and its lines.
double bench_pose_window_plain(const QString& dataFolder, const QString& userFolder) {
    return kv::bench::best_ms(3, nullptr, [&] {
        {
            QSqlDatabase m = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_pose_m"));
            m.setDatabaseName(dataFolder + QStringLiteral("mondrel.mdb"));
            m.open();
            QSqlDatabase t = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_pose_t"));
            t.setDatabaseName(userFolder + QStringLiteral("tri.mdb"));
            t.open();
            QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_pose_c"));
            c.setDatabaseName(dataFolder + QStringLiteral("cdekstr.mdb"));
            c.open();
            kv::bench::plain_rows(t, QStringLiteral("select name from sqlite_master"), {}, -1);
            kv::bench::plain_rows(c, QStringLiteral("select 1 from strmaj where maj_etape = 'marques_pose' limit 1"), {}, 1);
            kv::bench::plain_rows(c, QStringLiteral("select count(*) from strcdee"), {}, 1);
            kv::bench::plain_rows(c, QStringLiteral("select rowid from strcdee order by rowid"), {}, -1);
            QSqlQuery last(c);
            kv::bench::plain_exec(last, QStringLiteral("select fac_aa, fac_no, fac_chr from strcdee order by rowid desc limit 1"));
            QVariantList key;
            if (last.next()) key = {last.value(0), last.value(1), last.value(2)};
            last.finish();
            kv::bench::plain_rows(c, QStringLiteral("select * from strcdee order by rowid desc limit 1"), {}, 1);
            if (key.size() == 3) {
                kv::bench::plain_rows(m, QStringLiteral("select * from strparam where cod_par = 'H' and num_par = ?"), {key.at(2)}, 1);
                kv::bench::plain_rows(c, QStringLiteral("select * from strcdel where fac_no = ? and fac_lg <> '000' and fac_aa = ? "
                                                       "order by fac_no, fac_lg, rowid"),
                                      {key.at(1), key.at(0)}, 60);
            }
            m.close();
            t.close();
            c.close();
        }
        for (const char* n : {"bench_pose_m", "bench_pose_t", "bench_pose_c"}) QSqlDatabase::removeDatabase(QLatin1String(n));
    });
}

// The queries of the invoicing window's opening alone through Qt Sql: its files opened, the step
// row, the keys of every confirmation to invoice (its list knows them all) and the rows it shows.
double bench_facpose_window_plain(const QString& dataFolder) {
    return kv::bench::best_ms(3, nullptr, [&] {
        {
            QStringList names;
            for (const char* f : {"mondrel.mdb", "vente.mdb", "grille.mdb", "cdekstr.mdb"}) {
                const QString name = QStringLiteral("bench_facpose_%1").arg(names.size());
                QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                d.setDatabaseName(dataFolder + QLatin1String(f));
                d.open();
                names << name;
            }
            {
                const QSqlDatabase c = QSqlDatabase::database(names.back());
                kv::bench::plain_rows(c, QStringLiteral("select 1 from strmaj where maj_etape = 'marques_pose' limit 1"), {}, 1);
                kv::bench::plain_rows(c, QStringLiteral("select rowid from strcdee where fac_cpt = 'N' order by fac_no, fac_aa, rowid"), {}, -1);
                kv::bench::plain_rows(c, QStringLiteral("select * from strcdee where fac_cpt = 'N' order by fac_no, fac_aa, rowid"), {}, 60);
            }
            for (const QString& n : names) QSqlDatabase::database(n).close();
            for (const QString& n : names) QSqlDatabase::removeDatabase(n);
        }
    });
}

struct PoseFigures {
    double run = 0, runPlain = 0, gespose = 0, gesposePlain = 0, facpose = 0, facposePlain = 0;
    long runPeak = 0, gesposePeak = 0, facposePeak = 0;
    // Syncs per invoice of the first run and of its baseline; -1 when not counted.
    double runSyncs = -1, plainSyncs = -1;
};

// The syncs per invoice of the run beside its baseline's, the baseline's count the limit (the
// same commits cannot cost fewer without less durability). A count that could not be made
// measured nothing and fails the bench.
void bench_pose_print_syncs(const QString& what, double run, double plain) {
    if (!kv::bench::run_done(run > 0 && plain > 0, qPrintable(what), QStringLiteral("syncs non comptés")))
        return;
    std::printf("%-46s %9.1f      Qt Sql seul %8.1f      limite %5.1f  %s\n", qPrintable(what), run, plain, plain,
                kv::bench::verdict(run <= plain));
}

PoseFigures bench_pose_size(const kv::data::InstallationPaths& paths, int factor) {
    PoseFigures f;
    const QString date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString year = date.right(4);
    const QString data = bench_pose_history(paths, factor);
    kv::db::Database mondrel = kv::db::Database::open(data + QStringLiteral("mondrel.mdb"));
    // The clinics' depots and their clients; their units get the sterilisation month the line
    // picks.
    int made = 0;
    for (int depot = 2; made < kBenchPoseCount && depot < 10; ++depot) {
        const QString code = QString::number(depot).rightJustified(3, QLatin1Char('0'));
        const QString client =
            mondrel.scalar(QStringLiteral("select clt_dep from strproduit where num_dep = ? order by rowid limit 1"), {code})
                .toString();
        mondrel.execute(QStringLiteral("update strproduit set dat_ste = ? where num_dep = ? and tes_vte = 'N'"),
                        {kBenchPoseKey, code});
        made += bench_pose_make(mondrel, data, date, code, client, kBenchPoseCount - made);
    }
    // The invoice counter follows the invoices the company already has.
    {
        kv::db::Database vente = kv::db::Database::open(data + QStringLiteral("vente.mdb"));
        const QString last = vente.scalar(QStringLiteral("select max(fac_no) from strface")).toString();
        kv::db::Database counter = kv::db::Database::open(data + kv::data::numbering_file(QStringLiteral("FAC")));
        counter.execute(QStringLiteral("update strnumero set doc_num = ? where doc_typ = 'FAC' and doc_aa = ?"),
                        {last.isEmpty() ? QStringLiteral("000000") : last, year});
    }
    mondrel.close();

    // The windows, opened on the copy as a user of the company's files opens them.
    kv::GlobalContext& g = kv::gv();
    const QString dataWas = g.chemin_data, zoneWas = g.droit_zone;
    g.chemin_data = data;
    g.droit_zone = QStringLiteral("N");
    f.gesposePeak = kv::bench::run_peak_mb([&] { f.gespose = bench_pose_open<kv::confirmations::QV_gespose>(); });
    f.gesposePlain = bench_pose_window_plain(data, g.chemin_user);
    int listed = 0;
    f.facposePeak = kv::bench::run_peak_mb([&] {
        f.facpose = bench_pose_open<kv::confirmations::QV_facpose>(
            [&](kv::confirmations::QV_facpose* w) { listed = w->selection().isOpen() ? w->selection().knownCount() : 0; });
    });
    f.facposePlain = bench_facpose_window_plain(data);
    g.chemin_data = dataWas;
    g.droit_zone = zoneWas;

    kv::confirmations::InvoicingRun run;
    run.dataFolder = data;
    run.confirmationsPath = data + QStringLiteral("cdekstr.mdb");
    run.productsPath = data + QStringLiteral("mondrel.mdb");
    run.invoiceDate = date;
    run.companyCode = QStringLiteral("QX");
    run.selection.date = date;
    kv::confirmations::InvoicingResult result;
    int said = 0;
    const PoseState kept = bench_pose_keep(data, year, date);
    // The run and its baseline in turn, the best of three of each: a moment when the disk is slow
    // for other work falls on both.
    f.run = f.runPlain = 1e12;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) bench_pose_restore(data, year, kept, result);
        said = 0;
        if (i == 0) kv::bench::reset_peak_memory();
        const long syncsBefore = kv::bench::syncs_made();
        try {
            f.run = std::min(f.run, kv::bench::elapsed_ms([&] {
                kv::confirmations::generate_invoices(run, [&](const QString&) { ++said; }, result);
            }));
        } catch (const std::exception& e) {
            std::printf("  (facturation : %s)\n", e.what());
        }
        if (i == 0) {
            f.runPeak = kv::bench::peak_memory_mb();
            if (syncsBefore >= 0 && result.invoiced > 0)
                f.runSyncs = static_cast<double>(kv::bench::syncs_made() - syncsBefore) / result.invoiced;
        }
        double plainSyncs = -1;
        f.runPlain = std::min(f.runPlain, bench_pose_plain(data, year, date, plainSyncs));
        if (i == 0) f.plainSyncs = plainSyncs;
    }

    const QString size = QStringLiteral(" (%1x)").arg(factor);
    // The windows measured again on a miss, on the same copy of the company's files.
    const auto windowAgain = [&](const std::function<double()>& open, const std::function<double()>& plain) {
        return [&, open, plain] {
            kv::GlobalContext& c = kv::gv();
            const QString dataBefore = c.chemin_data, zoneBefore = c.droit_zone;
            c.chemin_data = data;
            c.droit_zone = QStringLiteral("N");
            const kv::bench::InTurn again{open(), plain()};
            c.chemin_data = dataBefore;
            c.droit_zone = zoneBefore;
            return again;
        };
    };
    kv::bench::ratio_figure(qPrintable(QStringLiteral("Confirmations : fenêtre de saisie") + size), kPoseWindowRatio,
                            {f.gespose, f.gesposePlain},
                            windowAgain([] { return bench_pose_open<kv::confirmations::QV_gespose>(); },
                                        [&] { return bench_pose_window_plain(data, kv::gv().chemin_user); }));
    kv::bench::print_memory(qPrintable(QStringLiteral("  mémoire de l'ouverture") + size), f.gesposePeak);
    kv::bench::ratio_figure(qPrintable(QStringLiteral("Confirmations : fenêtre de facturation") + size), kPoseWindowRatio,
                            {f.facpose, f.facposePlain},
                            windowAgain([] { return bench_pose_open<kv::confirmations::QV_facpose>(); },
                                        [&] { return bench_facpose_window_plain(data); }));
    kv::bench::print_memory(qPrintable(QStringLiteral("  mémoire de l'ouverture") + size), f.facposePeak);
    std::printf("  (fenêtre de facturation : %d confirmations à facturer dans sa liste)\n", listed);
    // The run must invoice the 200 confirmations made, or it measured nothing.
    const QString invoicedWhat = QStringLiteral("Confirmations : 200 facturées") + size;
    if (kv::bench::run_done(made > 0 && result.invoiced == made, qPrintable(invoicedWhat),
                            QStringLiteral("%1 confirmations facturées sur %2").arg(result.invoiced).arg(made)))
    kv::bench::ratio_figure(qPrintable(invoicedWhat), 1.5, {f.run, f.runPlain}, [&] {
        kv::bench::InTurn again;
        for (int i = 0; i < 3; ++i) {
            bench_pose_restore(data, year, kept, result);
            try {
                again.value = std::min(again.value, kv::bench::elapsed_ms([&] {
                    kv::confirmations::generate_invoices(run, [&](const QString&) { ++said; }, result);
                }));
            } catch (const std::exception& e) {
                std::printf("  (facturation : %s)\n", e.what());
            }
            double syncs = -1;
            again.baseline = std::min(again.baseline, bench_pose_plain(data, year, date, syncs));
        }
        return again;
    });
    kv::bench::print_memory(qPrintable(QStringLiteral("  mémoire de la facturation") + size), f.runPeak);
    std::printf("  (par facture : %.1f ms, Qt Sql seul %.1f ms, rapport %.2f, limite 1,5 ; une validation sur quatre "
                "fichiers attachés)\n",
                result.invoiced > 0 ? f.run / result.invoiced : 0, result.invoiced > 0 ? f.runPlain / result.invoiced : 0,
                f.runPlain > 0 ? f.run / f.runPlain : 0);
    bench_pose_print_syncs(QStringLiteral("Confirmations : syncs par facture") + size, f.runSyncs, f.plainSyncs);
    std::printf("  (quatre fichiers par validation, journal supprimé, synchronisation complète : 4 par fichier, "
                "2 pour le journal maître, 1 pour son dossier après lui)\n");
    std::printf("  (%d confirmations faites, %d facturées, factures %s à %s, %d messages)\n", made, result.invoiced,
                qPrintable(result.first), qPrintable(result.last), said);
    std::fflush(stdout);
    if (!qEnvironmentVariableIsSet("KV_BENCH_KEEP")) QDir(data).removeRecursively();
    return f;
}

}  // namespace

namespace kv::bench {

void bench_confirmations(const data::InstallationPaths& paths) {
    const PoseFigures at1 = bench_pose_size(paths, 1);
    const PoseFigures at16 = bench_pose_size(paths, 16);
    const auto growth = [](double a, double b) { return a > 0 ? b / a : 0.0; };
    std::printf("  (croissance 16x/1x : fenêtre de saisie %.2f, fenêtre de facturation %.2f, facturation %.2f, "
                "Qt Sql seul %.2f)\n",
                growth(at1.gespose, at16.gespose), growth(at1.facpose, at16.facpose), growth(at1.run, at16.run),
                growth(at1.runPlain, at16.runPlain));
}

}  // namespace kv::bench
