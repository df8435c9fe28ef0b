// Tables of the invoice statements and the due-date listing: the second sales database that
// company ZJ keeps beside "vente.mdb", and the user's work copy of the invoice headers keyed
// on their due date.
#include "data/schema.h"
#include "data/schema_declarations.h"
#include "data/schema_documents.h"

namespace kv::data {

void declare_statements(SchemaRegistry& r) {
    // "doranel.mdb": invoices and credit notes of the second sales ledger, in the layout of
    // "vente.mdb".
    r.table(QStringLiteral("doranel.mdb"), Location::DataFolder,
            documents_header_table(QStringLiteral("strface"), false, true));
    r.table(QStringLiteral("doranel.mdb"), Location::DataFolder,
            documents_lines_table(QStringLiteral("strfacl"), false));

    // "tridu.mdb": the headers copied for the due-date listing; tri_datf holds the key of the
    // due date there, which the listing selects and sorts on with the client.
    db::TableDef t = documents_header_table(QStringLiteral("strface"), false, false);
    t.indexes = {{QStringLiteral("idx_tridu_ech"), {QStringLiteral("fac_clt"), QStringLiteral("tri_datf"),
                                                    QStringLiteral("fac_no")}, false},
                 {QStringLiteral("idx_tridu_datf"), {QStringLiteral("tri_datf")}, false}};
    r.table(QStringLiteral("tridu.mdb"), Location::UserFolder, std::move(t));
}

}  // namespace kv::data
