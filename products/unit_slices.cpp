#include "products/unit_slices.h"

#include <algorithm>

namespace kv::products {

RowidSpan rowid_span(const db::Database& db, const QString& table) {
    // `table` is one of the callers' own schema and table names.
    const QVariant first = db.scalar(QStringLiteral("select min(rowid) from %1").arg(table));
    if (first.isNull()) return {};
    return {first.toLongLong(), db.scalar(QStringLiteral("select max(rowid) from %1").arg(table)).toLongLong() + 1};
}

namespace {

// The rows a condition served by an index selects, in slices of their rowids: the rowids are
// read from the index alone into a table of the connection, then each slice reads its rows by
// their rowid, the condition checked again for a row another desk changed meanwhile. The
// table read is the last word of the statement.
int copy_selected_units(const db::Database& db, const QString& insertSelect, const RowidSpan& span, const QString& where,
                        const QVariantList& params, qint64 rows, const std::function<void()>& sliceDone) {
    const QString source = insertSelect.section(QLatin1Char(' '), -1);
    const QString ids = QStringLiteral("temp.kv_selected_units");
    db.execute(QStringLiteral("DROP TABLE IF EXISTS ") + ids);
    db.execute(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY)").arg(ids));
    // No bound on the rowids here, so that the planner searches the condition's index.
    db.execute(QStringLiteral("insert into %1 select rowid from %2 where %3").arg(ids, source, where), params);
    const QString sql = insertSelect + QStringLiteral(" where rowid in (select id from %1 where id >= ? and id < ?) and (")
                                           .arg(ids) +
                        where + QStringLiteral(") order by rowid");
    const RowidSpan selected = rowid_span(db, ids);
    const qint64 end = std::min(selected.end, span.end);
    int copied = 0;
    for (qint64 from = std::max(selected.first, span.first); from < end;) {
        const qint64 to = std::min(end, from + rows);
        copied += db.execute(sql, QVariantList{from, to} + params);
        if (sliceDone) sliceDone();
        from = to;
    }
    db.execute(QStringLiteral("DROP TABLE ") + ids);
    return copied;
}

}  // namespace

int copy_units_in_slices(const db::Database& db, const QString& insertSelect, const RowidSpan& span, const QString& where,
                         const QVariantList& params, SliceRead read, qint64 rows, const std::function<void()>& sliceDone) {
    // The condition is the caller's own text over fixed field names, every value in it bound.
    if (read == SliceRead::SelectedRowids) return copy_selected_units(db, insertSelect, span, where, params, rows, sliceDone);
    const QString sql = insertSelect + (read == SliceRead::RowidRange ? QStringLiteral(" not indexed") : QString()) +
                        QStringLiteral(" where rowid >= ? and rowid < ? and (") + where + QStringLiteral(") order by rowid");
    int copied = 0;
    for (qint64 from = span.first; from < span.end;) {
        const qint64 to = std::min(span.end, from + rows);
        copied += db.execute(sql, QVariantList{from, to} + params);
        if (sliceDone) sliceDone();
        from = to;
    }
    return copied;
}

}  // namespace kv::products
