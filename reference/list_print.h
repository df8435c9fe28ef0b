#pragma once
// The printed lists of the reference tables: portrait, a page head with the title centred and a
// rule of 150 underscores at 250 twips, one line per row 200 twips below the previous one, a
// new page with its head once the line passes the window's threshold, and a closing rule of
// 170 underscores 250 twips below the last row.

#include <QString>

class QWidget;

namespace kv::print {
class Printer;
}

namespace kv::reference {

class ListPrint {
public:
    // firstLine: the line position right after a page head (the first row prints 200 below it).
    ListPrint(print::Printer& printer, const QString& title, double threshold, double firstLine = 700,
              double titleSize = 12);

    void pageHead();
    // Moves to the next row's line and returns its position.
    double nextLine();
    // After a row, when another follows: starts a new page with its head past the threshold.
    void afterRow();
    // The closing rule, in the given font size.
    void closingRule(double fontSize);
    double y() const { return y_; }

private:
    print::Printer& p_;
    QString title_;
    double threshold_, firstLine_, titleSize_;
    double y_ = 0;
};

// The printer dialog of a list print: false when the operator cancelled (nothing is reported).
bool list_print_dialog(QWidget* owner);

}  // namespace kv::reference
