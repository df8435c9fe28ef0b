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

// The lines of a one-level kind, each group summed by the database: its key (an empty field
// groups as the empty text), the name of its first row, its sums. The rows that the kind passes
// over are left out. The same pages as the walk over the rows, without reading every row for a
// page that holds a few large groups. The groups of a kind keyed on a field are read a page or
// so at a time, in the order of the field's index, as the pages need them: the first page does
// not wait for the whole table to be summed.
struct OneLevelGroup {
    QString key, name;
    double net = 0, qte = 0;
    qint64 first = 0;  // rowid of the group's first row
};
struct OneLevelGroups {
    std::vector<OneLevelGroup> groups;
    std::size_t next = 0;  // the first group not yet drawn
    // True when every group has been drawn; reads the next groups when some are left.
    bool atEnd();

    // How the next groups are read: the field grouped on, in its index's order, and how many
    // of its first characters make the key (0: all of them).
    db::Database tri;
    QString field, name, where;
    int prefix = 0;
    QVariantList params;
    QString lastValue;  // the field's value of the last row group read
    bool complete = true;
    bool fromTotals = false;  // read from statd_groups
    bool notNull = false;     // the kind passes over the rows without the field
};
// The pages of kind "52" read a client at a time: the rows of one client (the empty field and
// the empty text as one), in the kind's order, then the next client's. The same pages as the
// walk over the whole selection, without reading the keys of every row past the first client.
struct ClientPages {
    db::Database tri;
    QString where;
    QVariantList params;
    QVariant client;  // the last client opened
    bool started = false, complete = false;
    db::Recordset rows;
    StatCursor cursor;
    // True when every row has been drawn; opens the next client's rows when some are left.
    bool atEnd();
    // Back to the first client.
    void restart();
};
ClientPages client_pages(const db::Database& tri, const QString& where, const QVariantList& params);
bool draw_next_page(ClientPages& p, ScreenTotals& totals, const PageFrame& frame, Labels& labels, ScreenPage& page);

// The totals of statd_groups of one field that keys a one-level kind of few, large groups,
// made from statd through the field's index (made first when missing) unless they are already
// this statd's; what statd is now, as they record it. False for a field without totals.
bool make_group_totals(const db::Database& tri, const QString& field);
QString statd_stamp(const db::Database& tri);

// The indexes of statd that a kind's pages, walk and print read by: the dates the window opens
// on, and the kind's own order. A rebuild makes only the first; each kind makes the others
// when it is first read (ensure_kind_indexes, under a progress window), so that a rebuild
// costs the rows it writes and a kind never read costs nothing.
QStringList kind_indexes(const QString& kind);
int ensure_kind_indexes(const db::Database& tri, const QString& kind);

// The groups of a one-level kind over the selection (its condition and parameters). Without a
// condition, a kind of few, large groups reads them from statd_groups while those are statd's.
OneLevelGroups one_level_groups(const db::Database& tri, const QString& kind, const QString& where,
                                const QVariantList& params);
bool draw_next_page(OneLevelGroups& g, ScreenTotals& totals, const PageFrame& frame, Labels& labels, ScreenPage& page);

// The lines of a two-level kind, each summed by the database: the keys of its group and of its
// line, the name and the article label of its first row, its sums. The lines are read a group
// at a time, a few at a time, in the order of the index on the two fields, so that the first
// page totals the lines it shows and no more; consecutive pairs of the same keys (the empty field
// and the empty text, the postcodes of one département) make one line, as in the walk over the
// rows. The same pages as that walk.
struct TwoLevelLine {
    QString group, line;
    QString nom, li1;  // of the line's first row
    double net = 0, qte = 0;
};
struct TwoLevelGroups {
    std::vector<TwoLevelLine> lines;
    std::size_t next = 0;  // the first line not yet drawn
    // True when every line has been drawn; reads the next lines when some are left.
    bool atEnd();

    db::Database tri;
    QString groupField, lineField, where;
    int groupPrefix = 0;
    QVariantList params;
    QVariant lastGroup, lastLine;  // the fields' values of the group and of the last line read
    bool read = false;             // a group has been read
    bool inGroup = false;          // lines of lastGroup are left to read
    bool lineStarted = false;      // some lines of lastGroup have been read
    bool complete = true;
    // The kinds that pass over the rows without a group: some were passed over, so that a
    // selection of such rows alone still shows its frame and its grand total.
    bool passedOver = false;
    bool drawn = false;
};
TwoLevelGroups two_level_groups(const db::Database& tri, const QString& kind, const QString& where,
                                const QVariantList& params);
bool draw_next_page(TwoLevelGroups& g, ScreenTotals& totals, const PageFrame& frame, Labels& labels, ScreenPage& page);

}  // namespace kv::statistics
