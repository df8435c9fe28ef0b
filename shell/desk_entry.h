#pragma once
// The record of the document this desk types, kept with the signed-in user's folder in the
// installation's folder (data/entries_in_progress.h), for the windows that type a document of
// their own kind: the record written before the user types into it, ended when they leave it,
// and the question every path that takes or changes a document asks first.

#include "data/entries_in_progress.h"

#include <QString>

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
    bool record(const data::EntryKey& key);
    void end();

private:
    QString kind_;  // the kind of the record written; empty when none stands
};
// Whether a live desk other than this one has that document in entry: then the user is told
// where, followed by what is not done ("elle n'est pas supprimée."), and true is returned.
bool held_at_another_desk(const data::EntryKey& key, const QString& notDone);
// The name under which this desk's records are kept: the signed-in user's folder.
QString desk_user_folder();

}  // namespace kv
