#pragma once
// The daily book of placement confirmations: every line of the confirmations of one day,
// gathered into the user's work table `strcahier` with its patient, file number,
// establishment, surgeon, the invoice that sold its units and the transfer note that renewed
// it; its sort on one column, and its printout on landscape pages.

#include "platform/db/db.h"

#include <QString>
#include <QStringList>

namespace kv::print {
class Printer;
}

namespace kv::confirmations {

// The databases the book reads (paths) and the work database it writes.
struct CahierFiles {
    QString confirmations, mondrel, vente, bontrs;
};

// Empties `strcahier` and writes one row per confirmation line of the day (dd/mm/yyyy), in one
// transaction. Returns the confirmations of the day; with none, the work table is left as it
// was and nothing is written.
int build_daily_book(const db::Database& work, const CahierFiles& files, const QString& date);

// The grid's columns: captions and the field each shows (a header click sorts on it).
const QStringList& cahier_captions();
const QStringList& cahier_fields();
// The query of the book in an order: the first build's order for an empty field or a field
// outside the list, else that field alone.
QString cahier_query(const QString& sortField = QString());

// Prints the book of the date in the order of the query on the printer (landscape); the
// document is ended. Returns the rows printed.
int print_daily_book(print::Printer& out, const db::Database& work, const QString& query, const QString& date);

}  // namespace kv::confirmations
