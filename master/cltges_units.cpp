#include "master/cltges_units.h"

#include <QDir>
#include <QFileInfo>

namespace kv::master {

namespace {

bool same_file(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// The master database is the window's own connection; the zone databases are opened here.
db::Database open_product_db(const db::Database& mondrel, const QString& path) {
    if (same_file(path, mondrel.path())) return mondrel;
    return db::Database::open(path, db::OpenMode::Shared);
}

}  // namespace

QString zone_change_refusal(const db::Database& mondrel, const QString& dataFolder,
                            const QString& oldZone, const QString& newZone) {
    const QString destination = data::zone_database_path(mondrel, dataFolder, newZone);
    if (destination.isEmpty())
        return QStringLiteral("La zone commerciale \"%1\" n'est pas une zone de la liste des zones : "
                              "modification impossible.")
            .arg(newZone);
    if (!QFileInfo::exists(destination))
        return QStringLiteral("La base des produits de la zone %1 (%2) est introuvable : "
                              "modification impossible.")
            .arg(newZone, QFileInfo(destination).fileName());
    const QString old = oldZone.isEmpty() ? data::kNoZone : oldZone;
    if (data::zone_database_path(mondrel, dataFolder, old).isEmpty())
        return QStringLiteral("L'ancienne zone \"%1\" n'est pas une zone de la liste des zones : "
                              "les produits de ce client ne peuvent pas être retrouvés, "
                              "modification impossible.")
            .arg(old);
    return {};
}

QStringList relabel_databases(const db::Database& mondrel, const QString& dataFolder) {
    QStringList paths{data::zone_database_path(mondrel, dataFolder, data::kNoZone)};
    for (const data::ZoneFile& f : data::zone_walk(mondrel, dataFolder).files)
        if (!paths.contains(f.path)) paths << f.path;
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
