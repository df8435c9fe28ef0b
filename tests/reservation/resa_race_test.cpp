// Two workstations save reservations at the same moment: every number is given once, in the
// zone's band, and the counter ends on the last one.
#include "tests/reservation/resa_fixture.h"
#include "tests/support/side_by_side.h"

namespace kv::test::resa {
namespace {

class ResaRace : public ResaCompany {};

TEST_F(ResaRace, TwoWorkstationsNeverTakeTheSameNumber) {
    const QString data = inst->data();
    resa.close();
    const auto printed = run_side_by_side(QStringLiteral("kv_resa_desk"),
                                          {{data, "O", "KOD", "KOD", "25"}, {data, "O", "KOD", "KOD", "25"}});
    ASSERT_EQ(printed.size(), 2u);
    QStringList all = printed[0] + printed[1];
    ASSERT_EQ(all.size(), 50);
    all.sort();
    for (int i = 0; i < all.size(); ++i) EXPECT_EQ(all[i], QString::number(11000001 + i)) << i;
    EXPECT_EQ(counter("numerotation_res_KOD.mdb"), "11000050");
    db::Database d = inst->open("reservation.mdb");
    EXPECT_EQ(d.scalar("select count(distinct resa_no) from strresa").toInt(), 50);
    EXPECT_EQ(d.scalar("select count(*) from strmateriel").toInt(), 50);
}

}  // namespace
}  // namespace kv::test::resa
