// The inventory of the units still held: selection, merge of the product databases into the
// work copy, the printed pages in their four orders and the CSV file.
#include "data/csv.h"
#include "data/desk_work.h"
#include "data/zone_files.h"
#include "platform/print/column_text.h"
#include "platform/ui/numbers.h"
#include "platform/ui/progress.h"
#include "products/proges_display.h"
#include "products/stock_reports.h"
#include "products/unit_slices.h"
#include "shell/QV_imprime.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace kv::products {

// ---- Shared --------------------------------------------------------------------------

QStringList all_zone_product_files() {
    return {QStringLiteral("mondrel.mdb"),     QStringLiteral("produit_KOD.mdb"), QStringLiteral("produit_PEV.mdb"),
            QStringLiteral("produit_TIR.mdb"), QStringLiteral("produit_MUX.mdb"), QStringLiteral("produit_LAZ.mdb"),
            QStringLiteral("produit_DUQ.mdb"), QStringLiteral("produit_WYN.mdb")};
}

QStringList all_zone_product_files(const db::Database& mondrel, const QString& dataFolder) {
    QStringList files = all_zone_product_files();
    QStringList listed;  // the zones of the fixed list: "produit_KOD.mdb" is KOD
    for (const QString& f : files.mid(1)) listed << f.mid(8, f.size() - 12);
    const data::ZoneWalk beyond = data::zone_walk_beyond(mondrel, dataFolder, listed);
    for (const data::ZoneFile& f : beyond.files) files << QFileInfo(f.path).fileName();
    // Named among the files absent from the folder, as the merge finds them.
    for (const QString& z : beyond.missing) files << QStringLiteral("produit_%1.mdb").arg(z);
    return files;
}

QString mask_number(double value, int decimals, bool grouped) {
    const double r = ui::round_half_away(value, decimals);
    QString s = QString::number(std::fabs(r), 'f', decimals);
    QString intPart = s.section(QLatin1Char('.'), 0, 0);
    const QString dec = decimals > 0 ? s.section(QLatin1Char('.'), 1, 1) : QString();
    if (grouped && intPart.size() > 3) intPart.insert(intPart.size() - 3, QLatin1Char(' '));
    QString out = intPart;
    if (decimals > 0) out += QLatin1Char(',') + dec;
    if (r < 0) out.prepend(QLatin1Char('-'));
    return out;
}

QString missing_files_note(const QStringList& missing) {
    if (missing.isEmpty()) return {};
    return QStringLiteral("Bases absentes du dossier, non lues : ") + missing.join(QStringLiteral(", "));
}

// ---- Selection -----------------------------------------------------------------------

QString inventory_order_by(InventoryOrder order) {
    switch (order) {
    case InventoryOrder::ByReference: return QStringLiteral("ref_art, pro_ann, imm_art");
    case InventoryOrder::ByDepotReference: return QStringLiteral("num_dep, ref_art, pro_ann, imm_art");
    case InventoryOrder::DepotRecap: return QStringLiteral("num_dep, rowid");
    case InventoryOrder::ByDepotReferenceLot: return QStringLiteral("num_dep, ref_art, lot_art, dat_per, rowid");
    }
    return QStringLiteral("rowid");
}

InventorySelection build_inventory_selection(const InventoryCriteria& c) {
    InventorySelection s;
    QStringList cond{QStringLiteral("tes_vte <> 'O'")};
    QString summary = QStringLiteral("Sélection : ");
    if (!c.reference.isEmpty()) {
        cond << QStringLiteral("ref_art = ?");
        s.params << c.reference;
        summary += QStringLiteral("référence = '") + c.reference + QStringLiteral("' et ");
    } else {
        if (!c.firstRef.isEmpty()) {
            cond << QStringLiteral("ref_art >= ?");
            s.params << c.firstRef;
            summary += QStringLiteral("référence >= '") + c.firstRef + QStringLiteral("' et ");
        }
        if (!c.lastRef.isEmpty()) {
            cond << QStringLiteral("ref_art <= ?");
            s.params << c.lastRef;
            summary += QStringLiteral("référence <= '") + c.lastRef + QStringLiteral("' et ");
        }
    }
    if (!c.depot.isEmpty()) {
        cond << QStringLiteral("num_dep = ?");
        s.params << c.depot;
        summary += QStringLiteral("Dépot = '") + c.depot + QStringLiteral("' et ");
    }
    if (!c.depotFamily.isEmpty()) {
        cond << QStringLiteral("fam_dep = ?");
        s.params << c.depotFamily;
        summary += QStringLiteral("Fam/Dépot = '") + c.depotFamily + QStringLiteral("' et ");
    }
    summary = summary.trimmed();
    if (summary.endsWith(QStringLiteral("et"))) summary.chop(2);
    s.summary = summary;
    s.where = cond.join(QStringLiteral(" and "));
    s.orderBy = inventory_order_by(c.order);
    return s;
}

namespace {

const char* const kCommonCopy[] = {
    "imm_art", "ref_art", "num_cde", "dat_cde", "tri_cde", "fou_cde", "num_liv", "dat_liv", "tri_liv", "dat_dlv",
    "tri_dlv", "lot_art", "ino_cer", "pee_cer", "reg_art", "pie_art", "num_ste", "dat_ste", "dat_per", "num_dep",
    "clt_dep", "nom_dep", "nbl_dep", "tes_vte", "num_vte", "dat_vte", "tri_vte", "clt_vte", "ref_vte", "pro_pac",
    "pro_vte", "pro_li1", "pro_tip", "pro_lpp", "pro_nho", "pro_typ", "pro_tar", "reg_pat", "reg_clt", "reg_dat",
    "fab_con", "fab_cau", "fou_imm", "fou_ref", "pro_ann", "nof_art"};

bool three_more(const QString& code) {
    return code == QStringLiteral("JX") || code == QStringLiteral("JV") || code == QStringLiteral("QX");
}

QStringList common_copy() {
    QStringList out;
    for (const char* f : kCommonCopy) out << QString::fromLatin1(f);
    return out;
}

}  // namespace

QStringList inventory_copy_fields(const QString& companyCode) {
    QStringList f = statistics_copy_fields(companyCode);
    f << QStringLiteral("etat_chrono") << QStringLiteral("etat_num") << QStringLiteral("fac_datl")
      << QStringLiteral("fac_datl_tri") << QStringLiteral("fac_datlp") << QStringLiteral("fac_datlp_tri");
    return f;
}

QStringList statistics_copy_fields(const QString& companyCode) {
    QStringList f = common_copy();
    if (three_more(companyCode)) f << QStringLiteral("ind_ste") << QStringLiteral("num_conf") << QStringLiteral("fam_dep");
    return f;
}

namespace {
const QString kMergeTable = QStringLiteral("tripro_merge");

// The size check the schema registry declares on a text field (platform/db's own wording).
QString size_check(const QString& field, int size) {
    return QStringLiteral("CONSTRAINT \"kvsz_%1\" CHECK(length(\"%1\") <= %2)").arg(field).arg(size);
}

// Whether the units of the source attached as `schema`, copied field by field into the table
// `target` (of main), pass every check of target by the source's own checks: target's only
// checks are the size checks of its text fields, and the source's strproduit declares on each
// field copied a size check no wider. SQLite holds a table's rows to its checks at every
// write, and a field not copied is NULL, which passes: such a copy writes the same rows with
// target's checks skipped.
bool copy_keeps_checks(const db::Database& tri, const db::TableDef& target, const QString& schema,
                       const QStringList& fields) {
    const auto create_sql = [&](const QString& in, const QString& table) {
        // `in` is one of the copy's own schema names.
        return tri
            .scalar(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE").arg(in),
                    {table})
            .toString();
    };
    const QString targetSql = create_sql(QStringLiteral("main"), target.name);
    const QString sourceSql = create_sql(schema, QStringLiteral("strproduit"));
    if (targetSql.isEmpty() || sourceSql.isEmpty()) return false;
    int sizeChecks = 0;
    for (const db::FieldDef& f : target.fields) {
        if (!f.allowZeroLength || f.required) return false;
        if (f.type != db::FieldType::Text || f.size <= 0) continue;
        if (!targetSql.contains(size_check(f.name, f.size))) return false;
        ++sizeChecks;
        if (!fields.contains(f.name, Qt::CaseInsensitive)) continue;
        bool narrower = false;
        for (int n = 1; n <= f.size && !narrower; ++n) narrower = sourceSql.contains(size_check(f.name, n));
        if (!narrower) return false;
    }
    // No check of another kind in the target.
    return targetSql.count(QStringLiteral("CHECK"), Qt::CaseInsensitive) == sizeChecks;
}

// The units of `source` (a product file's "strproduit" under its schema name) that `where`
// selects, its values bound, copied into `target` with the `columns` of both, in the source's
// rowid order, a slice of rowids per statement. Returns the units copied.
int copy_units_between(const db::Database& db, const QString& source, const QString& target, const QStringList& columns,
                       const QString& where, const QVariantList& params, SliceRead read) {
    // The names are the callers' own schema, table and field names.
    const QString fields = columns.join(QStringLiteral(", "));
    return copy_units_in_slices(db, QStringLiteral("insert into %1 (%2) select %2 from %3").arg(target, fields, source),
                                rowid_span(db, source), where, params, read);
}
}  // namespace

QString snapshot_units(const db::Database& db, const QStringList& fields, const QString& where, const QVariantList& params,
                       SliceRead read) {
    const QString name = QStringLiteral("temp.kv_units");
    // The fields keep their kind and their comparison without regard to case, so that the walk's
    // order over the copy is the order over the file.
    const db::TableDef units = db.tableDef(QStringLiteral("strproduit"));
    QStringList columns;
    for (const QString& f : fields) {
        const db::FieldDef* d = units.field(f);
        const bool text = d && (d->type == db::FieldType::Text || d->type == db::FieldType::Memo);
        columns << f + (text ? QStringLiteral(" TEXT COLLATE NOCASE") : QString());
    }
    db.execute(QStringLiteral("DROP TABLE IF EXISTS ") + name);
    db.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, columns.join(QStringLiteral(", "))));
    copy_units_between(db, QStringLiteral("main.strproduit"), name, fields, where, params, read);
    return name;
}

MergeResult merge_product_databases(const db::Database& tri, const QString& dataFolder, const QStringList& files,
                                    const QStringList& fields, const QString& where, const QVariantList& params,
                                    SliceRead read) {
    const db::RunLabel runLabel(QStringLiteral("la fusion des bases produits"));
    MergeResult r;
    const db::TableDef work = tri.tableDef(QStringLiteral("tripro"));
    // The sources present, each with the fields both tables hold (a zone database of an older
    // layout lacks the newest fields: they stay empty in the copy).
    struct Source {
        QString schema;
        QStringList fields;
    };
    std::vector<Source> sources;
    const QDir dir(dataFolder);
    // The units are copied into a new table of the work table's own layout, which then takes
    // its place: its pages come from the free list of the file and are written once, where
    // emptying the work table first would journal every page of the old rows and then write
    // them again. Rows, their order and their rowids are those of one copy per source.
    // Two desks of one user folder merging at once each build their own copy.
    const QString mergeTable = data::desk_table_name(kMergeTable);
    db::TableDef twin = work;
    twin.name = mergeTable;
    twin.indexes.clear();
    try {
        for (int i = 0; i < files.size(); ++i) {
            const QString path = dir.filePath(files[i]);
            if (!QFileInfo::exists(path)) {
                r.missing << files[i];
                continue;
            }
            QStringList common;
            {
                const db::TableDef units = db::Database::open(path, db::OpenMode::ReadOnly).tableDef(QStringLiteral("strproduit"));
                for (const QString& f : fields)
                    if (work.hasField(f) && units.hasField(f)) common << f;
            }
            const QString schema = QStringLiteral("src%1").arg(i);
            tri.attach(path, schema);
            sources.push_back({schema, common});
        }
        // One count per database copied, one for the work table replaced and indexed.
        ui::Progress progress(QStringLiteral("Fusion des bases produits"), static_cast<int>(sources.size()) + 1);
        // The product files are written by the other desks: each is read in slices of a range
        // of rowids, each slice its own short statement, so that a desk's commit waits at most
        // for one slice. The copy is built apart in the user's own work file; the work table is
        // replaced by it in one short transaction, so that a reader sees the old rows or the new.
        tri.execute(QStringLiteral("DROP TABLE IF EXISTS main.") + kMergeTable);
        data::drop_stale_desk_tables(tri, kMergeTable);
        tri.execute(QStringLiteral("DROP TABLE IF EXISTS main.") + mergeTable);
        tri.createTable(twin);
        for (const Source& s : sources) {
            // A source whose own size checks already hold each value copied is copied without
            // checking them a second time (more than half of the copy's time).
            const bool checked = copy_keeps_checks(tri, twin, s.schema, s.fields);
            if (checked) tri.execute(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
            try {
                r.count += copy_units_between(tri, s.schema + QStringLiteral(".strproduit"), QStringLiteral("main.") + mergeTable,
                                              s.fields, where, params, read);
            } catch (...) {
                if (checked) tri.execute(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
                throw;
            }
            if (checked) tri.execute(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
            progress.step();
        }
        for (const QString& n : tri.attachedNames()) tri.detach(n);
        db::in_transaction(tri, [&] {
            tri.execute(QStringLiteral("DROP TABLE main.tripro"));
            tri.execute(QStringLiteral("ALTER TABLE main.") + mergeTable + QStringLiteral(" RENAME TO tripro"));
            for (const db::IndexDef& index : work.indexes) tri.createIndex(QStringLiteral("tripro"), index);
        });
        progress.step();
    } catch (...) {
        for (const QString& n : tri.attachedNames()) tri.detach(n);
        try {
            tri.execute(QStringLiteral("DROP TABLE IF EXISTS main.") + mergeTable);
        } catch (const db::DbError&) {
            // The copy left behind is dropped by the next run.
        }
        throw;
    }
    return r;
}

namespace {
// The units of the inventory's query (its columns in the inventory's order), one at a time.
void walk_inventory(const db::Database& source, const QString& sql, const QVariantList& params,
                    const std::function<void(const InventoryUnit&)>& each) {
    InventoryUnit u;
    source.forEachRow(sql, params, [&](const QStringList&, const QVariantList& v) {
        u.depot = v[0].toString();
        u.reference = v[1].toString();
        u.label = v[2].toString();
        u.lot = v[3].toString();
        u.expiry = v[4].toString();
        u.supplier = v[5].toString();
        u.state = v[6].toString();
        u.purchasePrice = v[7];
        each(u);
    });
}
}  // namespace

InventoryUnits inventory_units(const db::Database& source, const QString& table, const InventorySelection& s) {
    const QString fields = QStringLiteral("num_dep, ref_art, pro_li1, lot_art, dat_per, fou_cde, tes_vte, pro_pac");
    QString from = table, where = s.where;
    QVariantList params = s.params;
    if (table.compare(QStringLiteral("strproduit"), Qt::CaseInsensitive) == 0) {
        // A product file that other desks write: its selection is read in slices into a copy of
        // the connection's own, which the walks read as long as they take.
        from = snapshot_units(source, fields.split(QStringLiteral(", ")) << QStringLiteral("pro_ann") << QStringLiteral("imm_art"),
                              s.where, s.params);
        where = QStringLiteral("1");
        params.clear();
    }
    // The condition and the order are the selection's own texts over fixed field names.
    InventoryUnits units;
    units.count = source.scalar(QStringLiteral("select count(*) from %1 where %2").arg(from, where), params).toInt();
    const QString sql = QStringLiteral("select %1 from %2 where %3 order by %4").arg(fields, from, where, s.orderBy);
    units.walk = [source, sql, params](const std::function<void(const InventoryUnit&)>& each) {
        walk_inventory(source, sql, params, each);
    };
    return units;
}

double unit_value(const InventoryUnit& u, bool realPrice, const CataloguePrice& catalogue) {
    if (realPrice) return u.purchasePrice.isNull() ? 0.0 : u.purchasePrice.toDouble();
    return catalogue ? catalogue(u.reference, u.supplier) : 0.0;
}

CataloguePrice catalogue_prices(const db::Database& fouach) {
    // The prices of one run, read once per reference and supplier.
    auto cache = std::make_shared<QHash<QString, double>>();
    return [fouach, cache](const QString& ref, const QString& fou) {
        const QString key = ref + QChar(0) + fou;
        const auto it = cache->constFind(key);
        if (it != cache->constEnd()) return *it;
        const QVariant v = fouach.scalar(QStringLiteral("select coalesce(fouach_pa, 0) from strfouach where fouach_ref = ? "
                                                        "and fouach_fou = ? order by rowid limit 1"),
                                         {ref, fou});
        const double price = v.isValid() ? v.toDouble() : 0.0;
        cache->insert(key, price);
        return price;
    };
}

void fill_empty_lots(const db::Database& db, const QString& table, const InventorySelection& s) {
    db.execute(QStringLiteral("update %1 set lot_art = coalesce(lot_art, ''), dat_per = coalesce(dat_per, '') "
                              "where (lot_art is null or dat_per is null) and %2")
                   .arg(table, s.where),
               s.params);
}

// ---- Printed inventory ---------------------------------------------------------------

namespace {

const QString kInventoryFont = QStringLiteral("Arial Narrow");
const QString kInventoryRun = QStringLiteral("Inventaire");
// The rows of a text that its column holds only on several, each under the one before.
constexpr double kRowStep = 200;

// An expiry stored "yyyy/mm" prints month first, as the windows show it; any other text as it is.
QString expiry_shown(const QString& stored) {
    static const QRegularExpression yearFirst(QStringLiteral("^\\d{4}/\\d{2}$"));
    return yearFirst.match(stored).hasMatch() ? month_shown(stored) : stored;
}

// The units come one at a time in the order of the listing; a line closes when the unit that
// follows it no longer belongs to it (or when there is none), as the walk over a recordset
// compared the next row with the line's first one.
class InventoryPrint {
public:
    InventoryPrint(print::Printer& p, const InventoryHead& head, const CataloguePrice& catalogue, int count)
        : p_(p), h_(head), cat_(catalogue), progress_(kInventoryRun, count) {}

    void start() { header(); }

    void add(const InventoryUnit& u) {
        if (counted_ > 0) {
            // After the unit counted before this one, with a unit still to come.
            if (y_ > 13800) {
                p_.newPage();
                header();
            }
            close(&u);
        } else {
            first_ = u;
        }
        count(u);
        ++counted_;
        progress_.setDone(counted_);
    }

    InventoryTotals finish() {
        if (counted_ > 0) close(nullptr);
        // Grand totals.
        font(9, false);
        y_ += 250;
        at(0, y_, rule());
        y_ += 250;
        rules({500, 2100, 3900, 7700, 8700});
        at(4000, y_, QStringLiteral("TOTAUX DE L'INVENTAIRE : QUANTITE ") + mask_number(invQ_, 2, true));
        right(10500, mask_number(invV_, 2, true));
        y_ += 250;
        at(0, y_, rule());
        return {invQ_, invV_, page_};
    }

private:
    bool lotLayout() const { return h_.order == InventoryOrder::ByDepotReferenceLot; }
    void font(double size, bool bold) {
        p_.setFontName(kInventoryFont);
        p_.setFontSize(size);
        p_.setFontBold(bold);
    }
    // A rule across the page, in the current font, ending inside the paper.
    QString rule() const { return rule_within(p_, 0, 150); }
    void at(double x, double y, const QString& t) {
        p_.setCurrentX(x);
        p_.setCurrentY(y);
        p_.print(t);
    }
    void right(double edge, const QString& t) { at(edge - p_.textWidth(t), y_, t); }
    void rules(std::initializer_list<int> xs, double y) {
        for (int x : xs) {
            at(x, y - 100, QStringLiteral("|"));
            at(x, y, QStringLiteral("|"));
        }
    }
    void rules(std::initializer_list<int> xs) { rules(xs, y_); }
    // A line whose texts took more than one row of their columns: its column marks go on down
    // beside those rows, and the next line comes under the last of them rather than over it.
    void lineRows(int rows, std::initializer_list<int> xs) {
        if (rows <= 1) return;
        font(9, false);
        for (int r = 1; r < rows; ++r) rules(xs, y_ + kRowStep * r);
        y_ += kRowStep * (rows - 1);
    }
    void header() {
        ++page_;
        font(10, true);
        at(0, 0, QString(85, QLatin1Char('_')) + h_.companyName);
        at(8100, 250, QStringLiteral("Edition du ") + h_.now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ") +
                          h_.now.toString(QStringLiteral("hh:mm")));
        at(8100, 450, QStringLiteral("Page : ") + QString::number(page_));
        at(0, 250, h_.summary);
        font(12, true);
        at(3000, 450, QStringLiteral("INVENTAIRE PRODUITS"));
        font(10, true);
        at(0, 700, rule());
        at(0, 1100, rule());
        font(9, true);
        const std::vector<int> xs = lotLayout() ? std::vector<int>{2100, 6000, 7700, 8700, 9200}
                                                : std::vector<int>{2100, 7700, 8700};
        for (int x : xs)
            for (int y : {900, 1000, 1100}) at(x, y, QStringLiteral("|"));
        at(100, 1050, QStringLiteral("Dépôt / Référence"));
        at(4000, 1050, QStringLiteral("Désignation"));
        if (!lotLayout()) {
            at(7800, 1050, QStringLiteral("Quantité"));
            at(8800, 1050, h_.realPrice ? QStringLiteral("Valeur du Stock - réel") : QStringLiteral("Valeur du Stock - PA Frs"));
        } else {
            at(6500, 1050, QStringLiteral("N° LOT"));
            at(7800, 1050, QStringLiteral("Péremption"));
            at(8800, 1050, QStringLiteral("Qté"));
            at(9600, 1050, h_.realPrice ? QStringLiteral("Valeur - réel") : QStringLiteral("Valeur - PA Frs"));
        }
        font(9, false);
        y_ = 1350;
    }
    double value(const InventoryUnit& u) const { return unit_value(u, h_.realPrice, cat_); }
    QString depotLabel(const QString& d) const { return h_.depotLabel ? h_.depotLabel(d) : QString(); }
    void bodyLine(const QString& dep, const QString& ref, const QString& lib, double q, double v, bool bold) {
        y_ += 250;
        font(9, bold);
        rules({500, 2100, 7700, 8700});
        if (!dep.isEmpty()) at(100, y_, dep);
        int rows = 1;
        if (!ref.isEmpty()) rows = std::max(rows, print::print_column(p_, 600, y_, 2100, ref, kRowStep));
        rows = std::max(rows, print::print_column(p_, 2200, y_, 7700, lib, kRowStep));
        right(8600, mask_number(q, 2, true));
        right(10500, mask_number(v, 2, true));
        font(9, false);
        lineRows(rows, {500, 2100, 7700, 8700});
    }
    void lotLine(const QString& dep, const QString& ref, const QString& lib, const QString& lot, const QString& per,
                 double q, double v, bool bold) {
        y_ += 250;
        font(9, false);
        rules({500, 2100, 6000, 7700, 8700, 9200});
        font(9, bold);
        at(100, y_, dep);
        int rows = 1;
        if (!ref.isEmpty()) rows = std::max(rows, print::print_column(p_, 600, y_, 2100, ref, kRowStep));
        // The lot whole in its column at its field's full length, smaller where the column
        // does not hold it, on more rows where even the smallest type does not: never into the
        // expiry beside it nor under its mark, nor over the line that follows.
        rows = std::max(rows, print::print_column(p_, 2200, y_, 6000, lib, kRowStep));
        if (!lot.isNull()) rows = std::max(rows, print::print_column(p_, 6100, y_, 7700, lot, kRowStep));
        if (!per.isNull()) at(7800, y_, expiry_shown(per));
        right(9100, mask_number(q, 0, true));
        right(10500, mask_number(v, 2, true));
        font(9, false);
        lineRows(rows, {500, 2100, 6000, 7700, 8700, 9200});
    }

    // The unit counted into the open lines.
    void count(const InventoryUnit& u) {
        const double v = value(u);
        refQ_ += 1;
        refV_ += v;
        if (lotLayout()) {
            perQ_ += 1, lotQ_ += 1;
            perV_ += v, lotV_ += v;
        }
    }

    // Closes the lines that `next` (nullptr at the end) does not belong to; the next lines start
    // with it.
    void close(const InventoryUnit* next) {
        const InventoryUnit& f = first_;
        const bool depEnds = !next || next->depot != f.depot;
        const bool refEnds = depEnds || next->reference != f.reference;
        switch (h_.order) {
        case InventoryOrder::ByReference:
        case InventoryOrder::ByDepotReference: {
            const bool perDepot = h_.order == InventoryOrder::ByDepotReference;
            if (!(perDepot ? refEnds : (!next || next->reference != f.reference))) return;
            bodyLine(perDepot ? f.depot : QString(), f.reference, f.label, refQ_, refV_, false);
            if (!perDepot) {
                invQ_ += refQ_;
                invV_ += refV_;
            } else {
                depQ_ += refQ_;
                depV_ += refV_;
            }
            refQ_ = refV_ = 0;
            if (perDepot && depEnds) {
                bodyLine(f.depot, QString(), depotLabel(f.depot), depQ_, depV_, true);
                invQ_ += depQ_;
                invV_ += depV_;
                depQ_ = depV_ = 0;
            }
            break;
        }
        case InventoryOrder::DepotRecap:
            if (!depEnds) return;
            depQ_ += refQ_;
            depV_ += refV_;
            refQ_ = refV_ = 0;
            bodyLine(f.depot, QString(), depotLabel(f.depot), depQ_, depV_, false);
            invQ_ += depQ_;
            invV_ += depV_;
            depQ_ = depV_ = 0;
            break;
        case InventoryOrder::ByDepotReferenceLot: {
            const bool lotEnds = refEnds || next->lot != f.lot;
            if (!lotEnds && next->expiry == f.expiry) return;
            // The expiry line closes with every change.
            lotLine(f.depot, f.reference, f.label, f.lot.isNull() ? QString(QLatin1String("")) : f.lot,
                    f.expiry.isNull() ? QString(QLatin1String("")) : f.expiry, perQ_, perV_, false);
            perQ_ = perV_ = 0;
            if (lotEnds) {
                lotLine(f.depot, f.reference, QStringLiteral("Total Lot N° ") + f.lot, f.lot, f.expiry, lotQ_, lotV_, true);
                lotQ_ = lotV_ = 0;
            }
            if (refEnds) {
                lotLine(f.depot, f.reference, QStringLiteral("Total Référence : ") + f.reference, QString(), QString(),
                        refQ_, refV_, true);
                depQ_ += refQ_;
                depV_ += refV_;
                refQ_ = refV_ = 0;
            }
            if (depEnds) {
                lotLine(f.depot, QString(), depotLabel(f.depot), QString(), QString(), depQ_, depV_, true);
                invQ_ += depQ_;
                invV_ += depV_;
                depQ_ = depV_ = 0;
            }
            break;
        }
        }
        if (next) first_ = *next;
    }

    print::Printer& p_;
    const InventoryHead& h_;
    const CataloguePrice& cat_;
    ui::Progress progress_;
    InventoryUnit first_;  // the first unit of the innermost open line
    int counted_ = 0;
    double y_ = 0;
    int page_ = 0;
    double invQ_ = 0, invV_ = 0, depQ_ = 0, depV_ = 0, refQ_ = 0, refV_ = 0;
    double perQ_ = 0, perV_ = 0, lotQ_ = 0, lotV_ = 0;
};

}  // namespace

InventoryTotals print_inventory(print::Printer& p, const InventoryUnits& units, const InventoryHead& head,
                                const CataloguePrice& catalogue) {
    InventoryPrint print(p, head, catalogue, units.count);
    print.start();
    units.walk([&](const InventoryUnit& u) { print.add(u); });
    return print.finish();
}

// ---- CSV -----------------------------------------------------------------------------

QString inventory_csv_path(const QString& userFolder, const QDate& day) {
    return QDir(userFolder).filePath(QStringLiteral("Inventaire_") + day.toString(QStringLiteral("yyyyMMdd")) +
                                     QStringLiteral(".csv"));
}

bool write_inventory_csv(const QString& path, const InventoryUnits& units, bool realPrice,
                         const CataloguePrice& catalogue, QString* error) {
    using data::csv::Cell;
    data::csv::FileWriter file(path, {Cell("Référence"), Cell("Libellé"), Cell("lot"), Cell("péremption"), Cell("Dépot"),
                                      Cell("PA"), Cell("etat")});
    ui::Progress progress(kInventoryRun, units.count);
    units.walk([&](const InventoryUnit& u) {
        const ui::Progress::Step counted(progress);
        Cell price;
        if (realPrice) {
            if (!u.purchasePrice.isNull()) price = Cell::number(u.purchasePrice.toDouble());
        } else {
            price = Cell::number(catalogue ? catalogue(u.reference, u.supplier) : 0.0);
        }
        file.put({Cell(u.reference), Cell(u.label), Cell(u.lot), Cell(u.expiry), Cell(u.depot), price, Cell(u.state)});
    });
    return file.commit(error);
}

}  // namespace kv::products
