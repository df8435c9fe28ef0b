#pragma once
// The invoices whose entry is in progress, among the installation's settings: one record per
// user folder (each workstation's user finds his own), with the workstation that made it, so
// that an entry the program did not end is named at the next opening and, to the others, by
// the workstation that left it.

#include <QString>
#include <vector>

namespace kv::data {

struct EntryInProgress {
    QString number;      // the invoice
    QString userFolder;  // the name of the user folder that records it
    QString host;        // the workstation; empty for a record made before it was kept
};

// Records the invoice that the user folder of that name has in entry; an empty number ends
// the record.
void record_entry_in_progress(const QString& programFolder, const QString& userFolder, const QString& number,
                              const QString& host);
// The record of that user folder; number empty when none.
EntryInProgress entry_in_progress(const QString& programFolder, const QString& userFolder);
// Every record of the installation, by user folder.
std::vector<EntryInProgress> entries_in_progress(const QString& programFolder);
// How a record names where the entry was left: "<workstation> (<user folder>)".
QString entry_place(const EntryInProgress& entry);

}  // namespace kv::data
