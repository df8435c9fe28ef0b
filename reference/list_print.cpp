/*
 * Tracks the line position y_ of a printed list; the order is pageHead, then nextLine before each
 * row and afterRow between rows, then closingRule.
 */
#include "reference/list_print.h"

#include "platform/print/printer.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"

namespace kv::reference {

ListPrint::ListPrint(print::Printer& printer, const QString& title, double threshold, double firstLine,
                     double titleSize)
    : p_(printer), title_(title), threshold_(threshold), firstLine_(firstLine), titleSize_(titleSize) {}

void ListPrint::pageHead() {
    // The font size is set first because textWidth, used for centring, depends on it.
    p_.setFontSize(titleSize_);
    p_.setCurrentY(0);
    p_.setCurrentX((p_.scaleWidth() - p_.textWidth(title_)) / 2);
    p_.print(title_);
    p_.setCurrentX(0);
    p_.setCurrentY(250);
    p_.print(QString(150, QLatin1Char('_')));
    y_ = firstLine_;
}

double ListPrint::nextLine() {
    y_ += 200;
    return y_;
}

void ListPrint::afterRow() {
    // With the default first line of 700 and a threshold of 1000, rows print at 900 and 1100, then
    // the page changes.
    if (y_ > threshold_) {
        p_.newPage();
        pageHead();
    }
}

void ListPrint::closingRule(double fontSize) {
    y_ += 250;
    p_.setFontSize(fontSize);
    p_.setCurrentX(0);
    p_.setCurrentY(y_);
    p_.print(QString(170, QLatin1Char('_')));
}

bool list_print_dialog(QWidget* owner) {
    // Without this, a cancellation left from an earlier dialog would be read as this one's.
    clear_error();
    choix_imprimante(owner, 0);
    return current_error().number != print::err::Cancel;
}

}  // namespace kv::reference
