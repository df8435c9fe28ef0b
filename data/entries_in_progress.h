#pragma once
// The documents whose entry is in progress, in the installation's folder: one record per user
// folder, workstation, process and kind of desk (the client documents, the placement
// confirmations, the supplier orders, the supplier deliveries, the return notes), so that two
// desks of the same user each keep their own, and an entry the program did not end is told
// from one still going on. A record names the process by its own start (its start ticks and the
// machine's boot id): a record of this workstation whose process no longer runs, or whose number
// now names another process, names an entry that stopped; one whose process runs, or of another
// workstation, names an entry in progress there, which no other desk completes, removes,
// changes, reprints into, invoices, delivers or transfers.
//
// Every path that takes or changes a document asks entry_held_elsewhere() with the document's
// kind, number and (where one number exists in several files) file, leaves it alone when a
// record answers, and tells the user entry_held_text(). A desk records its document with
// record_entry_in_progress() before it lets the user type into it (a new document once its
// header is written, a stored one when it is opened for change), and does not go on when the
// write fails: EntryWrite::why says why.

#include "platform/db/db.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace kv::data {

// The kinds of document a record names. The client documents use their own codes ("FAC",
// "AVO", "LIV", "BTR", "DEV", "CDE", "CSG", "AVG"); an invoice and a credit note share one
// numbering, and so do a consignment note and its credit, so either kind of a pair names the
// same document. A supplier delivery is recorded over the order it delivers: its record holds
// that order as the order window's record does.
namespace entry_kinds {
inline const QString invoice = QStringLiteral("FAC");
inline const QString creditNote = QStringLiteral("AVO");
inline const QString deliveryNote = QStringLiteral("LIV");
inline const QString transferNote = QStringLiteral("BTR");
inline const QString proforma = QStringLiteral("DEV");
inline const QString order = QStringLiteral("CDE");
inline const QString placement = QStringLiteral("CDP");        // a placement confirmation (file: its zone)
inline const QString supplierOrder = QStringLiteral("CDF");    // a supplier order
inline const QString supplierDelivery = QStringLiteral("LVF"); // a supplier delivery
inline const QString returnNote = QStringLiteral("BRF");       // a return note to a supplier
}  // namespace entry_kinds

// One document: its kind (empty: an invoice, as the records of the earlier forms), its number,
// and what names its file where the same number can exist in several files (the zone of a
// confirmations file "cdekstr_<zone>.mdb"; empty otherwise).
struct EntryKey {
    QString kind;
    QString number;
    QString docFile;
};

struct EntryInProgress {
    QString number;      // the document
    QString kind;        // the kind it was entered as ("FAC", "AVO", "CDP" ...); empty: an invoice
    QString docFile;     // what names its file (EntryKey::docFile); empty for most kinds
    QString userFolder;  // the name of the user folder that records it
    QString host;        // the workstation; empty for a record made before it was kept
    qint64 pid = 0;      // the process; 0 for a record made before it was kept
    qint64 since = 0;    // when the record was made, seconds since 1970 (UTC); 0 when unknown
    db::ProcessStart start;  // the process's own start; not known in a record of an older form
    // A live process holds it: this process, a process of this workstation that runs and is the
    // record's (its start the recorded one; for an older record, already running when the
    // record was made), or any process of another workstation (which cannot be seen from here).
    bool live = false;
    // This process's own record.
    bool own() const;
    // It names that document (either kind of a pair that shares a numbering).
    bool names(const EntryKey& key) const;
    QString file;  // where the record is kept; empty for a record kept among the settings
};

// The outcome of a record's write: when it fails, why, in French, to be told to the user
// ("La saisie en cours ne peut pas être enregistrée dans le dossier « saisies_en_cours/admin »
// (accès refusé) ..."), and the document is not started; readOnly says the same of a stored
// document, which then opens only to be read. When a live desk already holds the document,
// heldBy is its record and nothing was written.
struct [[nodiscard]] EntryWrite {
    bool ok = true;
    QString why;
    QString readOnly;
    std::optional<EntryInProgress> heldBy;
    explicit operator bool() const { return ok; }
};

// Records the document that this process has in entry for the user folder of that name, on
// this workstation; it replaces this process's earlier record of the same kind of desk (a
// desk of client documents keeps one record whatever kind it types). A user folder or a
// records folder that is a symbolic link is never written through: refused. The look for
// another live desk's record of that document and the write are one step, under a lock that
// every desk of the installation takes to record: of two desks opening the same document at
// the same instant, one records it and the other is refused (heldBy).
EntryWrite record_entry_in_progress(const QString& programFolder, const QString& userFolder, const EntryKey& key);
// The same for a given workstation and process (another desk's record, in tests and tools):
// the start of a process of this workstation is read when none is given.
EntryWrite record_entry_in_progress(const QString& programFolder, const QString& userFolder, const EntryKey& key,
                                    const QString& host, qint64 pid, qint64 since = 0,
                                    const db::ProcessStart& start = {});
// Ends this process's record of the desk that types that kind (an empty kind: the client
// documents), when it leaves its document.
void end_own_entry(const QString& programFolder, const QString& userFolder, const QString& kind);
// The records of that user folder, each with whether a live process holds it.
std::vector<EntryInProgress> entries_of_user_folder(const QString& programFolder, const QString& userFolder);
// Ends one record (a stopped entry once it has been offered, another workstation's record the
// administrator clears).
void end_entry_in_progress(const QString& programFolder, const EntryInProgress& entry);
// Every record of the installation, by user folder.
std::vector<EntryInProgress> entries_in_progress(const QString& programFolder);
// How a record names where the entry was left: "<workstation> (<user folder>)".
QString entry_place(const EntryInProgress& entry);

// The documents that a live desk other than this process holds in entry.
std::vector<EntryInProgress> entries_held_elsewhere(const QString& programFolder);
// The record of such a desk for that document, if any.
std::optional<EntryInProgress> entry_held_elsewhere(const QString& programFolder, const EntryKey& key);
std::optional<EntryInProgress> entry_held_elsewhere(const std::vector<EntryInProgress>& held, const EntryKey& key);

// What a run asks about the records of another workstation that refuse it its documents (the
// one offer the desks give, to an administrator): true when one was ended, and the run then
// reads the records again.
using OfferToEndRecords = std::function<bool(const std::vector<EntryInProgress>& refusing)>;
// The records among held that name one of the documents (each record once).
std::vector<EntryInProgress> records_naming(const std::vector<EntryInProgress>& held, const std::vector<EntryKey>& keys);

// How a message names a document of a kind, its article included ("la facture", "l'avoir",
// "le bon de livraison", "la confirmation", "la commande fournisseur", "le bon de retour" ...),
// and whether the words that agree with it are feminine.
struct EntryNoun {
    QString the;
    bool feminine = true;
    // "La facture 000012", at the start of a sentence.
    QString named(const QString& number) const;
    // The feminine or the masculine word, as the noun asks ("elle"/"il", "ée"/"é").
    QString agreed(const QString& feminine, const QString& masculine) const { return this->feminine ? feminine : masculine; }
};
EntryNoun entry_noun(const QString& kind);
// Where it is in entry, as every path that leaves it alone says it: "La facture 000012 est en
// cours de saisie sur le poste vm (admin)" ("L'avoir ...", "Le bon de livraison ...").
QString entry_held_text(const EntryInProgress& entry);
// The same with the noun the path sees the document as (an invoice whose lines total below zero
// is a credit note, whatever kind its desk recorded).
QString entry_held_text(const EntryInProgress& entry, const EntryNoun& noun);

}  // namespace kv::data
