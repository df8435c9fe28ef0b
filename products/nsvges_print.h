#pragma once
// The printed listing "LES MOUVEMENTS DE STOCK" of the untracked articles: one detail line per
// movement of the selection, and the totals of entries, exits and inventory counts after each
// reference or once for the whole selection, in quantity or in quantity and value.

#include "platform/print/printer.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace kv::products {

struct MovementLine {
    QString ref, label, date, state, comment;  // label: the article's, already cut to 20
    double quantity = 0, price = 0;
};

enum class MovementLayout { QuantityPerReference = 0, QuantityGlobal = 1, ValuePerReference = 2, ValueGlobal = 3 };

// The totals of a block: quantity = entries + counts - exits; value likewise.
struct MovementTotals {
    double entries = 0, exits = 0, counts = 0;
    double entriesValue = 0, exitsValue = 0, countsValue = 0;
    void add(const MovementLine& l);
    double quantity() const { return entries + counts - exits; }
    double value() const { return entriesValue + countsValue - exitsValue; }
};

// Prints the lines as one document (the caller ends it).
void print_movement_listing(print::Printer& printer, const std::vector<MovementLine>& lines, MovementLayout layout,
                            const QDateTime& now);

}  // namespace kv::products
