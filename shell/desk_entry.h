#pragma once
// The record of the document this desk types, kept with the signed-in user's folder in the
// installation's folder (data/entries_in_progress.h), for the windows that type a document of
// their own kind: the record written before the user types into it, ended when they leave it,
// and the question every path that takes or changes a document asks first.

#include "data/entries_in_progress.h"

#include <QString>
#include <optional>
#include <vector>

namespace kv {

// The record a window writes of the document it types: record() before the user types into
// it (false when it cannot be written, the user told why: the document is then not started),
// end() when they leave it; a window that goes ends the record it wrote, and only that one.
class DeskEntry {
public:
    DeskEntry() = default;
    DeskEntry(const DeskEntry&) = delete;
    DeskEntry& operator=(const DeskEntry&) = delete;
    ~DeskEntry();
    // A stored document opened for change says, when it cannot be recorded, that it opens
    // only to be read; a new one, that it is not started.
    enum class Opening { NewDocument, StoredDocument };
    bool record(const data::EntryKey& key, Opening opening = Opening::NewDocument);
    void end();

private:
    QString kind_;  // the kind of the record written; empty when none stands
};
// Whether a live desk other than this one has that document in entry: then the user is told
// where, followed by what is not done ("elle n'est pas supprimée."), and true is returned.
bool held_at_another_desk(const data::EntryKey& key, const QString& notDone);
// The record of a live desk other than this one that holds that document, if any. A record of
// another workstation cannot be seen from here to still run: an administrator is first told
// its workstation, user, document and age and offered to end it (then nothing holds it).
std::optional<data::EntryInProgress> entry_held_at_another_desk(const data::EntryKey& key);
// The same offer for the records that refuse a run its documents: each other workstation among
// them is asked about once, to an administrator only. True when one was ended: the caller reads
// the records again.
bool offer_to_end_records(const std::vector<data::EntryInProgress>& refusing);
// After a run that passed over clients whose documents those records hold: the same offer, and,
// once one was ended, the user told that running again moves the clients it held. True then.
bool offer_to_end_records_of_passed_over(const std::vector<data::EntryInProgress>& held);
// The name under which this desk's records are kept: the signed-in user's folder.
QString desk_user_folder();

}  // namespace kv
