#include "data/unit_moves.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

namespace kv::data {
namespace {

const QString kUnits = QStringLiteral("strproduit");

bool same_file(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// Plain statements only (no recordset): these read attached files by schema name.
QStringList column_list(const QVariant& joined) {
    return joined.isValid() ? joined.toString().split(QLatin1Char(','), Qt::SkipEmptyParts) : QStringList();
}

QStringList columns_of(const db::Database& d, const QString& schema) {
    return column_list(d.scalar(QStringLiteral("select group_concat(name, ',') from pragma_table_info(?, ?)"),
                                {kUnits, schema}));
}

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

UnitMoveResult move_units_in(const db::Database& connection, const QString& src, const QString& dst,
                             const UnitSelection& selection, const QString& destinationName) {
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
    const Condition s = condition(selection, columns, QStringLiteral("s"));
    const Condition d = condition(selection, columns, QStringLiteral("d"), true);
    const Condition plain = condition(selection, columns, {});

    return db::in_transaction(connection, [&] {
        UnitMoveResult result;
        // Another unit of the destination under the same number: nothing moves.
        const QStringList taken = column_list(connection.scalar(
            QStringLiteral("select group_concat(s.imm_art, ',') from %1.strproduit s where %2 and exists (select 1 "
                           "from %3.strproduit d where d.imm_art = s.imm_art and d.pro_ann is s.pro_ann and "
                           "coalesce(%4, 0) = 0)")
                .arg(src, s.sql, dst, d.sql),
            s.values + d.values));
        if (!taken.isEmpty())
            throw db::DbError(db::err::DuplicateKey,
                              QStringLiteral("La base %1 contient déjà d'autres produits sous les numéros "
                                             "d'immatriculation %2 : aucun produit n'a été déplacé.")
                                  .arg(shownName, list_of(taken)));
        // Copies left in the destination by an earlier, interrupted move give way to the source.
        result.replaced = connection.execute(
            QStringLiteral("delete from %1.strproduit where rowid in (select d.rowid from %1.strproduit d join "
                           "%2.strproduit s on s.imm_art = d.imm_art and s.pro_ann is d.pro_ann where %3)")
                .arg(dst, src, s.sql),
            s.values);
        QStringList quoted;
        for (const QString& c : moved_unit_fields()) quoted << QLatin1Char('"') + c + QLatin1Char('"');
        const QString list = quoted.join(QStringLiteral(", "));
        const int added = connection.execute(
            QStringLiteral("insert into %1.strproduit (%2) select %2 from %3.strproduit s where %4 order by s.rowid")
                .arg(dst, list, src, s.sql),
            s.values);
        result.moved = connection.execute(
            QStringLiteral("delete from %1.strproduit where %2").arg(src, plain.sql), plain.values);
        if (added != result.moved)
            throw db::DbError(db::err::Generic,
                              QStringLiteral("Le déplacement des produits a été annulé : %1 produits écrits pour %2 "
                                             "retirés.")
                                  .arg(added)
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

namespace {

void check_schema_name(const QString& schema) {
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*")));
    if (!form.match(schema).hasMatch())
        throw db::DbError(db::err::InvalidArgument, QStringLiteral("Nom de base attachée invalide : %1").arg(schema));
}

void check_fields(const db::Database& connection, const QString& schema, const QStringList& fields) {
    const QStringList columns = columns_of(connection, schema);
    for (const QString& f : fields)
        if (!columns.contains(f, Qt::CaseInsensitive))
            throw db::DbError(db::err::ItemNotFound,
                              QStringLiteral("La table des produits (%1) n'a pas la colonne %2 : aucun produit n'a été "
                                             "copié.")
                                  .arg(schema, f));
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

QString filter_clause(const UnitFilter& filter) {
    return filter.condition.trimmed().isEmpty() ? QStringLiteral("1") : QLatin1Char('(') + filter.condition + QLatin1Char(')');
}

}  // namespace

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
    const QString where = filter_clause(filter);
    const QString held = held_clause({dst});
    result.present = connection
                         .scalar(QStringLiteral("select count(*) from %1.strproduit s where %2 and %3").arg(src, where, held),
                                 filter.values)
                         .toInt();
    result.copied = connection.execute(
        QStringLiteral("insert into %1.strproduit (%2) select %3 from %4.strproduit s where %5 and not %6 order by "
                       "s.imm_art, s.rowid")
            .arg(dst, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), src, where, held),
        bound + filter.values);
    return result;
}

int remove_units_held_in(const db::Database& connection, const QString& schema, const UnitFilter& filter,
                         const QStringList& holders) {
    check_schema_name(schema);
    if (holders.isEmpty()) return 0;
    return connection.execute(
        QStringLiteral("delete from %1.strproduit where rowid in (select s.rowid from %1.strproduit s where %2 and %3)")
            .arg(schema, filter_clause(filter), held_clause(holders)),
        filter.values);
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

}  // namespace kv::data
