// The rules of a delivery apart from the screen: the weighted average purchase price of a
// delivered line and of a unit of a delivery file, the months, the registration numbers.
#include "purchasing/gesfouliv_stock.h"
#include "tests/purchasing/deliveries_fixture.h"

#include <gtest/gtest.h>

namespace kv::test::deliveries {
namespace {

using purchasing::stock_after_delivery;
using purchasing::stock_after_file_unit;
using std::nullopt;

TEST(DeliveryAverage, ManualLine) {
    struct Case {
        std::optional<double> stock, average;
        double q, u, stockAfter;
        std::optional<double> averageAfter;
    };
    const Case cases[] = {
        {10, 12, 5, 15, 15, 13},            // the usual case
        {nullopt, nullopt, 5, 15, 5, 15},   // no stock, no average
        {10, nullopt, 5, 15, 15, 5},        // stock on hand counts at 0
        {10, 12, 10, 0, 20, 6},             // a free delivery halves the average
        {nullopt, nullopt, 3, 0, 3, nullopt},  // no value: average kept
        {2, 10, 1, 10.01, 3, 10},           // 30.01 / 3
        {1, 10, 2, 10.01, 3, 10.01},        // 30.02 / 3
        {10, 12, 0, 15, 10, 12},            // nothing delivered: rewritten rounded
    };
    for (const Case& c : cases) {
        const auto r = stock_after_delivery(c.stock, c.average, c.q, c.u);
        EXPECT_DOUBLE_EQ(r.stock, c.stockAfter);
        EXPECT_EQ(r.average.has_value(), c.averageAfter.has_value());
        if (r.average && c.averageAfter) {
            EXPECT_DOUBLE_EQ(*r.average, *c.averageAfter);
        }
    }
}

TEST(DeliveryAverage, FileUnit) {
    struct Case {
        std::optional<double> stock, average, price;
        double stockAfter, averageAfter;
    };
    const Case cases[] = {
        {4, 10, 20, 5, 12},          // 10 × 4 + 20 over 5
        {nullopt, nullopt, 15, 1, 15},
        {4, nullopt, 20, 5, 4},
        {3, 0, 0, 4, 0},
        {4, 10, nullopt, 5, 10},     // no price: the average as it was
    };
    for (const Case& c : cases) {
        const auto r = stock_after_file_unit(c.stock, c.average, c.price);
        EXPECT_DOUBLE_EQ(r.stock, c.stockAfter);
        ASSERT_TRUE(r.average);
        EXPECT_DOUBLE_EQ(*r.average, c.averageAfter);
    }
}

TEST(DeliveryMonths, NormalisedAndProposed) {
    EXPECT_EQ(purchasing::normalise_month("5/2023"), "05/2023");
    EXPECT_EQ(purchasing::normalise_month("52023"), "05/2023");
    EXPECT_EQ(purchasing::normalise_month("052023"), "05/2023");
    EXPECT_EQ(purchasing::normalise_month("11/2023"), "11/2023");
    EXPECT_EQ(purchasing::proposed_expiry("03/2023", false), "2/2028");
    EXPECT_EQ(purchasing::proposed_expiry("01/2023", false), "12/2027");
    EXPECT_EQ(purchasing::proposed_expiry("01/2023", true), "12/2027");
    EXPECT_EQ(purchasing::proposed_expiry("10/2023", true), "09/2028");
    for (const char* bad : {"13/2023", "00/2023", "5/20280", "__/____", ""}) EXPECT_FALSE(purchasing::month_valid(bad)) << bad;
}

using DeliveryCommit = DeliveryCompany;

TEST_F(DeliveryCommit, NumbersGoOnFromTheHighestOfTheMonthAndRefusePastTheLast) {
    order("000700", {{"T100", 5}});
    mondrel.execute("insert into strproduit (imm_art, pro_ann, ref_art) values ('24030042', '20', 'X'), "
                    "('05030007', '20', 'X')");
    products::EntryContext c;
    c.dataFolder = inst->data();
    c.companyCode = "FR";
    c.currency = "EUR";
    c.user = "ADM";
    purchasing::DeliveredLine l;
    l.order = "000700";
    l.year = "2024";
    l.line = "001";
    l.reference = "T100";
    l.quantity = "3";
    l.price = 10;
    l.lot = "L";
    l.date = "15/03/2024";
    l.sterile = true;
    l.sterilMonth = "01/2024";
    l.expiryMonth = "12/2028";
    auto r = purchasing::deliver_line(mondrel, c, l);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.numbers, (QStringList{"24030043", "24030044", "24030045"}));
    l.date = "15/03/2005";  // a year 2000 to 2009 keeps its leading zero
    l.quantity = "1";
    r = purchasing::deliver_line(mondrel, c, l);
    EXPECT_EQ(r.numbers, QStringList{"05030008"});
    // No number past 9999: the whole line is refused and nothing is written.
    mondrel.execute("insert into strproduit (imm_art, pro_ann, ref_art) values ('24049998', '20', 'X')");
    const double stock = article("T100", "art_stk").toDouble();
    l.date = "15/04/2024";
    l.quantity = "2";
    l.overRemaining = 1;  // more than the line has left, as the operator chose
    r = purchasing::deliver_line(mondrel, c, l);
    l.overRemaining.reset();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.startsWith("Création impossible")) << r.message.toStdString();
    EXPECT_DOUBLE_EQ(article("T100", "art_stk").toDouble(), stock);
    EXPECT_DOUBLE_EQ(line("000700", "001", "fac_qrel").toDouble(), 1);
    // Quantities that are not a whole number of pieces.
    for (const char* q : {"-1", "1,5", "x", ""}) {
        l.quantity = q;
        EXPECT_EQ(purchasing::deliver_line(mondrel, c, l).message, "Quantité incorrecte") << q;
    }
    // A delivery of 0 creates nothing and leaves the order line.
    l.quantity = "0";
    l.date = "15/03/2024";
    r = purchasing::deliver_line(mondrel, c, l);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.numbers.isEmpty());
    EXPECT_DOUBLE_EQ(line("000700", "001", "fac_qrel").toDouble(), 1);
}

TEST_F(DeliveryCommit, TambrixKeepsTheLotTrailAndTheCatalogue) {
    tracked("F220", "F", "N", 0, 0, 0, "F220");
    order("000701", {{"F220", 4}});
    mondrel.execute("insert into strsuivilot (suivi_ref, suivi_lot, suivi_chrono, suivi_num) values "
                    "('F220', 'L7', '03', '05'), ('F999', 'L7', '08', '08')");
    products::EntryContext c;
    c.dataFolder = inst->data();
    c.companyCode = "FR";
    c.companyName = "TAMBRIX";
    c.user = "ADM";
    purchasing::DeliveredLine l;
    l.order = "000701";
    l.year = "2024";
    l.line = "001";
    l.reference = "F220";
    l.supplier = "000001";
    l.supplierName = "ORTHOMED";
    l.quantity = "2";
    l.price = l.typedPrice = 33;
    l.lot = "L7";
    l.depot = "LIB";
    l.date = "15/03/2024";
    ASSERT_TRUE(purchasing::deliver_line(mondrel, c, l).ok);
    EXPECT_EQ(units("F220", "etat_chrono || etat_num"), (QStringList{"0406", "0406"}));
    EXPECT_EQ(mondrel.scalar("select suivi_etat_dep || suivi_etat_arr || suivi_qte || suivi_etat from strsuivilot "
                             "where suivi_chrono = '04'").toString(),
              "STKLIB2.0ENCOURS");
    EXPECT_EQ(fouach.scalar("select fouach_nom || '|' || fouach_pa || '|' || fouach_code from strfouach "
                            "where fouach_ref = 'F220'").toString(),
              "ORTHOMED|33.0|");
}

}  // namespace
}  // namespace kv::test::deliveries
