#pragma once
// The due date of a document from the three numbers of its payment mode.

#include <QDate>

namespace kv::reference {

// Due date of a document dated invoiceDate under a payment mode (A, B, C), in this order:
// - the whole part of B: 8 adds 10 days, 9 adds 45 days; any other value from 1 up is that many
//   months later (past December into the next years), the day of the month kept;
// - a fractional part of B (a half month, whatever its size) adds 15 days to the day kept, before
//   that day is brought into its month: 31/01 with B = 1.5 is "31/02" + 15, the 18th of March;
// - without one, a day the month reached lacks becomes its last day (31/01 + 1 month: 28/02);
// - A = 1: the last day of the month reached;
// - C above 0: when the day reached is past C, the next month; then the day C, or the last day
//   of that month when it has no day C (C = 31 in April gives the 30th).
// Empty numbers are passed as 0; a B below 0 adds nothing. The calendar is the real one (2100 is
// not a leap year). An invalid date gives an invalid date.
QDate due_date(const QDate& invoiceDate, double a, double b, double c);

}  // namespace kv::reference
