#include "data/sales_slices.h"

#include <QDate>
#include <QMap>
#include <algorithm>

namespace kv::data {

namespace {

// The dates from `deb` to `fin` cut at the first day of each month: each bound a key of the
// date index, so that each month is read by its own short statement. Bounds that are not dates
// stay whole.
QStringList sales_month_bounds(const QString& deb, const QString& fin) {
    QStringList bounds{deb};
    const QDate from = QDate::fromString(deb, QStringLiteral("yyyyMMdd"));
    const QDate to = QDate::fromString(fin, QStringLiteral("yyyyMMdd"));
    if (!from.isValid() || !to.isValid()) return bounds;
    for (QDate m = QDate(from.year(), from.month(), 1).addMonths(1); m <= to; m = m.addMonths(1))
        bounds << m.toString(QStringLiteral("yyyyMMdd"));
    return bounds;
}

// Texts compared as the files compare them (without regard to case).
int sales_compare(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive); }

struct YearRange {
    QString year, first, last;
};

}  // namespace

SalesSlices sales_slices(const db::Database& d, const QString& S, const QString& deb, const QString& fin,
                         int headersPerSlice) {
    SalesSlices out;
    if (deb > fin) return out;
    // The years of the period with the first and last number of each, month by month.
    std::vector<YearRange> years;
    QMap<QString, QVariant> dates;
    // The months from the period's first header date to its last (two reads of the index).
    const QString range = QStringLiteral("SELECT %2(tri_datf) FROM %1.strface WHERE tri_datf >= ? AND tri_datf <= ?");
    const QVariant from = d.scalar(range.arg(S, QStringLiteral("min")), {deb, fin});
    if (from.isNull()) return out;
    const QVariant to = d.scalar(range.arg(S, QStringLiteral("max")), {deb, fin});
    const QStringList bounds = sales_month_bounds(from.toString(), to.toString());
    for (int i = 0; i < bounds.size(); ++i) {
        const bool lastMonth = i + 1 == bounds.size();
        db::Recordset rs = d.openRecordset(
            QStringLiteral("SELECT fac_aa, fac_datf, min(fac_no), max(fac_no), count(*) FROM %1.strface "
                           "WHERE tri_datf >= ? AND tri_datf %2 ? AND +fac_lg = 'ENT' GROUP BY fac_aa, fac_datf")
                .arg(S, lastMonth ? QStringLiteral("<=") : QStringLiteral("<")),
            {bounds[i], lastMonth ? to : bounds[i + 1]});
        for (; !rs.eof(); rs.moveNext()) {
            out.headers += rs.value(4).toInt();
            dates.insert(rs.value(1).isNull() ? QStringLiteral("\x01") : rs.value(1).toString(), rs.value(1));
            if (rs.value(0).isNull() || rs.value(2).isNull()) continue;  // such a header has no line to join
            const QString year = rs.value(0).toString(), first = rs.value(2).toString(), last = rs.value(3).toString();
            auto it = std::find_if(years.begin(), years.end(), [&](const YearRange& y) { return sales_compare(y.year, year) == 0; });
            if (it == years.end()) {
                years.push_back({year, first, last});
                continue;
            }
            if (sales_compare(first, it->first) < 0) it->first = first;
            if (sales_compare(last, it->last) > 0) it->last = last;
        }
    }
    out.dates = dates.values();
    std::sort(years.begin(), years.end(), [](const YearRange& a, const YearRange& b) { return sales_compare(a.year, b.year) < 0; });

    int perSlice = headersPerSlice;
    if (perSlice <= 0) {
        const double heads = d.scalar(QStringLiteral("SELECT max(rowid) FROM %1.strface").arg(S)).toDouble();
        const double lines = d.scalar(QStringLiteral("SELECT max(rowid) FROM %1.strfacl").arg(S)).toDouble();
        perSlice = std::max(1, int(kSalesSliceLines / std::max(1.0, heads > 0 ? lines / heads : 1.0)));
    }
    // Each year walked along the number index: a slice ends at the perSlice-th number from its
    // first (any kind of header row counts), the next starts at the number after it.
    const QString nth = QStringLiteral("SELECT fac_no FROM %1.strface WHERE fac_aa = ? AND fac_no >= ? AND fac_no <= ? "
                                       "ORDER BY fac_no LIMIT 1 OFFSET ?")
                            .arg(S);
    const QString after = QStringLiteral("SELECT fac_no FROM %1.strface WHERE fac_aa = ? AND fac_no > ? AND fac_no <= ? "
                                         "ORDER BY fac_no LIMIT 1")
                              .arg(S);
    for (const YearRange& y : years) {
        QString first = y.first;
        for (;;) {
            const QVariant end = d.scalar(nth, {y.year, first, y.last, perSlice - 1});
            const QString last = end.isNull() ? y.last : end.toString();
            out.slices.push_back({y.year, first, last});
            if (end.isNull()) break;
            const QVariant next = d.scalar(after, {y.year, last, y.last});
            if (next.isNull()) break;
            first = next.toString();
        }
    }
    return out;
}

QString sales_slice_condition(const QString& h) {
    // The unary plus keeps the planner on the number index: the date index would read the
    // whole period for each slice.
    return QStringLiteral("%1.fac_aa = ? AND %1.fac_no >= ? AND %1.fac_no <= ? AND +%1.tri_datf >= ? AND "
                          "+%1.tri_datf <= ?")
        .arg(h);
}

QVariantList sales_slice_params(const SalesSlice& slice, const QString& deb, const QString& fin) {
    return {slice.year, slice.first, slice.last, deb, fin};
}

}  // namespace kv::data
