#pragma once
// The writes of a supplier order that the window and the demo company share: the rows of one
// line with the quantity on order of its article, the footer, and the total of the lines.

#include "platform/db/db.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

namespace kv::purchasing {

// Writes the rows of one line of an order ("cdefou.mdb" with "mondrel.mdb" attached as "m"),
// adds onOrder to the quantity on order of articleRef (none when empty), and runs mark (the
// marking of the row the line comes from), all in one transaction.
void write_order_line(const db::Database& cdefou, const std::vector<QVariantMap>& rows, const QString& articleRef,
                      double onOrder, const std::function<void(const db::Database&)>& mark = {});

// The total excluding VAT of an order: the sum of the amounts of its lines as they stand.
double order_lines_total(const db::Database& cdefou, const QString& number, const QString& year);

// Writes the footer fields into the header of an order (fields named as in the order record).
void write_order_footer(const db::Database& cdefou, const QString& number, const QString& year,
                        const QVariantMap& fields);

}  // namespace kv::purchasing
