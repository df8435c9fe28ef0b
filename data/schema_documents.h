#pragma once
// The client-document databases of the company data folder.
#include "platform/db/db.h"

#include <QStringList>

namespace kv::data {

// "devis.mdb", "bontrs.mdb", "commande.mdb", "bonliv.mdb", "vente.mdb" and the archives
// "histobtr.mdb", "histoliv.mdb", "historic.mdb": each holds the headers `strface` and the
// lines `strfacl` of one kind of document.
const QStringList& document_database_files();

// The header and line layouts every document database shares, for the tables of that layout
// declared elsewhere (work copies of the headers, the second sales database).
db::TableDef documents_header_table(const QString& table, bool clientOrders, bool invoices);
db::TableDef documents_lines_table(const QString& table, bool clientOrders);

}  // namespace kv::data
