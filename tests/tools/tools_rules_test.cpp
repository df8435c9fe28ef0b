// The reading rules of the tools' input files and the price rules, by table of cases.
#include "tools/tool_rules.h"

#include <gtest/gtest.h>

namespace kv::tools {
namespace {

TEST(ToolRules, SemicolonColumnsPutTheLastPieceInTheLastColumn) {
    EXPECT_EQ(semicolon_columns("R;A;B", 3), (QStringList{"R", "A", "B"}));
    EXPECT_EQ(semicolon_columns("R;A;B;C", 3), (QStringList{"R", "A", "C"}));
    EXPECT_EQ(semicolon_columns("R;A;B;", 3), (QStringList{"R", "A", ""}));
    EXPECT_EQ(semicolon_columns("R;A", 3), (QStringList{"R", "", "A"}));
    EXPECT_EQ(semicolon_columns("  R ;A ; B  ", 3), (QStringList{"R ", "A ", " B"}));
    EXPECT_EQ(semicolon_columns("R;a;b;c;d;e;oui", 8), (QStringList{"R", "a", "b", "c", "d", "e", "", "oui"}));
}

// "R;15", the natural two-column form, gives the rate 15; blank lines and lines without ";"
// hold nothing.
TEST(ToolRules, DiscountLinesTakeTheRateUpToTheNextSeparator) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"R;15;", "R", "15"}, {"R;15;x", "R", "15"}, {"R;15", "R", "15"}, {" R ;12,5 ", "R ", "12,5"}, {";7", "", "7"}};
    for (const auto& [line, ref, rate] : cases) {
        const auto r = reference_rate(QString::fromUtf8(line));
        ASSERT_TRUE(r) << line;
        EXPECT_EQ(r->reference, QString::fromUtf8(ref)) << line;
        EXPECT_EQ(r->rate, QString::fromUtf8(rate)) << line;
    }
    for (const char* line : {"", "   ", "R 15", "REF"}) EXPECT_FALSE(reference_rate(QString::fromUtf8(line))) << line;
    const auto t = code_tariff(" 1234567 ;12.5;x ");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->code, "1234567 ");
    EXPECT_EQ(t->rest, "12.5;x");
    EXPECT_FALSE(code_tariff(""));
    EXPECT_FALSE(code_tariff("1234567"));
}

TEST(ToolRules, DuplicateKeysAndDateKeys) {
    const std::pair<const char*, const char*> keys[] = {{"12.345-6 A", "123456A"}, {"12 3456-A", "123456A"},
                                                        {"AB..12--3", "AB123"},     {"ab-1", "ab1"},
                                                        {"A/B_1", "A/B_1"},         {" .-", ""}};
    for (const auto& [ref, key] : keys) EXPECT_EQ(duplicate_key(QString::fromUtf8(ref)), QString::fromUtf8(key)) << ref;
    EXPECT_EQ(date_key("05/01/2016"), "20160105");
    EXPECT_EQ(date_key("__/__/____"), "");
    EXPECT_EQ(date_key("31/02/2016"), "");
}

// The examples worked by hand: HT = T / (r + 100) x 100 to the cent, half away from zero; the
// purchase price PV - PV x R / 100; the discount 100 x (PV - PA) / PV, 1.00 % kept.
TEST(ToolRules, PricesWorkedByHand) {
    EXPECT_DOUBLE_EQ(price_before_vat(105.5, 5.5), 100.00);
    EXPECT_DOUBLE_EQ(price_before_vat(10, 20), 8.33);
    EXPECT_DOUBLE_EQ(price_before_vat(10, 5.5), 9.48);
    EXPECT_DOUBLE_EQ(price_before_vat(10, 0), 10.00);
    EXPECT_DOUBLE_EQ(purchase_price(200, 15), 170.00);
    EXPECT_DOUBLE_EQ(purchase_price(200, 12.5), 175.00);
    EXPECT_DOUBLE_EQ(discount_rate(100, 64), 36.00);
    EXPECT_DOUBLE_EQ(discount_rate(100, 99), 1.00);
    EXPECT_DOUBLE_EQ(discount_rate(100, 98.9), 1.10);
    EXPECT_DOUBLE_EQ(discount_rate(100, 0), 100.00);
    EXPECT_DOUBLE_EQ(discount_rate(80, 100), -25.00);
    EXPECT_TRUE(may_run_maintenance("ADMIN"));
    EXPECT_TRUE(may_run_maintenance("SUPER"));
    EXPECT_FALSE(may_run_maintenance("VEN"));
    EXPECT_FALSE(may_run_maintenance("admin"));
}

}  // namespace
}  // namespace kv::tools
