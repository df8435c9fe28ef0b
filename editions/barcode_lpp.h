#pragma once
// The reimbursement codes of a line as the barcode editions print them: the height a line
// reserves for its column of codes, the seven-digit codes of the field (at most five), and the
// rows of a code's label.

#include <QString>
#include <QStringList>

namespace kv::editions {

// True when every character of the trimmed field is a decimal digit (the empty text too).
bool lpp_numeric(const QString& tip);

// The height reserved before a line for its codes: 0 for no field, the empty text or
// "0000000"; 400 for a field that is not numeric; else 900 up to seven digits, 2000 up to
// fourteen, 3100 beyond.
double hauteur_lpp(const QString& tip, bool isNull = false);

// The codes of a numeric field: seven characters each from the trimmed field, at most five.
QStringList lpp_codes(const QString& tip);

// The rows of a label: one row up to 40 characters; a longer one is cut at the last blank
// before its 41st character into a first row (up to that blank) and the rest, trimmed. A label
// without a blank at or after position 41, or whose cut would leave an empty first row, stays
// on one row.
QStringList lpp_label_rows(const QString& label);

}  // namespace kv::editions
