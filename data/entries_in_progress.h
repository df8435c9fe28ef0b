#pragma once
// The documents whose entry is in progress, in the installation's folder: one record per user
// folder, workstation and process, so that two desks of the same user each keep their own, and
// an entry the program did not end is told from one still going on. A record names the
// process by its own start (its start ticks and the machine's boot id): a record of this
// workstation whose process no longer runs, or whose number now names another process, names
// an entry that stopped; one whose process runs, or of another workstation, names an entry in
// progress there, which no other desk completes, removes, changes, reprints into or transfers.

#include "platform/db/db.h"

#include <QString>
#include <optional>
#include <vector>

namespace kv::data {

struct EntryInProgress {
    QString number;      // the document
    QString kind;        // the kind it was entered as ("FAC", "AVO"); empty: an invoice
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
    QString file;  // where the record is kept; empty for a record kept among the settings
};

// Records the document that this process has in entry for the user folder of that name, on
// this workstation; an empty number ends this process's record.
void record_entry_in_progress(const QString& programFolder, const QString& userFolder, const QString& number,
                              const QString& kind = QString());
// The same for a given workstation and process (another desk's record, in tests and tools):
// the start of a process of this workstation is read when none is given.
void record_entry_in_progress(const QString& programFolder, const QString& userFolder, const QString& number,
                              const QString& kind, const QString& host, qint64 pid, qint64 since = 0,
                              const db::ProcessStart& start = {});
// The records of that user folder, each with whether a live process holds it.
std::vector<EntryInProgress> entries_of_user_folder(const QString& programFolder, const QString& userFolder);
// Ends one record (a stopped entry once it has been offered).
void end_entry_in_progress(const QString& programFolder, const EntryInProgress& entry);
// Every record of the installation, by user folder.
std::vector<EntryInProgress> entries_in_progress(const QString& programFolder);
// How a record names where the entry was left: "<workstation> (<user folder>)".
QString entry_place(const EntryInProgress& entry);

// The documents that a live desk other than this process holds in entry.
std::vector<EntryInProgress> entries_held_elsewhere(const QString& programFolder);
// The record of such a desk for the document of that number, if any.
std::optional<EntryInProgress> entry_held_elsewhere(const QString& programFolder, const QString& number);
std::optional<EntryInProgress> entry_held_elsewhere(const std::vector<EntryInProgress>& held, const QString& number);
// Where it is in entry, as every path that leaves it alone says it: "La facture 000012 est en
// cours de saisie sur le poste vm (admin)" ("L'avoir ..." for a credit note).
QString entry_held_text(const EntryInProgress& entry);

}  // namespace kv::data
