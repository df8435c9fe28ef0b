#include "reference/due_date.h"

#include <algorithm>
#include <cmath>

namespace kv::reference {

QDate due_date(const QDate& invoiceDate, int a, int b, int c) {
    if (!invoiceDate.isValid()) return {};
    QDate d = invoiceDate;
    if (b >= 1 && b <= 7) {
        d = d.addMonths(b);  // keeps the day, or the last day of a shorter month
    } else if (b == 8) {
        d = d.addDays(10);
    } else if (b == 9) {
        d = d.addDays(45);
    }
    if (a == 1) d = QDate(d.year(), d.month(), d.daysInMonth());
    if (c > 0) {
        QDate month(d.year(), d.month(), 1);
        if (d.day() > c) month = month.addMonths(1);
        d = QDate(month.year(), month.month(), std::min(c, month.daysInMonth()));
    }
    return d;
}

QDate due_date_half_month(const QDate& invoiceDate, double a, double b, double c) {
    if (!invoiceDate.isValid()) return {};
    const double whole = std::floor(b);
    QDate d = due_date(invoiceDate, 0, static_cast<int>(whole), 0);
    if (b - whole > 0) d = d.addDays(15);
    return due_date(d, static_cast<int>(a), 0, static_cast<int>(c));
}

}  // namespace kv::reference
