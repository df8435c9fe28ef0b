#pragma once
// The databases of a commercial zone: ten files of the data folder named with the zone code in
// upper case, copied from the "_zone" templates of the signed-in user's work folder.

#include <QString>
#include <QStringList>

namespace kv::reference::param {

// The ten (template, target) file names of a zone, in copy order.
struct ZoneFile {
    QString templateName;  // "produit_zone.mdb"
    QString targetName;    // "produit_LYO.mdb"
};
QList<ZoneFile> zone_files(const QString& zone);

// The full path of a file inside a folder, or an empty string when the name would leave it.
QString path_inside(const QString& folder, const QString& name);

struct ZoneCopy {
    QStringList copied;   // target names created by this call
    QStringList failed;   // target names not created: template missing or copy refused
    QStringList details;  // one French line per failed file
};

// The files of the zone that the data folder lacks.
QStringList missing_zone_files(const QString& dataFolder, const QString& zone);

// Copies every missing file of the zone from its template; an existing file is never
// overwritten. A missing template or a refused copy is recorded and the next file is tried, so
// that validating the zone again later completes it.
ZoneCopy copy_zone_files(const QString& dataFolder, const QString& userFolder, const QString& zone);

// The window's part: when files are missing, "creation des bases spécifiques à la zone : " and
// the product database's path, the copy, then the report of the files that could not be made.
// Returns true when the zone has all its files.
bool create_zone_databases(const QString& dataFolder, const QString& userFolder, const QString& zone);

QString zone_report(const ZoneCopy& copy);

}  // namespace kv::reference::param
