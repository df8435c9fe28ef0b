#pragma once
// The tools that move and correct tracked units across the product databases: the gathering of
// a commercial zone's units into its database (tool 00), the planned delivery dates from the
// supplier orders (tool 40) and the merge of a copy of zone DUQ's database (the toolbox menu's
// "integration DUQ").
//
// Each run attaches the files it works on to one connection and writes them in one
// transaction: a run stopped at any moment leaves every unit in exactly one database, as it
// was or as the run leaves it.

#include "data/entries_in_progress.h"
#include "tools/tool_settings.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>

namespace kv::tools {

// The zone databases of the fixed list, in its order.
const QStringList& fixed_zones();  // KOD, PEV, TIR, MUX, LAZ, DUQ, WYN
// The zones whose databases the tools search: the fixed list, then every other zone of list
// "Z" whose database exists, in the list's order; those whose database is absent are passed
// over and named in missingNote for the run's end message.
struct SearchedZones {
    QStringList zones;
    QString missingNote;
};
SearchedZones searched_zones(const QString& dataFolder);

// The items of the zone list: "code # label" of list "Z" by code, then "000 # aucune zone
// commerciale".
QStringList zone_items(const QString& dataFolder);
inline const QString kNoZoneItem = QStringLiteral("000 # aucune zone commerciale");

struct ZoneMoveResult {
    QString refusal;  // French, nothing moved, when not empty
    int moved = 0;
    QStringList mainDepotClients;  // clients of the zone whose depot is 001/002 (not carried)
    QStringList refusedUnits;      // "<imm_art> (<why>)": units held elsewhere or in another state, left in place
    QStringList noClientUnits;     // "<imm_art> (<why>)": units naming no client in a depot several clients hold, left in place
    QString missingNote;           // zones of list "Z" passed over, their database absent
    QStringList heldClients;       // clients passed over, a document of theirs held at another desk: "le client ... : <where>"
    std::vector<data::EntryInProgress> heldRecords;  // the records of those desks, and of one that refused the run
    // Units written per file, in the order of the run: "strproduit (<file>), produits entrés"
    // and "..., produits sortis"; a table may come more than once (to be added up).
    QList<QPair<QString, int>> written;
};
// The zone (a code of list "Z", or "000") and where its units go, for the confirmation.
QString zone_move_refusal(const QString& dataFolder, const QString& zone);
QString zone_move_question(const QString& zone);
// Tool 00: for a zone, the units of its clients' depots from the main database and the other
// zone databases into the zone's, then the units of depot "001" of the zone's database back
// to the main database; for "000", the units of the depots of the clients without zone from
// every zone database of the list back to the main database. Depots "001" and "002" are never
// carried into a zone. A unit already at the destination is not added twice. Set-based: per
// source file one copy and one removal over the depots of the zone's clients, all the files
// in one transaction.
// A client a document of which a live desk holds (the desks' records in `programFolder`) stays
// where it is, with its units and confirmations, and is named.
ZoneMoveResult move_zone_products(const QString& dataFolder, const QString& zone, const QString& programFolder = QString());

// Tool 40: the units of the supplier orders of 2016 (matched by number and by the year of
// their order date) take the order's requested delivery date. Refusal or empty: said here.
// Returns the number of units written, -1 when nothing could be done.
// missingNote, when given, names the zones of list "Z" passed over, their database absent;
// written, when given, takes the units written in each database ("strproduit (<file>)").
int update_planned_dates(const QString& dataFolder, QString* missingNote = nullptr,
                         QList<QPair<QString, int>>* written = nullptr);

// The DUQ merge: the units of "produit_duq_hier.mdb" whose nbl_dep lies strictly between
// 540938 and 540961 are added to "produit_duq.mdb", those it already holds left out.
struct DuqMergeResult {
    QString refusal;
    int selected = 0, added = 0, present = 0;
    QStringList refused;  // units left out: another file holds them, or their copy disagrees
};
// How many units the merge would add (selected, not yet present and held nowhere else), -1
// with the refusal; the units it would leave out in `refused`.
int duq_units_to_add(const QString& dataFolder, QString* refusal, QStringList* refused = nullptr);
DuqMergeResult merge_duq_snapshot(const QString& dataFolder);
const QStringList& duq_merge_fields();  // the 57 fields copied

}  // namespace kv::tools
