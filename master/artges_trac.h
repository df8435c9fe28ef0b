#pragma once
// Where the units of one tracked reference are: the summary by lot and sterilisation number,
// the detail of a lot by depot, the documents of the units of a depot, and the stock still
// held, gathered into the user's work tables of "tri.mdb".
//
// The main database, the zone product databases and the archive are attached to the work
// database and read by one statement each, in one transaction, so that a request either
// rebuilds its table whole or leaves it as it was. Rows read in different databases are
// never merged: each database gives its own groups.

#include "platform/db/db.h"

#include <QString>
#include <QVariant>
#include <vector>

namespace kv::master::trac {

// One product database read by a request: its file and the label its summary rows carry
// (the zone-wide summary marks each row with it).
struct ProductBase {
    QString label;  // "000", "KOD", ..., "HIS"
    QString path;
};

// The zones whose product databases the traceability and the stock view read, in this order.
const QStringList& trace_zones();

// The product databases: "mondrel.mdb" ("000"), then, with `zones`, the database of each zone
// of trace_zones() that is a code of list "Z" (a zone missing from the list is passed over: its
// name could not safely become a file name; its file missing, the request fails), then the
// database of every other zone of list "Z" that exists, in the list's order. The archive is
// not included.
std::vector<ProductBase> product_bases(const db::Database& mondrel, const QString& dataFolder, bool zones);
ProductBase archive_base(const QString& dataFolder);
// For a user who does not work by zone, a recall reads every file that holds units on line:
// "mondrel.mdb" ("000"), then the database of each zone of trace_zones() that is a code of list
// "Z", then that of every other zone of list "Z", each only when it exists; the zones whose
// database is absent are named in `missing`.
std::vector<ProductBase> recall_bases(const db::Database& mondrel, const QString& dataFolder, QStringList* missing);

// The user's "tri.mdb" with the work tables of the traceability and the stock view (the file
// and the tables are created when missing).
db::Database open_work(const QString& userFolder);

// Sort key of a date or sterilisation number: the last four characters, then the two that
// start at the fourth, then the first two ("12/05/2020" gives "20200512").
QString sort_key(const QString& text);
// The same as an SQL expression over a column or expression of the caller's code.
QString sort_key_sql(const QString& expression);

// The invoice box as the ZK options use it: a number is written on six digits with leading
// zeros ("12" gives "000012"); any other text stays as typed.
QString invoice_box_text(const QString& typed);

// Filters of a summary read: the period on the unit's document date key, the invoice number
// and the depot. Empty texts and the open keys filter nothing.
struct Filter {
    QString firstKey = QStringLiteral("00000000");
    QString lastKey = QStringLiteral("99999999");
    QString invoice;  // formatted; "" or "000000" is no filter
    QString depot;
    bool periodAlways = false;  // the archive is always read within the period, open keys included
};

// One database of a summary: its file, the label written into `dep` (a null QVariant for no
// label), and the filter it is read with.
struct SummarySource {
    ProductBase base;
    QVariant dep;
    Filter filter;
};

struct SummaryResult {
    std::vector<int> units;  // units read in each source, in the order of the sources
    int rows = 0;            // rows written
    QString lastLib;         // Lib of the last row written
};

// Empties `tracabilite` and writes one row per lot and sterilisation number of each source
// (exact comparison, letter case included), with its four counts. Every source is attached
// before anything is emptied: a missing file ends the request with the table as it was.
SummaryResult build_summary(const db::Database& tri, const QString& reference,
                            const std::vector<SummarySource>& sources);

// Empties `tracadetail` and writes, for each database, one row per depot of the units of the
// lot and sterilisation number ("ns" and "00000000" for an empty sterilisation number).
// Returns the rows written.
int build_detail(const db::Database& tri, const QString& reference, const QVariant& lot,
                 const QVariant& ste, const std::vector<ProductBase>& bases);

// Empties `tracadoc` and writes one row per unit of the lot, sterilisation number and depot
// with the documents it passed through; a sterilisation number "ns" stands for the units
// whose number is empty. A unit placed on a confirmation names it and its patient, read in the
// confirmations beside the unit's file. Returns the rows written.
int build_documents(const db::Database& tri, const QString& reference, const QVariant& lot,
                    const QVariant& ste, const QVariant& depot, const std::vector<ProductBase>& bases);

struct StockResult {
    std::vector<int> units;  // units counted in each database
    int total = 0;
};

// Empties `cumul` and writes one row per lot, sterilisation number, state and depot of the
// units not sold (state other than "O") of each database, with their number.
StockResult build_stock(const db::Database& tri, const QString& reference, const std::vector<ProductBase>& bases);

}  // namespace kv::master::trac
