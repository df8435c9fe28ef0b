#pragma once
// The zone product move: for six fixed commercial zones, in a fixed order, then every other
// zone of list "Z" whose database exists, the units of the zone's clients (those of the
// client's depot that carry its code or no client's code) leave the main database
// "mondrel.mdb" for the zone's product database "produit_<zone>.mdb" of the company data folder.
//
// Only an administrator of the open company runs it, after a confirmation that names the
// databases. Each zone is one transaction over the main database and the attached zone file,
// so that a stop at any moment leaves every unit in exactly one of them. A unit the zone
// database already holds keeps the later of its two states (the main database's row goes);
// one whose copy disagrees, or that another product file holds, is left in place and named.
// The company's own depots "001" and "002", depot "000" and an empty depot never move.

#include "data/entries_in_progress.h"
#include "integration/migration_copies.h"
#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kv::integration {

// The fixed zones, first in the order of the move; each is the client filter (clt_zone), the
// file name "produit_<zone>.mdb" and the message prefix "<zone> : ".
const QStringList& zone_move_zones();

// The 62 fields the move writes, in their order.
const QStringList& zone_move_fields();

struct ZoneMoveRequest {
    db::Database mondrel;  // the open main database of the data folder
    MigrationContext context;    // data folder, open company, user's profile
};

struct ZoneMoveResult {
    bool ran = false;        // false: refused or not confirmed; nothing written
    int moved = 0;           // units that left the main database
    QStringList zonesDone;   // zones whose transaction committed
    QStringList skippedDepots;  // "<client> (<depot>)" of clients whose depot does not move
    QStringList noClientUnits;  // units naming no client in a depot several clients hold, left in place: "<imm_art> (<why>)"
    QStringList refusedUnits;   // units left in place, "<imm_art> (<why>)": held elsewhere, or a disagreeing copy
    QStringList heldClients;    // clients passed over, a document of theirs held at another desk: "le client ... : <where>"
    std::vector<data::EntryInProgress> heldRecords;  // the records of those desks (and of one that stopped a zone)
    QString error;           // what stopped the run, empty when it ended normally
    QString missingZones;    // zones of list "Z" after the fixed ones whose database is absent, named once
    QList<QPair<QString, int>> written;  // units written per file: "strproduit (<file>), produits entrés/sortis"
};

// The whole move, with its messages through the message seam: the refusal or the
// confirmation, "<zone> : <n> produits à transférer" per client with units, then one end
// report: "fin de maintenance sur les produits/zone commerciale" (or what stopped the run), the
// units written per file and the depots and units left aside.
// The counts of all the zones are told before the first zone moves, so that the moves run
// under one progress window counting the units, closed before the closing messages.
// A missing database of a fixed zone ends the run at that zone: the zones before it stay moved;
// a later zone of list "Z" without its database is passed over and named in the end report.
// After that report, an administrator is offered to end the records of another workstation
// that kept a client where it was (the client moves when the run is made again).
ZoneMoveResult move_zone_products(const ZoneMoveRequest& request);

}  // namespace kv::integration
