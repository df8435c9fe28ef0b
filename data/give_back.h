#pragma once
// The one give-back of tracked units: every path that frees the units a document held (a
// confirmation or its line deleted, an invoice, credit-note, delivery-note or transfer-note line
// or whole document deleted, a return note or its line deleted) puts them back through here.
//
// The units are looked for where they stand now, in every product file (a client's zone change
// takes its units along), and each goes to whoever owns it now:
// - a unit that left a company depot ("000", "001", "002", none) when the document knows the
//   depot it left goes back to that depot, in the main database, naming no client;
// - otherwise the client its clt_dep names (stamped when a document takes the unit out of a
//   client's depot), else the client whose own depot it left, takes it: the unit goes to that
//   client's current depot (the depot it left when the client has none now), in the product file
//   of the client's current zone, and names the client;
// - a unit of a depot of no client goes back to that depot, in the main database.
// A part whose units are not all found, or found more than once, refuses the whole give-back
// with a French message naming the unit and why, and nothing is written. Everything (the units
// rewritten, moved between files, and the caller's own writes) is one transaction of the
// caller's connection over the attached files: the owners are read again there, and a change
// made by another desk in between refuses the give-back.

#include "data/unit_moves.h"
#include "platform/db/db.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kv::data {

// The units of one line of a document.
struct GiveBackPart {
    // The line's units by their marks (document, line, state), never by their depot or file.
    UnitFilter units;
    int expected = 0;  // how many the line holds
    // The depot the units left, when the document records it (a delivery note's main depot, a
    // transfer note's exit depot, a return note's depot of origin); empty: their depot now.
    QString departure;
    // With departure empty: the depot a unit that names no owner left (a sale from the main
    // stock leaves clt_dep empty); empty: its depot now.
    QString unstamped;
    // Fields given back on every unit (its state, the document's marks emptied); num_dep and
    // clt_dep are the give-back's own.
    UnitFieldValues set;
    // Fields given only where the unit holds no value (an empty date the main database keeps
    // as its mask).
    UnitFieldValues setWhereEmpty;
    // Registration numbers the document names (return notes), so that a missing one is named.
    QStringList known;
    QString label;  // "la ligne 003", for messages
};

struct GiveBackUnit {
    QString year, number;   // pro_ann, imm_art
    QString fromFile, toFile;  // file names
    QString depot, owner;   // where it went, and whose it is (empty: the company's)
};

struct GiveBackResult {
    QString refusal;  // empty when given back
    int given = 0;    // units given back
    int moved = 0;    // of which taken to another file
    std::vector<GiveBackUnit> units;
    bool ok() const { return refusal.isEmpty(); }
};

struct GiveBackRequest {
    QString mondrelPath, dataFolder;
    std::vector<GiveBackPart> parts;
    // Files the caller's connection holds already: path -> schema ("main" for its own file).
    QHash<QString, QString> attached;
};

// Gives the units of every part back, then runs `alongside` (the caller's own writes: the line
// or the document deleted) in the same transaction. Returns the refusal instead when a part's
// units are not all where expected or an owner changed meanwhile; `alongside` then does not
// run and nothing is written. DbError from a move (a key another file holds) goes on after
// the rollback.
GiveBackResult give_back(const db::Database& connection, const GiveBackRequest& request,
                         const std::function<void()>& alongside = {});

// The depots the units of every part would go to now, as give_back would send them, without
// writing anything (for the question asked before a deletion); empty when the give-back would
// be refused.
QStringList give_back_depots(const GiveBackRequest& request);

// Who owns a unit that a document takes out of a depot, as the document stamps it on the unit
// (clt_dep): the client its clt_dep names already, else the client whose own depot it is; empty
// for a company depot or a depot of no client. `clients`: a connection whose schema `schema`
// holds strclient.
QString depot_owner(const db::Database& clients, const QString& schema, const QString& depot, const QString& unitClient);

}  // namespace kv::data
