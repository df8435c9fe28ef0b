#pragma once
// The article extraction file of the listing: "Extraction_Article_<yyyymmdd>.csv" in the
// user's work folder, written through the system's CSV writer (data/csv.h), in one of two
// shapes chosen by the company name: the price shape (12 columns from the article row) and,
// for the company named exactly "TAMBRIX", the regulatory shape (32 columns with the
// manufacturing record, the materials, the purchase price and the labels of the codes).

#include "data/csv.h"

#include <QDate>
#include <QString>

namespace kv::db {
class Database;
class Recordset;
}  // namespace kv::db

namespace kv::master {

// The regulatory shape: the company name is "TAMBRIX", whole and with case counting.
bool uses_regulatory_extraction(const QString& companyName);

// userFolder joined with "Extraction_Article_" + day "yyyymmdd" + ".csv".
QString extraction_file_path(const QString& userFolder, const QDate& day);

kv::data::csv::Row price_extraction_header();
kv::data::csv::Row regulatory_extraction_header();

// "dd/mm/yyyy" -> "yyyy/mm/dd"; a value of any other shape (the placeholder "__/__/____" of
// a missing date, an empty text) gives an empty column.
QString extraction_date(const QString& stored);

// The line of the current article row.
kv::data::csv::Row price_extraction_row(const kv::db::Recordset& article);
// mondrel: strfabrique, strmateriaux, strparam, strclient, strfournis; fouach: strfouach.
kv::data::csv::Row regulatory_extraction_row(const kv::db::Recordset& article,
                                             const kv::db::Database& mondrel, const kv::db::Database& fouach);

// Writes the whole file from the first row of the selection to its last, replacing a file of
// the same name only once it is complete. The Database of "fouach.mdb" is used only for the
// regulatory shape. Returns the number of articles written, or -1 with a French description in
// *error when the file cannot be written (a database error is raised to the caller).
int write_article_extraction(kv::db::Recordset& selection, const QString& companyName,
                             const kv::db::Database& mondrel, const kv::db::Database& fouach,
                             const QString& path, QString* error = nullptr);

}  // namespace kv::master
