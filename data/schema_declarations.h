#pragma once
// One declaration function per group of tables; registry() calls each of them once.
// A new group of tables adds its function here and one call in schema.cpp.

namespace kv::data {
class SchemaRegistry;

void declare_company_list(SchemaRegistry& r);  // "societe.mdb"
void declare_users(SchemaRegistry& r);         // "droits_users.mdb"
void declare_company(SchemaRegistry& r);       // company settings and coded lists of "mondrel.mdb"
}  // namespace kv::data

namespace kv::data {
void declare_numbering(SchemaRegistry& r);     // "numerotation_<kind>.mdb" and their zone templates
}  // namespace kv::data
