// Registration numbers: prefix, century, allocation within one database, exhaustion.
#include "tests/products/stock_entry_fixture.h"

namespace kv::test::stock {
namespace {

using products::allocate_registration;

TEST(StockEntryNumbers, PrefixAndCentury) {
    struct Case { const char *date, *prefix; };
    // The prefix is the year then the month, two digits each: 28/03/2016 gives 1603. A day the
    // calendar lacks, the blank mask and an empty text all give an empty prefix.
    for (const Case& c : {Case{"28/03/2016", "1603"}, Case{"05/03/2005", "0503"}, Case{"31/12/2099", "9912"},
                          Case{"31/02/2016", ""}, Case{"__/__/____", ""}, Case{"", ""}})
        EXPECT_EQ(products::registration_prefix(QString::fromLatin1(c.date)), QString::fromLatin1(c.prefix)) << c.date;
    // The prefix drops the century, so it has to be worked out again from the first two digits: 96
    // reads as 19xx, 05 as 20xx.
    EXPECT_EQ(products::registration_century(QStringLiteral("96030001")), QStringLiteral("19"));
    EXPECT_EQ(products::registration_century(QStringLiteral("05030001")), QStringLiteral("20"));
}

TEST(StockEntryNumbers, QuantityMustBeAWholeNumberInRange) {
    // The bounds are 1 and 999. Decimals are refused with a point or a comma, and so is 1e2,
    // although it equals 100.
    for (const char* bad : {"0", "1000", "-3", "2.5", "2,5", "abc", "", "1e2"})
        EXPECT_FALSE(products::parse_quantity(QString::fromLatin1(bad)).has_value()) << bad;
    EXPECT_EQ(products::parse_quantity(QStringLiteral("1")), 1);
    EXPECT_EQ(products::parse_quantity(QStringLiteral(" 999 ")), 999);
}

TEST_F(StockFixture, AllocationContinuesTheMonthWithLeadingZero) {
    const auto m = mondrel();
    EXPECT_EQ(allocate_registration(m, QStringLiteral("0503"), 1), QStringLiteral("05030001"));
    addUnit(m, QStringLiteral("05030009"));
    addUnit(m, QStringLiteral("05040001"));  // the next month does not count
    // The highest number plus one, not the count plus one: 0002 to 0008 stay unused. The result is
    // text, since a number would lose the zero in front of 5030010.
    EXPECT_EQ(allocate_registration(m, QStringLiteral("0503"), 1), QStringLiteral("05030010"));
    // Another database numbers on its own.
    EXPECT_EQ(allocate_registration(zone(QStringLiteral("KOD")), QStringLiteral("0503"), 1), QStringLiteral("05030001"));
}

TEST_F(StockFixture, ExhaustedMonthGivesNoNumber) {
    const auto m = mondrel();
    addUnit(m, QStringLiteral("16039998"));
    EXPECT_EQ(allocate_registration(m, QStringLiteral("1603"), 1), QStringLiteral("16039999"));
    // The last argument is how many numbers are wanted in a row. From 9999 a second one would need
    // a fifth digit, so the whole request is refused.
    EXPECT_FALSE(allocate_registration(m, QStringLiteral("1603"), 2).has_value());
    addUnit(m, QStringLiteral("16039999"));
    // The free numbers below 9998 are not used to fill up the month.
    EXPECT_FALSE(allocate_registration(m, QStringLiteral("1603"), 1).has_value());
    // Never the first number of the next month.
    EXPECT_EQ(allocate_registration(m, QStringLiteral("1604"), 1), QStringLiteral("16040001"));
}

TEST_F(StockFixture, NumberHeldInAnotherCenturyIsNotReused) {
    const auto m = mondrel();
    // If only units of century 20 counted, the run of two asked for below would start at 16030001
    // and meet this unit's digits at 16030002.
    addUnit(m, QStringLiteral("16030002"), QStringLiteral("19"));
    // The last number of the prefix is 16030002 whatever its century: the next is free.
    EXPECT_EQ(allocate_registration(m, QStringLiteral("1603"), 2), QStringLiteral("16030003"));
}

TEST_F(StockFixture, ExhaustedMonthRefusesTheEntryAndWritesNothing) {
    const auto m = mondrel();
    addUnit(m, QStringLiteral("16039998"));
    // One of the two units would still fit as 16039999, but an entry is stored whole or not at
    // all.
    const auto r = products::entree_stock(m, context(), entry(2));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains(QStringLiteral("03/2016"))) << r.message.toStdString();
    // This is the unit added above. The stock of 5 is the fixture's opening figure, which addUnit
    // does not change.
    EXPECT_EQ(units(m), 1);
    EXPECT_EQ(stock(QStringLiteral("HAN-CUP-52")), 5);
}

}  // namespace
}  // namespace kv::test::stock
