#pragma once
// The plan SQLite chooses for a statement, for the tests that check a search is served by an
// index rather than read over the whole table.

#include "platform/db/db.h"

#include <QRegularExpression>
#include <QStringList>
#include <QVariantList>

namespace kv::test {

// The steps of `EXPLAIN QUERY PLAN` of the statement, in order.
inline QStringList query_plan(const db::Database& d, const QString& sql, const QVariantList& params = {}) {
    QStringList plan;
    for (db::Recordset r = d.openRecordset(QStringLiteral("explain query plan ") + sql, params); !r.eof(); r.moveNext())
        plan << r.text(QStringLiteral("detail"));
    return plan;
}

// A step that reads the table (by its name or its alias) row by row, or over a whole index
// (a scan, not a search), instead of searching an index.
inline bool scans(const QStringList& plan, const QString& table) {
    const QRegularExpression scan(QStringLiteral("^SCAN %1( |$)").arg(QRegularExpression::escape(table)));
    for (const QString& step : plan)
        if (scan.match(step).hasMatch()) return true;
    return false;
}

}  // namespace kv::test
