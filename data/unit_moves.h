#pragma once
// Moves of tracked units (strproduit rows) from one product database file to another: the
// master database and the zone databases. A move is one transaction over both files (the
// files are attached to one connection, which commits them atomically), so that a stop at any
// moment leaves every unit in exactly one of them. A move writes the 62 fields of a unit
// (moved_unit_fields) in their order, each with its value unchanged; any other field of the
// destination's unit table takes that table's default.
//
// The connection given is the master database's: its write lock is the lock every creation
// or move of units takes, so that registration numbers stay unique across the company.

#include "platform/db/db.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>
#include <QVariant>

namespace kv::data {

// The units a move takes: those for which any of the (column, value) pairs is equal (a pair
// with an empty text value is left out, so that an empty depot matches nothing). A pair
// ("rowid", id) names one row of the source: for work that has just written the very units it
// moves. The destination never holds such a unit already, so a registration key it holds for
// any unit refuses the move.
using UnitSelection = QList<QPair<QString, QVariant>>;

struct UnitMoveResult {
    int moved = 0;     // units taken out of the source and written to the destination
    int replaced = 0;  // copies of them that the destination held (left by an interrupted move)
};

// The fields a move writes, in their order.
const QStringList& moved_unit_fields();

// What the runs over attached files share. Whether two paths name one database file; a schema
// name refused unless it is a plain name (it is put in the statement's text); the columns of a
// table of a schema of the connection, empty when the schema has no such table.
bool same_file(const QString& a, const QString& b);
void check_schema_name(const QString& schema);
QStringList table_columns(const db::Database& d, const QString& schema, const QString& table);

// Units of the selection in a product database (0 when the file does not exist).
int count_units(const db::Database& connection, const QString& path, const UnitSelection& selection);

// Moves the units of the selection, with every column, from sourcePath to destinationPath in
// one transaction (each path may be the connection's own file). A unit whose copy the
// destination holds in the same or a later state (left by an interrupted move) keeps that copy;
// an earlier state takes the source's. A copy that disagrees, or a key that another product
// file holds, refuses the whole move (DbError DuplicateKey, the numbers listed); so does a
// destination without a column of the source (ItemNotFound). Nothing is written when refused.
UnitMoveResult move_units(const db::Database& connection, const QString& sourcePath,
                          const QString& destinationPath, const UnitSelection& selection);

// The same move between two schemas of one connection ("main" or the names of files attached
// to it), inside the caller's transaction: for work that writes other files in the same
// transaction (a document commit attaches its product databases and moves their units with
// its own rows). Schemas naming one file (the same name) move nothing. Refusals as above; a
// refusal thrown here leaves the caller's transaction to be rolled back.
UnitMoveResult move_units_in(const db::Database& connection, const QString& sourceSchema,
                             const QString& destinationSchema, const UnitSelection& selection,
                             const QString& destinationName = QString());

// One unit, one place. A unit (pro_ann, imm_art) stands in one product file: the main
// database, a zone database or the archive. Where a move or a copy finds the unit's key at its
// destination as well, the two rows are compared: when they are equal, or one holds a later
// state of the other (sold, delivered, set apart or placed where the other is not, and alike
// on everything that describes the unit), the later state is kept; otherwise the unit is
// refused and both rows stay as they were. A key that a third product file of the company
// (the files of list "Z" in the data folder, the main database and the archive) holds refuses
// the unit too. A source row is never deleted unless its unit stands at the destination in the
// same or a later state.

// A selection of units by a condition over the columns of the unit table, named bare: fixed
// text of the program ("num_dep = ? and tva_art = '1'"), whose values are always bound.
struct UnitFilter {
    QString condition;
    QVariantList values;
};

// The units of the depots given (num_dep one of them, each bound); an empty list selects none.
UnitFilter depots_filter(const QStringList& depots);

// Depots that are nobody's consignment: "000" (no depot), "001" (the main stock), "002" (the
// returned stock) and the empty depot. No client's units are counted or moved by them.
bool is_company_depot(const QString& depot);

// Whose unit it is: the one rule of every run that moves or relabels a client's units. A unit
// of a company depot (is_company_depot) belongs to no client, whatever its clt_dep: a unit
// given back on a credit note stands in the main stock with the client still named on it, and
// stays there. Any other unit belongs to the client its clt_dep names, in whatever depot it
// stands (the client's own depot, or a former depot it left, even one given to another client
// since); a unit whose clt_dep is empty (entered straight into a depot) belongs to the client
// whose own depot it stands in.
//
// The rule as SQL over the columns of a unit (named with the prefix `unit`: empty or "s."):
// `clients` is the SQL of the owners' codes (bound marks, a subquery or a column), `ownDepots`
// that of their own depots (empty: none, the owners' units are then those naming them).
QString owned_units_sql(const QString& unit, const QString& clients, const QString& ownDepots);

// The units of any of the filters (none for an empty list).
UnitFilter any_of_filters(const QList<UnitFilter>& filters);

// The units of many clients at once, as a run over a whole zone takes them: each row one client
// (or one depot) and what of it is taken. The rows go into a temporary table of the connection
// (named `table`, emptied first), and the filter looks each unit up there by its depot and
// client, so that its cost does not grow with the number of clients as a chain of "or" does.
// The filter holds on that connection only.
struct DepotUnits {
    enum Kind {
        ClientOrNone,  // the client's units (owned_units_sql): those naming it, wherever they stand,
                       // and those of its own depot `depot` naming no client (none when the
                       // connection's strclient gives that depot to another client as well)
        ClientOnly,    // the units naming the client only: a client without a depot of its own, or
                       // a later client of a depot that an earlier row's client holds too
        WholeDepot,    // every unit of the depot, as given (depots_filter)
    };
    QString depot, client;
    Kind kind = ClientOrNone;
};
UnitFilter depot_units_filter(const db::Database& connection, const QList<DepotUnits>& rows,
                              const QString& table = QStringLiteral("kv_depot_units"));

// Units of the filter in a product database (0 when the file does not exist).
int count_units(const db::Database& connection, const QString& path, const UnitFilter& filter);

// The moves above, for the units of a filter.
UnitMoveResult move_units_in(const db::Database& connection, const QString& sourceSchema,
                             const QString& destinationSchema, const UnitFilter& filter,
                             const QString& destinationName = QString());
UnitMoveResult move_units(const db::Database& connection, const QString& sourcePath,
                          const QString& destinationPath, const UnitFilter& filter);

// Fields a copy gives a value of its own instead of the source's (field, value).
using UnitFieldValues = QList<QPair<QString, QVariant>>;

struct UnitCopyResult {
    int copied = 0;   // units written to the destination
    int present = 0;  // units the destination held already, in the same or a later state
    int updated = 0;  // copies of the destination in an earlier state, given the source's
    QStringList refused;  // units left as they were: "<imm_art> (<why>)"
    int selected() const { return copied + present + updated + static_cast<int>(refused.size()); }
};

// Copies the units of the filter from one schema of the connection to another ("main" or the
// name of an attached file), inside the caller's transaction, in ascending registration number:
// each new row gets the fields of the list, in its order, from the field of the same name of
// the source row (unchanged, Null staying Null) or from `set`. A unit whose registration key
// (pro_ann, imm_art) the destination holds already is not written again (its copy takes the
// source's state when that is later), so a copy run twice, or over two selections that share
// units, adds each unit once; a unit another product file holds, or whose copy disagrees, is
// refused (the fields of `set` are not compared). The source is not changed. A field of the
// list that either table lacks refuses the copy (DbError ItemNotFound).
UnitCopyResult copy_units_in(const db::Database& connection, const QString& sourceSchema,
                             const QString& destinationSchema, const UnitFilter& filter,
                             const QStringList& fields, const UnitFieldValues& set = {});

struct UnitRemovalResult {
    int removed = 0;      // units deleted from the schema, their unit standing in a holder
    int updated = 0;      // copies of a holder in an earlier state, given the schema's state first
    QStringList refused;  // units kept in both places: "<imm_art> (<why>)"
};

// Deletes from a schema the units of the filter that one of the holder schemas holds in the
// same or a later state, inside the caller's transaction; a holder's copy in an earlier state
// first takes the schema's. A unit whose copy disagrees, or that two holders hold, stays where
// it is and is named. The fields of `rewritten` (given values of their own by the copy that
// made the holders' rows) are not compared. The others stay.
UnitRemovalResult remove_units_held_in(const db::Database& connection, const QString& schema, const UnitFilter& filter,
                                       const QStringList& holderSchemas, const QStringList& rewritten = {});

// Registration numbers of the units of the filter that none of the holder schemas holds, in
// ascending order: what remove_units_held_in leaves in place.
QStringList units_not_held_in(const db::Database& connection, const QString& schema, const UnitFilter& filter,
                              const QStringList& holderSchemas);

// A move of the units of the filter from one schema of the connection to another, set-based,
// inside the caller's transaction: the copy (copy_units_in with the fields), then one removal
// from the source of the units the copy did not refuse, which then stand at the destination in
// the same or a later state. A unit the copy refused (another file holds it, or its copy
// disagrees) stays as it was in both places.
struct UnitSetMoveResult {
    int entered = 0;      // rows written at the destination (new units and earlier copies brought up to date)
    int removed = 0;      // units that left the source, standing at the destination
    QStringList refused;  // units left as they were: "<imm_art> (<why>)"
};
UnitSetMoveResult move_unit_set_in(const db::Database& connection, const QString& sourceSchema,
                                   const QString& destinationSchema, const UnitFilter& filter, const QStringList& fields);

// What move_unit_set_in would take out of the source, without writing anything: the units of
// the filter less those it would refuse (another file holds them, or their copy at the
// destination is in another state). For a count told before the move.
struct UnitMovePlan {
    int moving = 0;
    QStringList refused;  // "<imm_art> (<why>)"
};
UnitMovePlan plan_unit_set_move_in(const db::Database& connection, const QString& sourceSchema,
                                   const QString& destinationSchema, const UnitFilter& filter, const QStringList& fields);

// The same count for each row of depot_units_filter at once (the rows in their order, a row's
// units being those it selects): one plan over all of them, a unit's refusal being its own
// whatever row selects it, the units not refused counted by each row that selects them.
std::vector<int> plan_depot_units_move_in(const db::Database& connection, const QString& sourceSchema,
                                          const QString& destinationSchema, const QList<DepotUnits>& rows,
                                          const QStringList& fields);

// The same copy between two product database files, in a transaction of its own: the files
// other than the connection's own are attached for the copy. The fixed values may name fields
// the list leaves out (they are written too).
UnitCopyResult copy_units(const db::Database& connection, const QString& sourcePath, const QString& destinationPath,
                          const UnitFilter& filter, const QStringList& fields, const UnitFieldValues& fixedValues = {});

}  // namespace kv::data
