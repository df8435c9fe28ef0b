#pragma once
// The supplier orders of the demo company.

#include "data/installation.h"

namespace kv::purchasing {

// A few open supplier orders of the demo's suppliers and articles, numbered from the yearly
// counter and written through the orders' own numbering, line and footer writes, so that the
// quantities on order of their articles follow. Does nothing when orders exist already.
void fill_demo_supplier_orders(const data::InstallationPaths& paths);

}  // namespace kv::purchasing
