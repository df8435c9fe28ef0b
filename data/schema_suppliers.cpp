#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

// The supplier record of "mondrel.mdb", in the order the supplier card writes it. Every
// field may be absent (rows are also written outside the card); the card writes empty text.
void declare_suppliers(SchemaRegistry& r) {
    db::TableDef t;
    t.name = QStringLiteral("strfournis");
    t.fields = {
        text(QStringLiteral("fou_cod"), 6),   text(QStringLiteral("fou_nom"), 30),
        text(QStringLiteral("fou_resp"), 30), text(QStringLiteral("fou_l1"), 25),
        text(QStringLiteral("fou_l2"), 25),   text(QStringLiteral("fou_l3"), 25),
        text(QStringLiteral("fou_l4"), 25),   text(QStringLiteral("fou_l5"), 25),
        text(QStringLiteral("fou_fax1"), 15), text(QStringLiteral("fou_tel1"), 15),
        text(QStringLiteral("fou_fax2"), 15), text(QStringLiteral("fou_tel2"), 15),
        text(QStringLiteral("fou_mail"), 30), text(QStringLiteral("fou_clt"), 6),
        text(QStringLiteral("fou_fam"), 3),   text(QStringLiteral("fou_abr"), 2),
        text(QStringLiteral("fou_rglt"), 2),  text(QStringLiteral("fou_exp"), 1),
        text(QStringLiteral("fou_cpt"), 6),
    };
    // Looked up by code everywhere, listed by name in the pickers.
    t.indexes = {
        {QStringLiteral("strfournis_fou_cod"), {QStringLiteral("fou_cod")}, true},
        {QStringLiteral("strfournis_fou_nom"), {QStringLiteral("fou_nom")}, false},
    };
    r.table(QStringLiteral("mondrel.mdb"), Location::DataFolder, std::move(t));
}

}  // namespace kv::data
