// A stock takeover whose workstation is killed half-way leaves nothing written: the units of
// the file are written in one transaction, which the next opening of the company undoes.
#include "integration_fixture.h"

#include "data/upgrade.h"

#include <QCoreApplication>

using namespace kv;
using namespace kv::test;

namespace {

class Killed : public IntegrationFixture {};

TEST_F(Killed, ATakeoverKilledHalfWayLeavesNothingWritten) {
    ASSERT_TRUE(run("1", file("cat.csv", "h\nPTH-01;tige;3166850;100;5.50;105.50;H2\nB1234;vis;;10;20.00;12;V1\n")).ok);
    const QString path = file("stock.csv", "h\nPTH-01;001;x;lot1;06/2017;1500;12.5\nB1234;001;x;lot2;06/2017;1500;3\n");
    db.close();
    const QString before = dump(mondrelPath());
    const QByteArray beforeBytes = bytes(mondrelPath());

    QProcess desk;
    desk.start(QCoreApplication::applicationDirPath() + "/kv_stock_takeover",
               {gv().chemin_data, gv().chemin_app, path, "3", "2000"});
    ASSERT_TRUE(desk.waitForStarted(10000));
    QByteArray out;
    while (!out.contains("ready") && desk.waitForReadyRead(60000)) out += desk.readAllStandardOutput();
    ASSERT_TRUE(out.contains("ready")) << desk.readAllStandardError().toStdString();
    desk.kill();  // SIGKILL
    desk.waitForFinished(10000);
    ASSERT_TRUE(QFile::exists(mondrelPath() + "-journal"));
    EXPECT_NE(bytes(mondrelPath()), beforeBytes);  // pages of the unfinished run reached the file

    // The company opening undoes the unfinished write; nothing of the run is left.
    data::roll_back_interrupted_writes(gv().chemin_data);
    EXPECT_EQ(dump(mondrelPath()), before);
    db = db::Database::open(mondrelPath());
    EXPECT_EQ(count("select count(*) from strproduit"), 0);
    EXPECT_EQ(count("select count(*) from strinteg where integ_typ = '3'"), 0);
    // The file was not completed: it may be run again, and then goes through whole.
    const auto r = run("3", path);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(r.count, 3000);
    EXPECT_EQ(text("select max(imm_art) from strproduit"), "15023000");
}

}  // namespace

#include "tests/support/side_by_side.h"

namespace {

// Two workstations given the same stock file at the same moment: one integrates it, the other
// is refused, and the units exist once.
TEST_F(Killed, TwoWorkstationsGivenTheSameFileIntegrateItOnce) {
    ASSERT_TRUE(run("1", file("cat.csv", "h\nPTH-01;tige;3166850;100;5.50;105.50;H2\n")).ok);
    const QString path = file("stock.csv", "h\nPTH-01;001;x;lot1;06/2017;400;12.5\n");
    db.close();
    const QStringList args = {gv().chemin_data, gv().chemin_app, path, "3", "0"};
    const auto outputs = run_side_by_side("kv_stock_takeover", {args, args});
    QStringList lines;
    for (const QStringList& o : outputs) lines << o.join(' ');
    lines.sort();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("ok 400")) << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines[1].startsWith("refused 0")) << lines.join(" | ").toStdString();
    db = db::Database::open(mondrelPath());
    EXPECT_EQ(count("select count(*) from strproduit"), 400);
    EXPECT_EQ(count("select count(distinct imm_art) from strproduit"), 400);
}

}  // namespace
