#pragma once
// The printed statistics: one pass over the whole selection, grouped as the kind requires, a
// page heading on every page, one detail line per group, a boxed total after each first-level
// group of the two- and three-level kinds and a closing total for the one-level kinds, in one
// of three formats (0 portrait; 1 landscape with average unit prices; 2 landscape with the LPP
// code and price, kind "5").

#include "platform/print/printer.h"
#include "statistics/staedt_rows.h"

#include <QString>

namespace kv::statistics {

struct PrintRequest {
    QString kind;
    QString company;
    QString mskdeb, mskfin;
    QString title;   // lbltitre, printed in the headings of kind "97"
    int format = 0;  // Option5
};

// The page length of a format: the print position beyond which a new page begins.
double page_length(int format);

// Prints the selection from its first row on the printer (orientation already set), then
// ends the document. Errors of the printer or the engine go to the caller.
void print_statistics(print::Printer& printer, StatCursor& c, Labels& labels, const PrintRequest& request);

// The text of a VAT rate on the lines of kind "98": the rate of the code itself.
QString vat_rate_text(double rate);

}  // namespace kv::statistics
