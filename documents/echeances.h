#pragma once
// The listing of invoices by due date: the invoice headers of the current sales ledger (and of
// company ZJ's second one) copied into the user's work database "tridu.mdb" with the key of
// their due date, then read back for a period of due dates, client by client, earliest due
// date first, with the amount still due, a total per client and a grand total on paper.

#include "documents/statements_rules.h"
#include "platform/db/db.h"

#include <QString>
#include <vector>

namespace kv::print {
class Printer;
}

namespace kv::documents::echeances {

// Opens the user's "tridu.mdb" (made from the schema registry when missing).
db::Database open_work_copy(const QString& userFolder);

// Empties the work table and copies into it, in one transaction, the headers of each source
// database (one client unless `client` is "000000"), each with tri_datf the key of its due
// date (empty when the due date is). Returns the number of headers copied.
int rebuild_work_copy(const db::Database& tridu, const QStringList& sourcePaths, const QString& client);

// The rows of the work copy due from deb to fin, both included, ordered by client, due date
// and number.
std::vector<statements::Invoice> select_due(const db::Database& tridu, const QString& deb, const QString& fin,
                                            const QString& client);

// The next window page: one client, 17 lines, its total when it is done ("Avoir N° : " or
// "Facture N° : ", amount at 7000, "Non Editée" when never printed, due date at 8000).
statements::ScreenPage due_screen_page(const std::vector<statements::Invoice>& sel, statements::ScreenCursor& c);

// The printed listing on `p` (left open). Returns the grand total.
double print_due_listing(print::Printer& p, const std::vector<statements::Invoice>& sel, const QString& debText,
                         const QString& finText);

}  // namespace kv::documents::echeances
