#pragma once
// The copies out of the product files that other desks write: a range of rowids per statement,
// each slice a short read of its own (no transaction holds two of them), so that a desk's commit
// to the file waits for one slice at most.

#include "platform/db/db.h"

#include <QString>
#include <QVariantList>
#include <functional>

namespace kv::products {

// The rowids of a product file read by one statement: a slice of a file at a distributor's
// size is read in a few tens of milliseconds.
constexpr qint64 kUnitSlice = 20000;

// The rowids a table holds when its copy begins, from `first` to before `end` (a unit written
// meanwhile is another run's); first == end when the table is empty.
struct RowidSpan {
    qint64 first = 0, end = 0;
    // The statements of a copy of the span, `rows` rowids each.
    qint64 slices(qint64 rows) const { return end > first ? (end - first - 1) / rows + 1 : 0; }
};
RowidSpan rowid_span(const db::Database& db, const QString& table);

// How a slice reads its table.
enum class SliceRead {
    Planned,     // by the way the planner finds for the range and the condition
    RowidRange,  // over the range of rowids alone ("not indexed"), for a condition whose index
                 // would be walked again for every slice
    SelectedRowids,  // a condition that an index of every product file serves and that selects
                     // a part of the file (a period): the rowids it selects are read first from
                     // that index alone, in one statement, and each slice reads only those rows
};

// Runs `insertSelect` ("insert into <target> (<columns>) select <expressions> from <table>",
// the table with its alias if any) once per slice of `rows` rowids (rows > 0) of the span, each
// statement closed by "where rowid >= ? and rowid < ? and (<where>) order by rowid": the
// slice's bounds, then the values of `where` are bound. `sliceDone` runs after each slice.
// Returns the rows written.
// With SliceRead::SelectedRowids, `table` is the table the statement reads (with its schema)
// and `insertSelect` names it without an alias.
int copy_units_in_slices(const db::Database& db, const QString& insertSelect, const RowidSpan& span, const QString& where,
                         const QVariantList& params, SliceRead read, qint64 rows = kUnitSlice,
                         const std::function<void()>& sliceDone = {});

}  // namespace kv::products
