#include "platform/ui/numbers.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* text;
    std::optional<double> expected;
};

TEST(Numbers, ParsesTheFrenchAndThePointForms) {
    const ParseCase cases[] = {
        {"1234,56", 1234.56}, {"1 234,56", 1234.56}, {"1\u00a0234,56", 1234.56},
        {"1234.56", 1234.56}, {"-3", -3.0},          {"+2", 2.0},
        {" 7 ", 7.0},         {",5", 0.5},           {"12,", 12.0},
        {"-0,25", -0.25},     {"", std::nullopt},    {"   ", std::nullopt},
        {"12a", std::nullopt}, {"a12", std::nullopt}, {"1,2,3", std::nullopt},
        {"1.234,56", std::nullopt}, {"1e3", std::nullopt}, {"-", std::nullopt},
        {",", std::nullopt},   {"--3", std::nullopt}, {"inf", std::nullopt},
    };
    for (const ParseCase& c : cases) {
        const std::optional<double> got = kv::ui::parse_number(QString::fromUtf8(c.text));
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.expected) << c.text;
        }
    }
}

TEST(Numbers, FormatsWithACommaRoundingHalfAwayFromZero) {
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
    for (double v : {1234.56, -0.07, 99999.99, 0.0}) {
        EXPECT_DOUBLE_EQ(kv::ui::parse_number(kv::ui::format_number(v, 2)).value(), v) << v;
    }
}

}  // namespace
