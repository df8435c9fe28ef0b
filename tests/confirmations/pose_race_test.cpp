// Two workstations saving new confirmations at once: every confirmation gets its own number.
#include "tests/confirmations/pose_fixture.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <vector>

namespace kv::test::pose {
namespace {

QString pose_desk() { return QCoreApplication::applicationDirPath() + QStringLiteral("/kv_pose_desk"); }

std::vector<QStringList> pose_side_by_side(const std::vector<QStringList>& arguments) {
    std::vector<QStringList> out;
    EXPECT_TRUE(QFileInfo::exists(pose_desk())) << pose_desk().toStdString();
    std::vector<std::unique_ptr<QProcess>> desks;
    const qint64 start = QDateTime::currentMSecsSinceEpoch() + 400;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KV_START_AT_S"), QString::number(start / 1000));
    env.insert(QStringLiteral("KV_START_AT_MS"), QString::number(start % 1000));
    for (const QStringList& args : arguments) {
        desks.push_back(std::make_unique<QProcess>());
        desks.back()->setProcessEnvironment(env);
        desks.back()->start(pose_desk(), args);
    }
    for (auto& p : desks) {
        EXPECT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        out.push_back(QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts));
    }
    return out;
}

using PoseRace = PoseCompany;

TEST_F(PoseRace, TwoWorkstationsNumberingAtOnceGetDistinctNumbers) {
    makeZone();
    const QString data = inst->data();
    const auto printed = pose_side_by_side({{data, "-", "16/03/2026", "30"},
                                            {data, "-", "16/03/2026", "30"},
                                            {data, "KOD", "16/03/2026", "20"}});
    ASSERT_EQ(printed.size(), 3u);
    QSet<QString> company;
    for (int i = 0; i < 2; ++i)
        for (const QString& n : printed[i]) company.insert(n);
    EXPECT_EQ(company.size(), 60);
    EXPECT_EQ(printed[2].size(), 20);
    EXPECT_EQ(printed[2].front(), "110001");
    db::Database cdp = confirmations();
    EXPECT_EQ(cdp.scalar("select count(*) from strcdee").toInt(), 60);
    EXPECT_EQ(cdp.scalar("select count(distinct fac_no) from strcdee").toInt(), 60);
    EXPECT_EQ(cdp.scalar("select max(fac_no) from strcdee").toString(), "000070");
    EXPECT_EQ(inst->open("numerotation_cdp.mdb").scalar("select doc_num from strnumero where doc_aa = '2026'").toString(),
              "000070");
    EXPECT_EQ(confirmations("KOD").scalar("select count(distinct fac_no) from strcdee").toInt(), 20);
}

}  // namespace
}  // namespace kv::test::pose
