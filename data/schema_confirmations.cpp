// The placement confirmations: the order record of the purchasing side (one header table and
// one line table, the same columns as the supplier orders) in the company's "cdekstr.mdb", in
// the zone template that a new commercial zone copies, and the copy of the headers of every
// zone that the cross-zone list rebuilds in the program folder's "cdepose.mdb".
#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

void declare_confirmations(SchemaRegistry& r) {
    // The order record is declared once, with the supplier orders; a confirmation database
    // carries the same two tables.
    const db::TableDef* headers = r.table(QStringLiteral("cdefou.mdb"), QStringLiteral("strcdee"));
    const db::TableDef* lines = r.table(QStringLiteral("cdefou.mdb"), QStringLiteral("strcdel"));
    Q_ASSERT_X(headers && lines, "declare_confirmations", "the order record is declared first");
    const db::TableDef h = *headers, l = *lines;
    // The one-time steps that ran on a confirmation database (one row per step that ran), so
    // that a window's opening does not repeat them.
    const db::TableDef steps{QStringLiteral("strmaj"), {text("maj_etape", 30)}, {}};
    r.table(QStringLiteral("cdekstr.mdb"), Location::DataFolder, h);
    r.table(QStringLiteral("cdekstr.mdb"), Location::DataFolder, l);
    r.table(QStringLiteral("cdekstr.mdb"), Location::DataFolder, steps);
    r.table(QStringLiteral("cdekstr_zone.mdb"), Location::UserFolder, h);
    r.table(QStringLiteral("cdekstr_zone.mdb"), Location::UserFolder, l);
    r.table(QStringLiteral("cdekstr_zone.mdb"), Location::UserFolder, steps);
    // The cross-zone list: the header columns, fac_lg holding the zone code and fac_liv the
    // "yyyymmdd" key of the confirmation date.
    r.table(QStringLiteral("cdepose.mdb"), Location::ProgramFolder, h);
}

}  // namespace kv::data
