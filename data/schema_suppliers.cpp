#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

void declare_suppliers(SchemaRegistry& /*r*/) {}

}  // namespace kv::data
