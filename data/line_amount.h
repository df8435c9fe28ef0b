#pragma once
// The amount before tax of an invoice line, as the line works it out: the unit price before
// tax to the cent, times the quantity, to the cent. The invoice line computes its own amount
// with it, and the builds over stored lines (the statistics, the commissions) compute a line's
// amount before discount with it, so that a line without a discount has the same amount in
// both to the cent, whatever decimals its stored unit price carries.

#include <QString>

namespace kv::db {
class Database;
}

namespace kv::data {

double line_amount(double unitPrice, double quantity);

// The SQL function kv_line_amount(unit price, quantity) of the connection, computed by
// line_amount over the row's stored values: NULL when either is NULL.
inline const QString kLineAmountFunction = QStringLiteral("kv_line_amount");
void define_line_amount_function(const kv::db::Database& db);
// The same computation as an SQL expression over two expressions of a row (the rounding of
// kv::ui::round_half_away_sql), for a statement run where the function is not defined.
QString line_amount_sql(const QString& unitPrice, const QString& quantity);

}  // namespace kv::data
