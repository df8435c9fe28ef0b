#pragma once
// The staged migration of the TAMBRIX company's clients, depots and units between the main
// database, the product databases of zones PEV and KOD and the exchange database. Each phase is
// a plain function, run by the migration window's load (and by the tests without it).
//
// Every phase checks that an administrator of the TAMBRIX company runs it, asks a confirmation
// naming the phase and its databases, and writes in one transaction over the attached files:
// stopped at any point it leaves the databases as they were before it. A unit is never added
// twice to a database (its registration key is looked for first), units are deleted only when
// a zone database holds them, the company's depots "001", "002" and the empty depot never go to
// a zone, and a phase run a second time changes nothing more.

#include "data/entries_in_progress.h"
#include "integration/migration_copies.h"
#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kv::integration {

// The company the migration is written for.
inline const QString kMigrationCompany = QStringLiteral("TAMBRIX");

// The clients the phases 1, 5, 6 and 7 go through, in ascending code.
inline const QString kMigrationClients =
    QStringLiteral("(clt_fam = '001' or clt_fam = '002') and clt_cod < '000270'");

struct MigrationRequest {
    db::Database mondrel;  // the open main database of the data folder
    MigrationContext context;
    QString phase;         // "1" to "8"
};

struct MigrationOutcome {
    bool ran = false;         // the phase committed
    int unitsCopied = 0;      // rows added to a product database
    int unitsRemoved = 0;     // rows deleted from a product database
    int unitsRetyped = 0;     // phase 1: units given their article's VAT class
    int clientsAdded = 0;     // clients written (exchange database or main database)
    int depotsCreated = 0;    // phase 1: depot rows added to the coded list "D"
    QStringList messages;     // the phase's own messages, shown after the commit in their order
    QStringList leftInPlace;  // registration numbers a deletion left where they are
    QStringList waitingPhase7;  // phase 8: units left in the main database that the PEV database holds (phase 7 removes them)
    QStringList refusedUnits;  // units neither copied nor removed: "<imm_art> (<why>)"
    QStringList otherClientsUnits;  // phase 1: units of another client in a migrated client's depot, left where they are
    QStringList noClientUnits;  // units naming no client in a depot several clients hold: nobody's, left where they are
    // Phases 7 and 8: the records of the desks whose documents kept a client where it was.
    std::vector<data::EntryInProgress> heldRecords;
    QString error;            // refusal or failure, empty when the phase ran
};

// A known phase number ("1" to "8").
bool is_migration_phase(const QString& phase);
// What the phase does and which databases it writes, for its confirmation.
QString migration_phase_summary(const QString& phase, const MigrationContext& context);

// Runs the phase with its messages through the message seam (the refusal or confirmation,
// then, once committed, the phase's own messages and what it left in place). While it works a
// progress window counts its clients or rows (its statements for the phases made of a few
// statements over all the units); it is closed before the messages. A phase number
// outside "1" to "8" runs nothing and shows nothing.
MigrationOutcome run_migration_phase(const MigrationRequest& request);

}  // namespace kv::integration
