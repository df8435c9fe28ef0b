#pragma once
// Where the tracked units of a company lie: the main database "mondrel.mdb", one product
// database "produit_<zone>.mdb" per commercial zone of the coded list "Z", and the archive
// "historic.mdb", all in the company data folder.
//
// A zone code becomes part of a file name only when it has the form [A-Z0-9]{1,3} and is a
// code of list "Z" ("000" is the main database); the path is joined inside the data folder.
// Every run that walks the zone files takes them from here, so that a zone added to the list
// is read by every one of them.

#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kv::data {

inline const QString kNoZone = QStringLiteral("000");

// [A-Z0-9]{1,3}.
bool zone_code_form_ok(const QString& zone);
// The codes of the coded list "Z" in code order.
QStringList zone_codes(const db::Database& mondrel);
// "000", or a code of list "Z" of the right form (case counts).
bool zone_usable(const db::Database& mondrel, const QString& zone);
// The same against the codes of list "Z" already read (a run that checks many zones).
bool zone_usable(const QStringList& zoneCodes, const QString& zone);

// The product database of a zone inside dataFolder: "mondrel.mdb" for "000", else
// "produit_<zone>.mdb". Empty when the zone is not usable.
QString zone_database_path(const db::Database& mondrel, const QString& dataFolder, const QString& zone);

// The archive of units, "historic.mdb" of the data folder.
QString archive_database_path(const QString& dataFolder);

struct ZoneFile {
    QString zone;  // code of list "Z"
    QString path;  // its product database
};

struct ZoneWalk {
    std::vector<ZoneFile> files;  // in walking order, each file existing
    QStringList missing;          // zones of the walk whose database does not exist, in order
    // "Base absente : produit_WYN.mdb (zone WYN)." for the run's end message; empty when none.
    QString missingNote() const;
};

// The zone files a run walks: the zones of `first` in their order (the run's own list; a
// code that is not in list "Z" is left out), then every other zone of list "Z" in the list's
// order. Zones whose database is absent are named in `missing`, not walked.
ZoneWalk zone_walk(const db::Database& mondrel, const QString& dataFolder, const QStringList& first = {});

// "Base absente : cdekstr_ZOT.mdb (zone ZOT)." for zones whose file (fileName, "%1" the zone)
// is absent; empty when none.
QString missing_zone_files_note(const QStringList& zones, const QString& fileName);

// For a run that walks its own fixed list of zones by their fixed file names, whatever list "Z"
// holds: the zones of list "Z" it walks after that list (the walk without the list's zones).
ZoneWalk zone_walk_beyond(const db::Database& mondrel, const QString& dataFolder, const QStringList& fixedList);

struct ProductFile {
    QString place;  // "000" for the main database, a zone code, or "HIS" for the archive
    QString path;
    QString name() const;  // the file name, as messages show it
};

// Every file that holds tracked units and exists: the main database, the zone databases of
// list "Z" in the list's order, then the archive. A unit stands in exactly one of them.
std::vector<ProductFile> product_files(const db::Database& mondrel, const QString& dataFolder);

}  // namespace kv::data
