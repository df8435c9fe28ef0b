#pragma once
// The path by which each workstation reaches the data folder, recorded in the data folder at
// sign-in ("postes.txt": one line per workstation, host and path).

#include <QString>

namespace kv::shell {

// Records the path (symbolic links resolved, as the engine records it) by which the host
// reaches the data folder, and returns the warning, in French, for a host that reaches it by
// another path than the other workstations recorded: given once, until a path it was not told
// about appears. Empty when there is nothing to tell or the record cannot be written.
QString record_workstation_path(const QString& dataFolder, const QString& host);

// For an opening stopped by a commit over several files that this workstation can neither roll
// back nor rule out: the workstations whose recorded path leads to the master journal a
// journal of the data folder names, and that path, as a sentence in French (empty when none is
// recorded).
QString who_must_reopen(const QString& dataFolder);

}  // namespace kv::shell
