#include "statistics/staedt_build.h"

#include "statistics/staedt_pages.h"

#include "data/line_amount.h"
#include "data/sales_slices.h"
#include "data/schema.h"
#include "data/shadow_table.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <sqlite3.h>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <memory>
#include <vector>

namespace kv::statistics {

namespace {

bool staedt_catalogue_company(const QString& company) {
    return company == QLatin1String("CH") || company == QLatin1String("QX");
}

bool staedt_grouping_company(const QString& company) {
    return company == QLatin1String("CH") || company == QLatin1String("JX") || company == QLatin1String("QX") ||
           company == QLatin1String("JV");
}

// The rounding of the amounts, half away from zero with the tolerance of the system's money
// rounding (a value stored just below a final 5 rounds up), as SQL functions of the work
// connection: each amount is computed once per line, where nested SQL expressions repeat
// their operand in every branch. Each step is the one SQL arithmetic does, in its order:
//   CASE WHEN x < 0 THEN -CAST(-x * s + 0.5 + max(1e-9, -x * s * 1e-15) AS INTEGER)
//   ELSE CAST(x * s + 0.5 + max(1e-9, x * s * 1e-15) AS INTEGER) END * 1.0 / s
// A NULL stays NULL; a text is never below 0 and counts as the number it starts with.
struct StaedtValue {
    enum Kind { Null, Integer, Real } kind = Null;
    std::int64_t i = 0;
    double r = 0;
    double number() const { return kind == Integer ? static_cast<double>(i) : r; }
};

StaedtValue staedt_value(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return {StaedtValue::Integer, sqlite3_value_int64(v), 0};
    default: return {StaedtValue::Real, 0, sqlite3_value_double(v)};
    }
}

// CAST(r AS INTEGER), as SQLite bounds it.
std::int64_t staedt_cast_integer(double r) {
    constexpr std::int64_t lo = std::numeric_limits<std::int64_t>::min(), hi = std::numeric_limits<std::int64_t>::max();
    if (r <= static_cast<double>(lo)) return lo;
    if (r >= static_cast<double>(hi)) return hi;
    return static_cast<std::int64_t>(r);
}

// x times the scale: an exact integer product while it fits, as SQLite multiplies.
double staedt_scaled(const StaedtValue& x, bool negate, int scale) {
    if (x.kind == StaedtValue::Integer) {
        std::int64_t product = 0;
        if (x.i != std::numeric_limits<std::int64_t>::min() && !__builtin_mul_overflow(negate ? -x.i : x.i, scale, &product))
            return static_cast<double>(product);
        return (negate ? -static_cast<double>(x.i) : static_cast<double>(x.i)) * scale;
    }
    return (negate ? -x.r : x.r) * scale;
}

// `text` is true for a value that was a text (never below 0).
std::optional<double> staedt_round_value(const StaedtValue& x, int scale, bool text = false) {
    if (x.kind == StaedtValue::Null) return std::nullopt;
    const bool negative = !text && (x.kind == StaedtValue::Integer ? x.i < 0 : x.r < 0);
    const double t = staedt_scaled(x, negative, scale);
    const std::int64_t units = staedt_cast_integer(t + 0.5 + std::max(1e-9, t * 1e-15));
    return static_cast<double>(negative ? -units : units) * 1.0 / scale;
}

std::optional<double> staedt_round_arg(sqlite3_value* v, int scale) {
    const int type = sqlite3_value_type(v);
    return staedt_round_value(staedt_value(v), scale, type == SQLITE_TEXT || type == SQLITE_BLOB);
}

StaedtValue staedt_real(const std::optional<double>& r) {
    return r ? StaedtValue{StaedtValue::Real, 0, *r} : StaedtValue{};
}

void staedt_result(sqlite3_context* c, const StaedtValue& v) {
    if (v.kind == StaedtValue::Null) sqlite3_result_null(c);
    else if (v.kind == StaedtValue::Integer) sqlite3_result_int64(c, v.i);
    else sqlite3_result_double(c, v.r);
}

// The purchase amount of a line: 0 for a unit purchase price of 0, else the quantity times
// the rounded unit price, rounded.
StaedtValue staedt_achat(sqlite3_value* qte, sqlite3_value* puRaw, int scale) {
    const std::optional<double> pu = staedt_round_arg(puRaw, scale);
    if (pu && *pu == 0) return {StaedtValue::Integer, 0, 0};
    const StaedtValue q = staedt_value(qte);
    if (!pu || q.kind == StaedtValue::Null) return {};
    return staedt_real(staedt_round_value({StaedtValue::Real, 0, q.number() * *pu}, scale));
}

// The margin: the rounded net less the purchase amount, rounded.
StaedtValue staedt_marge(sqlite3_value** a, int scale) {
    const std::optional<double> net = staedt_round_arg(a[0], 100);
    const StaedtValue achat = staedt_achat(a[1], a[2], scale);
    if (!net || achat.kind == StaedtValue::Null) return {};
    return staedt_real(staedt_round_value({StaedtValue::Real, 0, *net - achat.number()}, scale));
}

int staedt_scale_arg(sqlite3_value* v) { return sqlite3_value_int(v) == 1000 ? 1000 : 100; }

// kv_stat_round(x, scale)
void staedt_sql_round(sqlite3_context* c, int, sqlite3_value** a) {
    staedt_result(c, staedt_real(staedt_round_arg(a[0], staedt_scale_arg(a[1]))));
}
// kv_stat_achat(quantity, unit purchase price before rounding, scale)
void staedt_sql_achat(sqlite3_context* c, int, sqlite3_value** a) {
    staedt_result(c, staedt_achat(a[0], a[1], staedt_scale_arg(a[2])));
}
// kv_stat_marge(net before rounding, quantity, unit purchase price before rounding, scale)
void staedt_sql_marge(sqlite3_context* c, int, sqlite3_value** a) {
    staedt_result(c, staedt_marge(a, staedt_scale_arg(a[3])));
}
// kv_stat_pourc(the same): the margin in percent of the net, 0 when either is 0.
void staedt_sql_pourc(sqlite3_context* c, int, sqlite3_value** a) {
    const std::optional<double> net = staedt_round_arg(a[0], 100);
    const StaedtValue marge = staedt_marge(a, staedt_scale_arg(a[3]));
    if ((net && *net == 0) || (marge.kind != StaedtValue::Null && marge.number() == 0))
        return staedt_result(c, {StaedtValue::Integer, 0, 0});
    if (!net || marge.kind == StaedtValue::Null) return staedt_result(c, {});
    staedt_result(c, staedt_real(staedt_round_value({StaedtValue::Real, 0, 100 * marge.number() / *net}, 100)));
}

// A text that counts as empty when it is NULL or "".
QString staedt_or(const QString& x, const QString& def) {
    return QStringLiteral("coalesce(nullif(%1, ''), '%2')").arg(x, def);
}

}  // namespace

QString source_file(Source source) {
    switch (source) {
    case Source::Current: return QStringLiteral("vente.mdb");
    case Source::Archive: return QStringLiteral("histofac.mdb");
    case Source::Second: return QStringLiteral("doranel.mdb");
    }
    return {};
}

QString build_statement(const BuildRequest& r, Source source, const QString& S, const QString& target) {
    const bool catalogue = staedt_catalogue_company(r.company) && source != Source::Second;
    const bool kind5 = r.kind == QLatin1String("5") && source != Source::Second;
    const int dec = r.company == QLatin1String("CH") ? 3 : 2;
    const QString found = QStringLiteral("a.rid IS NOT NULL");

    // The catalogue price of the line's reference: the first row of the catalogue for it (for
    // CH, in Swiss francs), joined once.
    const QString cat = QStringLiteral("fc.pa");
    const QString catJoin =
        catalogue ? QStringLiteral("LEFT JOIN temp.stat_cat fc ON fc.ref = l.fac_ref ") : QString();

    // The unit purchase price before rounding.
    QString pu = QStringLiteral("l.fac_pa");
    if (catalogue) {
        if (r.purchase.catalogueOnly) {
            pu = QStringLiteral("coalesce(%1, 0)").arg(cat);
        } else {
            // A line whose article is missing has no last known price: 0.
            const QString base = r.purchase.lastKnownPrice
                                     ? QStringLiteral("(CASE WHEN %1 THEN a.art_dpa ELSE 0 END)").arg(found)
                                     : QStringLiteral("l.fac_pa");
            pu = r.purchase.zeroTakesCatalogue
                     ? QStringLiteral("(CASE WHEN %1 = 0 AND %2 IS NOT NULL THEN %2 ELSE %1 END)").arg(base, cat)
                     : base;
        }
    }

    // The supplier: the line's, "000000" when empty or blanks only; for QX the article's then.
    QString fou = QStringLiteral("(CASE WHEN trim(coalesce(l.fac_fou, '')) = '' THEN '000000' ELSE l.fac_fou END)");
    if (r.company == QLatin1String("QX") && source != Source::Second)
        fou = QStringLiteral("(CASE WHEN %1 = '000000' COLLATE BINARY AND %2 AND coalesce(a.art_fou, '') <> '' "
                             "THEN a.art_fou ELSE %1 END)")
                  .arg(fou, found);

    const QString l5 = QStringLiteral("c.clt_l5");
    // The family grouping of the line's family (joined on the family the line shows), and the
    // net before rounding.
    const QString fam = QStringLiteral("(CASE WHEN %1 THEN %2 ELSE '000' END)")
                            .arg(found, staedt_or(QStringLiteral("a.art_fam"), QStringLiteral("000")));
    const QString regf = staedt_grouping_company(r.company) && source != Source::Second
                             ? QStringLiteral("(CASE WHEN p.rid IS NOT NULL THEN p.fam_dep ELSE '' END)")
                             : QStringLiteral("NULL");
    const QString netRaw = QStringLiteral(
        "(CASE WHEN coalesce(h.fac_rem, 0) = 0 THEN l.fac_ht WHEN l.fac_ht <> 0 THEN l.fac_ht * (100 - h.fac_rem) / 100 "
        "ELSE l.fac_ht END)");
    // One statement over the joined rows, each amount computed once per line by the rounding
    // functions of the connection (define_build_functions), from the values before rounding.
    const QString scale = dec == 3 ? QStringLiteral("1000") : QStringLiteral("100");
    // The gross: a priced line's fac_px excludes VAT whatever fac_tar says of the card's price,
    // so it is the line's amount at that price on every line, never divided by the VAT again,
    // worked out as the line works out its own amount (a line without a discount has a gross
    // equal to its net to the cent, whatever decimals fac_px carries).
    const QString amounts = QStringLiteral("%1, %2, %3, %4, %5")
                                .arg(QStringLiteral("kv_stat_round(%1, 100)").arg(netRaw),
                                     QStringLiteral("%1(l.fac_px, l.fac_qte)").arg(data::kLineAmountFunction),
                                     QStringLiteral("kv_stat_achat(l.fac_qte, %1, %2)").arg(pu, scale),
                                     QStringLiteral("kv_stat_marge(%1, l.fac_qte, %2, %3)").arg(netRaw, pu, scale),
                                     QStringLiteral("kv_stat_pourc(%1, l.fac_qte, %2, %3)").arg(netRaw, pu, scale));
    return QStringLiteral(
               "INSERT INTO %1 (sta_aa, sta_no, sta_lg, sta_imm, sta_ref, sta_li1, sta_li2, sta_id1, "
               "sta_id2, sta_pvt, sta_typ, sta_ste, sta_dst, sta_dpr, sta_qte, sta_pa, sta_px, sta_remx, sta_pv, "
               "sta_ht, sta_tva, sta_clt, sta_nho, sta_tip, sta_dep, sta_tar, sta_ttc, sta_nbl, sta_cpt, sta_fimm, "
               "sta_fref, sta_imp, sta_fou, sta_datf, sta_mon, sta_eur, sta_rep, sta_mac, sta_rem, sta_chr, "
               "sta_fam, sta_crp, sta_regf, sta_cdf, sta_nom, sta_cp, sta_vil, sta_net, sta_brut, sta_achat, "
               "sta_marge, sta_pourc) "
               "SELECT l.fac_aa, l.fac_no, l.fac_lg, l.fac_imm, l.fac_ref, l.fac_li1, l.fac_li2, l.fac_id1, l.fac_id2, "
               "%2, l.fac_typ, l.fac_ste, l.fac_dst, l.fac_dpr, l.fac_qte, l.fac_pa, l.fac_px, l.fac_remx, l.fac_pv, "
               "l.fac_ht, l.fac_tva, l.fac_clt, l.fac_nho, '', l.fac_dep, l.fac_tar, l.fac_ttc, l.fac_no, l.fac_cpt, "
               "l.fac_fimm, l.fac_fref, %3, %4, h.tri_datf, h.fac_mon, h.fac_eur, %5, 'EUR', h.fac_rem, %6, "
               "%7, (CASE WHEN %8 THEN %9 ELSE '000' END), %10, "
               "(CASE WHEN c.rid IS NOT NULL THEN %11 ELSE '000' END), "
               "(CASE WHEN c.rid IS NOT NULL THEN coalesce(nullif(c.clt_nom, ''), '') ELSE '' END), "
               "(CASE WHEN c.rid IS NULL OR coalesce(%12, '') = '' THEN '00000' "
               "WHEN length(%12) > 4 THEN substr(%12, 1, 5) ELSE %12 END), "
               "(CASE WHEN c.rid IS NULL OR coalesce(%12, '') = '' OR length(%12) <= 4 THEN '' "
               "ELSE substr(%12, 7) END), %13 "
               "FROM %14.strface h JOIN %14.strfacl l ON l.fac_aa = h.fac_aa AND l.fac_no = h.fac_no "
               "LEFT JOIN temp.stat_art a ON a.art_ref = l.fac_ref "
               "LEFT JOIN temp.stat_clt c ON c.clt_cod = h.fac_clt "
               "%15"
               "LEFT JOIN temp.stat_fam p ON p.num_par = %7 "
               "WHERE %16 AND h.fac_lg = 'ENT' AND l.fac_lg <> '000' "
               "AND l.fac_qte IS NOT NULL AND l.fac_qte <> 0 ORDER BY h.fac_aa, h.fac_no, l.rowid")
        .arg(target,
             kind5 ? QStringLiteral("(CASE WHEN %1 THEN a.art_ttc ELSE l.fac_pvt END)").arg(found) : QStringLiteral("l.fac_pvt"),
             kind5 ? QStringLiteral("(CASE WHEN %1 THEN a.art_lpp ELSE %2 END)")
                         .arg(found, staedt_or(QStringLiteral("l.fac_imp"), QStringLiteral("000000000")))
                   : staedt_or(QStringLiteral("l.fac_imp"), QStringLiteral("000000000")),
             fou, staedt_or(QStringLiteral("h.fac_rep"), QStringLiteral("000")),
             staedt_or(QStringLiteral("h.fac_chr"), QStringLiteral("000")), fam, found,
             staedt_or(QStringLiteral("a.art_crp"), QStringLiteral("000")))
        .arg(regf, staedt_or(QStringLiteral("c.clt_fam"), QStringLiteral("000")), l5, amounts, S, catJoin,
             data::sales_slice_condition(QStringLiteral("h")));
}

void define_build_functions(const db::Database& tri) {
    tri.defineFunction(QStringLiteral("kv_stat_round"), 2, &staedt_sql_round);
    tri.defineFunction(QStringLiteral("kv_stat_achat"), 3, &staedt_sql_achat);
    tri.defineFunction(QStringLiteral("kv_stat_marge"), 4, &staedt_sql_marge);
    tri.defineFunction(QStringLiteral("kv_stat_pourc"), 4, &staedt_sql_pourc);
    data::define_line_amount_function(tri);
}

db::Database open_work_database(const QString& userFolder) {
    const QString path = QDir(userFolder).filePath(QStringLiteral("tri.mdb"));
    const data::DatabaseSchema* schema = data::registry().database(QStringLiteral("tri.mdb"));
    if (!QFileInfo::exists(path)) return data::create_database(path, *schema);
    db::Database d = db::Database::open(path);
    if (!d.hasTable(QStringLiteral("statd"))) data::create_missing_tables(d, *schema);
    ensure_statd_indexes(d, {statd_opening_index()});
    return d;
}

QString statd_opening_index() { return QStringLiteral("idx_statd_datf"); }

int ensure_statd_indexes(const db::Database& tri, const QStringList& names) {
    const db::TableDef* statd = data::registry().table(QStringLiteral("tri.mdb"), QStringLiteral("statd"));
    // By name, with the fields it has: an index an older version made on other fields is made
    // again as declared.
    QHash<QString, QStringList> present;
    const auto lowered = [](QStringList fields) {
        for (QString& f : fields) f = f.toLower();
        return fields;
    };
    for (const db::IndexDef& index : tri.tableDef(QStringLiteral("statd")).indexes)
        present.insert(index.name.toLower(), lowered(index.fields));
    std::vector<db::IndexDef> missing;
    std::vector<QString> outdated;
    for (const db::IndexDef& index : statd->indexes) {
        if (!names.isEmpty() && !names.contains(index.name, Qt::CaseInsensitive)) continue;
        const auto it = present.constFind(index.name.toLower());
        if (it == present.constEnd()) {
            missing.push_back(index);
        } else if (it.value() != lowered(index.fields)) {
            outdated.push_back(index.name);
            missing.push_back(index);
        }
    }
    if (missing.empty()) return 0;
    // An index over the rows of a large period takes a moment: it is counted like the rebuild.
    ui::Progress progress(QStringLiteral("Préparation des statistiques"), static_cast<int>(missing.size()));
    db::in_transaction(tri, [&] {
        for (const QString& name : outdated) tri.execute(QStringLiteral("DROP INDEX \"%1\"").arg(name));  // a declared name
        for (const db::IndexDef& index : missing) {
            tri.createIndex(QStringLiteral("statd"), index);
            progress.step();
        }
    });
    return static_cast<int>(missing.size());
}

namespace {

const QString kBuildTable = QStringLiteral("statd_build");

// The master data the build looks up, copied into temporary tables of the connection: each
// copy is one short read of "mondrel.mdb" (and "fouach.mdb"), so that the long build holds no
// lock on the files the other workstations write all day. The copies keep the collation the
// joins compare with.
void staedt_snapshot_masters(const db::Database& tri, const BuildRequest& r) {
    const bool catalogue = staedt_catalogue_company(r.company);
    db::Attached m(tri, r.dataFolder + QStringLiteral("mondrel.mdb"), QStringLiteral("stat_m"));
    std::unique_ptr<db::Attached> f;
    if (catalogue) f = std::make_unique<db::Attached>(tri, r.dataFolder + QStringLiteral("fouach.mdb"), QStringLiteral("stat_f"));
    const QStringList ddl = {
        QStringLiteral("DROP TABLE IF EXISTS temp.stat_art"),
        QStringLiteral("CREATE TEMP TABLE stat_art (rid INTEGER, art_ref TEXT COLLATE NOCASE, art_ttc, art_lpp, "
                       "art_fam, art_crp, art_fou, art_dpa)"),
        QStringLiteral("INSERT INTO temp.stat_art SELECT rowid, art_ref, art_ttc, art_lpp, art_fam, art_crp, art_fou, "
                       "art_dpa FROM stat_m.strarticle ORDER BY rowid"),
        QStringLiteral("CREATE INDEX temp.stat_art_ref ON stat_art (art_ref)"),
        QStringLiteral("DROP TABLE IF EXISTS temp.stat_clt"),
        QStringLiteral("CREATE TEMP TABLE stat_clt (rid INTEGER, clt_cod TEXT COLLATE NOCASE, clt_nom, clt_fam, clt_l5)"),
        QStringLiteral("INSERT INTO temp.stat_clt SELECT rowid, clt_cod, clt_nom, clt_fam, clt_l5 FROM stat_m.strclient "
                       "ORDER BY rowid"),
        QStringLiteral("CREATE INDEX temp.stat_clt_cod ON stat_clt (clt_cod)"),
        QStringLiteral("DROP TABLE IF EXISTS temp.stat_fam"),
        QStringLiteral("CREATE TEMP TABLE stat_fam (rid INTEGER, num_par TEXT COLLATE NOCASE, fam_dep)"),
        QStringLiteral("INSERT INTO temp.stat_fam SELECT rowid, num_par, fam_dep FROM stat_m.strparam WHERE cod_par = 'A' "
                       "ORDER BY rowid"),
        QStringLiteral("CREATE INDEX temp.stat_fam_num ON stat_fam (num_par)"),
        QStringLiteral("DROP TABLE IF EXISTS temp.stat_cat"),
    };
    for (const QString& sql : ddl) tri.execute(sql);
    if (catalogue) {
        // The catalogue price of a reference: its first row (for CH, in Swiss francs).
        tri.execute(QStringLiteral("CREATE TEMP TABLE stat_cat (ref TEXT COLLATE NOCASE, pa)"));
        tri.execute(QStringLiteral("INSERT INTO temp.stat_cat SELECT fouach_ref, fouach_pa FROM stat_f.strfouach WHERE "
                                   "rowid IN (SELECT min(rowid) FROM stat_f.strfouach%1 GROUP BY fouach_ref)")
                        .arg(r.company == QLatin1String("CH") ? QStringLiteral(" WHERE fouach_mon = 'CHF'") : QString()));
        tri.execute(QStringLiteral("CREATE INDEX temp.stat_cat_ref ON stat_cat (ref)"));
    }
}

}  // namespace

int regenerate(const db::Database& tri, const BuildRequest& r, data::WorkBuild* built) {
    const db::RunLabel runLabel(QStringLiteral("la régénération des statistiques"));
    std::vector<Source> sources = {Source::Current, Source::Archive};
    if (r.company == QLatin1String("ZJ")) sources.push_back(Source::Second);
    const data::DatabaseSchema* schema = data::registry().database(QStringLiteral("tri.mdb"));
    const db::TableDef* statd = schema->table(QStringLiteral("statd"));
    // A missing invoice database stops the rebuild before anything is built.
    for (Source s : sources)
        if (!QFileInfo::exists(r.dataFolder + source_file(s)))
            throw db::DbError(db::err::FileNotFound, QStringLiteral("Fichier introuvable : ") + r.dataFolder + source_file(s));

    // The lines are built into a second table of the same layout; statd keeps its rows, and
    // the window and the other readers see them, until the new table takes its place.
    if (!tri.hasTable(QStringLiteral("statd_groups")))
        tri.createTable(*schema->table(QStringLiteral("statd_groups")));
    data::ShadowTable build(tri, *statd, kBuildTable);
    const data::WorkBuild stamp = data::new_work_build(
        QFileInfo(tri.path()).absolutePath(), QStringLiteral("statistiques %1 du %2 au %3").arg(r.kind, r.deb, r.fin));
    build.stampAs(stamp);

    staedt_snapshot_masters(tri, r);
    define_build_functions(tri);

    // Every source attached for the run; each is read slice by slice (see ShadowTable::fill).
    // The slices follow the key order, so that the rows come as one sorted statement would give
    // them.
    struct Read {
        std::unique_ptr<db::Attached> file;
        Source source;
        data::SalesSlices slices;
    };
    std::vector<Read> reads;
    for (Source s : sources) {
        const QString name = s == Source::Current ? QStringLiteral("stat_v")
                             : s == Source::Archive ? QStringLiteral("stat_h")
                                                    : QStringLiteral("stat_d");
        Read read{std::make_unique<db::Attached>(tri, r.dataFolder + source_file(s), name), s, {}};
        read.slices = data::sales_slices(tri, name, r.deb, r.fin, r.headersPerSlice);
        reads.push_back(std::move(read));
    }
    int total = 1;
    for (const Read& read : reads) total += static_cast<int>(read.slices.slices.size());
    ui::Progress progress(QStringLiteral("Reconstruction des statistiques"), total);
    int rows = 0;
    for (const Read& read : reads)
        rows += build.fill(build_statement(r, read.source, read.file->name(), build.target()), read.slices, r.deb, r.fin,
                            progress);
    // Only the index the window opens on comes with the rows: each kind makes its own at its
    // first read, and the totals of its field with it (the old totals are another statd's).
    build.replace([&] { reads.clear(); },
                  [&] {
                      for (const db::IndexDef& index : statd->indexes)
                          if (index.name == statd_opening_index()) tri.createIndex(QStringLiteral("statd"), index);
                      tri.execute(QStringLiteral("DELETE FROM main.statd_groups"));
                  });
    progress.step();
    if (built) *built = stamp;
    return rows;
}

}  // namespace kv::statistics
