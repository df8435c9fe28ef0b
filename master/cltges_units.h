#pragma once
// The client's tracked units on a change of depot or zone: where the product database of a
// zone lies, the relabel of the units of the client's depot, and the move of the client's
// units from the database of the old zone to that of the new one.
//
// Zone "000" is the master database "mondrel.mdb" in both directions. Any other zone becomes
// part of a file name only when it has the form [A-Z0-9]{1,3} and is a code of the coded list
// "Z"; the path is joined inside the data folder.

#include "platform/db/db.h"

#include <QString>
#include <QStringList>

namespace kv::master {

inline const QString kNoZone = QStringLiteral("000");

// [A-Z0-9]{1,3}.
bool zone_code_form_ok(const QString& zone);
// The codes of the coded list "Z" in code order.
QStringList zone_codes(const db::Database& mondrel);
// "000", or a code of list "Z" of the right form (case counts).
bool zone_usable(const db::Database& mondrel, const QString& zone);

// The product database of a zone inside dataFolder: "mondrel.mdb" for "000", else
// "produit_<zone>.mdb". Empty when the zone is not usable.
QString zone_database_path(const db::Database& mondrel, const QString& dataFolder,
                           const QString& zone);

// Why a zone change of a client cannot be carried out, checked before anything is written;
// empty when it can: the new zone must be usable and its database present, the old zone's
// database must be reachable when it exists.
QString zone_change_refusal(const db::Database& mondrel, const QString& dataFolder,
                            const QString& oldZone, const QString& newZone);

// The databases the depot relabel visits: the master database, then the database of every
// code of list "Z" that exists in the data folder.
QStringList relabel_databases(const db::Database& mondrel, const QString& dataFolder);

// Gives the unsold units (tes_vte other than "O") of the client's depot the depot code, in
// every database of relabel_databases, one transaction per database. Returns the units
// changed. Running it again changes nothing more, so a retry completes it.
int relabel_client_units(const db::Database& mondrel, const QString& dataFolder,
                         const QString& clientCode, const QString& depot);

// Units of the client's depot in a product database (0 when the file does not exist).
int count_client_units(const db::Database& mondrel, const QString& path,
                       const QString& clientCode);

// Moves every unit of the client's depot (whatever its state) from the source database to the
// destination, with every column: first all of them are added to the destination in one
// transaction, then removed from the source in another. A unit already present in the
// destination with every column equal (a move interrupted after its first step) is not added
// twice, so a retry completes the move. Refused (DbError, nothing written) when the
// destination lacks a column of the source. Returns the units removed from the source.
int move_client_units(const db::Database& mondrel, const QString& sourcePath,
                      const QString& destinationPath, const QString& clientCode);

}  // namespace kv::master
