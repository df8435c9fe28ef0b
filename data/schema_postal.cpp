// The postal batch list of the program folder's "maileva.mdb": one row per invoice PDF waiting
// in the "FACTURE" folder, in the order the envelopes are filled.
#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

void declare_postal(SchemaRegistry& r) {
    // maileva_rang is three digits so that ordering the text follows the numbering;
    // maileva_page stays text because the operator edits it in the grid, and holds three
    // digits for invoices of 100 sheets and more.
    r.table(QStringLiteral("maileva.mdb"), Location::ProgramFolder,
            {"strmaileva",
             {text("maileva_rang", 3), text("maileva_client", 6), text("maileva_facture", 6),
              text("maileva_page", 3), dbl("maileva_cumul"), text("maileva_erreur", 6),
              text("maileva_name", 255)},
             {}});
}

}  // namespace kv::data
