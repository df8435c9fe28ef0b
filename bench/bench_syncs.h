#pragma once
// The syncs this process asks of the disk (fsync and fdatasync, the files' and the folders'
// alike), counted where the engine calls them: the price of a commit that durability sets,
// whatever the time the disk of the moment takes for each.

namespace kv::bench {

// The syncs made so far by every thread of the process; -1 when they cannot be counted (the
// system's functions were not found behind the bench's own).
long syncs_made();

}  // namespace kv::bench
