/*
 * Checks amount formatting, price computation, VAT code rules and the choice of a sales account,
 * mostly through tables of cases run in a loop. The pricing tests call functions on plain values,
 * while the VatCodes tests run against a database file that SetUp creates in a temporary directory
 * for each test, so one test may rewrite strparfac without disturbing the next. Prices pass
 * through text: a box is read, the other price is computed, and both the formatted boxes and the
 * unrounded amounts are compared. Because the cases of a loop share their assertion lines, the
 * failure text carries the input or a case name.
 */
#include "master/article_pricing.h"
#include "platform/db/db.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <optional>

using namespace kv::master;

namespace {

struct AmountCase {
    double value;
    const char* text;
};

// The ties are judged on the decimal value, not on its binary form. 2.675 and 1.005 are stored
// slightly below the tie, so rounding the stored bits would give 2,67 and 1,00 instead of 2,68 and
// 1,01. 0.125 is exact in binary and separates this rule from half-to-even, which would give 0,12.
// A negative amount that rounds to zero loses its sign: -0.001 becomes 0,00.
TEST(ArticlePricing, FormatsAmountsHalfAwayFromZero) {
    const AmountCase cases[] = {
        {0, "0,00"},      {100, "100,00"},    {94.786, "94,79"},
        {2.675, "2,68"},  {1.005, "1,01"},    {-2.675, "-2,68"},
        {-0.5, "-0,50"},  {0.125, "0,13"},    {1234567.891, "1234567,89"},
        {-0.001, "0,00"}, {0.004999, "0,00"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_amount(c.value), QString::fromUtf8(c.text)) << c.value;
    EXPECT_EQ(format_rate(5.5), "5,50");
    EXPECT_EQ(format_rate(20), "20,00");
}

// The values have at most two decimals, so formatting loses nothing and the round trip can be
// exact.
TEST(ArticlePricing, FormattedAmountReadsBackAsTheSameValue) {
    for (double v : {94.79, 2.68, 0.0, 1234.5, -3.25}) {
        const auto back = read_amount(format_amount(v));
        // ASSERT leaves the test here, before the dereference below, which is undefined on an
        // empty optional.
        ASSERT_TRUE(back.has_value()) << v;
        EXPECT_DOUBLE_EQ(*back, v);
    }
    // Comma and point are both read as the decimal sign, and the output has a comma. Text that is
    // not a number, the empty one included, comes back as it was instead of turning into 0,00.
    EXPECT_EQ(reformat_amount("12,5"), "12,50");
    EXPECT_EQ(reformat_amount("12.5"), "12,50");
    EXPECT_EQ(reformat_amount("abc"), "abc");
    EXPECT_EQ(reformat_amount(""), "");
}

// in holds the box texts before the computation and out those after it. xht and xttc are the
// amounts before rounding: with HT 94,79 at 20 the TTC box shows 113,75 while xttc stays 113.748.
struct PriceCase {
    const char* name;
    PriceBasis basis;
    double rate;
    PriceBoxes in;
    // When true, res takes the new TTC text; when false, res is just reformatted. With TTC 240 and
    // res "99,9", res ends as 240,00 or as 99,90.
    bool addMode;
    PriceBoxes out;
    double xht, xttc;
};

// The price named by the basis drives the other one: TTC 100 at 5.5 gives 100 / 105.5 * 100 =
// 94.786..., shown as 94,79. If the driving box is zero, empty or unreadable, the other box is
// reformatted but not recomputed, and both unrounded amounts are 0.
TEST(ArticlePricing, ComputesOnePriceFromTheOther) {
    const PriceCase cases[] = {
        {"HT 100 at 20",
         PriceBasis::HT,
         20,
         {"100", "0", "0"},
         false,
         {"100,00", "120,00", "0,00"},
         100,
         120},
        {"TTC 100 at 5.5",
         PriceBasis::TTC,
         5.5,
         {"0", "100", "7"},
         false,
         {"94,79", "100,00", "7,00"},
         100 / 105.5 * 100,
         100},
        // The rounded text is what the next computation reads: no truncation at the comma.
        {"HT typed with comma",
         PriceBasis::HT,
         20,
         {"94,79", "0", "0"},
         true,
         {"94,79", "113,75", "113,75"},
         94.79,
         113.748},
        {"HT zero keeps TTC, add mode",
         PriceBasis::HT,
         20,
         {"0", "55,5", "1"},
         true,
         {"0,00", "55,50", "55,50"},
         0,
         0},
        {"TTC zero keeps HT", PriceBasis::TTC, 20, {"10", "0", "3"}, false, {"10,00", "0,00", "3,00"}, 0, 0},
        {"modify mode leaves res",
         PriceBasis::TTC,
         20,
         {"0", "240", "99,9"},
         false,
         {"200,00", "240,00", "99,90"},
         200,
         240},
        {"add mode res follows TTC",
         PriceBasis::TTC,
         20,
         {"0", "240", "99,9"},
         true,
         {"200,00", "240,00", "240,00"},
         200,
         240},
        {"unreadable HT left as typed",
         PriceBasis::HT,
         20,
         {"abc", "12", ""},
         false,
         {"abc", "12,00", ""},
         0,
         0},
        {"empty TTC", PriceBasis::TTC, 5.5, {"3", "", "x"}, true, {"3,00", "", ""}, 0, 0},
        {"half cent rounds up",
         PriceBasis::HT,
         0,
         {"2,675", "0", "0"},
         false,
         {"2,68", "2,68", "0,00"},
         2.675,
         2.675},
    };
    for (const auto& c : cases) {
        const PriceResult r = compute_prices(c.basis, c.rate, c.in, c.addMode);
        EXPECT_EQ(r.boxes.ht, c.out.ht) << c.name;
        EXPECT_EQ(r.boxes.ttc, c.out.ttc) << c.name;
        EXPECT_EQ(r.boxes.res, c.out.res) << c.name;
        EXPECT_NEAR(r.xht, c.xht, 1e-9) << c.name;
        EXPECT_NEAR(r.xttc, c.xttc, 1e-9) << c.name;
    }
}

TEST(ArticlePricing, PriceBasisCodes) {
    EXPECT_EQ(price_basis_code(PriceBasis::HT), "H");
    EXPECT_EQ(price_basis_code(PriceBasis::TTC), "T");
    EXPECT_EQ(price_basis_from_code("H"), PriceBasis::HT);
    EXPECT_EQ(price_basis_from_code("T"), PriceBasis::TTC);
    // An empty code is not refused; it reads as TTC.
    EXPECT_EQ(price_basis_from_code(""), PriceBasis::TTC);
}

class VatCodes : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its directory.
        ASSERT_TRUE(dir.isValid());
        db = kv::db::Database::create(dir.filePath("mondrel.mdb"));
        db.execute("CREATE TABLE strparfac (par1_cde TEXT(1) COLLATE NOCASE, par1_tx DOUBLE)");
        db.execute("INSERT INTO strparfac VALUES ('1', 5.5), ('2', 20), ('3', 2.1), ('0', 0)");
    }
    // Declared before db and therefore destroyed after it: the database object is gone when the
    // directory removes its files.
    QTemporaryDir dir;
    kv::db::Database db;
};

// A known code keeps its box text and gets its own rate and formatted label. Both kinds of refusal
// put "1" back in the box, with the rate of that code and the message as label.
TEST_F(VatCodes, RangeTestThenLookup) {
    using O = VatCodeCheck::Outcome;
    struct Case {
        const char* code;
        O outcome;
        const char* box;
        double rate;
        const char* label;
    };
    const Case cases[] = {
        {"2", O::Known, "2", 20, "20,00"},
        {"3", O::Known, "3", 2.1, "2,10"},
        {"0", O::Known, "0", 0, "0,00"},
        {"4", O::OutOfRange, "1", 5.5, "Ce code n'existe pas"},
        {"", O::OutOfRange, "1", 5.5, "Ce code n'existe pas"},
        {"A", O::OutOfRange, "1", 5.5, "Ce code n'existe pas"},
        // Text order: "10" sorts before "3", passes the range test, then has no row.
        {"10", O::Unknown, "1", 5.5, "Ce code n'existe pas"},
    };
    for (const auto& c : cases) {
        const VatCodeCheck r = check_vat_code(db, c.code);
        EXPECT_EQ(r.outcome, c.outcome) << c.code;
        EXPECT_EQ(r.code, c.box) << c.code;
        EXPECT_DOUBLE_EQ(r.rate, c.rate) << c.code;
        EXPECT_EQ(r.label, QString::fromUtf8(c.label)) << c.code;
        // The two refusals differ here: after "4" nothing is to be recomputed, while after "10",
        // which passed the range test, the computation runs again at the fallback rate of 5.5.
        EXPECT_EQ(r.recompute(), c.outcome != O::OutOfRange) << c.code;
    }
}

// Unlike check_vat_code, this lookup reports a missing code through found and the label "Inconnu".
// The rate is still usable: it is that of code "1", here 5.5.
TEST_F(VatCodes, DisplayLookupSaysInconnu) {
    const VatLookup known = lookup_vat_rate(db, "2");
    EXPECT_TRUE(known.found);
    EXPECT_DOUBLE_EQ(known.rate, 20);
    EXPECT_EQ(known.label, "20,00");
    const VatLookup unknown = lookup_vat_rate(db, "9");
    EXPECT_FALSE(unknown.found);
    EXPECT_DOUBLE_EQ(unknown.rate, 5.5);
    EXPECT_EQ(unknown.label, "Inconnu");
    // A code with SQL in it is a value like any other.
    EXPECT_FALSE(lookup_vat_rate(db, "1' OR '1'='1").found);
}

// The default code "1" means what the company's table says: a table whose code "1" is the
// normal rate prices a new card, a refused code and an unknown one at that rate; the legal
// reduced rate serves only a table without a row for the code.
TEST_F(VatCodes, TheDefaultCodeTakesItsRateFromTheTable) {
    const struct {
        const char* table;
        std::optional<double> codeOne;  // nullopt: no row for "1"
        // Zero counts as a rate: the row with 0.0 must give 0, and must not be mistaken for a
        // missing row, which gives 5.5.
        double expected;
    } cases[] = {{"1 = 20 %", 20.0, 20.0}, {"1 = 5,5 %", 5.5, 5.5}, {"1 = 0 %", 0.0, 0.0}, {"no row 1", std::nullopt, 5.5}};
    for (const auto& c : cases) {
        // SetUp or the previous pass may have left a row for "1". Without this delete the table
        // could hold two rows for the same code.
        db.execute("DELETE FROM strparfac WHERE par1_cde = '1'");
        if (c.codeOne) db.execute("INSERT INTO strparfac VALUES ('1', ?)", {*c.codeOne});
        EXPECT_DOUBLE_EQ(default_vat_rate(db), c.expected) << c.table;
        // "4" and "" fail the range test, "10" passes it and finds no row, so both ways of
        // refusing a code are tied to the default rate.
        for (const char* code : {"4", "10", ""}) {
            const VatCodeCheck r = check_vat_code(db, code);
            EXPECT_EQ(r.code, "1") << c.table << " / " << code;
            EXPECT_DOUBLE_EQ(r.rate, c.expected) << c.table << " / " << code;
        }
        const VatLookup unknown = lookup_vat_rate(db, "9");
        EXPECT_EQ(unknown.label, "Inconnu") << c.table;
        EXPECT_DOUBLE_EQ(unknown.rate, c.expected) << c.table;
        // A known code keeps its own rate.
        EXPECT_DOUBLE_EQ(check_vat_code(db, "2").rate, 20.0) << c.table;
    }
}

// An account is returned when both the company name, compared with regard to case, and the company
// code match. The VAT code then chooses: 1 and 3 give 70700550 in these cases, while for 2 the
// family decides, ANC giving 70702800 and HAN 70101900.
TEST(ArticlePricing, SalesAccountOfTheVatCode) {
    struct Case {
        const char* name;
        const char* code;
        const char* vat;
        const char* family;
        const char* account;  // nullptr: untouched
    };
    const Case cases[] = {
        {"HALDERWYN", "QX", "1", "ANC", "70700550"}, {"HALDERWYN", "QX", "3", "000", "70700550"},
        {"HALDERWYN", "QX", "2", "ANC", "70702800"}, {"HALDERWYN", "QX", "2", "HAN", "70101900"},
        {"HALDERWYN", "JX", "2", "ANC", nullptr},    {"VELDRIN", "QX", "1", "000", nullptr},
        {"halderwyn", "QX", "1", "000", nullptr},
    };
    for (const auto& c : cases) {
        const auto r = sales_account_for_vat(c.name, c.code, c.vat, c.family);
        if (c.account) {
            ASSERT_TRUE(r.has_value()) << c.name << c.code << c.vat;
            EXPECT_EQ(*r, c.account) << c.name << c.code << c.vat << c.family;
        } else {
            EXPECT_FALSE(r.has_value()) << c.name << c.code << c.vat;
        }
    }
}

}  // namespace
