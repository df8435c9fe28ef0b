// Two workstations creating supplier orders at once: every order gets its own number, inside
// the band of the counter it was taken from.
#include "purchasing/order_rules.h"
#include "tests/purchasing/orders_fixture.h"
#include "tests/support/side_by_side.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <vector>

namespace kv::test::orders {
namespace {

using OrderRace = OrderCompany;

TEST_F(OrderRace, TwoDesksNumberingAtOnceGetDistinctNumbersInsideTheirBands) {
    mondrel.execute("insert into strparam (cod_par, num_par, lib_par) values ('Z', 'KOD', 'ZONE KOD'), "
                    "('Z', 'PEV', 'ZONE PEV')");
    zoneCounter("KOD", "2024", "160010");
    zoneCounter("PEV", "2024", "260000");
    const QString data = inst->data();
    // Two desks of one zone share its counter; a third of another zone runs beside them.
    const auto printed = run_side_by_side(QStringLiteral("kv_order_desk"), {{data, "O", "KOD", "2024", "40"},
                                       {data, "O", "KOD", "2024", "40"},
                                       {data, "O", "PEV", "2024", "30"}});
    ASSERT_EQ(printed.size(), 3u);
    QSet<QString> kod;
    for (int i = 0; i < 2; ++i)
        for (const QString& n : printed[i]) {
            EXPECT_TRUE(purchasing::in_band(purchasing::order_band("O", "KOD"), n)) << n.toStdString();
            kod.insert(n);
        }
    EXPECT_EQ(kod.size(), 80);
    for (const QString& n : printed[2])
        EXPECT_TRUE(purchasing::in_band(purchasing::order_band("O", "PEV"), n)) << n.toStdString();
    EXPECT_EQ(printed[2].size(), 30);
    EXPECT_EQ(counter("2024", "numerotation_frs_KOD.mdb"), "160090");
    EXPECT_EQ(counter("2024", "numerotation_frs_PEV.mdb"), "260030");
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdee").toInt(), 110);
    EXPECT_EQ(cdefou.scalar("select count(distinct fac_no) from strcdee").toInt(), 110);
}

}  // namespace
}  // namespace kv::test::orders
