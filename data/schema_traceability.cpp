// The work tables of the traceability of a tracked reference in each user's "tri.mdb": the
// summary by lot and sterilisation number, and the detail of one lot by depot. Each request
// empties its table and rebuilds it; nothing else writes them.
#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

namespace {

// Both tables have the same layout. `dep` is the database a summary row was read in ("000",
// a zone code, "HIS"; no value when only the main database and the archive are read), or the
// depot of a detail row. The counts are units in stock in depot 001, in stock elsewhere,
// delivered and not invoiced, invoiced.
db::TableDef trace_table(const char* name) {
    return {name,
            {text("ref", 20), text("Lib", 50), text("lot", 30), text("ste", 30), text("ste_tri", 8),
             text("dep", 3), lng("qte_001"), lng("qte_n"), lng("qte_l"), lng("qte_o")},
            {}};
}

}  // namespace

void declare_traceability(SchemaRegistry& r) {
    r.table(QStringLiteral("tri.mdb"), Location::UserFolder, trace_table("tracabilite"));
    r.table(QStringLiteral("tri.mdb"), Location::UserFolder, trace_table("tracadetail"));
}

}  // namespace kv::data
