#pragma once
// The totals and the VAT summary of one printed copy of a client document, as a plain
// function: the sums of the counted lines per VAT bucket (0, 1, 2 and 3 for any other code)
// and the document's header amounts give the discount and cash-discount amounts, the bases
// after them, the VAT and amounts with VAT per bucket, the carriage, the total, the net to pay
// and its value in euros. Amounts are rounded where the edition rounds (to the cent, half away
// from zero) and the VAT recomputed after a discount is cut to the cent.

#include <QString>
#include <array>
#include <optional>

namespace kv::editions {

struct TotalsInput {
    std::array<double, 4> mht{};  // sums of fac_ht of the counted lines, by bucket
    std::array<double, 4> ttc{};  // sums of fac_ttc
    std::array<double, 4> rate{};  // rate of each bucket, percent (bucket 0 is 0)
    double rem = 0;    // fac_rem, global discount %
    double esc = 0;    // fac_esc, cash discount %
    double port = 0;   // fac_port, carriage before VAT (taxed at the rate of bucket 2)
    double exo = 0;    // fac_exo, carriage exempt from VAT
    double acpt = 0;   // fac_acpt, down payment
    QString mon;       // fac_mon; empty counts as "EUR"
    double eur = 0;    // fac_eur, units of the currency for one euro times 100000
};

struct Totals {
    double netHt = 0;       // sum of the rounded buckets before discount (written to fac_ht)
    double remAmount = 0;   // discount amount (0 without a discount)
    double escAmount = 0;   // cash-discount amount (0 without one)
    std::array<double, 4> base{};  // bases after the discounts
    std::array<double, 4> tva{};
    std::array<double, 4> ttc{};
    double tvap = 0, ttcp = 0;  // VAT of the carriage and carriage with VAT
    double totTtc = 0;      // written to fac_ttc: down payment not deducted
    double net = 0;         // net to pay
    bool foreign = false;   // the currency is not the euro
    // The net to pay in euros; absent for a euro document and for a foreign currency without
    // a rate (no division by a missing rate).
    std::optional<double> euro;
};

Totals compute_totals(const TotalsInput& in);

// The bucket of a line's VAT code: "0", "1", "2", any other code 3.
int vat_bucket(const QString& code);

}  // namespace kv::editions
