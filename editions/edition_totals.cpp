/*
 * Works out a document's totals in one pass and keeps no state between calls. The bucket sums are
 * rounded first, the discounts then reduce them, VAT comes from the reduced bases, and the total,
 * the net and the euro value follow. Each step reads the result of the one before, so the order
 * matters.
 */
#include "editions/edition_totals.h"

#include "editions/edition_format.h"
#include "reference/currency.h"

namespace kv::editions {

int vat_bucket(const QString& code) {
    if (code == QLatin1String("0")) return 0;
    if (code == QLatin1String("1")) return 1;
    if (code == QLatin1String("2")) return 2;
    return 3;
}

Totals compute_totals(const TotalsInput& in) {
    Totals t;
    std::array<double, 4> mht{};
    for (int k = 0; k < 4; ++k) mht[k] = to_cent(in.mht[k]);
    t.netHt = to_cent(mht[0] + mht[1] + mht[2] + mht[3]);
    if (in.rem != 0) t.remAmount = to_cent(in.rem / 100.0 * t.netHt);
    if (in.esc != 0) t.escAmount = to_cent(in.esc / 100.0 * (t.netHt - t.remAmount));

    // The bases take the exact percentages, unrounded.
    for (int k = 0; k < 4; ++k) {
        if (mht[k] == 0) continue;
        if (in.rem != 0) mht[k] = mht[k] - mht[k] * in.rem / 100.0;
        if (in.esc != 0) mht[k] = mht[k] - mht[k] * in.esc / 100.0;
    }
    t.base = mht;
    t.ttc = in.ttc;
    // With 100.00 in bucket 1 at 20 %, a 10 % discount and a 50 % cash discount, the base is
    // 45.00, VAT 9.00 and the amount with VAT 54.00. Without a discount, VAT is the difference
    // between the two given sums.
    if (in.rem != 0 || in.esc != 0) {
        t.tva[0] = 0;
        t.ttc[0] = mht[0];
        for (int k = 1; k < 4; ++k) {
            if (mht[k] == 0) continue;
            t.tva[k] = cut_cent(in.rate[k] / 100.0 * mht[k]);
            t.ttc[k] = t.tva[k] + mht[k];
        }
    } else {
        for (int k = 0; k < 4; ++k) t.tva[k] = in.ttc[k] - mht[k];
    }
    if (in.port != 0) {
        t.tvap = cut_cent(in.rate[2] / 100.0 * in.port);
        t.ttcp = in.port + t.tvap;
    }
    t.totTtc = t.ttc[0] + t.ttc[1] + t.ttc[2] + t.ttc[3] + t.ttcp;
    if (in.exo != 0) t.totTtc += in.exo;
    t.net = t.totTtc;
    if (in.acpt != 0) t.net -= in.acpt;
    t.foreign = !in.mon.isEmpty() && in.mon != QLatin1String("EUR");
    if (t.foreign) t.euro = reference::to_euros(to_cent(t.net), reference::rate_from_stored(in.eur));
    return t;
}

}  // namespace kv::editions
