#include "reference/due_date.h"

#include <algorithm>
#include <cmath>

namespace kv::reference {
namespace {

// Far beyond any payment term, and still well inside the calendar QDate counts.
constexpr double kMostMonths = 1200000;

}  // namespace

QDate due_date(const QDate& invoiceDate, double a, double b, double c) {
    if (!invoiceDate.isValid()) return {};
    QDate d = invoiceDate;
    if (b > 0 && std::isfinite(b)) {
        const double whole = std::floor(b);
        const bool halfMonth = b > whole;
        if (whole == 8 || whole == 9) {
            d = d.addDays(whole == 8 ? 10 : 45);
            if (halfMonth) d = d.addDays(15);
        } else {
            const QDate month = QDate(d.year(), d.month(), 1).addMonths(static_cast<int>(std::min(whole, kMostMonths)));
            const int day = d.day();
            // The half month counts from the day kept, which the month reached may lack: the days
            // beyond its length run on into the next month.
            d = halfMonth ? month.addDays(day - 1 + 15)
                          : QDate(month.year(), month.month(), std::min(day, month.daysInMonth()));
        }
    }
    if (std::trunc(a) == 1) d = QDate(d.year(), d.month(), d.daysInMonth());
    const double fixedDay = std::trunc(c);
    if (fixedDay > 0) {
        QDate month(d.year(), d.month(), 1);
        if (d.day() > fixedDay) month = month.addMonths(1);
        d = QDate(month.year(), month.month(), static_cast<int>(std::min<double>(fixedDay, month.daysInMonth())));
    }
    return d;
}

}  // namespace kv::reference
