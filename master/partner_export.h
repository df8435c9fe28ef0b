#pragma once
// The CSV export of the client and supplier lists: one procedure, two record layouts. It
// writes the list on screen (the window's recordset, from its first row, in its current
// order) into "<prefix><yyyymmdd>.csv" of the company data folder through the system's CSV
// writer, announces the file, then opens it in the spreadsheet program.

#include <QDate>
#include <QString>
#include <QStringList>

namespace kv::db {
class Recordset;
}

namespace kv::master {

// One record layout: the file-name prefix, the header line's names and, column by column,
// the field each column is read from (same count as the header).
struct ExportLayout {
    QString prefix;
    QStringList header;
    QStringList fields;
};

// The 18 columns of strclient ("Client_").
const ExportLayout& client_export_layout();
// The 8 columns of strfournis ("FOURNISSEURS_").
const ExportLayout& supplier_export_layout();

// dataFolder (ending with a separator or not) joined with prefix + day as "yyyymmdd" + ".csv".
QString export_file_path(const QString& dataFolder, const ExportLayout& layout,
                         const QDate& day);

// The values of the current row of rs in the layout's column order ("" for a missing value).
QStringList export_row(const kv::db::Recordset& rs, const ExportLayout& layout);

// The click of cmdexcel: writes the whole recordset (moved to its first row first) into the
// file of today in gv().chemin_data, shows "FICHIER <path>TERMINE", then opens the file in
// the spreadsheet program ("Acces Excel impossible " CR LF and the reason when it cannot be
// started; the file stays). Any other failure is reported by aff_erreur. Returns the path
// written, or an empty string when the file could not be written.
QString export_partner_list(kv::db::Recordset& rs, const ExportLayout& layout);

}  // namespace kv::master
