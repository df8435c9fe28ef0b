#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

// The normal purchase prices of the purchase statistics, one row per article reference.
void declare_reference_lists(SchemaRegistry& r) {
    r.table("mondrel.mdb", Location::DataFolder,
            {"strpan",
             {text("pan_ref", 13), text("pan_lib", 40), dbl("pan_pa"), dbl("pan_pan")},
             {{"idx_strpan_ref", {"pan_ref"}, false}}});
}

}  // namespace kv::data
