#pragma once
// The product extraction file "Extraction_produits_<yyyymmdd>.csv" of the user's work folder:
// one line per unit of the work copy, in the short layout (7 columns) or, for the company
// "TAMBRIX", the long layout (19 columns, with the lot's derogation, the technical notes of a
// manufactured reference, the supplier, the depot client and the depot label looked up in the master
// database). Written through the shared CSV writer.

#include "platform/db/db.h"

#include <QDate>
#include <QString>

namespace kv::products {

QString product_extraction_path(const QString& userFolder, const QDate& day);
bool uses_long_extraction(const QString& companyName);

// Writes the file from the work copy, read in the given order (that of the counts). Returns the lines written,
// or -1 with the French reason in *error.
int write_product_extraction(const db::Database& work, const db::Database& master, const QString& companyName,
                             const QString& order, const QString& path, QString* error);

// "000" on a depot code that is a number; any other text unchanged.
QString depot_mask(const QString& code);
// "0000/00/00" on an eight-digit sort key; any other text unchanged.
QString date_key_mask(const QString& key);

}  // namespace kv::products
