#pragma once
// Dates as the windows store them: text "dd/mm/yyyy", the empty mask "__/__/____" when not
// set, and a sort key "yyyymmdd" ("________" for the empty mask) kept beside them.

#include <QDate>
#include <QString>

namespace kv::ui {

inline QString empty_date() { return QStringLiteral("__/__/____"); }
inline QString empty_sort_key() { return QStringLiteral("________"); }

// The sort key of a stored date: its characters 7 to 10, then 4 and 5, then 1 and 2
// ("25/12/2024" -> "20241225", "__/__/____" -> "________").
QString date_sort_key(const QString& date);

// A real calendar date written exactly "dd/mm/yyyy" ("31/02/2024" and partly typed masks
// give an invalid QDate).
QDate parse_french_date(const QString& text);

// A year more than 20 years from today's (before or after): no date a user means to type.
bool year_out_of_reach(const QDate& date);

// A month "mm/yyyy" (an expiry, a sterilisation) whose year lies more than 20 years ahead of
// today's: a typing slip ("03/2929") that no unit keeps. False for a month not typed whole.
bool month_out_of_reach(const QString& month);

// The first year a period's bound (a search from, a statement from) takes.
inline constexpr int kFirstPeriodYear = 1900;

// "dd/mm/yyyy", or the empty mask for an invalid date.
QString format_french_date(const QDate& date);

}  // namespace kv::ui
