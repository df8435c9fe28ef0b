// The rules of supplier orders that are not about the screen.
#include "purchasing/order_rules.h"
#include "reference/due_date.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

namespace kv::purchasing {
namespace {

// Both the dates given and the dates expected are dd/MM/yyyy text, so the cases compare as text.
// The three numbers pass through unchanged to reference::due_date.
QString due(const QString& date, double a, double b, double c) {
    return reference::due_date(QDate::fromString(date, "dd/MM/yyyy"), a, b, c).toString("dd/MM/yyyy");
}

// In these cases the first number set to 1 moves the result to the end of its month, the second
// counts months and the third is a day of the month to reach. {1, 1, 15} from 10/04 goes to 10/05,
// then 31/05, then the next 15th, 15/06. A half adds fifteen days after the whole months:
// 15/01/2024 gives 15/02, then 01/03. From 31/01/2023 those fifteen days count from the kept day
// 31, not from 28/02: 31 + 15 - 28 gives 18/03.
TEST(OrderDueDate, FromThePaymentMode) {
    struct Case {
        double a, b, c;
        const char *date, *expected;
    } cases[] = {
        {0, 0, 0, "15/06/2024", "15/06/2024"},
        {0, 1, 0, "15/01/2024", "15/02/2024"},
        {0, 2, 0, "20/11/2024", "20/01/2025"},
        {0, 1.5, 0, "15/01/2024", "01/03/2024"},
        {0, 0.5, 0, "20/02/2023", "07/03/2023"},
        {0, 0.5, 0, "20/12/2024", "04/01/2025"},
        {0, 0.5, 0, "05/12/2024", "20/12/2024"},
        {1, 1, 0, "10/04/2024", "31/05/2024"},
        {1, 1, 0, "10/01/2023", "28/02/2023"},
        {1, 1, 0, "10/01/2024", "29/02/2024"},
        {1, 1, 15, "10/04/2024", "15/06/2024"},
        {0, 0, 10, "05/03/2024", "10/03/2024"},
        {0, 0, 10, "20/03/2024", "10/04/2024"},
        {0, 0, 10, "10/03/2024", "10/03/2024"},
        {0, 0, 5, "10/12/2024", "05/01/2025"},
        // Always a real date: a day the month lacks is its last day.
        {0, 1, 0, "31/01/2024", "29/02/2024"},
        {0, 0, 31, "10/04/2024", "30/04/2024"},
        {0, 1, 0, "31/01/2100", "28/02/2100"},
        // 8 and 9 as the payment-mode table defines them: ten and forty-five days.
        {0, 8, 0, "25/12/2024", "04/01/2025"},
        {0, 9, 0, "20/01/2024", "05/03/2024"},
        {1, 8, 0, "25/12/2024", "31/01/2025"},
        // The half month from the day kept; ten months and more.
        {0, 1.5, 0, "31/01/2023", "18/03/2023"},
        {0, 10, 0, "20/05/2024", "20/03/2025"},
    };
    // EXPECT lets the remaining cases run after a failure, and the streamed date and numbers tell
    // which row failed.
    for (const Case& k : cases)
        EXPECT_EQ(due(k.date, k.a, k.b, k.c), k.expected) << k.date << " " << k.a << "," << k.b << "," << k.c;
}

TEST(OrderLineAmounts, NetPriceAmountsAndVat) {
    // Price excluding VAT, discount 5 %, 3 pieces, 20 %.
    LineAmounts a = line_amounts(10, 5, 3, "", true, 20);
    // 10 less 5 % is 9.5, three pieces make 28.5, and 20 % on top gives 34.2.
    EXPECT_DOUBLE_EQ(a.pv, 9.5);
    EXPECT_DOUBLE_EQ(a.ht, 28.5);
    EXPECT_DOUBLE_EQ(a.ttc, 34.2);
    // Price including VAT.
    a = line_amounts(120, 0, 2, "T", true, 20);
    // The code "T" marks a price that already holds the tax, so 120 is first divided by 1.2. The
    // amounts are then built up from 100.
    EXPECT_DOUBLE_EQ(a.pv, 100);
    EXPECT_DOUBLE_EQ(a.ht, 200);
    EXPECT_DOUBLE_EQ(a.ttc, 240);
    // An order without VAT.
    a = line_amounts(10, 0, 3, "", false, 0);
    EXPECT_DOUBLE_EQ(a.ttc, 30);
    // Each shown value is rounded before the next step.
    a = line_amounts(3.335, 0, 3, "", true, 5.5);
    // 3.335 becomes 3.34 before it is multiplied, so the line is 10.02 and not a rounding of
    // 10.005. The tax then gives 10.5711, rounded to 10.57.
    EXPECT_DOUBLE_EQ(a.pv, 3.34);
    EXPECT_DOUBLE_EQ(a.ht, 10.02);
    EXPECT_DOUBLE_EQ(a.ttc, 10.57);
    EXPECT_DOUBLE_EQ(net_price(50, 10), 45);
    EXPECT_DOUBLE_EQ(net_price(50, 0), 50);
}

TEST(OrderLineAmounts, RateOfAnUnknownCodeByYear) {
    // A known rate is returned as it is, whatever the year. Only a missing one falls back on the
    // year, and the two calls below fix the change between 2013 and 2014.
    EXPECT_EQ(line_vat_rate(true, 5.5, 2010), 5.5);
    EXPECT_EQ(line_vat_rate(true, std::nullopt, 2013), 19.6);
    EXPECT_EQ(line_vat_rate(true, std::nullopt, 2014), 20);
    // An order without VAT gives 0 even when a rate is supplied.
    EXPECT_EQ(line_vat_rate(false, 20.0, 2024), 0);
}

TEST(OrderText, PiecesOfAMemo) {
    EXPECT_EQ(memo_pieces("A\r\nB"), (QStringList{"A", "B"}));
    // A line break at the very end adds no empty piece, while a blank line in the middle, as
    // below, is kept as one.
    EXPECT_EQ(memo_pieces("A\r\nB\r\n"), (QStringList{"A", "B"}));
    EXPECT_EQ(memo_pieces("A\r\n\r\nB"), (QStringList{"A", "", "B"}));
    // An empty memo still gives one piece, so a caller gets at least one line to write.
    EXPECT_EQ(memo_pieces(""), QStringList{""});
    // A piece is cut at 30 characters. The other ten are dropped, not carried into a second piece.
    EXPECT_EQ(memo_pieces(QString(40, 'x')), QStringList{QString(30, 'x')});
    EXPECT_EQ(next_line_number(0), 1);
    // After the first line, numbers go up by three, which leaves two free numbers for insertions
    // between neighbours.
    EXPECT_EQ(next_line_number(4), 7);
    EXPECT_EQ(next_line_number(996), 999);
}

TEST(OrderRegime, CodesAndTexts) {
    // The code holds a single O among four letters. With VAT it is the first letter and the index
    // is ignored; without VAT, index 0, 1 or 2 puts it in second, third or fourth place.
    EXPECT_EQ(regime_code(true, 2), "ONNN");
    EXPECT_EQ(regime_code(false, 0), "NONN");
    EXPECT_EQ(regime_code(false, 1), "NNON");
    EXPECT_EQ(regime_code(false, 2), "NNNO");
    // With no stored code, the second argument alone decides: "N" gives the code with VAT, "O" the
    // first of the codes without.
    EXPECT_EQ(displayed_regime(QVariant(), "N"), "ONNN");
    EXPECT_EQ(displayed_regime(QVariant(), "O"), "NONN");
    // "N" takes precedence over the code: NNON alone would mean an order outside VAT, as the next
    // check shows.
    EXPECT_EQ(regime_text("N", "NNON"), "Cette commande est soumise à TVA");
    EXPECT_EQ(regime_text("O", "NNON"), "Cette commande n'est pas soumise à TVA /  Hors CEE");
    EXPECT_EQ(regime_text("O", "NNNO"), "Cette commande n'est pas soumise à TVA / Art.275");
}

TEST(OrderBands, OfTheZones) {
    // There is no band when the first argument is "N", nor for a zone that is not known.
    EXPECT_FALSE(order_band("N", "KOD"));
    EXPECT_FALSE(order_band("O", "X"));
    const auto kod = order_band("O", "KOD");
    ASSERT_TRUE(kod);
    // Both bounds are excluded: 160000 and 260000 themselves lie outside, their inner neighbours
    // inside.
    EXPECT_FALSE(in_band(kod, "160000"));
    EXPECT_TRUE(in_band(kod, "160001"));
    EXPECT_TRUE(in_band(kod, "259999"));
    EXPECT_FALSE(in_band(kod, "260000"));
    const auto wyn = order_band("O", "WYN");
    EXPECT_TRUE(in_band(wyn, "850000"));
    EXPECT_FALSE(in_band(wyn, "780000"));
    QVariantList params;
    // The bounds are added to params in the order of the question marks. They are six-digit texts,
    // so comparing them as text gives the same order as comparing the numbers.
    EXPECT_EQ(band_condition(order_band("O", "PEV"), params), " where fac_no > ? and fac_no < ?");
    EXPECT_EQ(params, (QVariantList{"260000", "360000"}));
}

TEST(OrderNumbersText, SixDigitsAndLeadingNumbers) {
    EXPECT_EQ(six_digits("42"), "000042");
    EXPECT_EQ(six_digits("000042"), "000042");
    // Only a text made of digits is padded; anything else comes back unchanged.
    EXPECT_EQ(six_digits("AB12"), "AB12");
    EXPECT_EQ(read_number("12,5"), 12.5);
    EXPECT_EQ(read_number("3.25"), 3.25);
    // Never the leading digits of a text that is no number.
    for (const char* none : {"3.25 pieces", "abc", "1e308", "NaN", "12,5,3"}) EXPECT_EQ(read_number(none), 0) << none;
    // The double nearest 2.675 lies slightly below it, so plain rounding of the binary value would
    // show 2,67.
    EXPECT_EQ(money_text(2.675), "2,68");
}

TEST(OrderNumbersText, MonthsAreShownMonthFirst) {
    const std::pair<const char*, const char*> cases[] = {
        {"2031/10", "10/2031"}, {"10/2031", "10/2031"}, {"", ""}, {"2031/1", "2031/1"}};
    // Only a full year/month is turned round. A month already shown the right way, an empty text
    // and the incomplete "2031/1" stay as they are.
    for (const auto& [stored, shown] : cases) EXPECT_EQ(shown_month(stored), shown) << stored;
}

}  // namespace
// The boxes of supplier orders and return notes take what a client document's line takes: a
// price or an amount up to 999 999 999,99, a line within that amount, a deposit within the
// document's total.
TEST(OrderBoxes, PricesAmountsAndDepositsWithinTheDocumentsBounds) {
    using kv::purchasing::NumberBox;
    const struct {
        NumberBox box;
        const char* text;
        bool taken;
    } cases[] = {
        {NumberBox::PurchasePrice, "999 999 999,99", true}, {NumberBox::PurchasePrice, "99999999999", false},
        {NumberBox::PurchasePrice, "-0,01", false},         {NumberBox::Deposit, "99999999999", false},
        {NumberBox::Deposit, "412,50", true},               {NumberBox::Carriage, "1000000000", false},
        {NumberBox::Exempt, "1e308", false},                {NumberBox::Exempt, "", true},
    };
    // Only whether a value comes back is checked. An empty Exempt box counts as taken, so empty
    // and refused are different results.
    for (const auto& c : cases)
        EXPECT_EQ(kv::purchasing::box_value(c.box, QString::fromUtf8(c.text)).has_value(), c.taken) << c.text;
    // An empty text means the line is accepted: 99999 times 10000 is 999 990 000, just under the
    // limit.
    EXPECT_EQ(kv::purchasing::order_line_refusal(99999, 10000, 0), "");
    EXPECT_EQ(kv::purchasing::order_line_refusal(99999, 999999999, 0),
              "Le montant de la ligne ne peut pas dépasser 999 999 999,99 : vérifiez la quantité et le prix.");
    // The limit applies after the discount: at 100 % the line is worth 0, however high its price.
    EXPECT_EQ(kv::purchasing::order_line_refusal(2, 999999999, 100), "");  // a line given away
    // A deposit equal to the total is accepted; one cent more is refused.
    EXPECT_EQ(kv::purchasing::deposit_refusal(412.5, 412.5), "");
    EXPECT_EQ(kv::purchasing::deposit_refusal(412.51, 412.5),
              "L'acompte ne peut pas dépasser le total du document (412,50).");
}

}  // namespace kv::purchasing
