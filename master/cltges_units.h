#pragma once
// The client's tracked units on a change of depot or zone: the relabel of the units of the client's depot, and the move of the client's
// units from the database of the old zone to that of the new one.
//
// Zone "000" is the master database "mondrel.mdb" in both directions; the zone files follow
// the rule of data/zone_files.h.

#include "data/unit_moves.h"
#include "data/zone_files.h"
#include "platform/db/db.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace kv::master {

// Why a zone change of a client cannot be carried out, checked before anything is written;
// empty when it can: the new zone must be usable and its database present, the old zone's
// database must be reachable when it exists.
QString zone_change_refusal(const db::Database& mondrel, const QString& dataFolder,
                            const QString& oldZone, const QString& newZone);

// The databases the depot relabel visits: the master database, then the database of every
// code of list "Z" that exists in the data folder.
QStringList relabel_databases(const db::Database& mondrel, const QString& dataFolder);

// Why a depot cannot be a client's own: "001" (the main stock) and "002" (the returned stock)
// belong to the company. Empty when it can.
QString own_depot_refusal(const QString& depot);

// The depot code typed in the card as it is checked and stored: an empty box is "000" (no
// depot), one or two digits are padded to three ("1" is "001"); anything else stays as typed.
QString padded_depot(const QString& typed);

// Why the (padded) depot cannot be the client's (`clientCode`), naming the box: "001" and "002";
// a depot that is already another client's own depot (naming that client); a code that list
// "D" does not hold. The depot the client already has (`stored`) and "000" are accepted.
// Empty when it can.
// A depot no client holds refuses too while it holds units that name no client (the company's
// stock, or units nobody owns), naming their count: the client would take them.
QString depot_refusal(const db::Database& mondrel, const QString& dataFolder, const QString& depot,
                      const std::optional<QString>& stored, const QString& clientCode);

// The units of a depot that name no client, over every database of relabel_databases.
int units_of_no_client(const db::Database& mondrel, const QString& dataFolder, const QString& depot);

// Why a change of the client's depot to "000" cannot be made: the client still has unsold
// units (in its old depot, or left in a former one), which would then stand in no stock at all
// (their count is named, with each depot that holds them).
QString depot_emptying_refusal(const db::Database& mondrel, const QString& dataFolder, const QString& clientCode,
                               const QString& oldDepot, const QString& depot);

// The client's unsold units (data::client_units_filter, tes_vte other than "O"), over every
// database of relabel_databases, counted by the depot they stand in (in the depots' order).
QList<QPair<QString, int>> client_unsold_units(const db::Database& mondrel, const QString& dataFolder,
                                               const QString& clientCode, const QString& depot);

// Gives the client's units in stock (data::client_stock_filter, its old depot's and those it
// left in a former depot) the new depot code, in every database of relabel_databases; the
// client's units it leaves in the old depot (placed, delivered, sold) that name no client take
// its code there, and its confirmations awaiting invoicing, in every confirmations file, take
// the new depot: one transaction over every file written (data::client_move_in). Returns the
// units relabelled.
int relabel_client_units(const db::Database& mondrel, const QString& dataFolder,
                         const QString& clientCode, const QString& oldDepot, const QString& depot);

// Moves the client's units (whatever their state) from the source database to the
// destination (the 62 fields of a unit, data::move_units), in one transaction over both files: a copy
// left in the destination by an earlier interrupted move is replaced; another unit of the
// destination under one of the numbers refuses the move. Returns the units moved.
int move_client_units(const db::Database& mondrel, const QString& sourcePath,
                      const QString& destinationPath, const QString& clientCode, const QString& depot);

// The same over several depots of the client: after a change of depot its units in stock carry
// the new code while its sold ones keep the old. Over one depot or several, the client's units
// include those that name it wherever they stand (left in a former depot by an earlier depot
// change), also for a client now on depot "000".
int count_client_units(const db::Database& mondrel, const QString& path, const QString& clientCode,
                       const QStringList& depots);
int move_client_units(const db::Database& mondrel, const QString& sourcePath, const QString& destinationPath,
                      const QString& clientCode, const QStringList& depots);

// The units of the product database that stand in a depot of the client that another client
// holds too and name no client: they are neither's, no zone change takes them (named to the user).
QStringList units_no_client_owns(const db::Database& mondrel, const QString& path, const QString& clientCode,
                                 const QStringList& depots);

// A client's zone change: its units (as move_client_units takes them) from the old zone's
// product database to the new one's, and its confirmations awaiting invoicing from the old
// zone's confirmations file to the new one's, with their lines and numbers, in one transaction
// over all the files. A number the new file holds already refuses it all (DbError).
struct ClientZoneMove {
    int units = 0, confirmations = 0;
    QStringList numbers;
};
ClientZoneMove move_client_zone(const db::Database& mondrel, const QString& dataFolder, const QString& oldZone,
                                const QString& newZone, const QString& clientCode, const QStringList& depots);

}  // namespace kv::master
