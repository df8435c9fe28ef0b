#include "documents/line_footer.h"

#include <gtest/gtest.h>

namespace {

TEST(LinesFooter, RatesAndAmountsAcceptNumbersOnly) {
    const struct {
        const char* text;
        bool rate;
        const char* after;
        bool focusBack;
        const char* message;
    } cases[] = {
        {"50", true, "50", false, ""},
        {"50,5", true, "50,5", false, "Attention au taux de remise"},
        {"", true, "0", true, ""},
        {"dix", true, "0", true, ""},
        {"-5", true, "-5", false, ""},
        {"-100", false, "-100", false, ""},
        {"75", false, "75", false, ""},  // an amount above 50 is no rate
        {"", false, "0", true, ""},
        {"12a", false, "0", true, ""},
    };
    for (const auto& c : cases) {
        const auto r = c.rate ? kv::documents::check_footer_rate(QString::fromUtf8(c.text))
                              : kv::documents::check_footer_amount(QString::fromUtf8(c.text));
        EXPECT_EQ(r.text, QString::fromUtf8(c.after)) << c.text;
        EXPECT_EQ(r.focusBack, c.focusBack) << c.text;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.text;
    }
}

}  // namespace
