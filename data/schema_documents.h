#pragma once
// The client-document databases of the company data folder.
#include <QStringList>

namespace kv::data {

// "devis.mdb", "bontrs.mdb", "commande.mdb", "bonliv.mdb", "vente.mdb" and the archives
// "histobtr.mdb", "histoliv.mdb", "historic.mdb": each holds the headers `strface` and the
// lines `strfacl` of one kind of document.
const QStringList& document_database_files();

}  // namespace kv::data
