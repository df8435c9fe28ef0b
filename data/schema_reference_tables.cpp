#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

void declare_reference_tables(SchemaRegistry& r) {
    // Chart of accounts of the accounting database.
    r.table("compta.mdb", Location::DataFolder,
            {"strplan", {text("cpt_aff", 9), text("cpt_lib", 30), text("cpt_edt", 1)}, {}});
    // Commission rate of a representative for an article family.
    r.table("mondrel.mdb", Location::DataFolder,
            {"strtauxrep",
             {text("c_rep", 3), text("c_nom", 30), text("c_ref", 3), text("c_fam", 30), dbl("c_tau")},
             {}});
}

}  // namespace kv::data
