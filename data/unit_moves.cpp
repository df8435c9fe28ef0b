#include "data/unit_moves.h"

#include "data/zone_files.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QRegularExpression>
#include <memory>
#include <optional>

namespace kv::data {

bool same_file(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

void check_schema_name(const QString& schema) {
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*")));
    if (!form.match(schema).hasMatch())
        throw db::DbError(db::err::InvalidArgument, QStringLiteral("Nom de base attachée invalide : %1").arg(schema));
}

QStringList table_columns(const db::Database& d, const QString& schema, const QString& table) {
    const QVariant joined =
        d.scalar(QStringLiteral("select group_concat(name, ',') from pragma_table_info(?, ?)"), {table, schema});
    return joined.isValid() ? joined.toString().split(QLatin1Char(','), Qt::SkipEmptyParts) : QStringList();
}

namespace {

const QString kUnits = QStringLiteral("strproduit");

// Plain statements only (no recordset): these read attached files by schema name.
QStringList column_list(const QVariant& joined) {
    return joined.isValid() ? joined.toString().split(QLatin1Char(','), Qt::SkipEmptyParts) : QStringList();
}

QStringList columns_of(const db::Database& d, const QString& schema) { return table_columns(d, schema, kUnits); }

// "(a.col1 = ? or a.col2 = ? or a.rowid in (?, ?))" over the pairs kept, with their values. The
// column names come from the callers' fixed text and are checked against the table. Rows named
// by "rowid" are rows of the source: on the destination side they match nothing.
struct Condition {
    QString sql;
    QVariantList values;
};
Condition condition(const UnitSelection& selection, const QStringList& columns, const QString& alias,
                    bool destinationSide = false) {
    QStringList parts;
    Condition c;
    const QString prefix = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    QStringList rowMarks;
    QVariantList rows;
    for (const auto& [column, value] : selection) {
        const bool row = column.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0;
        if (!row && !columns.contains(column, Qt::CaseInsensitive))
            throw db::DbError(db::err::ItemNotFound,
                              QStringLiteral("Le champ « %1 » n'existe pas dans la table des produits.").arg(column));
        if (value.toString().isEmpty()) continue;
        if (row) {
            if (destinationSide) continue;
            rowMarks << QStringLiteral("?");
            rows << value;
            continue;
        }
        parts << prefix + column + QStringLiteral(" = ?");
        c.values << value;
    }
    if (!rows.isEmpty()) {
        parts << prefix + QStringLiteral("rowid in (") + rowMarks.join(QStringLiteral(", ")) + QLatin1Char(')');
        c.values += rows;
    }
    c.sql = parts.isEmpty() ? QStringLiteral("(0)") : QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
    return c;
}

QString list_of(QStringList numbers) {
    numbers.removeDuplicates();
    numbers.sort();
    constexpr int kShown = 20;
    QString text = numbers.mid(0, kShown).join(QStringLiteral(", "));
    if (numbers.size() > kShown) text += QStringLiteral(", … (%1 en tout)").arg(numbers.size());
    return text;
}

// The source and the destination of a move or a copy as schemas of `connection`: "main" for
// its own file, else the file attached (as kv_src, kv_dst) while the pair lives.
struct EndFiles {
    std::optional<db::Attached> source, destination;
    QString src = QStringLiteral("main"), dst = QStringLiteral("main");
    EndFiles(const db::Database& connection, const QString& sourcePath, const QString& destinationPath) {
        if (!same_file(sourcePath, connection.path())) {
            source.emplace(connection, sourcePath, QStringLiteral("kv_src"));
            src = source->name();
        }
        if (!same_file(destinationPath, connection.path())) {
            destination.emplace(connection, destinationPath, QStringLiteral("kv_dst"));
            dst = destination->name();
        }
    }
};

// ---- one unit, one place -------------------------------------------------------------------
//
// A unit (pro_ann, imm_art) stands in one product file. Where a move or a copy finds the key
// at its destination too, the two rows are compared: equal, the destination's copy is the
// unit; one in a later state of the other (sold, delivered, set apart or placed where the
// other is not, everything else alike), the later state is kept; otherwise the unit is
// refused and both rows stay as they were. A key that a third product file holds refuses the
// unit as well.

// The fields a unit's movements write; every other field of a whole-row copy describes the
// unit itself, and two rows of one unit must agree on them.
const QStringList& movement_fields() {
    static const QStringList fields{
        "num_dep", "clt_dep", "nom_dep", "nbl_dep", "tes_vte", "num_vte", "dat_vte", "tri_vte",
        "clt_vte", "ref_vte", "pro_vte", "pro_mon", "reg_pat", "reg_clt", "reg_dat", "fam_dep",
        "imm_sam", "fou_sam", "ann_sam", "fac_datl", "fac_datl_tri", "fac_datlp", "fac_datlp_tri", "num_cde_clt"};
    return fields;
}

// The movement marks whose filling makes a state later: a document took the unit.
const QStringList& mark_fields() {
    static const QStringList fields{"nbl_dep", "num_vte", "dat_vte", "clt_vte", "ref_vte", "clt_dep", "nom_dep",
                                    "reg_pat", "reg_clt", "reg_dat", "imm_sam", "fou_sam", "num_cde_clt"};
    return fields;
}

// A value as the comparison sees it: Null, the empty text and the empty date masks alike.
QString norm(const QString& alias, const QString& field) {
    return QStringLiteral("coalesce(nullif(nullif(%1.\"%2\", '__/__/____'), '________'), '')").arg(alias, field);
}

QString all_of(const QStringList& parts) {
    return parts.isEmpty() ? QStringLiteral("1") : QLatin1Char('(') + parts.join(QStringLiteral(" and ")) + QLatin1Char(')');
}
QString any_of(const QStringList& parts) {
    return parts.isEmpty() ? QStringLiteral("0") : QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// Rows a and b of one unit are equal on the fields.
QString same_sql(const QString& a, const QString& b, const QStringList& fields) {
    QStringList parts;
    for (const QString& f : fields) parts << norm(a, f) + QStringLiteral(" = ") + norm(b, f);
    return all_of(parts);
}

QString rank_sql(const QString& a) {
    return QStringLiteral("(case %1.tes_vte when 'A' then 1 when 'L' then 2 when 'O' then 3 else 0 end)").arg(a);
}

// Row n holds a later state of the unit than row o: they agree on what describes the unit,
// and n's sale state is further on, or the same with o's marks kept and more of them filled.
QString newer_sql(const QString& n, const QString& o, const QStringList& fields) {
    QStringList fixed, kept, more;
    for (const QString& f : fields) {
        if (!movement_fields().contains(f, Qt::CaseInsensitive)) fixed << f;
        if (!mark_fields().contains(f, Qt::CaseInsensitive)) continue;
        kept << QStringLiteral("(%1 = '' or %1 = %2)").arg(norm(o, f), norm(n, f));
        more << QStringLiteral("(%1 = '' and %2 <> '')").arg(norm(o, f), norm(n, f));
    }
    return QStringLiteral("(%1 and (%2 > %3 or (%2 = %3 and %4 and %5)))")
        .arg(same_sql(n, o, fixed), rank_sql(n), rank_sql(o), all_of(kept), any_of(more));
}

QString key_match(const QString& a, const QString& b) {
    return QStringLiteral("%1.imm_art = %2.imm_art and %1.pro_ann is %2.pro_ann").arg(a, b);
}

QString file_of_schema(const db::Database& c, const QString& schema) {
    return c.scalar(QStringLiteral("select file from pragma_database_list where name = ?"), {schema}).toString();
}

QString name_of_schema(const db::Database& c, const QString& schema) {
    const QString file = file_of_schema(c, schema);
    return file.isEmpty() ? schema : QFileInfo(file).fileName();
}

// The product files of the company of the schema's file (its data folder), each with the
// schema it is attached under on the connection, if it is.
struct Place {
    QString path, schema, name;
};
std::vector<Place> company_places(const db::Database& c, const QString& schema) {
    std::vector<Place> places;
    const QString file = file_of_schema(c, schema);
    if (file.isEmpty()) return places;
    const QString folder = QFileInfo(file).absolutePath();
    QHash<QString, QString> attached;  // canonical path -> schema
    // The few rows of these lists read forward: a move reads them for every unit file it checks.
    c.forEachRow(QStringLiteral("select name, file from pragma_database_list"), {},
                 [&](const QStringList&, const QVariantList& v) {
                     const QString file = v.value(1).toString();
                     if (!file.isEmpty()) attached.insert(QFileInfo(file).canonicalFilePath(), v.value(0).toString());
                 });
    QSet<QString> seen;
    const auto add = [&](const QString& path) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (canonical.isEmpty() || seen.contains(canonical)) return;
        seen.insert(canonical);
        places.push_back({path, attached.value(canonical), QFileInfo(path).fileName()});
    };
    const QString mondrelPath = QDir(folder).filePath(QStringLiteral("mondrel.mdb"));
    if (QFileInfo::exists(mondrelPath)) {
        add(mondrelPath);
        // The zones of list "Z", read through the connection when the main database is on it
        // (its transaction may hold that file), else from a reading of its own.
        const QString own = attached.value(QFileInfo(mondrelPath).canonicalFilePath());
        std::optional<db::Database> apart;
        if (own.isEmpty()) apart = db::Database::open(mondrelPath, db::OpenMode::ReadOnly);
        const db::Database& reader = apart ? *apart : c;
        const QString schemaName = own.isEmpty() ? QStringLiteral("main") : own;
        const bool hasList =
            reader.scalar(QStringLiteral("select 1 from %1.sqlite_master where type = 'table' and name = 'strparam'")
                              .arg(schemaName))
                .isValid();
        if (hasList) {
            reader.forEachRow(
                QStringLiteral("select num_par from %1.strparam where cod_par = 'Z' order by num_par").arg(schemaName), {},
                [&](const QStringList&, const QVariantList& v) {
                    const QString zone = v.value(0).toString();
                    if (zone != kNoZone && zone_code_form_ok(zone))
                        add(QDir(folder).filePath(QStringLiteral("produit_%1.mdb").arg(zone)));
                });
        }
    }
    // A zone's file stays a place of units even once its code has left list "Z".
    static const QRegularExpression zoneFile(QStringLiteral("^produit_[A-Za-z0-9]{1,3}\\.mdb$"));
    for (const QString& name : QDir(folder).entryList({QStringLiteral("produit_*.mdb")}, QDir::Files, QDir::Name))
        if (zoneFile.match(name).hasMatch()) add(QDir(folder).filePath(name));
    add(archive_database_path(folder));
    return places;
}

// The filter's condition as one clause: "1" when it has none.
QString filter_clause(const UnitFilter& filter) {
    return filter.condition.trimmed().isEmpty() ? QStringLiteral("1") : QLatin1Char('(') + filter.condition + QLatin1Char(')');
}

// "s.rowid in (the rows of the filter in the schema)".
QString selection_rows(const QString& schema, const UnitFilter& filter) {
    return QStringLiteral("s.rowid in (select rowid from %1.strproduit where %2)").arg(schema, filter_clause(filter));
}

// "the unit s is not among those the run refused" (temp.kv_unit_refused, filled by a Settlement).
QString not_refused() {
    return QStringLiteral("not exists (select 1 from temp.kv_unit_refused r where r.imm_art = s.imm_art and "
                          "r.pro_ann is s.pro_ann)");
}

class Settlement {
public:
    // The units of `filter` (bare columns of the source's table) in schema src, against their
    // copies in dst; `fields` are those the run writes, `rewritten` those it gives values of
    // its own (not compared).
    Settlement(const db::Database& c, const QString& src, const QString& dst, const UnitFilter& filter,
               const QStringList& fields, const QStringList& rewritten)
        : c_(c), src_(src), dst_(dst), values_(filter.values) {
        // Where the source's rows are the outer loop, the selection's rowids are the way in (a
        // zone's few units are found by the filter's index, not by a pass over the whole file).
        // Inside a lookup correlated with a row of the other file the selection is a filter
        // only: "+" keeps the planner from walking the whole selection for each such row
        // instead of finding the unit by its key.
        sel_ = selection_rows(src, filter);
        for (const QString& f : fields)
            if (!rewritten.contains(f, Qt::CaseInsensitive) && f != QLatin1String("imm_art") && f != QLatin1String("pro_ann"))
                compared_ << f;
        c_.execute(QStringLiteral("create temp table if not exists kv_unit_refused (pro_ann text, imm_art text)"));
        c_.execute(QStringLiteral("delete from temp.kv_unit_refused"));
        dstName_ = name_of_schema(c, dst);
    }
    Settlement(const Settlement&) = delete;
    Settlement& operator=(const Settlement&) = delete;

    // " and the unit is not refused" over s.
    QString open() const { return QStringLiteral(" and ") + not_refused(); }
    QString selected() const { return sel_ + open(); }
    // The same, as a filter only, for a lookup correlated with a row of the other file.
    QString filtered() const { return QLatin1Char('+') + sel_ + open(); }
    const QVariantList& values() const { return values_; }
    const QStringList& compared() const { return compared_; }

    // Units of the selection that a product file other than the source and the destination holds.
    void refuseHeldElsewhere(const QStringList& alsoAllowed = {}) {
        const QString srcFile = QFileInfo(file_of_schema(c_, src_)).canonicalFilePath();
        const QString dstFile = QFileInfo(file_of_schema(c_, dst_)).canonicalFilePath();
        QStringList skipped{srcFile, dstFile};
        for (const QString& schema : alsoAllowed) skipped << QFileInfo(file_of_schema(c_, schema)).canonicalFilePath();
        std::vector<Place> others;
        for (const Place& p : company_places(c_, dst_))
            if (!skipped.contains(QFileInfo(p.path).canonicalFilePath())) others.push_back(p);
        if (others.empty()) return;
        // The keys of the selection, read once for the files not attached to the connection.
        std::optional<QList<QPair<QString, QString>>> keys;
        std::optional<QSet<QString>> wanted;
        std::optional<QString> numbers;
        for (const Place& p : others) {
            QStringList held;
            if (!p.schema.isEmpty()) {
                held = column_list(c_.scalar(
                    QStringLiteral("select group_concat(s.pro_ann || '|' || s.imm_art, ',') from %1.strproduit s where %2 "
                                   "and exists (select 1 from %3.strproduit d where %4)")
                        .arg(src_, selected(), p.schema, key_match(QStringLiteral("d"), QStringLiteral("s"))),
                    values_));
            } else {
                if (!keys) {
                    keys.emplace();
                    c_.forEachRow(
                        QStringLiteral("select coalesce(s.pro_ann, '') as a, s.imm_art as i from %1.strproduit s where %2")
                            .arg(src_, selected()),
                        values_, [&](const QStringList&, const QVariantList& v) {
                            keys->append({v.value(0).toString(), v.value(1).isNull() ? QString() : v.value(1).toString()});
                        });
                    wanted.emplace();
                    for (const auto& [year, number] : *keys) wanted->insert(year + QLatin1Char('|') + number);
                }
                if (keys->isEmpty()) return;
                db::Database other = db::Database::open(p.path, db::OpenMode::ReadOnly);
                if (!other.hasTable(QStringLiteral("strproduit"))) continue;
                // The numbers go as one bound text, a list the engine reads itself: one
                // statement a file, whatever the number of units.
                if (!numbers) {
                    QJsonArray list;
                    for (const auto& [year, number] : *keys) list.append(number);
                    numbers = QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
                }
                other.forEachRow(
                    QStringLiteral("select coalesce(pro_ann, '') as a, imm_art as i from strproduit where imm_art in "
                                   "(select value from json_each(?))"),
                    {*numbers}, [&](const QStringList&, const QVariantList& v) {
                        const QString key = v.value(0).toString() + QLatin1Char('|') + v.value(1).toString();
                        if (wanted->contains(key)) held << key;
                    });
            }
            held.removeDuplicates();
            for (const QString& key : held) refuse(key, QStringLiteral("aussi dans %1").arg(p.name));
        }
    }

    // Units whose copy at the destination is neither the same nor an earlier or later state.
    void refuseDisagreeing() {
        const QStringList keys = column_list(c_.scalar(
            QStringLiteral("select group_concat(s.pro_ann || '|' || s.imm_art, ',') from %1.strproduit s join %2.strproduit d "
                           "on %3 where %4 and not (%5 or %6 or %7)")
                .arg(src_, dst_, key_match(QStringLiteral("d"), QStringLiteral("s")), selected(),
                     same_sql(QStringLiteral("s"), QStringLiteral("d"), compared_),
                     newer_sql(QStringLiteral("s"), QStringLiteral("d"), compared_),
                     newer_sql(QStringLiteral("d"), QStringLiteral("s"), compared_)),
            values_));
        for (const QString& key : keys) refuse(key, QStringLiteral("autre état dans %1").arg(dstName_));
    }

    // Units of the selection (not refused) whose key the destination holds.
    int copiesHeld() const {
        return c_.scalar(QStringLiteral("select count(*) from %1.strproduit s where %2 and exists (select 1 from "
                                        "%3.strproduit d where %4)")
                             .arg(src_, selected(), dst_, key_match(QStringLiteral("d"), QStringLiteral("s"))),
                         values_)
            .toInt();
    }

    // Copies at the destination in an earlier state than the source's take the source's.
    int updateOlderCopies() {
        QStringList targets, sources;
        for (const QString& f : compared_) {
            targets << QLatin1Char('"') + f + QLatin1Char('"');
            sources << QStringLiteral("s.\"") + f + QLatin1Char('"');
        }
        if (targets.isEmpty()) return 0;
        // The copies to bring up to date are found from the selection (by their key), never by
        // a pass over the whole destination.
        return c_.execute(QStringLiteral("update %1.strproduit as d set (%2) = (select %3 from %4.strproduit s where %5 "
                                         "and %6) where d.rowid in (select o.rowid from %4.strproduit s join %1.strproduit o "
                                         "on %7 where %8 and %9)")
                              .arg(dst_, targets.join(QStringLiteral(", ")), sources.join(QStringLiteral(", ")), src_,
                                   key_match(QStringLiteral("s"), QStringLiteral("d")), filtered(),
                                   key_match(QStringLiteral("o"), QStringLiteral("s")), selected(),
                                   newer_sql(QStringLiteral("s"), QStringLiteral("o"), compared_)),
                          values_ + values_);
    }

    // Writes the units of the selection that the destination does not hold: columns and the
    // select expressions over s, with the values bound in the expressions first.
    int insertMissing(const QStringList& columns, const QStringList& expressions, const QVariantList& bound,
                      const QString& order) {
        return c_.execute(QStringLiteral("insert into %1.strproduit (%2) select %3 from %4.strproduit s where %5 and not "
                                         "exists (select 1 from %1.strproduit d where %6) order by %7")
                              .arg(dst_, columns.join(QStringLiteral(", ")), expressions.join(QStringLiteral(", ")), src_,
                                   selected(), key_match(QStringLiteral("d"), QStringLiteral("s")), order),
                          bound + values_);
    }

    QStringList refused;  // "<number> (<why>)", in the order found

    void refuseKey(const QString& key, const QString& why) { refuse(key, why); }

private:
    void refuse(const QString& key, const QString& why) {
        const QString annee = key.section(QLatin1Char('|'), 0, 0), number = key.section(QLatin1Char('|'), 1);
        c_.execute(QStringLiteral("insert into temp.kv_unit_refused (pro_ann, imm_art) values (?, ?)"),
                   {annee.isEmpty() ? QVariant() : QVariant(annee), number});
        refused << QStringLiteral("%1 (%2)").arg(number, why);
    }

    const db::Database& c_;
    QString src_, dst_, sel_, dstName_;
    QVariantList values_;
    QStringList compared_;
};

}  // namespace

int count_units(const db::Database& connection, const QString& path, const UnitSelection& selection) {
    if (path.isEmpty() || !QFileInfo::exists(path)) return 0;
    const bool own = same_file(path, connection.path());
    db::Database d = own ? connection : db::Database::open(path);
    const Condition c = condition(selection, columns_of(d, QStringLiteral("main")), {});
    return d.scalar(QStringLiteral("select count(*) from strproduit where ") + c.sql, c.values).toInt();
}

const QStringList& moved_unit_fields() {
    static const QStringList fields{
        "imm_art", "ref_art", "num_cde", "dat_cde", "tri_cde", "fou_cde", "num_liv", "dat_liv", "tri_liv", "dat_dlv",
        "tri_dlv", "lot_art", "ino_cer", "pee_cer", "reg_art", "pie_art", "num_ste", "dat_ste", "dat_per", "num_dep",
        "clt_dep", "nom_dep", "nbl_dep", "tes_vte", "num_vte", "dat_vte", "tri_vte", "clt_vte", "ref_vte", "pro_pac",
        "pro_vte", "pro_li1", "pro_tip", "pro_nho", "pro_typ", "pro_tar", "reg_pat", "reg_clt", "reg_dat", "fab_con",
        "fab_cau", "fou_imm", "fou_ref", "pro_ann", "nof_art", "dat_cre", "mot_pas", "pro_mon", "pro_lpp", "ind_ste",
        "fam_dep", "num_conf", "imm_sam", "fou_sam", "ann_sam", "etat_chrono", "etat_num", "fac_datl", "fac_datl_tri",
        "fac_datlp", "fac_datlp_tri", "num_cde_clt"};
    return fields;
}

int count_units(const db::Database& connection, const QString& path, const UnitFilter& filter) {
    if (path.isEmpty() || !QFileInfo::exists(path)) return 0;
    const bool own = same_file(path, connection.path());
    db::Database d = own ? connection : db::Database::open(path);
    return d.scalar(QStringLiteral("select count(*) from strproduit where ") + filter_clause(filter), filter.values).toInt();
}

bool is_company_depot(const QString& depot) {
    const QString d = depot.trimmed();
    return d.isEmpty() || d == QLatin1String("000") || d == QLatin1String("001") || d == QLatin1String("002");
}

namespace {

// The parts of the rule of owned_units_sql, over a unit's columns named with the prefix `u`.
// A depot that is some client's: none of the company depots.
QString in_client_depot_sql(const QString& u) {
    return QStringLiteral("coalesce(trim(%1num_dep), '') not in ('', '000', '001', '002')").arg(u);
}
// A unit that names no client.
QString naming_no_client_sql(const QString& u) { return QStringLiteral("coalesce(trim(%1clt_dep), '') = ''").arg(u); }

}  // namespace

QString owned_units_sql(const QString& u, const QString& clients, const QString& ownDepots) {
    QString owned = QStringLiteral("%1clt_dep in (%2)").arg(u, clients);
    if (!ownDepots.trimmed().isEmpty())
        owned = QStringLiteral("(%1 or (%2 and %3num_dep in (%4)))").arg(owned, naming_no_client_sql(u), u, ownDepots);
    return QStringLiteral("(%1 and %2)").arg(in_client_depot_sql(u), owned);
}

UnitFilter any_of_filters(const QList<UnitFilter>& filters) {
    UnitFilter all{QStringLiteral("0"), {}};
    QStringList parts;
    for (const UnitFilter& f : filters) {
        parts << QLatin1Char('(') + (f.condition.trimmed().isEmpty() ? QStringLiteral("1") : f.condition) + QLatin1Char(')');
        all.values += f.values;
    }
    if (!parts.isEmpty()) all.condition = parts.join(QStringLiteral(" or "));
    return all;
}

UnitMoveResult move_units_in(const db::Database& connection, const QString& src, const QString& dst,
                             const UnitSelection& selection, const QString& destinationName) {
    if (src.compare(dst, Qt::CaseInsensitive) == 0) return {};
    const Condition plain = condition(selection, columns_of(connection, src), {});
    return move_units_in(connection, src, dst, UnitFilter{plain.sql, plain.values}, destinationName);
}

UnitMoveResult move_units_in(const db::Database& connection, const QString& src, const QString& dst,
                             const UnitFilter& unitFilter, const QString& destinationName) {
    if (src.compare(dst, Qt::CaseInsensitive) == 0) return {};
    const QString shownName = destinationName.isEmpty() ? dst : destinationName;
    const QStringList columns = columns_of(connection, src);
    const QStringList target = columns_of(connection, dst);
    for (const QString& c : moved_unit_fields()) {
        if (!columns.contains(c, Qt::CaseInsensitive))
            throw db::DbError(db::err::ItemNotFound,
                              QStringLiteral("La base d'origine n'a pas la colonne %1 des produits : aucun produit n'a "
                                             "été déplacé.")
                                  .arg(c));
        if (!target.contains(c, Qt::CaseInsensitive))
            throw db::DbError(db::err::ItemNotFound,
                              QStringLiteral("La base %1 n'a pas la colonne %2 des produits : aucun produit n'a été "
                                             "déplacé.")
                                  .arg(shownName, c));
    }
    const UnitFilter filter{filter_clause(unitFilter), unitFilter.values};

    return db::in_transaction(connection, [&] {
        UnitMoveResult result;
        // A unit that another file holds too, or that the destination holds in a state that
        // does not follow from the source's: nothing moves, both rows stay as they are.
        Settlement plan(connection, src, dst, filter, moved_unit_fields(), {});
        plan.refuseHeldElsewhere();
        plan.refuseDisagreeing();
        if (!plan.refused.isEmpty())
            throw db::DbError(db::err::DuplicateKey,
                              QStringLiteral("La base %1 ou une autre base contient déjà d'autres produits sous les "
                                             "numéros d'immatriculation %2 : aucun produit n'a été déplacé.")
                                  .arg(shownName, list_of(plan.refused)));
        // Copies the destination holds (left by an interrupted move, or made by another run):
        // the newer state stays, the source's row goes.
        result.replaced = plan.copiesHeld();
        plan.updateOlderCopies();
        QStringList quoted;
        for (const QString& c : moved_unit_fields()) quoted << QLatin1Char('"') + c + QLatin1Char('"');
        QStringList fromSource;
        for (const QString& c : quoted) fromSource << QStringLiteral("s.") + c;
        const int added = plan.insertMissing(quoted, fromSource, {}, QStringLiteral("s.rowid"));
        result.moved = connection.execute(
            QStringLiteral("delete from %1.strproduit where %2").arg(src, filter.condition), filter.values);
        if (added + result.replaced != result.moved)
            throw db::DbError(db::err::Generic,
                              QStringLiteral("Le déplacement des produits a été annulé : %1 produits écrits pour %2 "
                                             "retirés.")
                                  .arg(added + result.replaced)
                                  .arg(result.moved));
        return result;
    });
}

UnitMoveResult move_units(const db::Database& connection, const QString& sourcePath,
                          const QString& destinationPath, const UnitSelection& selection) {
    if (same_file(sourcePath, destinationPath)) return {};
    const EndFiles files(connection, sourcePath, destinationPath);
    const QString &src = files.src, &dst = files.dst;
    return move_units_in(connection, src, dst, selection, QFileInfo(destinationPath).fileName());
}

UnitMoveResult move_units(const db::Database& connection, const QString& sourcePath,
                          const QString& destinationPath, const UnitFilter& filter) {
    if (same_file(sourcePath, destinationPath)) return {};
    const EndFiles files(connection, sourcePath, destinationPath);
    return move_units_in(connection, files.src, files.dst, filter, QFileInfo(destinationPath).fileName());
}

namespace {

// A field the table of the schema lacks refuses the copy, naming the file that lacks it (a zone
// database of an older layout).
void check_fields(const db::Database& connection, const QString& schema, const QStringList& fields) {
    const QStringList columns = columns_of(connection, schema);
    for (const QString& f : fields)
        if (!columns.contains(f, Qt::CaseInsensitive))
            throw db::DbError(db::err::ItemNotFound,
                              QStringLiteral("La table des produits (%1) n'a pas la colonne %2 : aucun produit n'a été "
                                             "copié.")
                                  .arg(name_of_schema(connection, schema), f));
}

// "exists (a unit of one holder under the same key as s)".
QString held_clause(const QStringList& holders) {
    QStringList parts;
    for (const QString& h : holders) {
        check_schema_name(h);
        parts << QStringLiteral("exists (select 1 from %1.strproduit d where d.imm_art = s.imm_art and d.pro_ann is "
                                "s.pro_ann)")
                     .arg(h);
    }
    return parts.isEmpty() ? QStringLiteral("0") : QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

}  // namespace

UnitFilter depots_filter(const QStringList& depots) {
    QStringList marks;
    QVariantList values;
    for (const QString& d : depots) {
        marks << QStringLiteral("?");
        values << d;
    }
    return {QStringLiteral("num_dep in (%1)").arg(marks.join(QStringLiteral(", "))), values};
}

UnitCopyResult copy_units_in(const db::Database& connection, const QString& src, const QString& dst,
                             const UnitFilter& filter, const QStringList& fields, const UnitFieldValues& set) {
    check_schema_name(src);
    check_schema_name(dst);
    UnitCopyResult result;
    if (src.compare(dst, Qt::CaseInsensitive) == 0) return result;
    QStringList setNames;
    for (const auto& [field, value] : set) setNames << field;
    for (const QString& f : setNames)
        if (!fields.contains(f, Qt::CaseInsensitive))
            throw db::DbError(db::err::ItemNotFound, QStringLiteral("Le champ %1 n'est pas de la copie des produits.").arg(f));
    check_fields(connection, src, fields);
    check_fields(connection, dst, fields);
    QStringList columns, values;
    QVariantList bound;
    for (const QString& f : fields) {
        columns << QLatin1Char('"') + f + QLatin1Char('"');
        const qsizetype i = setNames.indexOf(f);
        if (i >= 0) {
            values << QStringLiteral("?");
            bound << set.at(i).second;
        } else {
            values << QStringLiteral("s.\"") + f + QLatin1Char('"');
        }
    }
    Settlement plan(connection, src, dst, filter, fields, setNames);
    plan.refuseHeldElsewhere();
    // Without a copy at the destination there is nothing to compare nor to bring up to date.
    if (plan.copiesHeld() > 0) {
        plan.refuseDisagreeing();
        result.present = plan.copiesHeld();
        result.updated = plan.updateOlderCopies();
        result.present -= result.updated;
    }
    result.refused = plan.refused;
    result.copied = plan.insertMissing(columns, values, bound, QStringLiteral("s.imm_art, s.rowid"));
    return result;
}

UnitRemovalResult remove_units_held_in(const db::Database& connection, const QString& schema, const UnitFilter& filter,
                                       const QStringList& holders, const QStringList& rewritten) {
    check_schema_name(schema);
    UnitRemovalResult result;
    if (holders.isEmpty()) return result;
    for (const QString& h : holders) check_schema_name(h);
    // One settlement per holder, sharing the refusals: a unit refused against one holder stays.
    QStringList compared;
    for (const QString& f : moved_unit_fields())
        if (!rewritten.contains(f, Qt::CaseInsensitive)) compared << f;
    std::vector<std::unique_ptr<Settlement>> plans;
    for (const QString& h : holders) {
        QStringList present;
        const QStringList a = columns_of(connection, schema), b = columns_of(connection, h);
        for (const QString& f : compared)
            if (a.contains(f, Qt::CaseInsensitive) && b.contains(f, Qt::CaseInsensitive)) present << f;
        plans.push_back(std::make_unique<Settlement>(connection, schema, h, filter, present, rewritten));
    }
    // Settlement's constructor empties the shared refusal table: build them all first, then refuse.
    if (holders.size() > 1) {
        const QStringList doubled = column_list(connection.scalar(
            QStringLiteral("select group_concat(s.pro_ann || '|' || s.imm_art, ',') from %1.strproduit s where %2 and (%3) > 1")
                .arg(schema, plans.front()->selected(), [&] {
                    QStringList n;
                    for (const QString& h : holders)
                        n << QStringLiteral("(select count(*) from %1.strproduit d where %2)")
                                 .arg(h, key_match(QStringLiteral("d"), QStringLiteral("s")));
                    return n.join(QStringLiteral(" + "));
                }()),
            filter.values));
        for (const QString& key : doubled) plans.front()->refuseKey(key, QStringLiteral("dans plusieurs bases de zone"));
    }
    for (auto& p : plans) p->refuseDisagreeing();
    for (auto& p : plans) {
        result.refused += p->refused;
        result.updated += p->updateOlderCopies();
    }
    result.removed = connection.execute(
        QStringLiteral("delete from %1.strproduit where rowid in (select s.rowid from %1.strproduit s where %2 and %3)")
            .arg(schema, plans.front()->selected(), held_clause(holders)),
        filter.values);
    return result;
}

QStringList units_not_held_in(const db::Database& connection, const QString& schema, const UnitFilter& filter,
                              const QStringList& holders) {
    check_schema_name(schema);
    return column_list(connection.scalar(
        QStringLiteral("select group_concat(imm_art, ',') from (select s.imm_art from %1.strproduit s where %2 and not %3 "
                       "order by s.imm_art)")
            .arg(schema, filter_clause(filter), held_clause(holders)),
        filter.values));
}

namespace {

// The rows of the filter in the schema, found once and kept by their rowid in a temporary
// table: a move reads its selection four or five times (the refusals, the copies held, the
// copy, the removal), and a filter that cannot use an index (a condition on the client as well
// as the depot) would otherwise be a pass over the whole file each time. The source is not
// written before the removal, so the rows stay the filter's.
struct KeptSelection {
    UnitFilter filter;
    int rows = 0;
};
KeptSelection kept_selection(const db::Database& connection, const QString& src, const UnitFilter& filter,
                             const QString& table) {
    connection.execute(QStringLiteral("create temp table if not exists %1 (r integer primary key)").arg(table));
    connection.execute(QStringLiteral("delete from temp.%1").arg(table));
    const int rows = connection.execute(
        QStringLiteral("insert into temp.%1 (r) select rowid from %2.strproduit where %3").arg(table, src, filter_clause(filter)),
        filter.values);
    return {{QStringLiteral("rowid in (select r from temp.%1)").arg(table), {}}, rows};
}

}  // namespace

UnitSetMoveResult move_unit_set_in(const db::Database& connection, const QString& src, const QString& dst,
                                   const UnitFilter& wanted, const QStringList& fields) {
    UnitSetMoveResult result;
    if (src.compare(dst, Qt::CaseInsensitive) == 0) return result;
    check_schema_name(src);
    const KeptSelection kept = kept_selection(connection, src, wanted, QStringLiteral("kv_unit_set_move"));
    // No unit of the source in the selection: nothing to copy, refuse or remove (a zone's run
    // goes through every file of the company, most of which hold none of its units).
    if (kept.rows == 0) return result;
    const UnitFilter& filter = kept.filter;
    const UnitCopyResult copy = copy_units_in(connection, src, dst, filter, fields);
    result.entered = copy.copied + copy.updated;
    result.refused = copy.refused;
    // Once the copy is done, every unit of the selection that it did not refuse stands at the
    // destination in the same or a later state (written, brought up to date, or found there so):
    // those rows leave the source. A refused unit (its key still in the copy's refusals) stays
    // as it was in both places, also where the destination holds the same state (a third file
    // holds it too).
    result.removed = connection.execute(
        QStringLiteral("delete from %1.strproduit where rowid in (select s.rowid from %1.strproduit s where %2 and %3 and %4)")
            .arg(src, selection_rows(src, filter), not_refused(), held_clause({dst})),
        filter.values);
    return result;
}

UnitMovePlan plan_unit_set_move_in(const db::Database& connection, const QString& src, const QString& dst,
                                   const UnitFilter& wanted, const QStringList& fields) {
    check_schema_name(src);
    check_schema_name(dst);
    UnitMovePlan plan;
    if (src.compare(dst, Qt::CaseInsensitive) == 0) return plan;
    check_fields(connection, src, fields);
    check_fields(connection, dst, fields);
    const KeptSelection kept = kept_selection(connection, src, wanted, QStringLiteral("kv_unit_set_plan"));
    if (kept.rows == 0) return plan;
    const UnitFilter& filter = kept.filter;
    // The refusals of the copy, found as the copy finds them (they are written to the temporary
    // refusal table only): what is not refused leaves the source.
    Settlement settle(connection, src, dst, filter, fields, {});
    settle.refuseHeldElsewhere();
    if (settle.copiesHeld() > 0) settle.refuseDisagreeing();
    plan.refused = settle.refused;
    plan.moving = connection
                      .scalar(QStringLiteral("select count(*) from %1.strproduit s where %2").arg(src, settle.selected()),
                              filter.values)
                      .toInt();
    return plan;
}

UnitCopyResult copy_units(const db::Database& connection, const QString& sourcePath, const QString& destinationPath,
                          const UnitFilter& filter, const QStringList& fields, const UnitFieldValues& fixedValues) {
    if (same_file(sourcePath, destinationPath)) return {};
    const EndFiles files(connection, sourcePath, destinationPath);
    const QString &src = files.src, &dst = files.dst;
    QStringList all = fields;
    for (const auto& [field, value] : fixedValues)
        if (!all.contains(field, Qt::CaseInsensitive)) all << field;
    return db::in_transaction(connection, [&] { return copy_units_in(connection, src, dst, filter, all, fixedValues); });
}

UnitFilter depot_units_filter(const db::Database& connection, const QList<DepotUnits>& rows, const QString& table) {
    check_schema_name(table);
    // The depot and client compared as the units' own columns compare them (without case): the
    // lookup of a unit's depot or client then goes by the indexes of the table, not through
    // every row.
    connection.execute(QStringLiteral("create temp table if not exists %1 (dep text collate nocase, clt text collate nocase, "
                                      "kind integer, pos integer)")
                           .arg(table));
    connection.execute(QStringLiteral("create index if not exists temp.%1_dep on %1 (dep)").arg(table));
    connection.execute(QStringLiteral("create index if not exists temp.%1_clt on %1 (clt)").arg(table));
    connection.execute(QStringLiteral("delete from temp.%1").arg(table));
    bool owners = false, depots = false;
    const db::Statement insert =
        connection.prepare(QStringLiteral("insert into temp.%1 (dep, clt, kind, pos) values (?, ?, ?, ?)").arg(table));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const DepotUnits& r = rows[i];
        const bool whole = r.kind == DepotUnits::WholeDepot;
        if (!whole && r.client.trimmed().isEmpty()) continue;  // a client's row names a client
        // A client's own depot as its card has it, trimmed; a company depot is nobody's (the
        // rule leaves its units out) and is not kept.
        QVariant depot = r.depot;
        if (!whole) depot = r.kind == DepotUnits::ClientOrNone && !is_company_depot(r.depot) ? QVariant(r.depot.trimmed())
                                                                                          : QVariant();
        insert.execute({depot, whole ? QVariant() : QVariant(r.client), static_cast<int>(r.kind), static_cast<int>(i)});
        (whole ? depots : owners) = true;
    }
    // A depot that two or more clients hold as their own (left from before a depot was one
    // client's): its units naming no client are none of theirs, so no row takes them.
    if (owners && connection.scalar(QStringLiteral("select count(*) from pragma_table_info('strclient', 'main')")).toInt() > 0)
        connection.execute(QStringLiteral("update temp.%1 set dep = null where kind = %2 and dep in (select trim(clt_dep) from "
                                          "main.strclient where coalesce(trim(clt_dep), '') <> '' group by trim(clt_dep) "
                                          "having count(distinct clt_cod) > 1)")
                               .arg(table)
                               .arg(static_cast<int>(DepotUnits::ClientOrNone)));
    QStringList parts;
    if (owners)
        parts << owned_units_sql(QString(),
                                 QStringLiteral("select clt from temp.%1 where kind <> %2").arg(table).arg(static_cast<int>(DepotUnits::WholeDepot)),
                                 QStringLiteral("select dep from temp.%1 where kind = %2 and dep is not null")
                                     .arg(table)
                                     .arg(static_cast<int>(DepotUnits::ClientOrNone)));
    if (depots)
        parts << QStringLiteral("num_dep in (select dep from temp.%1 where kind = %2)").arg(table).arg(static_cast<int>(DepotUnits::WholeDepot));
    if (parts.isEmpty()) return {QStringLiteral("0"), {}};
    return {QLatin1Char('(') + parts.join(QStringLiteral(" or ")) + QLatin1Char(')'), {}};
}

std::vector<int> plan_depot_units_move_in(const db::Database& connection, const QString& src, const QString& dst,
                                          const QList<DepotUnits>& rows, const QStringList& fields) {
    std::vector<int> counts(static_cast<size_t>(rows.size()), 0);
    const QString table = QStringLiteral("kv_depot_plan");
    const UnitFilter filter = depot_units_filter(connection, rows, table);
    if (filter.condition == QLatin1String("0")) return counts;
    // Nothing that would leave the source: every row's count is 0 (and no refusal was looked for).
    if (plan_unit_set_move_in(connection, src, dst, filter, fields).moving == 0) return counts;
    // The plan left its refusals in temp.kv_unit_refused: the units not refused, counted by the
    // row that selects them, by the rule of owned_units_sql (a unit naming a client is that
    // client's row's; one naming none, the row of its depot's client) or by its depot.
    const QString owner = owned_units_sql(QStringLiteral("s."), QStringLiteral("z.clt"),
                                          QStringLiteral("case when z.kind = %1 then z.dep end").arg(static_cast<int>(DepotUnits::ClientOrNone)));
    db::Recordset rs = connection.openRecordset(
        QStringLiteral("select z.pos as n, count(*) as c from %1.strproduit s join temp.%2 z on z.kind <> %3 and (s.clt_dep = "
                       "z.clt or s.num_dep = z.dep) where %4 and %5 group by z.pos "
                       "union all select z.pos as n, count(*) as c from %1.strproduit s join temp.%2 z on z.kind = %3 and "
                       "s.num_dep = z.dep where %5 group by z.pos")
            .arg(src, table)
            .arg(static_cast<int>(DepotUnits::WholeDepot))
            .arg(owner, not_refused()),
        {});
    for (; !rs.eof(); rs.moveNext()) {
        const int at = rs.value(QStringLiteral("n")).toInt();
        if (at >= 0 && at < rows.size()) counts[static_cast<size_t>(at)] += rs.value(QStringLiteral("c")).toInt();
    }
    return counts;
}

}  // namespace kv::data
