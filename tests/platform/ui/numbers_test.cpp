/*
 * Checks the two readers of numbers and the writer that shows them. parse_number is strict: a text
 * it cannot read whole gives an empty optional. number_at_start is lenient: it takes the number a
 * text begins with and gives 0 when there is none. The tables for the strict reader go through
 * expectParsed, and the last test feeds format_number's output back to parse_number, so the shown
 * form has to stay one the strict reader accepts.
 */
#include "platform/ui/numbers.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* text;
    std::optional<double> expected;
};

// N is deduced from the table, so a row can be added without touching a count. The ASSERT returns
// from this helper only: a mismatch ends the table, while the calling test goes on with its next
// check.
template <size_t N>
void expectParsed(const ParseCase (&cases)[N]) {
    for (const ParseCase& c : cases) {
        const std::optional<double> got = kv::ui::parse_number(QString::fromUtf8(c.text));
        // Compared first because the block below dereferences both optionals; past this line they
        // are both filled or both empty.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.expected) << c.text;
        }
    }
}

TEST(Numbers, ParsesTheFrenchAndThePointForms) {
    // Digits may be missing on one side of the mark (",5", "12,") but not on both (","). The point
    // is a decimal mark and never parts thousands, hence "1.234,56" is refused.
    const ParseCase cases[] = {
        {"1234,56", 1234.56}, {"1 234,56", 1234.56}, {"1\u00a0234,56", 1234.56},
        {"1234.56", 1234.56}, {"-3", -3.0},          {"+2", 2.0},
        {" 7 ", 7.0},         {",5", 0.5},           {"12,", 12.0},
        {"-0,25", -0.25},     {"", std::nullopt},    {"   ", std::nullopt},
        {"12a", std::nullopt}, {"a12", std::nullopt}, {"1,2,3", std::nullopt},
        {"1.234,56", std::nullopt}, {"1e3", std::nullopt}, {"-", std::nullopt},
        {",", std::nullopt},   {"--3", std::nullopt}, {"inf", std::nullopt},
    };
    expectParsed(cases);
}

// Blanks part groups of three digits of the whole part, and nothing else: a text read another
// way is refused whole, never taken as its first digits.
TEST(Numbers, BlanksPartThousandsAndAnythingUnreadableIsRefused) {
    const ParseCase cases[] = {
        {"1 000", 1000.0},          {"1 000,5", 1000.5},         {"-12 345 678,25", -12345678.25},
        {"1\u202f000", 1000.0},     {"1 000.5", 1000.5},         {"999 999", 999999.0},
        {"99999999999", 99999999999.0},
        {"12 5", std::nullopt},     {"1 2345", std::nullopt},    {"1  000", std::nullopt},
        {"1 000 00", std::nullopt}, {"1234 567", std::nullopt},  {"1,234 5", std::nullopt},
        {"- 5", std::nullopt},      {"1 000,", 1000.0},
        {"1e308", std::nullopt},    {"1E3", std::nullopt},       {"NaN", std::nullopt},
        {"nan", std::nullopt},      {"12,5,3", std::nullopt},    {"1.5.2", std::nullopt},
        {"0x10", std::nullopt},     {"1\t000", std::nullopt},   {"\u0661", std::nullopt},
    };
    expectParsed(cases);
    // A figure of 400 digits is no number the system can hold.
    EXPECT_FALSE(kv::ui::parse_number(QString(400, u'9')).has_value());
}

// The number a file's field or a typed code begins with: blanks anywhere skipped, a point as
// the decimal mark, reading stops at the first character that cannot continue the number.
TEST(Numbers, TheNumberATextBeginsWithStopsAtTheFirstCharacterThatCannotContinueIt) {
    // " 1 2.5;x" loses its blanks, reads 12.5 and stops at the semicolon. The comma ends the
    // number here: "12,50" gives 12, where parse_number would give 12.5.
    const std::pair<const char*, double> cases[] = {
        {"12.50", 12.5}, {"12,50", 12},  {" 1 2.5;x", 12.5}, {"-3.25", -3.25}, {"+7", 7},     {"R", 0},
        {"", 0},         {"1.2.3", 1.2}, {"\t8", 8},        {";15", 0},       {"15;", 15},   {"1 234,50", 1234},
        {" 2.5", 2.5},   {"abc", 0},     {"-", 0},           {"5-", 5}};
    for (const auto& [text, value] : cases)
        EXPECT_DOUBLE_EQ(kv::ui::number_at_start(QString::fromUtf8(text)), value) << text;
}

TEST(Numbers, FormatsWithACommaRoundingHalfAwayFromZero) {
    // 2.675 and 1.005 are stored as doubles slightly below their written value, so rounding the
    // exact binary value would give 2,67 and 1,00; the decimal value as written is what must be
    // rounded. A negative that rounds to zero loses its sign: -0.001 gives "0,00".
    const struct {
        double value;
        int decimals;
        const char* expected;
    } cases[] = {
        {1234.5, 2, "1234,50"}, {2.675, 2, "2,68"},  {-2.675, 2, "-2,68"}, {1.005, 2, "1,01"},
        {0.125, 2, "0,13"},     {0.5, 0, "1"},       {-0.5, 0, "-1"},      {2.5, 0, "3"},
        {-0.001, 2, "0,00"},    {0.0, 2, "0,00"},    {0.05, 1, "0,1"},     {123456789.994, 2, "123456789,99"},
        {7, 0, "7"},            {0.001, 3, "0,001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kv::ui::format_number(c.value, c.decimals), QString::fromUtf8(c.expected))
            << c.value << " / " << c.decimals;
    }
}

TEST(Numbers, WhatIsShownParsesBack) {
    // The values have two decimals at most, so formatting with 2 loses nothing. value() throws on
    // a refused text, which fails the test.
    for (double v : {1234.56, -0.07, 99999.99, 0.0}) {
        EXPECT_DOUBLE_EQ(kv::ui::parse_number(kv::ui::format_number(v, 2)).value(), v) << v;
    }
}

}  // namespace
