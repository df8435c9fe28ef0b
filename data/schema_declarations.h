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

namespace kv::data {
// Reference tables of the company.
void declare_reference_lists(SchemaRegistry& r);   // PAN price lists
void declare_reference_tables(SchemaRegistry& r);  // commission rates, chart of accounts
void declare_fixed_tables(SchemaRegistry& r);      // reimbursement codes, payment modes, VAT codes, currencies, discounts, special prices, TIPS
}  // namespace kv::data

namespace kv::data {
// Master data.
void declare_articles(SchemaRegistry& r);   // articles and their regulatory, coding and price tables
void declare_clients(SchemaRegistry& r);    // clients
void declare_suppliers(SchemaRegistry& r);  // suppliers
void declare_products(SchemaRegistry& r);   // tracked units (main, zone templates, archive)
void declare_lots(SchemaRegistry& r);       // lot follow-up
void declare_selection(SchemaRegistry& r);  // the work copy of tracked units ("tri.mdb", "tripro.mdb")
}  // namespace kv::data

namespace kv::data {
// Client documents.
void declare_documents(SchemaRegistry& r);  // headers and lines of every document database and archive, consignment notes
void declare_statistics(SchemaRegistry& r);  // the statistics work table of "tri.mdb"
void declare_statements(SchemaRegistry& r);  // the due-date work copy "tridu.mdb"
void declare_shipping(SchemaRegistry& r);   // "expedition.mdb" shipping records, "tri.mdb" tracadoc, "blent.mdb" strbl
void declare_traceability(SchemaRegistry& r);  // "tri.mdb" tracabilite, tracadetail
void declare_pricing(SchemaRegistry& r);  // client price grids ("grille.mdb"), units work table of "tri.mdb"
}  // namespace kv::data

namespace kv::data {
void declare_accounting(SchemaRegistry& r);  // journal and export staging tables of "compta.mdb"
}  // namespace kv::data

namespace kv::data {
void declare_purchasing(SchemaRegistry& r);  // order record of "cdefou.mdb" and "bonfou.mdb", proposals of "tri.mdb"
}  // namespace kv::data

namespace kv::data {
void declare_confirmations(SchemaRegistry& r);  // "cdekstr.mdb", its zone template, "cdepose.mdb"
void declare_deliveries(SchemaRegistry& r);  // "cptfou.mdb" delivery-note register, stock movements, delivery-file work rows
}  // namespace kv::data

namespace kv::data {
void declare_confirmation_invoicing(SchemaRegistry& r);  // "tri.mdb" strcahier, the daily book of confirmations
}  // namespace kv::data

namespace kv::data {
void declare_postal(SchemaRegistry& r);  // "maileva.mdb" of the program folder, the postal batch list
}  // namespace kv::data

namespace kv::data {
void declare_integration(SchemaRegistry& r);  // codification, other firms' tables, price-grid lines, integrated files
void declare_reservation(SchemaRegistry& r);  // "reservation.mdb" and the users' "resa/tri_resa.mdb"
}  // namespace kv::data
