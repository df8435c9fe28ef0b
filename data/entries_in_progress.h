#pragma once
// The documents whose entry is in progress, among the installation's settings: one record per
// user folder, workstation and process, so that two desks of the same user each keep their
// own, and an entry the program did not end is told from one still going on. A record whose
// process is gone (read as the lock markers are read: a process of this workstation that no
// longer runs) names an entry that stopped; one whose process runs, or of another
// workstation, names an entry in progress there.

#include <QString>
#include <vector>

namespace kv::data {

struct EntryInProgress {
    QString number;      // the document
    QString kind;        // the kind it was entered as ("FAC", "AVO"); empty: an invoice
    QString userFolder;  // the name of the user folder that records it
    QString host;        // the workstation; empty for a record made before it was kept
    qint64 pid = 0;      // the process; 0 for a record made before it was kept
    qint64 since = 0;    // when the record was made, seconds since 1970 (UTC); 0 when unknown
    // A live process holds it: this process, a process of this workstation that runs and was
    // already running when the record was made (a number given again to another process after
    // a restart is not the entry's), or any process of another workstation (which cannot be
    // seen from here).
    bool live = false;
};

// Records the document that this process has in entry for the user folder of that name, on
// this workstation; an empty number ends this process's record.
void record_entry_in_progress(const QString& programFolder, const QString& userFolder, const QString& number,
                              const QString& kind = QString());
// The same for a given workstation and process (another desk's record, in tests and tools).
void record_entry_in_progress(const QString& programFolder, const QString& userFolder, const QString& number,
                              const QString& kind, const QString& host, qint64 pid, qint64 since = 0);
// The records of that user folder, each with whether a live process holds it.
std::vector<EntryInProgress> entries_of_user_folder(const QString& programFolder, const QString& userFolder);
// Ends one record (a stopped entry once it has been offered).
void end_entry_in_progress(const QString& programFolder, const EntryInProgress& entry);
// Every record of the installation, by user folder.
std::vector<EntryInProgress> entries_in_progress(const QString& programFolder);
// How a record names where the entry was left: "<workstation> (<user folder>)".
QString entry_place(const EntryInProgress& entry);

}  // namespace kv::data
