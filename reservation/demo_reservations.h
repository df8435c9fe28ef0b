#pragma once
// The demo company's equipment reservations, made through the reservation window's own write
// paths: two reservations of clinics with their interventions and equipment lines.

#include "data/installation.h"

namespace kv::reservation {
void fill_demo_reservations(const data::InstallationPaths& paths);
}
