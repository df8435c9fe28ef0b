#pragma once
// The statistics shown as screen pages: each page is the frame of the kind (title, period,
// column heading), one group per line (one-level kinds) or one first-level group with a line
// per second-level group (two-level kinds; kind "52" adds the invoices of each family), and
// the grand total once the selection is at its end. A page is kept as a list of texts at
// positions in twips, which the window paints.

#include "statistics/staedt_rows.h"

#include <QString>
#include <vector>

namespace kv::statistics {

struct DrawItem {
    double x = 0;        // left edge, or right edge when rightAligned
    double y = 0;
    QString text;
    bool bold = false;
    bool rightAligned = false;
};

struct ScreenPage {
    std::vector<DrawItem> items;
    // The first item whose text is exactly `text`, or nullptr.
    const DrawItem* find(const QString& text) const;
    QStringList texts() const;
};

// The running totals of the pages, cleared by debut_edition only.
struct ScreenTotals {
    double totgene = 0, totgqte = 0;  // groups drawn since the first page
    double x_tot = 0, x_qte = 0;      // the current group, carried over a page break
};

struct PageFrame {
    QString kind;
    QString mskdeb, mskfin;  // the period as "dd/mm/yyyy"
};

// Draws the page that follows the last one drawn, from the current row of the selection.
// Returns false, leaving the page as it was, when the selection is at its end.
bool draw_next_page(StatCursor& c, ScreenTotals& totals, const PageFrame& frame, Labels& labels, ScreenPage& page);

}  // namespace kv::statistics
