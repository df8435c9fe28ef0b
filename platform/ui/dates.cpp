/*
 * Turns day-first date text into sort keys and QDate values and back, with no stored state; bad
 * input yields an invalid date, false or the empty mask.
 */
#include "platform/ui/dates.h"

#include <cstdlib>

#include <QRegularExpression>

namespace kv::ui {

QString date_sort_key(const QString& date) {
    // Positions are fixed and nothing is checked: text cut short gives a shorter key.
    return date.mid(6, 4) + date.mid(3, 2) + date.mid(0, 2);
}

QDate parse_french_date(const QString& text) {
    static const QRegularExpression shape(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4})$"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch()) return {};
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    return d.isValid() ? d : QDate();
}

bool year_out_of_reach(const QDate& date) {
    // An invalid QDate has year 0, so without the validity test it would count as out of reach.
    return date.isValid() && std::abs(date.year() - QDate::currentDate().year()) > 20;
}

bool month_out_of_reach(const QString& month) {
    static const QRegularExpression shape(QStringLiteral("^\\s*\\d{1,2}/(\\d{4})\\s*$"));
    const QRegularExpressionMatch m = shape.match(month);
    // The difference is signed, so past years always pass.
    return m.hasMatch() && m.captured(1).toInt() - QDate::currentDate().year() > 20;
}

QString format_french_date(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : empty_date();
}

}  // namespace kv::ui
