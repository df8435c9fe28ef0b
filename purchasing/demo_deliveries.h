#pragma once
// The deliveries and return notes of the demo company.

#include "data/installation.h"

namespace kv::purchasing {

// The first demo supplier order partly delivered (its note registered, units created through
// the delivery's own commit) and one of those units sent back on a return note. Does nothing
// when a return note exists already or no open order has an article line.
void fill_demo_deliveries(const data::InstallationPaths& paths);

}  // namespace kv::purchasing
