#pragma once
// The shared printer dialog that print runs call before printing.

#include <QString>
#include <cstdint>

class QWidget;

namespace kv {

namespace print {
class Printer;
}

// Lets the operator choose the printer, the copies, the duplex mode and the orientation, and
// applies the choice to the current printer (kv::print::current_printer()). The dialog is
// preset from the current printer and modal to owner; flags go to the dialog (0: the standard
// dialog).
//
// Nothing is raised on a cancel: the current error number becomes 32755
// (kv::print::err::Cancel), which the caller reads right after the call, and the current
// printer keeps its settings. On a confirmation the current error is cleared. In every case
// gv().imp_ok is "O" on return. The dialog also offers a PDF file as a printer (the only one
// when no printer is installed): choosing it makes a printer that writes that file current.
void choix_imprimante(QWidget* owner, int16_t flags);

// A figure printed with its right edge at `right` on the line y, in the current font, and kept
// clear of the column rule at `left`: a figure too wide for its column is printed in a smaller
// size (the font is put back after it) rather than across the rule.
void print_right_within(print::Printer& p, double left, double right, double y, const QString& text);
// The same from the left edge: the text starts at left and ends before right (less a gap).
// A text that the smallest size (5 points unless given) does not hold is cut at the column's
// edge.
void print_left_within(print::Printer& p, double left, double right, double y, const QString& text,
                       double smallest = 5);
// A rule of `chars` underscores (or of the character given) to be printed from x in the
// current font, cut where it would pass the page's printable width.
QString rule_within(const print::Printer& p, double x, int chars, QChar c = QLatin1Char('_'));

}  // namespace kv
