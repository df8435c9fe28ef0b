#include "master/artges_trac.h"

#include "data/desk_work.h"
#include "data/schema.h"
#include "data/unit_marks.h"
#include "data/zone_files.h"
#include "master/cltges_units.h"
#include "platform/ui/dates.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <memory>

namespace kv::master::trac {

namespace {

// The sources are attached under these names for the length of one request.
QString schema_name(std::size_t i) { return QStringLiteral("trac%1").arg(i); }

// SQLite attaches at most ten files to a connection: the sources are attached in groups that
// stay within it (with a margin for what the connection holds already), each group under the
// sources' own schema names and in one transaction. `clear` runs in the first group's.
void over_sources(const db::Database& tri, const std::vector<ProductBase>& bases, const std::function<void()>& clear,
                  const std::function<void(std::size_t)>& each) {
    constexpr std::size_t kAttachable = 9;
    const std::size_t held = static_cast<std::size_t>(tri.attachedNames().size());
    const std::size_t group = held + 1 < kAttachable ? kAttachable - held - 1 : 1;
    std::size_t from = 0;
    do {
        const std::size_t to = std::min(bases.size(), from + group);
        std::vector<std::unique_ptr<db::Attached>> attached;
        for (std::size_t i = from; i < to; ++i)
            attached.push_back(std::make_unique<db::Attached>(tri, bases[i].path, schema_name(i)));
        db::in_transaction(tri, [&] {
            if (from == 0) clear();
            for (std::size_t i = from; i < to; ++i) each(i);
        });
        from = to;
    } while (from < bases.size());
}

// Empties a work table and fills it with one statement per source, "{src}" in the statement
// naming the source's schema; one transaction, every source attached first. Returns the rows.
int rebuild(const db::Database& tri, const std::vector<ProductBase>& bases, const QString& table,
            const QString& statement, const QVariantList& params) {
    int rows = 0;
    over_sources(
        tri, bases, [&] { tri.execute(QStringLiteral("delete from %1").arg(table)); },
        [&](std::size_t i) {
            rows += tri.execute(QString(statement)
                                    .replace(QStringLiteral("{src}"), schema_name(i))
                                    .replace(QStringLiteral("{idx}"), QString::number(i)),
                                params);
        });
    return rows;
}

// The kinds named before a number that another kind of document shares.
const QString kCreditNoteKind = QStringLiteral("AV ");
const QString kPlacementKind = QStringLiteral("CP ");

// The four counts of a group: units in stock ("N" or set apart "A") in depot 001 and in any
// other depot, delivered and not invoiced ("L"), invoiced ("O"). Any other state counts in
// none. States and depots compare exactly.
const QString kCounts = QStringLiteral(
    "sum(case when st in ('N', 'A') and coalesce(d, '') = '001' then 1 else 0 end), "
    "sum(case when st in ('N', 'A') and coalesce(d, '') <> '001' then 1 else 0 end), "
    "sum(case when st = 'L' then 1 else 0 end), "
    "sum(case when st = 'O' then 1 else 0 end)");

}  // namespace

const QStringList& trace_zones() {
    static const QStringList zones{QStringLiteral("KOD"), QStringLiteral("PEV"), QStringLiteral("TIR"),
                                   QStringLiteral("MUX"), QStringLiteral("LAZ"), QStringLiteral("DUQ")};
    return zones;
}

std::vector<ProductBase> recall_bases(const db::Database& mondrel, const QString& dataFolder, QStringList* missing) {
    std::vector<ProductBase> bases{{data::kNoZone, data::zone_database_path(mondrel, dataFolder, data::kNoZone)}};
    const data::ZoneWalk walk = data::zone_walk(mondrel, dataFolder, trace_zones());
    for (const data::ZoneFile& f : walk.files) bases.push_back({f.zone, f.path});
    if (missing) *missing = walk.missing;
    return bases;
}

std::vector<ProductBase> product_bases(const db::Database& mondrel, const QString& dataFolder, bool zones) {
    std::vector<ProductBase> bases{{data::kNoZone, data::zone_database_path(mondrel, dataFolder, data::kNoZone)}};
    if (!zones) return bases;
    for (const QString& zone : trace_zones()) {
        const QString path = data::zone_database_path(mondrel, dataFolder, zone);
        if (!path.isEmpty()) bases.push_back({zone, path});
    }
    // A zone added to the list keeps its units visible to a recall; its database missing, it
    // is passed over (the request has no end message to name it in).
    for (const data::ZoneFile& f : data::zone_walk_beyond(mondrel, dataFolder, trace_zones()).files)
        bases.push_back({f.zone, f.path});
    return bases;
}

ProductBase archive_base(const QString& dataFolder) {
    return {QStringLiteral("HIS"), QDir(dataFolder).filePath(QStringLiteral("historic.mdb"))};
}

db::Database open_work(const QString& userFolder) {
    const data::DatabaseSchema* schema = data::registry().database(QStringLiteral("tri.mdb"));
    // Rebuilt by every request: this desk's own copy, which no other sign-in refills.
    db::Database d = data::open_desk_work_database(userFolder, QStringLiteral("tri.mdb"), true);
    // A documents table made when its reference held only a document's own reference is made
    // again: its rows are rebuilt by every request, and a placed unit's reference now names
    // its confirmation and patient.
    if (d.hasTable(QStringLiteral("tracadoc"))) {
        const db::TableDef def = d.tableDef(QStringLiteral("tracadoc"));
        const db::FieldDef* wanted = schema->table(QStringLiteral("tracadoc"))->field(QStringLiteral("ref_vte"));
        const db::FieldDef* held = def.field(QStringLiteral("ref_vte"));
        if (wanted && held && held->size < wanted->size) d.execute(QStringLiteral("drop table tracadoc"));
    }
    for (const char* table : {"tracabilite", "tracadetail", "tracadoc", "cumul"})
        if (!d.hasTable(QString::fromLatin1(table))) {
            data::create_missing_tables(d, *schema);
            break;
        }
    return d;
}

QString sort_key(const QString& text) {
    // A part beyond the end of a shorter text is empty; a text shorter than a part is whole.
    return text.right(4) + text.mid(3, 2) + text.left(2);
}

QString sort_key_sql(const QString& e) {
    return QStringLiteral("(substr(%1, -4) || substr(%1, 4, 2) || substr(%1, 1, 2))").arg(e);
}

QString invoice_box_text(const QString& typed) {
    bool ok = false;
    const qlonglong n = typed.trimmed().toLongLong(&ok);
    if (!ok || n < 0) return typed;
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

SummaryResult build_summary(const db::Database& tri, const QString& reference,
                            const std::vector<SummarySource>& sources) {
    std::vector<ProductBase> bases;
    for (const SummarySource& s : sources) bases.push_back(s.base);
    SummaryResult result;
    over_sources(tri, bases, [&] { tri.execute(QStringLiteral("delete from tracabilite")); }, [&](std::size_t i) {
        {
            const Filter& f = sources[i].filter;
            QString where = QStringLiteral("ref_art = ?");
            QVariantList params{reference};
            if (f.periodAlways) {
                where += QStringLiteral(" and tri_vte >= ? and tri_vte <= ?");
                params << f.firstKey << f.lastKey;
            } else {
                if (f.firstKey != QLatin1String("00000000")) {
                    where += QStringLiteral(" and tri_vte >= ?");
                    params << f.firstKey;
                }
                if (f.lastKey != QLatin1String("99999999")) {
                    where += QStringLiteral(" and tri_vte <= ?");
                    params << f.lastKey;
                }
            }
            if (!f.invoice.isEmpty() && f.invoice != QLatin1String("000000")) {
                where += QStringLiteral(" and num_vte = ?");
                params << f.invoice;
            }
            if (!f.depot.isEmpty()) {
                where += QStringLiteral(" and num_dep = ?");
                params << f.depot;
            }
            const QString from = schema_name(i) + QStringLiteral(".strproduit");
            result.units.push_back(
                tri.scalar(QStringLiteral("select count(*) from %1 where %2").arg(from, where), params).toInt());
            // One run per lot and sterilisation number, compared exactly; the designation is
            // that of the run's first unit in the order lot, number, depot.
            QVariantList all{reference, sources[i].dep};
            all << params;
            result.rows += tri.execute(
                QStringLiteral(
                    "insert into tracabilite (ref, Lib, lot, ste, ste_tri, dep, qte_001, qte_n, qte_l, qte_o) "
                    "select ?, min(lib), lot, ste, %1, ?, %2 from ("
                    "select lot_art collate binary as lot, num_ste collate binary as ste, num_dep as d, "
                    "tes_vte collate binary as st, first_value(pro_li1) over (partition by lot_art collate binary, "
                    "num_ste collate binary order by num_dep, rowid) as lib from %3 where %4) "
                    "group by lot, ste order by lot collate nocase, ste collate nocase")
                    .arg(sort_key_sql(QStringLiteral("ste")), kCounts, from, where),
                all);
        }
    });
    result.lastLib = tri.scalar(QStringLiteral("select Lib from tracabilite order by rowid desc limit 1")).toString();
    return result;
}

int build_detail(const db::Database& tri, const QString& reference, const QVariant& lot,
                 const QVariant& ste, const std::vector<ProductBase>& bases) {
    // The selection matches the lot and the number without regard to case; the groups compare
    // exactly, so a lot differing only by case gives a group of its own.
    return rebuild(tri, bases, QStringLiteral("tracadetail"),
                   QStringLiteral(
                       "insert into tracadetail (ref, Lib, lot, ste, ste_tri, dep, qte_001, qte_n, qte_l, qte_o) "
                       "select ?, min(lib), lot, case when ste = '' then 'ns' else ste end, "
                       "case when ste = '' then '00000000' else %1 end, d, %2 from ("
                       "select lot_art collate binary as lot, num_ste collate binary as ste, num_dep collate binary as d, "
                       "tes_vte collate binary as st, first_value(pro_li1) over (partition by lot_art collate binary, "
                       "num_ste collate binary, num_dep collate binary order by rowid) as lib "
                       "from {src}.strproduit where ref_art = ? and lot_art = ? and num_ste = ?) "
                       "group by lot, ste, d order by lot collate nocase, ste collate nocase, d collate nocase")
                       .arg(sort_key_sql(QStringLiteral("ste")), kCounts),
                   {reference, reference, lot, ste});
}

namespace {

// The confirmations kept beside a product file: "cdekstr.mdb" beside the main database, the
// zone's "cdekstr_<zone>.mdb" beside its product file; the archive has none.
QString confirmations_beside(const ProductBase& base) {
    const QDir folder = QFileInfo(base.path).dir();
    if (base.label == data::kNoZone) return folder.filePath(QStringLiteral("cdekstr.mdb"));
    if (base.label == QLatin1String("HIS")) return {};
    return folder.filePath(QStringLiteral("cdekstr_%1.mdb").arg(base.label));
}

// The patients of the confirmations on which the selected units of each source were placed,
// by source and placement mark (year and number), into a temporary table of the work
// connection: one read of the units' marks and one of their confirmations per file.
void gather_patients(const db::Database& tri, const QString& reference, const QVariant& lot, const QVariant& number,
                     const QVariant& depot, const std::vector<ProductBase>& bases) {
    tri.execute(QStringLiteral("create temp table if not exists kv_trac_patient (src integer, mark text, pat text)"));
    tri.execute(QStringLiteral("delete from temp.kv_trac_patient"));
    for (std::size_t i = 0; i < bases.size(); ++i) {
        const QString confirmations = confirmations_beside(bases[i]);
        if (confirmations.isEmpty() || !QFileInfo::exists(confirmations) || !QFileInfo::exists(bases[i].path)) continue;
        QStringList marks;
        {
            const db::Database products = db::Database::open(bases[i].path, db::OpenMode::ReadOnly);
            for (db::Recordset rs = products.openRecordset(
                     QStringLiteral("select distinct ann_sam from strproduit where ref_art = ? and lot_art = ? and "
                                    "num_ste = ? and num_dep = ? and tes_vte in ('L', 'O') and "
                                    "coalesce(ann_sam, '') <> '' order by ann_sam"),
                     {reference, lot, number, depot});
                 !rs.eof(); rs.moveNext())
                marks << rs.value(0).toString();
        }
        if (marks.isEmpty()) continue;
        const db::Database headers = db::Database::open(confirmations, db::OpenMode::ReadOnly);
        // In pieces that stay well within the parameters a statement takes.
        constexpr int kPiece = 500;
        for (int from = 0; from < marks.size(); from += kPiece) {
            const QStringList piece = marks.mid(from, kPiece);
            QVariantList params;
            for (const QString& m : piece) params << m;
            for (db::Recordset rs = headers.openRecordset(
                     QStringLiteral("select fac_aa || fac_no as mark, fac_pat from strcdee where fac_aa || fac_no in "
                                    "(%1) order by rowid")
                         .arg(QStringList(piece.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                     params);
                 !rs.eof(); rs.moveNext())
                tri.execute(QStringLiteral("insert into temp.kv_trac_patient (src, mark, pat) values (?, ?, ?)"),
                            {static_cast<int>(i), rs.value(0), rs.text("fac_pat").trimmed()});
        }
    }
}

}  // namespace

int build_documents(const db::Database& tri, const QString& reference, const QVariant& lot,
                    const QVariant& ste, const QVariant& depot, const std::vector<ProductBase>& bases) {
    // "ns" is the detail row of the units without a sterilisation number: those only.
    const QVariant number = ste.toString() == QLatin1String("ns") ? QVariant(QString()) : ste;
    gather_patients(tri, reference, lot, number, depot, bases);
    // A placed unit names its confirmation and that confirmation's patient (the header of its
    // own file; an archived unit, invoiced, keeps the patient the invoicing wrote on it).
    const QString patient = QStringLiteral(
        "coalesce(' ' || nullif((select p.pat from temp.kv_trac_patient p where p.src = {idx} and p.mark = ann_sam "
        "limit 1), ''), ' ' || nullif(trim(ref_vte), ''), '')");
    // The numbers a unit carries are read by its marks, as their kind is: a placed unit
    // (state "L", or "O" once its confirmation is invoiced, with its placement mark) holds its
    // placement confirmation's number in nbl_dep,
    // named as the reference of that movement, never under the delivery notes, whose numbers
    // run beside the confirmations'; a unit given back on a credit note holds the return mark
    // in nbl_dep and the credit note's number in num_vte, named under the invoices (a credit
    // note is one), never under the transfer notes.
    const QString placed = QStringLiteral("(tes_vte collate binary in ('L', 'O') and coalesce(ann_sam, '') <> '')");
    const QString returned = QStringLiteral("(tes_vte collate binary = 'N' and nbl_dep collate binary = ?)");
    return rebuild(tri, bases, QStringLiteral("tracadoc"),
                   QStringLiteral(
                       "insert into tracadoc (num_cde, dat_cde, tri_cde, num_liv, dat_liv, tri_liv, num_bt, num_bl, "
                       "num_fa, dat_vte, tri_vte, ref_vte) "
                       "select num_cde, dat_cde, %1, num_liv, dat_liv, %2, "
                       "case when tes_vte collate binary = 'N' and nbl_dep is not null and not %4 then nbl_dep "
                       "else '' end, "
                       "case when tes_vte collate binary in ('L', 'O') and nbl_dep is not null and not %5 then nbl_dep "
                       "else '' end, "
                       "case when tes_vte collate binary = 'O' and num_vte is not null then num_vte "
                       "when %4 and num_vte is not null then ? || num_vte else '' end, "
                       "dat_vte, %3, case when %5 and nbl_dep is not null then substr(? || nbl_dep || %6, 1, 40) "
                       "else ref_vte end "
                       "from {src}.strproduit "
                       "where ref_art = ? and lot_art = ? and num_ste = ? and num_dep = ? "
                       "order by lot_art, num_ste, num_dep, tes_vte, rowid")
                       .arg(sort_key_sql(QStringLiteral("dat_cde")), sort_key_sql(QStringLiteral("dat_liv")),
                            sort_key_sql(QStringLiteral("dat_vte")), returned, placed, patient),
                   {data::kReturnMark, data::kReturnMark, kCreditNoteKind, kPlacementKind,
                    reference, lot, number, depot});
}

StockResult build_stock(const db::Database& tri, const QString& reference, const std::vector<ProductBase>& bases) {
    StockResult result;
    over_sources(tri, bases, [&] { tri.execute(QStringLiteral("delete from cumul")); }, [&](std::size_t i) {
        {
            const int n = tri.execute(
                QStringLiteral(
                    "insert into cumul (lot_tri, ste_tri, tes_tri, dep_tri, qte_tri) "
                    "select lot_art collate binary as l, num_ste collate binary as s, tes_vte collate binary as t, "
                    "num_dep collate binary as d, count(*) from %1.strproduit "
                    "where coalesce(tes_vte, '') <> 'O' and ref_art = ? group by l, s, t, d "
                    "order by l collate nocase, s collate nocase, t collate nocase, d collate nocase")
                    .arg(schema_name(i)),
                {reference});
            const int units = n == 0 ? 0
                                     : tri.scalar(QStringLiteral("select count(*) from %1.strproduit "
                                                                 "where coalesce(tes_vte, '') <> 'O' and ref_art = ?")
                                                      .arg(schema_name(i)),
                                                  {reference})
                                           .toInt();
            result.units.push_back(units);
            result.total += units;
        }
    });
    return result;
}

}  // namespace kv::master::trac
