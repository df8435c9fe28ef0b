#pragma once
// The due date of a document from the three numbers of its payment mode.

#include <QDate>

namespace kv::reference {

// Due date of a document dated invoiceDate under a payment mode (A, B, C), in this order:
// - B from 1 to 7: that many months later, the day brought back to the last day of a shorter
//   month; B = 8 adds 10 days, B = 9 adds 45 days; any other B adds nothing;
// - A = 1: the last day of the month reached;
// - C above 0: when the day reached is past C, the next month; then the day C, or the last day
//   of that month when it has no day C (C = 31 in April gives the 30th).
// The calendar is the real one (2100 is not a leap year). An invalid date gives an invalid date.
QDate due_date(const QDate& invoiceDate, int a, int b, int c);

// The same rule for a B that may hold a half month (1.5, 0.5): its whole part as above, then
// fifteen days more for a fractional part, then A and C.
QDate due_date_half_month(const QDate& invoiceDate, double a, double b, double c);

}  // namespace kv::reference
