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

// The value rounded half away from zero to `decimals` places (with a tolerance so that
// 2.675 gives "2,68"), written with a decimal comma and no grouping: 1234.5, 2 -> "1234,50".
QString format_number(double value, int decimals);

}  // namespace kv::ui
