#pragma once
// The texts an edition prints: amounts in their masks (French comma, no grouping, half away
// from zero), whole quantities, the VAT cut to the cent, the reimbursement-code text and the
// expiry of a unit.

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/print/column_text.h"

namespace kv::editions {

// "####0.00", "#####0.00", "######0.00", "#0.00": two decimals, at least one integer digit.
QString fmt_amount(double value);
// "##0", "###0": the value rounded to a whole number.
QString fmt_whole(double value);
// "#######.00": no integer digit below 1 (",50"); serves only to measure the euro amount.
QString fmt_no_int(double value);
// A number as stored, without a mask: its significant digits and the French comma (12,5).
QString fmt_plain(double value);
// A value rounded to the cent as a mask shows it and read back.
double to_cent(double value);
// Cut to the cent: the greatest multiple of 0.01 not above the value (12.349 -> 12.34,
// -12.341 -> -12.35), with a tolerance against binary error (0.29 stays 0.29).
double cut_cent(double value);
// The reimbursement-code text of a line: "LPP : " and the seven-digit codes, or
// "Code TIPS : " and the text as stored when it holds anything but digits.
QString reimbursement_text(const QString& tip, int maxGroups = 4);
// The expiry "yyyy/mm" of a unit printed as "mm/yyyy".
QString expiry_text(const QString& dpr);
// The rows of a free text: cut at each carriage return, the next row two characters later;
// the last row is the rest (empty when the text ends with a line break).
QStringList memo_rows(const QString& memo);
// The rows of a text wrapped at its blanks by its printed width (the printer's column rule).
using print::wrap_rows;
// A date field that holds a date: neither empty nor the program's empty date "__/__/____"
// (nor the older "  /  /").
bool has_date(const QString& date);
// The three legal mentions under the payment terms: the general terms of sale at the
// company's web address, the late-payment penalties, no discount for early payment.
QStringList legal_mentions(const QString& webAddress);

}  // namespace kv::editions
