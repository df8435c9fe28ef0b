#pragma once
// The demo company's confirmation invoices.

namespace kv::data {
struct InstallationPaths;
}

namespace kv::confirmations {

// Invoices the first confirmation not yet invoiced of the company's database, dated as the
// confirmation, through the invoicing run's own write path.
void fill_demo_facpose(const data::InstallationPaths& paths);

}  // namespace kv::confirmations
