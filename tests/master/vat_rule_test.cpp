/*
 * Checks the arithmetic behind an invoice line's VAT: rounding money half away from zero, reading
 * the year of a document date, and choosing the rate from the code's row, the date and the
 * company. The rule is first tried on plain values, then through a real table, where a direct
 * query and a preloaded VatRates must give the same rate.
 */
#include "master/vat_rule.h"
#include "platform/db/db.h"
#include "platform/ui/numbers.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

using namespace kv::master;

namespace {

TEST(MoneyRounding, RoundsHalfAwayFromZeroWhereBinaryWouldRoundDown) {
    // 2.675 is held in binary as slightly less than 2.675, so plain rounding would give 2.67.
    // 0.125 is held exactly and must still go up to 0.13, not to the even 0.12.
    const struct {
        double value;
        int decimals;
        double expected;
    } cases[] = {
        {2.675, 2, 2.68},      {-2.675, 2, -2.68},   {1.005, 2, 1.01},     {0.125, 2, 0.13},
        {87.49125, 2, 87.49},  {174.9825, 2, 174.98}, {209.976, 2, 209.98}, {1.0005, 3, 1.001},
        {2.5, 0, 3.0},         {-2.5, 0, -3.0},      {0.004999, 2, 0.0},   {-0.001, 2, 0.0},
        {1234567.895, 2, 1234567.9}, {99.99 * 0.875, 2, 87.49}, {10.0 / 3.0, 4, 3.3333},
    };
    for (const auto& c : cases) {
        // This comparison takes -0.0 and 0.0 as equal, so it cannot tell which one -0.001 gives;
        // the sign is checked separately below.
        EXPECT_DOUBLE_EQ(kv::ui::round_half_away(c.value, c.decimals), c.expected) << c.value << " / " << c.decimals;
    }
    EXPECT_DOUBLE_EQ(kv::ui::round_money(2.675), 2.68);
    // Never a negative zero: it would be written "-0,00".
    EXPECT_FALSE(std::signbit(kv::ui::round_money(-0.001)));
    // The written form and the rounded value agree.
    for (double v : {2.675, -2.675, 1.005, 87.49125, 174.9825, 209.976}) {
        EXPECT_EQ(kv::ui::format_number(kv::ui::round_money(v), 2), kv::ui::format_number(v, 2)) << v;
    }
}

TEST(VatRule, DocumentYearIsTheLastFourCharacters) {
    EXPECT_EQ(document_year("31/12/2013"), 2013);
    EXPECT_EQ(document_year("01/01/2014"), 2014);
    EXPECT_EQ(document_year("__/__/____"), 0);
    EXPECT_EQ(document_year(""), 0);
    EXPECT_EQ(document_year("1/1/14"), 1);  // "1/14": the number at its start
}

// Without a row the year decides: 20 from 2014 on, 19.6 before, and an empty date counts as year
// 0. With a row its rate stands, except that company CH gets 7.6 in place of 8 before 2011.
TEST(VatRule, TableOfCases) {
    // No row and a row at 0 are different cases: the first falls back to the default rate, the
    // second really charges 0.
    const std::optional<double> noRow;
    const struct {
        const char* name;
        std::optional<double> codeRate;
        const char* date;
        const char* company;
        double expected;
    } cases[] = {
        {"no row, 2013", noRow, "31/12/2013", "QX", 19.6},
        {"no row, 2014", noRow, "01/01/2014", "QX", 20.0},
        {"no row, empty date", noRow, "__/__/____", "QX", 19.6},
        {"no row, CH 2010 keeps the default", noRow, "15/06/2010", "CH", 19.6},
        {"row 5.5", 5.5, "01/01/2009", "QX", 5.5},
        {"row 20", 20.0, "01/01/2020", "QX", 20.0},
        {"row 0", 0.0, "01/01/2020", "QX", 0.0},
        {"CH rate 8 in 2010", 8.0, "31/12/2010", "CH", 7.6},
        {"CH rate 8 in 2011", 8.0, "01/01/2011", "CH", 8.0},
        {"CH rate 0 in 2010", 0.0, "31/12/2010", "CH", 0.0},
        {"other company, rate 8 in 2010", 8.0, "31/12/2010", "QX", 8.0},
        // "____" comes after "2011" in text order: an empty date is not before 2011.
        {"CH empty date", 8.0, "__/__/____", "CH", 8.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(line_vat_rate(c.codeRate, QString::fromUtf8(c.date), QString::fromUtf8(c.company)),
                         c.expected)
            << c.name;
    }
}

TEST(VatRule, ReadsTheCompanyVatTable) {
    kv::test::Installation inst(QStringLiteral("CH"));
    kv::db::Database mondrel = inst.open(QStringLiteral("mondrel.mdb"));
    // Clears the table first, so that codes "9" and "" surely have no row and take the default of
    // their year.
    mondrel.execute(QStringLiteral("DELETE FROM strparfac"));
    const auto add = [&](const char* code, const QVariant& rate) {
        mondrel.execute(QStringLiteral("INSERT INTO strparfac (par1_cde, par1_tx) VALUES (?, ?)"),
                        {QString::fromUtf8(code), rate});
    };
    add("1", 5.5);
    add("2", 8.0);
    add("3", QVariant());  // a row without a rate: 0
    add("A", 2.1);
    add("2", 99.0);  // a second row of a code: the first stored one counts

    // Built once the rows are in place. Code "a" must find the row "A", and code "2" must give 8
    // and not the 99 of its second row.
    VatRates table(mondrel);
    const struct {
        const char* code;
        const char* date;
        double expected;
    } cases[] = {
        {"1", "01/01/2015", 5.5}, {"2", "01/01/2015", 8.0}, {"2", "01/01/2010", 7.6},
        {"3", "01/01/2010", 0.0}, {"a", "01/01/2015", 2.1}, {"9", "01/01/2013", 19.6},
        {"", "01/01/2014", 20.0},
    };
    for (const auto& c : cases) {
        const QString code = QString::fromUtf8(c.code), date = QString::fromUtf8(c.date);
        EXPECT_DOUBLE_EQ(line_vat_rate(mondrel, code, date, "CH"), c.expected) << c.code << " " << c.date;
        EXPECT_DOUBLE_EQ(table.rate(code, date, "CH"), c.expected) << c.code << " " << c.date;
    }
}

}  // namespace
