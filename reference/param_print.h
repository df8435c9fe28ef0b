#pragma once
// The outputs of a coded list: its printed listing and its CSV export.

#include "data/csv.h"
#include "platform/db/db.h"

#include <QDate>
#include <QString>
#include <vector>

namespace kv::print {
class Printer;
}

namespace kv::reference::param {

// "PARAMETRES_" + menu code + "_" + yyyymmdd + ".csv".
QString export_file_name(const QString& menuCode, const QDate& day);
// "code,libelle", and "Représentant" for the surgeons (list "H").
data::csv::Row export_header(const QString& letter);
// One line per row of the recordset, from its first row: code, label (and the representative
// for the surgeons).
std::vector<data::csv::Row> export_rows(db::Recordset& rows, const QString& letter);

// The printed list: page head with the caption, one line per row at size 7 (code at X 200,
// label at X 1000, and at X 5000 the account of company KJ's article families or the family of
// the depots and article families of companies JV, JX, QX and CH), a new page past 12000, the
// closing rule. Nothing is printed for an empty list. The document is ended.
void print_list(print::Printer& printer, db::Recordset& rows, const QString& caption,
                const QString& menuCode, const QString& company);

}  // namespace kv::reference::param
