/*
 * Checks that converting to euros divides by the units one euro buys and converting back
 * multiplies, and that an unusable rate gives an empty result, not a number.
 */
#include "reference/currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kv::reference;

TEST(Currency, AmountsConvertThroughUnitsPerEuro) {
    // 1000 USD at 1.085 USD for one euro is 921.66 EUR, never 1085.
    EXPECT_NEAR(*to_euros(1000, 1.085), 921.658986, 1e-6);
    EXPECT_NEAR(*from_euros(100, 1.085), 108.5, 1e-9);
    // The stored rate is scaled by 100000: 155957 reads as 1.55957, so that amount makes one euro.
    EXPECT_NEAR(*to_euros(1.55957, rate_from_stored(155957)), 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(rate_from_stored(100000), 1.0);
}

TEST(Currency, NoRateGivesNoValue) {
    for (double rate : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(to_euros(10, rate).has_value()) << rate;
        EXPECT_FALSE(from_euros(10, rate).has_value()) << rate;
    }
}
