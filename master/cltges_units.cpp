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

data::UnitSelection client_units(const QString& clientCode, const QString& depot) {
    // Units entered into the client's depot have an empty clt_dep: the depot finds them.
    return {{QStringLiteral("clt_dep"), clientCode}, {QStringLiteral("num_dep"), depot.trimmed()}};
}

int relabel_client_units(const db::Database& mondrel, const QString& dataFolder,
                         const QString& clientCode, const QString& oldDepot, const QString& depot) {
    int changed = 0;
    const QString old = oldDepot.trimmed();
    for (const QString& path : relabel_databases(mondrel, dataFolder)) {
        db::Database d = open_product_db(mondrel, path);
        changed += db::in_transaction(d, [&] {
            if (old.isEmpty())
                return d.execute(QStringLiteral("update strproduit set num_dep = ? "
                                                "where clt_dep = ? and tes_vte <> 'O'"),
                                 {depot, clientCode});
            return d.execute(QStringLiteral("update strproduit set num_dep = ? "
                                            "where (clt_dep = ? or num_dep = ?) and tes_vte <> 'O'"),
                             {depot, clientCode, old});
        });
    }
    return changed;
}

int count_client_units(const db::Database& mondrel, const QString& path,
                       const QString& clientCode, const QString& depot) {
    return data::count_units(mondrel, path, client_units(clientCode, depot));
}

int move_client_units(const db::Database& mondrel, const QString& sourcePath,
                      const QString& destinationPath, const QString& clientCode, const QString& depot) {
    return data::move_units(mondrel, sourcePath, destinationPath, client_units(clientCode, depot)).moved;
}

}  // namespace kv::master
