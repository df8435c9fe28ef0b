// The demo company's units: entered through the stock entry, in the main depot and in the
// consignment depot of a client of a zone.
#include "master/QV_artges.h"
#include "master/cltges_records.h"
#include "master/fouges_records.h"
#include "reference/QV_param.h"
#include "tests/products/stock_entry_fixture.h"

namespace kv::test::stock {
namespace {

TEST(StockEntryDemo, UnitsInTheMainDepotAndInAZoneDepot) {
    reset_context();
    ScriptedMessages messages;
    Installation inst;
    reference::fill_demo_param(inst.paths());
    master::fill_demo_suppliers(inst.paths());
    master::fill_demo_articles(inst.paths());
    master::fill_demo_clients(inst.paths());
    products::fill_demo_units(inst.paths());
    const auto m = inst.open(QStringLiteral("mondrel.mdb"));
    EXPECT_GT(m.scalar(QStringLiteral("select count(*) from strproduit where num_dep = '001' and tes_vte = 'N'")).toInt(), 0);
    const QString zonePath = kv::data::zone_database_path(m, inst.data(), QStringLiteral("KOD"));
    ASSERT_FALSE(zonePath.isEmpty());
    const auto zone = db::Database::open(zonePath);
    EXPECT_GT(zone.scalar(QStringLiteral("select count(*) from strproduit where num_dep = '101'")).toInt(), 0);
    EXPECT_EQ(m.scalar(QStringLiteral("select count(*) from strproduit where num_dep = '101'")).toInt(), 0);
}

}  // namespace
}  // namespace kv::test::stock
