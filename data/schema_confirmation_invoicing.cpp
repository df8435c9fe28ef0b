// The daily book of placement confirmations: each user's "tri.mdb" gathers there the
// confirmation lines of one day with the invoice and the transfer note that followed them,
// emptied and rebuilt by each build of the book.
#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

void declare_confirmation_invoicing(SchemaRegistry& r) {
    // The copied columns keep the sizes of the confirmation record they come from.
    const db::TableDef* headers = r.table(QStringLiteral("cdefou.mdb"), QStringLiteral("strcdee"));
    const db::TableDef* lines = r.table(QStringLiteral("cdefou.mdb"), QStringLiteral("strcdel"));
    Q_ASSERT_X(headers && lines, "declare_confirmation_invoicing", "the order record is declared first");
    db::TableDef book{QStringLiteral("strcahier"), {}, {}};
    for (const char* name : {"fac_aa", "fac_no", "fac_lg", "fac_ref", "fac_imm", "fac_fou", "fac_cde", "fac_rnv",
                             "fac_li1", "fac_nfou", "fac_fac", "fac_qte", "fac_lot"})
        if (const db::FieldDef* f = lines->field(QString::fromLatin1(name))) book.fields.push_back(*f);
    for (const char* name : {"fac_pat", "fac_dos", "fac_chr", "fac_nom"})
        if (const db::FieldDef* f = headers->field(QString::fromLatin1(name))) book.fields.push_back(*f);
    book.fields.push_back(text(QStringLiteral("fac_chr_nom"), 30));
    book.fields.push_back(text(QStringLiteral("fac_no_fac"), 8));
    book.fields.push_back(dbl(QStringLiteral("fac_ht")));
    book.fields.push_back(text(QStringLiteral("fac_no_bt"), 8));
    r.table(QStringLiteral("tri.mdb"), Location::UserFolder, book);
}

}  // namespace kv::data
