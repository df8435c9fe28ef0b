#pragma once
// The stock side of a supplier delivery, apart from the screen: the article as the delivery
// reads it, the weighted average purchase price, the months of sterilisation and expiry, the
// commit of one delivered order line (units with their registration numbers or a stock
// movement, the article, the order line, the lot trail and the purchase catalogue, in one
// transaction), the register of delivery notes, and the closing and balancing of an order.

#include "platform/db/db.h"
#include "products/stock_entry.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kv::purchasing {

// ---- The article as the delivery takes it (defaults when a field has no value).

struct DeliveryArticle {
    bool found = false;
    QString reference, supplierRef, tariff = QStringLiteral("H"), follow, label, tips, lpp, homologation;
    QString sterile = QStringLiteral("N"), kind, pieces = QStringLiteral("O");
    double salePrice = 0;
    QString ean = QStringLiteral("_____________");
};
// The article of a reference in "mondrel.mdb" (the EAN code only for the company JX).
DeliveryArticle read_delivery_article(const db::Database& mondrel, const QString& reference,
                                      const QString& companyCode);

// ---- Average purchase price.

struct StockAfter {
    double stock = 0;
    std::optional<double> average;  // the new average; nothing when it stays as it was
};
// A delivered line of q at price u: the stock on hand counts at its average (none counts as
// 0), the average is (value + u × q) / new stock, to the cent, and changes only when both the
// new stock and the new value are above 0.
StockAfter stock_after_delivery(std::optional<double> stock, std::optional<double> average, double q, double u);
// One unit of a delivery file at its price (none when the file gave no price): the stock grows
// by one; the average is recomputed when the new stock and value are other than 0.
StockAfter stock_after_file_unit(std::optional<double> stock, std::optional<double> average,
                                 std::optional<double> price);

// ---- Months "mm/yyyy".

// "5/2023" -> "05/2023"; "52023" and "052023" -> "05/2023"; other texts as they are.
QString normalise_month(const QString& month);
// The month number of "mm/yyyy" (0 when it cannot be read).
int month_of(const QString& month);
int year_of(const QString& month);
// The sort key "yyyymm" of "mm/yyyy".
QString month_key(const QString& month);
// The expiry proposed for a sterilisation month: one month less, five years later (January
// gives December four years later). "2/2028", or "02/2028" with twoDigits.
QString proposed_expiry(const QString& sterilMonth, bool twoDigits);
// A month "mm/yyyy" with a month from 1 to 12, as stored and checked at the commit.
bool month_valid(const QString& month);

// ---- One delivered order line.

struct DeliveredLine {
    // The order shown.
    QString order, year, line, orderDate, plannedDate, supplier, supplierName;
    QString clientOrder = QStringLiteral("000000");  // fac_blv: the client order it was made for
    // The delivery note.
    QString note, date;
    // What the operator typed.
    QString reference;
    QString quantity;          // whole number, 0 and above
    double price = 0;          // the price stored (the Swiss-franc price for the company CH)
    double typedPrice = 0;     // the price in the order's currency (purchase catalogue)
    QString depot = QStringLiteral("001"), lot, derogation, sterilNumber, sterilMonth, expiryMonth,
        sterilIndex, memo;
    bool sterile = false;      // the months are kept (the article is sterile)
    // The quantity left to deliver that the operator was shown when they chose to deliver more
    // than it (an order for stock). A quantity above what the line has left when it is
    // committed is otherwise refused, and so is one above it when the line has changed since.
    std::optional<double> overRemaining;
};

struct DeliveryResult {
    bool ok = false;
    QString message;        // the refusal, French, when !ok
    QStringList numbers;    // registration numbers created, in order
    bool movement = false;  // a stock movement was written instead of units
    bool stale = false;     // refused because the order line is not as the desk showed it
    QString lastRegistration() const { return numbers.isEmpty() ? QString() : numbers.back(); }
};

// Commits one delivered line: an article followed unit by unit gets one unit per piece with
// consecutive registration numbers (the one allocation of the stock entry, over every product
// database of the company, under the master's write lock; refused when the month's sequence
// cannot hold them), any other article one entry movement; then the article's stock, last and
// average purchase price and quantity on order, the order line's delivered and remaining
// quantities, the lot trail and the purchase catalogue of the company TAMBRIX. Everything is
// checked first and written in one transaction over "mondrel.mdb", "cdefou.mdb" and
// "fouach.mdb": a refusal or a failure leaves nothing written. The quantity is checked in that
// transaction against what the order line has left then (another desk may have delivered it
// meanwhile), and a line no longer there takes nothing.
DeliveryResult deliver_line(const db::Database& mondrel, const products::EntryContext& context,
                            const DeliveredLine& line);

// ---- The register of delivery notes ("cptfou.mdb").

// Registers a note unless the same supplier's note of that number and date is registered.
// True when a row was added.
bool register_delivery_note(const db::Database& cptfou, const QString& number, const QString& date,
                            const QString& supplier);

// ---- Closing and balancing.

// Lines of an order with something left to deliver (placeholder "000" left out).
int lines_to_deliver(const db::Database& cdefou, const QString& order, const QString& year);
// Closes the order ("T") when nothing is left to deliver; true when it was closed.
bool close_when_delivered(const db::Database& cdefou, const QString& order, const QString& year);
// Gives up what remains of an order: its header closed, every remaining quantity set to 0 and
// taken off the quantity on order of its article, in one transaction. The ordered quantities
// and the stock stay.
void balance_order(const db::Database& cdefou, const QString& order, const QString& year);

// "yyyymmdd" of "dd/mm/yyyy" by position.
QString delivery_sort_key(const QString& date);

}  // namespace kv::purchasing
