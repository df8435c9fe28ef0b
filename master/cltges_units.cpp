#include "master/cltges_units.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kv::master {

namespace {

const QString kMaster = QStringLiteral("mondrel.mdb");

bool same_file(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// The master database is the window's own connection; the zone databases are opened here.
db::Database open_product_db(const db::Database& mondrel, const QString& path) {
    if (same_file(path, mondrel.path())) return mondrel;
    return db::Database::open(path, db::OpenMode::Shared);
}

QVariant stored(const db::Recordset& rs, const QString& field) {
    const QVariant v = rs.value(field);
    return v.isNull() ? QVariant() : v;  // a NULL stays NULL, never an empty text
}

}  // namespace

bool zone_code_form_ok(const QString& zone) {
    static const QRegularExpression form(QStringLiteral("^[A-Z0-9]{1,3}$"));
    return form.match(zone).hasMatch();
}

QStringList zone_codes(const db::Database& mondrel) {
    QStringList codes;
    db::Recordset rs = mondrel.openRecordset(
        QStringLiteral("select num_par from strparam where cod_par = 'Z' order by num_par"));
    for (; !rs.eof(); rs.moveNext()) codes << rs.text("num_par");
    return codes;
}

bool zone_usable(const db::Database& mondrel, const QString& zone) {
    if (zone == kNoZone) return true;
    if (!zone_code_form_ok(zone)) return false;
    // The list compares without regard to case; a file name must match exactly.
    return zone_codes(mondrel).contains(zone, Qt::CaseSensitive);
}

QString zone_database_path(const db::Database& mondrel, const QString& dataFolder,
                           const QString& zone) {
    if (!zone_usable(mondrel, zone)) return {};
    const QDir folder(dataFolder);
    const QString name = zone == kNoZone ? kMaster : QStringLiteral("produit_%1.mdb").arg(zone);
    const QString path = QDir::cleanPath(folder.absoluteFilePath(name));
    if (!path.startsWith(QDir::cleanPath(folder.absolutePath()) + QLatin1Char('/'))) return {};
    return path;
}

QString zone_change_refusal(const db::Database& mondrel, const QString& dataFolder,
                            const QString& oldZone, const QString& newZone) {
    const QString destination = zone_database_path(mondrel, dataFolder, newZone);
    if (destination.isEmpty())
        return QStringLiteral("La zone commerciale \"%1\" n'est pas une zone de la liste des zones : "
                              "modification impossible.")
            .arg(newZone);
    if (!QFileInfo::exists(destination))
        return QStringLiteral("La base des produits de la zone %1 (%2) est introuvable : "
                              "modification impossible.")
            .arg(newZone, QFileInfo(destination).fileName());
    const QString old = oldZone.isEmpty() ? kNoZone : oldZone;
    if (zone_database_path(mondrel, dataFolder, old).isEmpty())
        return QStringLiteral("L'ancienne zone \"%1\" n'est pas une zone de la liste des zones : "
                              "les produits de ce client ne peuvent pas être retrouvés, "
                              "modification impossible.")
            .arg(old);
    return {};
}

QStringList relabel_databases(const db::Database& mondrel, const QString& dataFolder) {
    QStringList paths{zone_database_path(mondrel, dataFolder, kNoZone)};
    for (const QString& zone : zone_codes(mondrel)) {
        if (zone == kNoZone) continue;
        const QString path = zone_database_path(mondrel, dataFolder, zone);
        if (!path.isEmpty() && QFileInfo::exists(path) && !paths.contains(path)) paths << path;
    }
    return paths;
}

int relabel_client_units(const db::Database& mondrel, const QString& dataFolder,
                         const QString& clientCode, const QString& depot) {
    int changed = 0;
    for (const QString& path : relabel_databases(mondrel, dataFolder)) {
        db::Database d = open_product_db(mondrel, path);
        d.beginTrans();
        try {
            changed += d.execute(QStringLiteral("update strproduit set num_dep = ? "
                                                "where clt_dep = ? and tes_vte <> 'O'"),
                                 {depot, clientCode});
            d.commitTrans();
        } catch (...) {
            d.rollback();
            throw;
        }
    }
    return changed;
}

int count_client_units(const db::Database& mondrel, const QString& path,
                       const QString& clientCode) {
    if (path.isEmpty() || !QFileInfo::exists(path)) return 0;
    db::Database d = open_product_db(mondrel, path);
    return d.scalar(QStringLiteral("select count(*) from strproduit where clt_dep = ?"), {clientCode})
        .toInt();
}

int move_client_units(const db::Database& mondrel, const QString& sourcePath,
                      const QString& destinationPath, const QString& clientCode) {
    if (same_file(sourcePath, destinationPath)) return 0;
    db::Database source = open_product_db(mondrel, sourcePath);
    db::Database destination = open_product_db(mondrel, destinationPath);

    QStringList columns;
    const db::TableDef target = destination.tableDef(QStringLiteral("strproduit"));
    for (const db::FieldDef& f : source.tableDef(QStringLiteral("strproduit")).fields) {
        if (!target.hasField(f.name))
            throw db::DbError(db::err::ItemNotFound,
                              QStringLiteral("La base %1 n'a pas la colonne %2 des produits : "
                                             "aucun produit n'a été déplacé.")
                                  .arg(QFileInfo(destinationPath).fileName(), f.name));
        columns << f.name;
    }

    db::Recordset rs = source.openRecordset(
        QStringLiteral("select * from strproduit where clt_dep = ? order by rowid"), {clientCode});
    std::vector<qint64> moved;
    QStringList marks, same;
    for (const QString& c : columns) {
        marks << QStringLiteral("?");
        same << c + QStringLiteral(" is ?");
    }
    const QString insert = QStringLiteral("insert into strproduit (%1) values (%2)")
                               .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    const QString present = QStringLiteral("select count(*) from strproduit where ") +
                            same.join(QStringLiteral(" and "));

    // Which units the destination already holds is read before anything is added, so that
    // only a copy left by an interrupted move is passed over.
    std::vector<QVariantList> rows;
    std::vector<bool> already;
    for (; !rs.eof(); rs.moveNext()) {
        QVariantList values;
        for (const QString& c : columns) values << stored(rs, c);
        already.push_back(destination.scalar(present, values).toInt() > 0);
        rows.push_back(values);
        moved.push_back(rs.rowId());
    }
    destination.beginTrans();
    try {
        for (size_t i = 0; i < rows.size(); ++i)
            if (!already[i]) destination.execute(insert, rows[i]);
        destination.commitTrans();
    } catch (...) {
        destination.rollback();
        throw;
    }
    rs.close();

    source.beginTrans();
    try {
        for (const qint64 id : moved)
            source.execute(QStringLiteral("delete from strproduit where rowid = ?"), {id});
        source.commitTrans();
    } catch (...) {
        source.rollback();
        throw;
    }
    return static_cast<int>(moved.size());
}

}  // namespace kv::master
