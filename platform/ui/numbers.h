#pragma once
// Numbers as the operator types and reads them: the French decimal comma, blanks between
// groups of digits. A decimal point is accepted as well, so that "1234.56" typed on a keypad
// means the same as "1234,56".

#include <QString>
#include <optional>

namespace kv::ui {

// "1234,56", "1 234,56", "1234.56", "-3", "+2", ",5" are numbers; "", "12a", "1,2,3",
// "1.234,56" (two decimal marks), "1e3" are not.
std::optional<double> parse_number(const QString& text);

// The number a text begins with, as files from other programs and typed codes are read:
// blanks and tabs anywhere are skipped, then an optional sign, digits and at most one "." are
// read; the first other character (a comma included) ends the number. A text that does not
// begin with a number reads as 0 ("12,50" -> 12, "1 234,50" -> 1234, "R" -> 0).
double number_at_start(const QString& text);

// The one rounding of money and of every value shown with a fixed number of decimals: half
// away from zero to `decimals` places (0 to 9), with a tolerance so that a value whose decimal
// form ends in 5 but is stored just below it rounds up: 2.675 -> 2.68, -2.675 -> -2.68,
// 1.005 -> 1.01, 87.49125 -> 87.49. Every amount the system computes, stores or totals goes
// through it at the points where its rules round.
double round_half_away(double value, int decimals);
// Money to the cent: round_half_away(value, 2).
inline double round_money(double value) { return round_half_away(value, 2); }

// The same rounding as an SQL expression over `expr`, for the work tables filled by one
// INSERT ... SELECT: half away from zero to `decimals` places (0 to 9) with the same tolerance;
// NULL stays NULL.
QString round_half_away_sql(const QString& expr, int decimals);

// The value rounded as round_half_away does, written with a decimal comma and no grouping: 1234.5, 2 -> "1234,50".
QString format_number(double value, int decimals);

}  // namespace kv::ui
