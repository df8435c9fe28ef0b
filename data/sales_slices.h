#pragma once
// The invoices of a period in a sales file ("vente.mdb", "histofac.mdb", ...) cut into slices
// of consecutive keys, for the runs that read the whole period while other desks save
// invoices: a desk's commit on the file waits until every reader is gone, so each slice is
// read by a statement of its own, a short read, and nothing holds the file between two slices.
//
// A slice is the headers of one year (fac_aa) whose numbers (fac_no) lie in a range, both
// bounds included; the slices follow the order of the keys, year then number, so that rows
// appended slice by slice come in the order one statement sorted by year and number gives.
// Every statement here is itself short: the period's years are read month by month over the
// date index, the bounds by a walk of the number index.

#include "platform/db/db.h"

#include <QString>
#include <QVariantList>
#include <vector>

namespace kv::data {

struct SalesSlice {
    QString year;         // fac_aa
    QString first, last;  // fac_no, both included
};

struct SalesSlices {
    std::vector<SalesSlice> slices;  // in key order
    int headers = 0;                 // "ENT" headers of the period (a missing year counted too)
    QVariantList dates;              // the distinct fac_datf of those headers (a Null one as Null)
};

// The number of invoice lines a slice aims at: a read short enough even on years of invoices.
inline constexpr int kSalesSliceLines = 2000;

// The slices of the period [deb, fin] ("yyyymmdd", both included) of the sales file attached as
// `schema`. `headersPerSlice` > 0 fixes the headers of a slice; 0 takes kSalesSliceLines by the
// file's lines per header.
SalesSlices sales_slices(const db::Database& d, const QString& schema, const QString& deb, const QString& fin,
                         int headersPerSlice = 0);

// The condition of a slice on the header alias `h`, with its parameters: the year and the range
// of numbers (served by the number index), then the period (kept off the date index).
QString sales_slice_condition(const QString& h = QStringLiteral("h"));
QVariantList sales_slice_params(const SalesSlice& slice, const QString& deb, const QString& fin);

}  // namespace kv::data
