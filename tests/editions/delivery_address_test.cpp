// The separate delivery address of one site's delivery notes: which documents have one, where
// its file is looked for, and when a recorded row counts as an address.
#include "tests/support/support.h"
#include "editions/delivery_address.h"
#include "platform/db/db.h"

#include <gtest/gtest.h>

namespace kv::test {
namespace {

TEST(DeliveryAddress, OnlyTheSiteDeliveryNotesHaveOne) {
    using editions::delivery_address_applies;
    EXPECT_TRUE(delivery_address_applies("KJ", "VQ", "LIV"));
    EXPECT_FALSE(delivery_address_applies("KJ", "VQ", "FAC"));
    EXPECT_FALSE(delivery_address_applies("KJ", "ZJ", "LIV"));
    EXPECT_FALSE(delivery_address_applies("ZK", "VQ", "LIV"));
}

TEST(DeliveryAddress, TheFileIsNeverLookedForInTheWorkingFolder) {
    using editions::delivery_address_file;
    EXPECT_EQ(delivery_address_file("/s2/", "/data/"), "/s2/blent.mdb");
    EXPECT_EQ(delivery_address_file("", "/data/"), "/data/blent.mdb");
    EXPECT_EQ(delivery_address_file("  ", "/data/"), "/data/blent.mdb");
}

TEST(DeliveryAddress, TheFirstRowWithAnyNonBlankLineIsTheAddress) {
    Installation inst(QStringLiteral("KJ"));
    db::Database blent = inst.open(QStringLiteral("blent.mdb"));
    const char* insert = "insert into strbl (bl_cod, bl_l1, bl_l2, bl_l3, bl_l4, bl_l5) values (?,?,?,?,?,?)";
    blent.execute(insert, {"000100", "CLINIQUE DU PARC", QVariant(), "  ", "69003 LYON", ""});
    blent.execute(insert, {"000100", "SECOND ROW", "", "", "", ""});
    blent.execute(insert, {"000200", "   ", QVariant(), "", " ", QVariant()});

    const auto found = editions::find_delivery_address(blent, "000100");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ((*found)[0], "CLINIQUE DU PARC");
    EXPECT_EQ((*found)[1], "");
    EXPECT_EQ((*found)[3], "69003 LYON");
    // Five blank lines, or no row at all: the client's own address is printed.
    EXPECT_FALSE(editions::find_delivery_address(blent, "000200").has_value());
    EXPECT_FALSE(editions::find_delivery_address(blent, "000300").has_value());
    // The number is a bound value, never SQL.
    EXPECT_FALSE(editions::find_delivery_address(blent, "' or 1=1 --").has_value());
}

}  // namespace
}  // namespace kv::test
