#pragma once
// The writes of a supplier order that the window and the demo company share: the rows of one
// line with the quantity on order of its article, the footer, and the total of the lines.

#include "data/loaded_card.h"
#include "platform/db/db.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace kv::purchasing {

// The header row a window writes an order's lines under: the order's number, year, supplier
// and date, and the row it opened or created (0: any header row of that number and year). A
// number given back and taken again since names another header, even in the same row.
struct OrderHeaderRow {
    QString number, year, supplier, date;
    qint64 row = 0;
};
// What stands of that header row in "cdefou.mdb": there, gone, or transferred ("T").
enum class OrderHeaderState { Open, Gone, Transferred };
OrderHeaderState order_header_state(const db::Database& cdefou, const OrderHeaderRow& header);
// The refusal of a line (or what `refused` names) under an order that another desk deleted or
// transferred meanwhile.
QString order_gone_text(const QString& number, OrderHeaderState state, const QString& refused);

// Writes the rows of one line of an order ("cdefou.mdb" with "mondrel.mdb" attached as "m"),
// adds onOrder to the quantity on order of articleRef (none when empty), and runs mark (the
// marking of the row the line comes from), all in one transaction. With a header given, its
// row is checked in that transaction first: an order deleted or transferred meanwhile gets
// nothing (no line, no quantity on order), and its state is returned.
OrderHeaderState write_order_line(const db::Database& cdefou, const std::vector<QVariantMap>& rows, const QString& articleRef,
                      double onOrder, const std::function<void(const db::Database&)>& mark = {},
                      const OrderHeaderRow& header = {});
// A line as its frame showed it for a change of its prices (`line`: its row of "cdefou.mdb",
// read when the frame opened): the reference, the remaining quantity and the prices.
data::LoadedCard order_line_card(const db::Recordset& line);
struct OrderLinePrices {
    double pa = 0, px = 0, remx = 0, pv = 0, ht = 0, ttc = 0;
};
// Writes the prices of the line row `row`, in one transaction. With the line as shown, a line
// another desk changed or deleted since throws CardChanged; with its header, an order deleted
// or transferred meanwhile is refused the same way, its state named. Nothing is then written.
void write_order_line_prices(const db::Database& cdefou, qint64 row, const OrderLinePrices& prices,
                             const data::LoadedCard* shown = nullptr, const OrderHeaderRow& header = {});

// The placeholder line "000" of an order, written only under its header row, once.
OrderHeaderState write_order_placeholder(const db::Database& cdefou, const OrderHeaderRow& header);

// The total excluding VAT of an order: the sum of the amounts of its lines as they stand.
double order_lines_total(const db::Database& cdefou, const QString& number, const QString& year);

// Writes the footer fields into the header of an order (fields named as in the order record)
// with its total excluding VAT (fac_ht) as the lines stand, read in the write's transaction;
// returns that total. An order deleted or transferred meanwhile (its header row as `header`
// names it) throws data::CardChanged naming it, and nothing is written.
double write_order_footer(const db::Database& cdefou, const OrderHeaderRow& header, const QVariantMap& fields);

}  // namespace kv::purchasing
