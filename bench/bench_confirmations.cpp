// The measurement of the confirmation invoicing: 200 placement confirmations of a clinic's
// depot, each placing one unit, invoiced in one run (each invoice one transaction over the
// invoice database, the confirmations, the units and the invoice counter, the files opened
// once for the run), beside the same reads and writes done alone through Qt Sql on the same
// files, one transaction per invoice as well.

#include "bench/bench_support.h"
#include "confirmations/facpose_rules.h"
#include "confirmations/pose_store.h"
#include "data/installation.h"
#include "data/numbering.h"
#include "platform/db/db.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

namespace {

constexpr int kBenchPoseCount = 200;
const QString kBenchPoseKey = QStringLiteral("2027/01");

// Reads every row of a query, every column of each.
void bench_pose_read(QSqlQuery& q, const QString& sql, const QVariantList& values) {
    if (!kv::bench::plain_exec(q, sql, values)) return;
    const int columns = q.record().count();
    while (q.next())
        for (int c = 0; c < columns; ++c) q.value(c);
}

QString bench_pose_quoted(const QString& path) { return QString(path).replace('\'', QStringLiteral("''")); }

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
// writes carry numbers of their own, removed after.
double bench_pose_plain(const QString& dataFolder, const QString& year, const QString& date) {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench_pose"));
    d.setDatabaseName(dataFolder + QStringLiteral("vente.mdb"));
    d.open();
    double ms = 0;
    {
        QSqlQuery q(d);
        kv::bench::plain_exec(q, QStringLiteral("PRAGMA journal_mode=DELETE"));
        const std::pair<const char*, const char*> files[] = {{"cdekstr.mdb", "conf"},
                                                             {"mondrel.mdb", "prod"},
                                                             {"numerotation_fac.mdb", "counter"}};
        for (const auto& [file, schema] : files)
            kv::bench::plain_exec(q, QStringLiteral("ATTACH DATABASE '%1' AS %2")
                                   .arg(bench_pose_quoted(dataFolder + QLatin1String(file)), QLatin1String(schema)));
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

}  // namespace

namespace kv::bench {

void bench_confirmations(const data::InstallationPaths& paths) {
    const QString date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString year = date.right(4);
    kv::db::Database mondrel = kv::db::Database::open(paths.data + QStringLiteral("mondrel.mdb"));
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
        made += bench_pose_make(mondrel, paths.data, date, code, client, kBenchPoseCount - made);
    }
    // The invoice counter follows the invoices the company already has.
    {
        kv::db::Database vente = kv::db::Database::open(paths.data + QStringLiteral("vente.mdb"));
        const QString last = vente.scalar(QStringLiteral("select max(fac_no) from strface")).toString();
        kv::db::Database counter = kv::db::Database::open(paths.data + kv::data::numbering_file(QStringLiteral("FAC")));
        counter.execute(QStringLiteral("update strnumero set doc_num = ? where doc_typ = 'FAC' and doc_aa = ?"),
                        {last.isEmpty() ? QStringLiteral("000000") : last, year});
    }

    kv::confirmations::InvoicingRun run;
    run.dataFolder = paths.data;
    run.confirmationsPath = paths.data + QStringLiteral("cdekstr.mdb");
    run.productsPath = mondrel.path();
    run.invoiceDate = date;
    run.companyCode = QStringLiteral("QX");
    run.selection.date = date;
    kv::confirmations::InvoicingResult result;
    int said = 0;
    double ms = 0;
    try {
        ms = elapsed_ms([&] { kv::confirmations::generate_invoices(run, [&](const QString&) { ++said; }, result); });
    } catch (const std::exception& e) {
        std::printf("  (facturation : %s)\n", e.what());
    }
    const double plain = bench_pose_plain(paths.data, year, date);
    print_figure("Confirmations de pose : 200 facturées", ms, plain, 2500);
    std::printf("  (par facture : %.1f ms, Qt Sql seul %.1f ms ; une validation sur quatre fichiers attachés)\n",
                result.invoiced > 0 ? ms / result.invoiced : 0, result.invoiced > 0 ? plain / result.invoiced : 0);
    std::printf("  (%d confirmations faites, %d facturées, factures %s à %s, %d messages)\n", made, result.invoiced,
                qPrintable(result.first), qPrintable(result.last), said);
}

}  // namespace kv::bench
