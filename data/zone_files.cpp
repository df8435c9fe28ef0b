#include "data/zone_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kv::data {

namespace {
const QString kMaster = QStringLiteral("mondrel.mdb");
}

bool zone_code_form_ok(const QString& zone) {
    static const QRegularExpression form(QStringLiteral("^[A-Z0-9]{1,3}$"));
    return form.match(zone).hasMatch();
}

QStringList zone_codes(const db::Database& mondrel) {
    QStringList codes;
    // Read once forward: the list is read at every walk over the product files (each delivered
    // line's numbers, every move), a few rows that need no browsing.
    mondrel.forEachRow(QStringLiteral("select num_par from strparam where cod_par = 'Z' order by num_par"), {},
                       [&](const QStringList&, const QVariantList& values) {
                           codes << (values.value(0).isNull() ? QString() : values.value(0).toString());
                       });
    return codes;
}

bool zone_usable(const db::Database& mondrel, const QString& zone) {
    // The list is read only for a code that could stand in it.
    if (zone == kNoZone || !zone_code_form_ok(zone)) return zone == kNoZone;
    return zone_usable(zone_codes(mondrel), zone);
}

bool zone_usable(const QStringList& zoneCodes, const QString& zone) {
    if (zone == kNoZone) return true;
    if (!zone_code_form_ok(zone)) return false;
    // The list compares without regard to case; a file name must match exactly.
    return zoneCodes.contains(zone, Qt::CaseSensitive);
}

namespace {
// The file of a zone found usable.
QString usable_zone_path(const QString& dataFolder, const QString& zone) {
    const QDir folder(dataFolder);
    const QString name = zone == kNoZone ? kMaster : QStringLiteral("produit_%1.mdb").arg(zone);
    const QString path = QDir::cleanPath(folder.absoluteFilePath(name));
    if (!path.startsWith(QDir::cleanPath(folder.absolutePath()) + QLatin1Char('/'))) return {};
    return path;
}
}  // namespace

QString zone_database_path(const db::Database& mondrel, const QString& dataFolder, const QString& zone) {
    if (!zone_usable(mondrel, zone)) return {};
    return usable_zone_path(dataFolder, zone);
}

QString archive_database_path(const QString& dataFolder) {
    return QDir::cleanPath(QDir(dataFolder).absoluteFilePath(QStringLiteral("historic.mdb")));
}

QString missing_zone_files_note(const QStringList& zones, const QString& fileName) {
    if (zones.isEmpty()) return {};
    QStringList names;
    for (const QString& z : zones) names << QStringLiteral("%1 (zone %2)").arg(QString(fileName).arg(z), z);
    return (zones.size() == 1 ? QStringLiteral("Base absente : ") : QStringLiteral("Bases absentes : ")) +
           names.join(QStringLiteral(", ")) + QLatin1Char('.');
}

QString ZoneWalk::missingNote() const { return missing_zone_files_note(missing, QStringLiteral("produit_%1.mdb")); }

ZoneWalk zone_walk(const db::Database& mondrel, const QString& dataFolder, const QStringList& first) {
    const QStringList listed = zone_codes(mondrel);
    QStringList order;
    for (const QString& z : first)
        if (listed.contains(z, Qt::CaseSensitive) && !order.contains(z)) order << z;
    for (const QString& z : listed)
        if (z != kNoZone && !order.contains(z)) order << z;
    ZoneWalk walk;
    for (const QString& z : order) {
        // The list read above decides: it is not read again for each of its zones.
        const QString path = zone_usable(listed, z) ? usable_zone_path(dataFolder, z) : QString();
        if (path.isEmpty()) continue;  // a code of the list that cannot name a file
        if (QFileInfo::exists(path)) walk.files.push_back({z, path});
        else walk.missing << z;
    }
    return walk;
}

ZoneWalk zone_walk_beyond(const db::Database& mondrel, const QString& dataFolder, const QStringList& fixedList) {
    ZoneWalk walk = zone_walk(mondrel, dataFolder, fixedList);
    std::erase_if(walk.files, [&](const ZoneFile& f) { return fixedList.contains(f.zone); });
    walk.missing.removeIf([&](const QString& z) { return fixedList.contains(z); });
    return walk;
}

QString ProductFile::name() const { return QFileInfo(path).fileName(); }

std::vector<ProductFile> product_files(const db::Database& mondrel, const QString& dataFolder) {
    std::vector<ProductFile> files;
    const QString main = zone_database_path(mondrel, dataFolder, kNoZone);
    if (!main.isEmpty() && QFileInfo::exists(main)) files.push_back({kNoZone, main});
    for (const ZoneFile& f : zone_walk(mondrel, dataFolder).files) files.push_back({f.zone, f.path});
    const QString archive = archive_database_path(dataFolder);
    if (QFileInfo::exists(archive)) files.push_back({QStringLiteral("HIS"), archive});
    return files;
}

}  // namespace kv::data
