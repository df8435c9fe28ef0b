#pragma once
// Demo company rows of the chart of accounts and of the commission rates.

namespace kv::data {
struct InstallationPaths;
}

namespace kv::reference {

void fill_demo_plan(const data::InstallationPaths& paths);      // strplan of "compta.mdb"
void fill_demo_partxrep(const data::InstallationPaths& paths);  // strtauxrep of "mondrel.mdb"

}  // namespace kv::reference
