// The work table of the due-date listing: the user's copy of the invoice headers keyed on their
// due date. (Company ZJ's second sales database "doranel.mdb" has the layout of "vente.mdb" and
// is made from its declaration where the company keeps one.)
#include "data/schema.h"
#include "data/schema_declarations.h"
#include "data/schema_documents.h"

namespace kv::data {

void declare_statements(SchemaRegistry& r) {
    // "tridu.mdb": the headers copied for the due-date listing; tri_datf holds the key of the
    // due date there, which the listing selects and sorts on with the client.
    db::TableDef t = documents_header_table(QStringLiteral("strface"), false, false);
    t.indexes = {{QStringLiteral("idx_tridu_ech"), {QStringLiteral("fac_clt"), QStringLiteral("tri_datf"),
                                                    QStringLiteral("fac_no")}, false},
                 {QStringLiteral("idx_tridu_datf"), {QStringLiteral("tri_datf")}, false}};
    r.table(QStringLiteral("tridu.mdb"), Location::UserFolder, std::move(t));
}

}  // namespace kv::data
