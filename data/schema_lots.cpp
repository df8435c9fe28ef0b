#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

void declare_lots(SchemaRegistry& /*r*/) {}

}  // namespace kv::data
