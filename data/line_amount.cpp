/*
 * Gives an invoice line's amount in two forms that round in the same order, C++ and SQL text; the
 * SQLite function calls the C++ one.
 */
#include "data/line_amount.h"

#include "platform/db/db.h"
#include "platform/ui/numbers.h"

#include <sqlite3.h>

namespace kv::data {

double line_amount(double unitPrice, double quantity) {
    // The price is rounded before multiplying: 2.344 times 3 gives 7.02, not 7.03.
    return ui::round_money(quantity * ui::round_money(unitPrice));
}

namespace {
void line_amount_function(sqlite3_context* c, int, sqlite3_value** a) {
    if (sqlite3_value_type(a[0]) == SQLITE_NULL || sqlite3_value_type(a[1]) == SQLITE_NULL) {
        sqlite3_result_null(c);
        return;
    }
    sqlite3_result_double(c, line_amount(sqlite3_value_double(a[0]), sqlite3_value_double(a[1])));
}
}  // namespace

void define_line_amount_function(const kv::db::Database& db) {
    db.defineFunction(kLineAmountFunction, 2, &line_amount_function);
}

QString line_amount_sql(const QString& unitPrice, const QString& quantity) {
    // The parentheses keep a compound quantity such as "a + b" whole under the multiplication.
    return ui::round_half_away_sql(QStringLiteral("(%1) * %2").arg(quantity, ui::round_half_away_sql(unitPrice, 2)), 2);
}

}  // namespace kv::data
