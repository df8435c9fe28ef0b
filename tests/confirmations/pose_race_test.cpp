// Two workstations saving new confirmations at once: every confirmation gets its own number.
#include "tests/confirmations/pose_fixture.h"
#include "tests/support/side_by_side.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <vector>

namespace kv::test::pose {
namespace {

using PoseRace = PoseCompany;

TEST_F(PoseRace, TwoWorkstationsNumberingAtOnceGetDistinctNumbers) {
    makeZone();
    const QString data = inst->data();
    const auto printed = run_side_by_side(QStringLiteral("kv_pose_desk"), {{data, "-", "16/03/2026", "30"},
                                            {data, "-", "16/03/2026", "30"},
                                            {data, "KOD", "16/03/2026", "20"}});
    // Fatal on purpose: the checks below index printed[0] to printed[2].
    ASSERT_EQ(printed.size(), 3u);
    QSet<QString> company;
    // Only the two "-" runs are pooled, since both write to the main file; a number given to both
    // would collapse in the set and leave fewer than 60.
    for (int i = 0; i < 2; ++i)
        for (const QString& n : printed[i]) company.insert(n);
    EXPECT_EQ(company.size(), 60);
    EXPECT_EQ(printed[2].size(), 20);
    EXPECT_EQ(printed[2].front(), "110001");
    db::Database cdp = confirmations();
    EXPECT_EQ(cdp.scalar("select count(*) from strcdee").toInt(), 60);
    EXPECT_EQ(cdp.scalar("select count(distinct fac_no) from strcdee").toInt(), 60);
    // Numbering here starts at 000011, so 60 numbers without a gap end at 11 + 60 - 1 = 70. The
    // zero padding lets max() on text follow numeric order.
    EXPECT_EQ(cdp.scalar("select max(fac_no) from strcdee").toString(), "000070");
    // The year's counter holds the last number given, not the next one.
    EXPECT_EQ(inst->open("numerotation_cdp.mdb").scalar("select doc_num from strnumero where doc_aa = '2026'").toString(),
              "000070");
    EXPECT_EQ(confirmations("KOD").scalar("select count(distinct fac_no) from strcdee").toInt(), 20);
}

}  // namespace
}  // namespace kv::test::pose
