#include "products/unit_slices.h"

#include <algorithm>

namespace kv::products {

RowidSpan rowid_span(const db::Database& db, const QString& table) {
    // `table` is one of the callers' own schema and table names.
    const QVariant first = db.scalar(QStringLiteral("select min(rowid) from %1").arg(table));
    if (first.isNull()) return {};
    return {first.toLongLong(), db.scalar(QStringLiteral("select max(rowid) from %1").arg(table)).toLongLong() + 1};
}

int copy_units_in_slices(const db::Database& db, const QString& insertSelect, const RowidSpan& span, const QString& where,
                         const QVariantList& params, SliceRead read, qint64 rows, const std::function<void()>& sliceDone) {
    // The condition is the caller's own text over fixed field names, every value in it bound.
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
