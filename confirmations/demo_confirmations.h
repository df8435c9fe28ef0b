#pragma once
// The demo company's placement confirmations.
namespace kv::data {
struct InstallationPaths;
}

namespace kv::confirmations {
// A confirmation of the CHU DE LILLE in the company's database, whose implants were entered on
// the spot into the clinic's depot, and one of the CLINIQUE DU PARC in the zone LYO consuming
// its consigned units; made through the confirmation window's own write paths.
void fill_demo_confirmations(const data::InstallationPaths& paths);
}  // namespace kv::confirmations
