#pragma once
// A text kept inside its column of a printed table: the one rule every print follows for a
// text that its column may not hold at the size it is printed in (a lot at its field's full
// length, a designation, a label). The pieces of a text (a lot and its serial, a lot and its
// expiry) stand side by side when they fit; otherwise each starts a row of its own. A row the
// column does not hold is drawn smaller, down to the smallest size given; a row that even the
// smallest size does not hold is wrapped at its blanks, each part drawn as large as the column
// lets it, and a word that even the smallest size does not hold is cut onto as many rows as
// it needs (after a hyphen when it has one), each drawn at a size whose rows, one step apart,
// keep clear of each other, so that no letter is lost and none crosses the column's edge or
// the row under it.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kv::print {

class Printer;

struct ColumnPiece {
    QString text;
    QString before;  // printed between it and the piece before it when both share a row
};

struct ColumnRow {
    QString text;
    double size = 0;  // the font size it is drawn in
};

// The rows of the pieces in a column `room` twips wide, measured in the printer's current font,
// for rows printed `step` twips apart (0: rows of the font's own height).
std::vector<ColumnRow> column_rows(Printer& p, double room, const std::vector<ColumnPiece>& pieces,
                                   double smallest, double step = 0);

// Prints the rows of the pieces from (x, y), each row `step` twips under the one before, inside
// the column that ends at right (a gap of 40 twips is left before it); the printer's font size
// is put back. Returns the number of rows printed (at least 1 for a text, 0 for an empty one):
// the next line of the table starts under the last of them.
int print_column(Printer& p, double x, double y, double right, const std::vector<ColumnPiece>& pieces,
                 double step = 200, double smallest = 5);
inline int print_column(Printer& p, double x, double y, double right, const QString& text, double step = 200,
                        double smallest = 5) {
    return print_column(p, x, y, right, std::vector<ColumnPiece>{{text, {}}}, step, smallest);
}

// The room left before a column's edge.
constexpr double kColumnGap = 40;

// The rows of a text wrapped at its blanks so that each is at most room wide as width()
// measures it; with cutWords, a word wider than the room is cut after a hyphen, or where the
// room ends. A row that cannot be made narrower stays as it is.
QStringList wrap_rows(const QString& text, double room, const std::function<double(const QString&)>& width,
                      bool cutWords = false);

// Where rows of text printed from x keep inside the paper, within margin twips of its edges
// (out of the margin a printer cannot print): moved to the left as far as they need, and drawn
// smaller (down to smallest) only when the width of the page does not hold them. Leaves the
// printer's font at the size they take; returns the x to print them from.
double fit_in_page(Printer& p, double x, const QStringList& rows, double margin = 510, double smallest = 5);

}  // namespace kv::print
