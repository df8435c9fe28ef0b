#pragma once
// A file layer of the engine's above another: every call handed to the layer below as it is,
// so that a layer that changes a few calls sets only those.

#include <sqlite3.h>

namespace kv::db {

// The layer named `name` above `below` (its pAppData), every call handed on; its files are the
// layer below's, of the same size. Register it with sqlite3_vfs_register once its own calls
// are set.
sqlite3_vfs layer_above(sqlite3_vfs* below, const char* name);

// The layer below one made by layer_above.
inline sqlite3_vfs* layer_below(sqlite3_vfs* layer) { return static_cast<sqlite3_vfs*>(layer->pAppData); }

}  // namespace kv::db
