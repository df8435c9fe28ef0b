#pragma once
// The printed product listing "LISTE DES PRODUITS": one line per group of identical units of
// the counts, in the reference layout (one run, headed by the selection summary) or the depot
// layout (each depot on pages of its own, headed by the depot, with its subtotal). The page
// count printed in each header is the real number of pages of the run.

#include "platform/print/printer.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace kv::products {

// One row of the counts as the listing prints it (a null text prints nothing).
struct CountRow {
    QString depot, reference, label, state, lot, steril;
    int quantity = 0;
};

struct ListingHead {
    QString companyName, companyCode, summary;
    QDate today;
    // The label of a depot of list "D"; null when the list has no such code.
    std::function<QString(const QString&)> depotLabel;
};

// The pages the listing takes.
int product_listing_pages(const std::vector<CountRow>& rows, bool perDepot, const ListingHead& head);

// Prints the whole listing as one document and ends it; returns its pages.
int print_product_listing(print::Printer& printer, const std::vector<CountRow>& rows, bool perDepot,
                          const ListingHead& head);

// The sterilisation column: month/year from a year/month value in the reference layout; the
// last seven characters in the depot layout.
QString steril_column(const QString& value, bool perDepot);

}  // namespace kv::products
