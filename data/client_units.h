#pragma once
// A client's tracked units, as every run that moves or relabels them takes them, by the one
// rule of owned_units_sql (data/unit_moves.h): the units naming the client in clt_dep in
// whatever depot they stand but a company depot (its own depot, a former depot it left, even
// one given to another client since), and the units of its own depot that name no client.
// A client on depot "000" still owns the units it left in its former depots.

#include "data/entries_in_progress.h"
#include "data/unit_moves.h"
#include "data/zone_files.h"
#include "platform/db/db.h"

#include <QHash>
#include <QSet>
#include <memory>
#include <optional>
#include <utility>
#include <vector>
#include <QString>
#include <QStringList>

namespace kv::data {

// The client's units in a product file. `ownDepots` are the client's own depots as the run
// knows them: its depot, and during a depot change the new one as well (a company depot among
// them owns nothing). `clients` is a connection whose main database holds the clients
// (strclient): a depot that another client holds as its own depot too is shared, and its units
// naming no client are neither's (the client's units there are only those naming it).
UnitFilter client_units_filter(const db::Database& clients, const QString& clientCode, const QStringList& ownDepots);
// The same for a run over many clients, with the depots several clients hold read once
// (shared_depots): the client's own depots among them hold none of its units naming no client.
UnitFilter client_units_filter(const QSet<QString>& sharedDepots, const QString& clientCode, const QStringList& ownDepots);

// The depots (trimmed) that two or more clients of main.strclient hold as their own depot, the
// company depots left out: the units there that name no client belong to none of them.
QSet<QString> shared_depots(const db::Database& clients);

// Of the depots given, those another client than `clientCode` holds too (main.strclient).
QStringList depots_shared_with_others(const db::Database& clients, const QString& clientCode, const QStringList& depots);

// The units of a schema of the connection that stand in one of the shared depots given and name
// no client, which no run moves: "<imm_art> (dépôt <d>, sans client)", in number order. For the
// run's report.
QStringList units_of_no_client_in(const db::Database& connection, const QString& schema, const QStringList& sharedDepots);

// "the unit is in stock": neither sold ("O") nor placed under a confirmation or on a delivery
// note ("L"). Over a unit's columns named with the prefix `unit`.
QString in_stock_sql(const QString& unit = QString());

// The client's units in stock: those a change of the client's depot relabels (sold, placed and
// delivered units keep the depot they left from).
UnitFilter client_stock_filter(const db::Database& clients, const QString& clientCode, const QStringList& ownDepots);

// Names the client on its units that a depot change leaves in the former depot (placed under a
// confirmation, delivered, sold) and that name no client, so that they never become the depot's
// next client's: the client's units by `owned` (client_units_filter with the former depot) not
// in stock. In a schema of the connection, inside the caller's transaction. Returns the units
// named.
int name_client_on_left_units(const db::Database& connection, const QString& schema, const QString& clientCode,
                              const UnitFilter& owned);

// Confirmations awaiting invoicing -----------------------------------------------------------
// A placement confirmation not yet invoiced (strcdee fac_cpt "N") is its clinic's: the client
// whose depot it consumes (fac_nclt, or fac_clt when that is empty). It follows its client: a
// zone change takes it, with its lines and its number, into the confirmations file of the new
// zone in the same transaction as the client's units; a depot change gives it the new depot.

// The confirmations file of a zone in the data folder: "cdekstr.mdb" for "000", else
// "cdekstr_<zone>.mdb". Empty when the zone is not usable.
QString zone_confirmations_path(const db::Database& mondrel, const QString& dataFolder, const QString& zone);

struct ConfirmationMoveResult {
    int moved = 0;         // confirmations (headers) taken out of the source and written to the destination
    QStringList numbers;   // their numbers, in number order
};

// Moves the confirmations awaiting invoicing of the clients given (headers and lines, unchanged)
// from one schema of the connection to another, inside the caller's transaction. A number that
// the destination holds already refuses the move (DbError DuplicateKey, naming it and
// `destinationName`); nothing is written then. Schemas naming one file move nothing.
ConfirmationMoveResult move_client_confirmations_in(const db::Database& connection, const QString& sourceSchema,
                                                    const QString& destinationSchema, const QStringList& clientCodes,
                                                    const QString& destinationName = QString());

// The numbers of the client's confirmations awaiting invoicing in the source confirmations file
// that the destination file holds already (paths; empty when either file is absent): a zone
// change that would take them is refused before anything is written.
QStringList confirmation_numbers_taken(const db::Database& connection, const QString& sourcePath,
                                       const QString& destinationPath, const QString& clientCode);

// The confirmations awaiting invoicing of the client in a schema (0 when it has no such table).
int count_client_confirmations_in(const db::Database& connection, const QString& schema, const QString& clientCode);

// Gives the client's confirmations awaiting invoicing the depot, in a schema of the connection.
// Returns the headers changed.
int set_client_confirmations_depot_in(const db::Database& connection, const QString& schema, const QString& clientCode,
                                      const QString& depot);

// The confirmations files of the data folder: "cdekstr.mdb", then each zone's of list "Z" that
// exists, in the list's order.
QStringList confirmations_files(const db::Database& mondrel, const QString& dataFolder);

// Who owns units in a product file (a schema of the connection), by the same rule, read in two
// statements whatever the number of clients: the codes the units name, and the depots holding
// units that name no client. For a run over many clients that passes over those without units.
struct UnitOwners {
    QSet<QString> clients, depots;
    bool holdsUnitsOf(const QString& clientCode, const QString& ownDepot) const;
};
UnitOwners unit_owners(const db::Database& connection, const QString& schema);

// For a run whose units' files already take the attachments one connection allows (every zone's
// product file): the confirmations files on a connection of their own ("cdekstr.mdb" with every
// zone's file attached), whose transaction the run holds open while its units' transaction runs
// and commits right after it; a run that fails rolls both back (the destructor rolls back what
// was not committed).
class ConfirmationsTransfer {
public:
    ConfirmationsTransfer(const db::Database& mondrel, const QString& dataFolder);
    ~ConfirmationsTransfer();
    ConfirmationsTransfer(const ConfirmationsTransfer&) = delete;
    ConfirmationsTransfer& operator=(const ConfirmationsTransfer&) = delete;
    // Moves the confirmations awaiting invoicing of the clients from the confirmations file of
    // one zone to that of another ("000": "cdekstr.mdb"), as move_client_confirmations_in does.
    // A zone whose file is absent holds none; one with confirmations to receive refuses (DbError).
    ConfirmationMoveResult move(const QString& fromZone, const QString& toZone, const QStringList& clientCodes);
    // The confirmations file of a zone, as named in messages.
    QString fileName(const QString& zone) const;
    void commit();

private:
    QString schemaOf(const QString& zone) const;
    db::Database connection_;
    std::vector<std::unique_ptr<db::Attached>> attached_;
    QHash<QString, QString> schemas_, names_;
    // Per zone, the clients that have confirmations awaiting invoicing in its file (read once):
    // a client with none moves nothing without a statement.
    QHash<QString, QSet<QString>> awaiting_;
    bool open_ = false;
};

// A client's move across files -----------------------------------------------------------------
// A client's depot or zone change (on its card, and every run that moves a client to another
// zone) writes its units, its confirmations awaiting invoicing and its row in one transaction:
// every file it writes is attached to the master database's connection before the transaction
// begins, so that the engine commits them together and a stop at any moment leaves the move
// whole or absent. A file the move needs that is absent refuses it before anything is written.

// The files one transaction writes, attached to the master database's connection (which is
// "main"). Files are added while the work is planned, then attached at once; they are detached
// when the set ends.
class MoveFiles {
public:
    explicit MoveFiles(const db::Database& mondrel);
    ~MoveFiles();
    MoveFiles(const MoveFiles&) = delete;
    MoveFiles& operator=(const MoveFiles&) = delete;
    // A file the transaction writes (once, whatever the number of times it is added). An empty
    // path adds nothing; the master database is already the connection's own.
    void add(const QString& path);
    // The files added that do not exist, by name ("cdekstr_TIR.mdb"), in the order added.
    QStringList missing() const;
    // How many files the set would attach, and how many one connection takes.
    int toAttach() const;
    int room() const;
    // Attaches every file added, before the transaction: DbError when one is absent (FileNotFound)
    // or when they are more than the connection takes; nothing is written either way.
    void attach();
    // The schema of a file added, once attached ("main" for the master database); empty for
    // any other file.
    QString schema(const QString& path) const;

private:
    db::Database mondrel_;
    QStringList paths_;
    QHash<QString, QString> schemas_;  // absolute path -> schema
    std::vector<std::unique_ptr<db::Attached>> attached_;
};

// The documents a live desk holds ---------------------------------------------------------------
// A client's move across files takes what its documents stand on (the units placed under its
// confirmations or on its notes, its confirmations awaiting invoicing, their depot): it takes
// nothing a live desk holds (another process, or a window of this one), a document in entry or
// a stored one open for change, of any kind naming the client (a confirmation for its clinic, a client document).
// Every path that moves a client reads them before it plans (the card refuses, a run passes over
// the client and names it) and again inside the move's own transaction, before it writes: a
// desk may have begun between the two.
class ClientDocumentsHeld {
public:
    // The records of the installation's entries in progress (`programFolder`; empty: none read),
    // each held document looked up in its file of the data folder for the clients it names.
    ClientDocumentsHeld(const QString& programFolder, const db::Database& mondrel, const QString& dataFolder);
    // The first document of that client a live desk holds, if any.
    std::optional<EntryInProgress> of(const QString& clientCode) const;
    // Where it is held: "La confirmation 110002 est en cours de saisie sur le poste vm (admin)";
    // empty when no desk holds one.
    QString text(const QString& clientCode) const;
    bool empty() const { return held_.empty(); }
    // The clients one of whose documents a live desk holds, each once, in the records' order.
    QStringList clients() const;

private:
    std::vector<std::pair<QStringList, EntryInProgress>> held_;  // the clients a document names, the record
};

// Why a client's move is refused while a live desk holds one of its documents ("La confirmation
// 110002 est en cours de saisie sur le poste vm (admin) : le dépôt et la zone du client 000001
// ne sont pas modifiés, rien n'a été déplacé."); empty when none is held.
QString held_client_move_refusal(const QString& programFolder, const db::Database& mondrel, const QString& dataFolder,
                                 const QString& clientCode);

// A client's move refused inside its transaction: a live desk holds one of its documents now.
// Its text names the desk, the document and the client; nothing is written.
// The record of the desk that holds it comes with it, so that the one who made the move may be
// offered to end it when it is another workstation's.
class ClientDocumentHeldError : public db::DbError {
public:
    ClientDocumentHeldError(const QString& text, EntryInProgress entry)
        : db::DbError(db::err::Locked, text), entry_(std::move(entry)) {}
    const EntryInProgress& entry() const { return entry_; }

private:
    EntryInProgress entry_;
};

// The refusal of a move of clients inside its transaction: ClientDocumentHeldError, naming the
// first of them, when a live desk holds one of their documents now.
void refuse_move_of_held_clients(const QString& programFolder, const db::Database& mondrel, const QString& dataFolder,
                                 const QStringList& clientCodes);

// How a run names a client it passed over: "le client 000001 n'a pas été déplacé : la
// confirmation 110002 est en cours de saisie sur le poste vm (admin)".
QString held_client_passed_over(const QString& clientCode, const QString& heldText);

// A client's depot and zone change, as its card saves it (the old and new values of its row).
struct ClientMove {
    // The installation's folder, where the desks record their entries: a client with a document
    // a live desk holds is not moved (empty: no record is read).
    QString programFolder;
    QString client;
    QString oldDepot, newDepot;  // a depot change when they differ
    QString oldZone, newZone;    // a zone change when they differ (empty: "000")
    bool depotChanges() const { return oldDepot != newDepot; }
    bool zoneChanges() const;
};

// What the move will write, found before anything is written: the files it touches (added to
// the set), the units and confirmations it takes, and a refusal when it cannot be made whole.
struct ClientMovePlan {
    QString refusal;                          // a file the move needs is absent, or a live desk holds a
                                              // document of the client: nothing is written
    std::optional<EntryInProgress> heldBy;    // the record of that desk, when it is the refusal
    QStringList relabelled, depotSet;         // product files relabelled, confirmations files given the depot
    QString unitsFrom, unitsTo, confirmationsFrom, confirmationsTo;  // the zone change's files (paths)
    int units = 0, confirmations = 0;         // what the zone change takes
    QStringList depots;                       // the client's own depots the zone change takes units of
    QString dataFolder;                       // the data folder it was planned over
};

// Plans the move over the files of the data folder and adds the files it writes to `files`.
ClientMovePlan plan_client_move(MoveFiles& files, const db::Database& mondrel, const QString& dataFolder,
                                const ClientMove& move);

struct ClientMoveResult {
    int relabelled = 0, units = 0, confirmations = 0;
    QStringList numbers;  // the confirmations moved, in number order
};

// Makes the planned move inside the caller's transaction on the master database's connection,
// the set's files attached: the depot change relabels the client's units in stock, names it on
// the units it leaves in the former depot and gives its confirmations awaiting invoicing the new
// depot; the zone change then takes its units and those confirmations to the new zone's files.
// A live desk that holds a document of the client by now refuses it before anything is written.
// A refusal (a number the new file holds, a unit held elsewhere, a document held) throws DbError: the caller's
// transaction is rolled back, nothing is written.
ClientMoveResult client_move_in(const MoveFiles& files, const db::Database& mondrel, const ClientMovePlan& plan,
                                const ClientMove& move);

}  // namespace kv::data
