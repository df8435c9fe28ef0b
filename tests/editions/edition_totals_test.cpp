// The totals and VAT summary of a copy, alone, and the texts the edition builds.
#include "editions/edition_format.h"
#include "editions/edition_totals.h"

#include <gtest/gtest.h>

namespace kv::editions {
namespace {

// Checks compute_totals on hand-worked amounts held in four VAT slots, then the helpers that turn
// amounts, codes and dates into printed text. Most totals tests start from this builder, which
// fills a single slot in euros, then set discounts, carriage or currency on the input before
// computing. The expected values pin the order of the steps: discount, cash discount, VAT cut to
// the cent, sum over the slots.
TotalsInput totals_one_code(int code, double ht, double ttc, double rate) {
    TotalsInput in;
    in.mht[static_cast<size_t>(code)] = ht;
    in.ttc[static_cast<size_t>(code)] = ttc;
    in.rate = {0, 5.5, 20, 2.1};
    // Replaces the slot's preset rate, so code 2 at 19.6 gives {0, 5.5, 19.6, 2.1}.
    in.rate[static_cast<size_t>(code)] = rate;
    in.mon = QStringLiteral("EUR");
    in.eur = 100000;
    return in;
}

TEST(EditionTotals, DiscountRecomputesTheVatCutToTheCent) {
    TotalsInput in = totals_one_code(2, 1000.00, 1200.00, 20);
    // 2.75 % of 1000.00 is 27.50, leaving 972.50, whose VAT at 20 % is 194.50. netHt stays at the
    // 1000.00 before discount.
    in.rem = 2.75;
    const Totals t = compute_totals(in);
    EXPECT_DOUBLE_EQ(t.remAmount, 27.50);
    EXPECT_DOUBLE_EQ(t.base[2], 972.50);
    EXPECT_DOUBLE_EQ(t.tva[2], 194.50);
    EXPECT_DOUBLE_EQ(t.ttc[2], 1167.00);
    EXPECT_DOUBLE_EQ(t.netHt, 1000.00);
    EXPECT_DOUBLE_EQ(t.totTtc, 1167.00);
}

TEST(EditionTotals, DiscountThenCashDiscount) {
    TotalsInput in = totals_one_code(1, 1000.00, 1055.00, 5.5);
    in.rem = 10;
    // The cash discount applies to what the first discount leaves: 2 % of 900.00 is 18.00, not
    // 20.00.
    in.esc = 2;
    const Totals t = compute_totals(in);
    EXPECT_DOUBLE_EQ(t.remAmount, 100.00);
    EXPECT_DOUBLE_EQ(t.escAmount, 18.00);
    EXPECT_NEAR(t.base[1], 882.00, 1e-9);
    EXPECT_DOUBLE_EQ(t.tva[1], 48.51);  // 882 x 5.5 % = 48.51
    EXPECT_DOUBLE_EQ(t.netHt, 1000.00);
}

TEST(EditionTotals, CreditNoteVatIsCutTowardsMinusInfinity) {
    // With a cash discount the VAT is recomputed from the rate and cut to the cent: a base of
    // 33.33 at 19.6 % gives 6.53, and -33.33 gives -6.54.
    TotalsInput d = totals_one_code(2, 33.33, 39.99, 19.6);
    // Tiny but not zero: it triggers the recomputation from the rate while leaving the base at
    // 33.33 in practice.
    d.esc = 1e-12;
    EXPECT_DOUBLE_EQ(compute_totals(d).tva[2], 6.53);
    TotalsInput c = totals_one_code(2, -33.33, -39.99, 19.6);
    c.esc = 1e-12;
    EXPECT_DOUBLE_EQ(compute_totals(c).tva[2], -6.54);
    // Without a discount the VAT is the lines' own: 39.99 - 33.33.
    EXPECT_NEAR(compute_totals(totals_one_code(2, -33.33, -39.99, 19.6)).tva[2], -6.66, 1e-9);
}

TEST(EditionTotals, WithoutDiscountTheVatIsTheLinesOwn) {
    TotalsInput in;
    // The stray 0.004 must vanish: slot 0 shows no VAT rather than -0.004, and netHt is 600.00.
    in.mht = {100.004, 200.00, 300.00, 0};
    in.ttc = {100.00, 211.00, 360.00, 0};
    in.rate = {0, 99, 99, 99};  // the printed rates play no part
    const Totals t = compute_totals(in);
    EXPECT_NEAR(t.tva[0], 0, 1e-9);
    EXPECT_NEAR(t.tva[1], 11.00, 1e-9);
    EXPECT_NEAR(t.tva[2], 60.00, 1e-9);
    EXPECT_NEAR(t.netHt, 600.00, 1e-9);
    EXPECT_NEAR(t.totTtc, 671.00, 1e-9);
}

TEST(EditionTotals, CarriageExemptCarriageAndDownPayment) {
    TotalsInput in = totals_one_code(2, 1000.00, 1200.00, 20);
    in.port = 10;
    // Exempt carriage joins the total without VAT: 1200.00 + 12.00 + 15.00 = 1227.00.
    in.exo = 15;
    in.acpt = 100;
    const Totals t = compute_totals(in);
    EXPECT_DOUBLE_EQ(t.tvap, 2.00);
    EXPECT_DOUBLE_EQ(t.ttcp, 12.00);
    EXPECT_DOUBLE_EQ(t.totTtc, 1227.00);  // the down payment is not deducted from the total
    EXPECT_DOUBLE_EQ(t.net, 1127.00);
    EXPECT_FALSE(t.euro.has_value());
}

TEST(EditionTotals, EuroLineOfAForeignCurrency) {
    TotalsInput in = totals_one_code(0, 655.96, 655.96, 0);
    in.mon = QStringLiteral("FRF");
    // The rate is scaled by 100000, so 655.96 / 6.55957 gives 100.0005, printed 100,00.
    in.eur = 655957;
    const Totals t = compute_totals(in);
    ASSERT_TRUE(t.euro.has_value());
    EXPECT_EQ(fmt_amount(*t.euro), QStringLiteral("100,00"));
    in.eur = 0;  // no rate: no euro amount, and no division by zero
    EXPECT_FALSE(compute_totals(in).euro.has_value());
    in.mon.clear();  // an empty currency is the euro
    // The rate is restored so that only the empty currency can explain the missing euro amount.
    in.eur = 655957;
    EXPECT_FALSE(compute_totals(in).euro.has_value());
}

TEST(EditionTotals, MixedRatesDiscountAndBucketThree) {
    TotalsInput in;
    in.mht = {50.00, 100.00, 200.00, 10.00};
    in.ttc = {50.00, 105.50, 240.00, 10.21};
    in.rate = {0, 5.5, 20, 2.1};
    in.rem = 5;
    const Totals t = compute_totals(in);
    EXPECT_DOUBLE_EQ(t.netHt, 360.00);
    EXPECT_DOUBLE_EQ(t.remAmount, 18.00);
    EXPECT_DOUBLE_EQ(t.tva[0], 0);
    EXPECT_DOUBLE_EQ(t.ttc[0], 47.50);
    EXPECT_DOUBLE_EQ(t.tva[1], 5.22);   // 95 x 5.5 % = 5.225
    EXPECT_DOUBLE_EQ(t.tva[2], 38.00);
    EXPECT_DOUBLE_EQ(t.tva[3], 0.19);   // 9.5 x 2.1 % = 0.1995
    // Each slot's VAT is cut before the sum, so the cents lost in slots 1 and 3 stay lost: 385.41
    // in all.
    EXPECT_NEAR(t.totTtc, 47.50 + 100.22 + 228.00 + 9.69, 1e-9);
}

TEST(EditionTotals, VatBuckets) {
    EXPECT_EQ(vat_bucket("0"), 0);
    EXPECT_EQ(vat_bucket("1"), 1);
    EXPECT_EQ(vat_bucket("2"), 2);
    EXPECT_EQ(vat_bucket("3"), 3);
    // An unlisted code and an empty one share the last slot with "3".
    EXPECT_EQ(vat_bucket("7"), 3);
    EXPECT_EQ(vat_bucket(""), 3);
}

TEST(EditionFormat, ReimbursementCodeTexts) {
    // Long digit runs split into sevens. Exactly 14 digits take a bare slash, the longer runs
    // spaced ones; a letter changes the label, and blanks leave the label alone.
    const struct {
        const char* tip;
        const char* text;
    } cases[] = {
        {"12345", "LPP : 12345"},
        {"1234567", "LPP : 1234567"},
        {"12345671234567", "LPP : 1234567/1234567"},
        {"123456712345671", "LPP : 1234567 / 1234567 / 1"},
        {"123456712345671234567", "LPP : 1234567 / 1234567 / 1234567"},
        {"1234567123456712345671", "LPP : 1234567 / 1234567 / 1234567 / 1"},
        {"AB12", "Code TIPS : AB12"},
        {"   ", "LPP : "},
    };
    for (const auto& c : cases) EXPECT_EQ(reimbursement_text(QString::fromLatin1(c.tip)), QString::fromUtf8(c.text)) << c.tip;
}

TEST(EditionFormat, AmountsCutsAndRows) {
    // The double nearest 2.675 lies just below it, so rounding the raw binary value would print
    // 2,67.
    EXPECT_EQ(fmt_amount(2.675), QStringLiteral("2,68"));
    EXPECT_EQ(fmt_amount(-12.5), QStringLiteral("-12,50"));
    EXPECT_EQ(fmt_whole(-3), QStringLiteral("-3"));
    EXPECT_EQ(fmt_no_int(0.5), QStringLiteral(",50"));
    EXPECT_DOUBLE_EQ(cut_cent(12.349), 12.34);
    // The cut goes down, not towards zero, which would give -12.34.
    EXPECT_DOUBLE_EQ(cut_cent(-12.341), -12.35);
    // In doubles 0.29 x 100 falls just under 29, so a bare floor would lose a cent.
    EXPECT_DOUBLE_EQ(cut_cent(0.29), 0.29);
    EXPECT_EQ(expiry_text(QStringLiteral("2026/05")), QStringLiteral("05/2026"));
    EXPECT_EQ(memo_rows(QStringLiteral("abc\r\ndef")), (QStringList{"abc", "def"}));
    // A final line break still opens a last, empty row.
    EXPECT_EQ(memo_rows(QStringLiteral("abc\r\n")), (QStringList{"abc", ""}));
}

}  // namespace
}  // namespace kv::editions
