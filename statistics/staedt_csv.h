#pragma once
// The statistics CSV file: the selected lines of statd, in the selection's order, with the
// names of the surgeon, the representative and the supplier, semicolon-separated, every value
// followed by ";", padded as the spreadsheet users read it. Text values go through the
// system's CSV writer (quoted when they hold a separator, a quote or a line break; a formula
// lead disarmed); numbers are written with the decimal comma.

#include "statistics/staedt_rows.h"

#include <QDate>
#include <QString>

namespace kv::statistics {

// "Statistiques_" + the day as "yyyymmdd" + ".csv" in the user folder.
QString csv_path(const QString& userFolder, const QDate& day);

// The header line (without its line end).
QString csv_header(const QString& kind);
// The line of the current row (without its line end).
QString csv_line(const StatCursor& c, Labels& labels, const QString& kind);

// Writes the file from the first row to the end (the cursor is left past its last row),
// replacing a file of that name. False with a French description in *error when it cannot
// be written; nothing is left half-written.
bool write_statistics_csv(const QString& path, StatCursor& c, Labels& labels, const QString& kind,
                          QString* error = nullptr);

}  // namespace kv::statistics
