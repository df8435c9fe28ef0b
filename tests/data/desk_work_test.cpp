// Work tables belong to their desk: two processes of one user each fill and read back their own
// copy of the user's work file; a stamped build read back by another desk is told apart and
// names the desk that made it; the tables a rebuild makes apart are named per desk, and those
// of a process that is gone are dropped.
#include "data/desk_work.h"
#include "data/schema.h"
#include "platform/db/db.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace d = kv::data;

class DeskWork : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        user = dir.path() + "/admin/";
        ASSERT_TRUE(QDir().mkpath(user));
        d::create_database(user + "tri.mdb", *d::registry().database("tri.mdb")).close();
        helper = QCoreApplication::applicationDirPath() + "/kv_work_desk";
        ASSERT_TRUE(QFileInfo::exists(helper)) << helper.toStdString();
    }
    void TearDown() override { d::remove_desk_work_files(); }

    QTemporaryDir dir;
    QString user, helper;
};

TEST_F(DeskWork, TwoProcessesOfOneUserEachReadTheirOwnRowsBack) {
    const QString go = dir.path() + "/go";
    QProcess other;
    other.start(helper, {"rows", user, "AUTRE", go});
    ASSERT_TRUE(other.waitForStarted());
    const QDeadlineTimer deadline(120000);
    while (!other.canReadLine() && other.state() == QProcess::Running && !deadline.hasExpired()) other.waitForReadyRead(100);
    ASSERT_EQ(other.readLine().trimmed(), "filled") << other.readAllStandardError().toStdString();

    // This desk fills its own after the other did, and reads its own back.
    const kv::db::Database mine = d::open_desk_work_database(user, "tri.mdb");
    mine.execute("delete from cumul");
    mine.execute("insert into cumul (ref_tri, qte_tri) values ('MIEN', 1)");
    QFile(go).open(QIODevice::WriteOnly);
    if (other.state() != QProcess::NotRunning) ASSERT_TRUE(other.waitForFinished(120000));
    EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    EXPECT_EQ(other.readAllStandardOutput().trimmed(), "AUTRE");
    EXPECT_EQ(mine.scalar("select group_concat(ref_tri) from cumul").toString(), "MIEN");
    // The user's own file is not the desks' copies, and the other desk's copy went with it.
    EXPECT_EQ(kv::db::Database::open(user + "tri.mdb").scalar("select count(*) from cumul").toInt(), 0);
    EXPECT_EQ(QDir(user + "postes").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QDir(d::desk_folder(user)).dirName()});
    // A user folder without the file gets no copy in its place.
    EXPECT_THROW(d::desk_work_file(user, "resa/tri_resa.mdb"), kv::db::DbError);
    EXPECT_FALSE(QFileInfo::exists(d::desk_folder(user) + "resa/tri_resa.mdb"));
}

// After a power cut, a new process may be given the number of one that is gone: the copy that
// process left under that number holds its rows, never this desk's; it is made anew.
TEST_F(DeskWork, ACopyLeftUnderThisProcesssNumberByAGoneProcessIsMadeAnew) {
    const QString left = d::desk_folder(user) + "tri.mdb";
    ASSERT_TRUE(QDir().mkpath(d::desk_folder(user)));
    {
        const kv::db::Database gone = d::create_database(left, *d::registry().database("tri.mdb"));
        gone.execute("insert into cumul (ref_tri, qte_tri) values ('DU PROCESSUS PARTI', 1)");
    }
    const kv::db::Database mine = d::open_desk_work_database(user, "tri.mdb");
    EXPECT_EQ(mine.scalar("select count(*) from cumul").toInt(), 0);
    // Within the process the copy is kept from one opening to the next.
    mine.execute("insert into cumul (ref_tri, qte_tri) values ('MIEN', 1)");
    EXPECT_EQ(d::open_desk_work_database(user, "tri.mdb").scalar("select group_concat(ref_tri) from cumul").toString(),
              "MIEN");
}

TEST_F(DeskWork, AStampedBuildReadBackIsThisDesksOrTheRebuildingDeskIsNamed) {
    const kv::db::Database tri = kv::db::Database::open(user + "tri.mdb");
    // A table of an older file, with no build recorded: taken up as it stands.
    const d::WorkBuild none = d::work_table_build(tri, "statd");
    EXPECT_TRUE(none.id.isEmpty());
    EXPECT_EQ(d::foreign_build_refusal(tri, "statd", none), QString());

    const d::WorkBuild mine = d::new_work_build(user, "du 20260101 au 20261231");
    kv::db::in_transaction(tri, [&] { d::stamp_work_table(tri, "statd", mine); });
    EXPECT_TRUE(d::work_table_build(tri, "statd").ofThisDesk());
    EXPECT_EQ(d::foreign_build_refusal(tri, "statd", mine), QString());
    EXPECT_FALSE(d::foreign_build_refusal(tri, "statd", none).isEmpty());

    QProcess other;
    other.start(helper, {"stamp", user, "statd"});
    ASSERT_TRUE(other.waitForStarted());
    const qint64 pid = other.processId();
    ASSERT_TRUE(other.waitForFinished(120000));
    ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    const d::WorkBuild theirs = d::work_table_build(tri, "statd");
    EXPECT_EQ(theirs.id, QString::fromUtf8(other.readAllStandardOutput().trimmed()));
    EXPECT_FALSE(theirs.ofThisDesk());
    EXPECT_EQ(theirs.pid, pid);
    const QString refusal = d::foreign_build_refusal(tri, "statd", mine);
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("La table STATD a été reconstruite entre-temps par le poste %1 (admin, "
                                                  "processus %2), le ")
                                       .arg(kv::db::this_host())
                                       .arg(pid)))
        << refusal.toStdString();
    // Another table's build is its own.
    EXPECT_EQ(d::foreign_build_refusal(tri, "tripro", d::work_table_build(tri, "tripro")), QString());
}

TEST_F(DeskWork, TablesBuiltApartAreNamedPerDeskAndAGoneDesksAreDropped) {
    const kv::db::Database tri = kv::db::Database::open(user + "tri.mdb");
    const QString mine = d::desk_table_name("statd_build");
    EXPECT_TRUE(mine.startsWith("statd_build_p" + QString::number(QCoreApplication::applicationPid()) + "_"));
    QProcess gone;
    gone.start("true", {});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 pid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished(60000));
    QString left = mine;
    left.replace("_p" + QString::number(QCoreApplication::applicationPid()) + "_", "_p" + QString::number(pid) + "_");
    QString elsewhere = left;
    elsewhere.replace(elsewhere.size() - 8, 8, "00000000");  // another workstation's mark
    for (const QString& t : {mine, left, elsewhere}) tri.execute("create table " + t + " (x)");
    d::drop_stale_desk_tables(tri, "statd_build");
    EXPECT_TRUE(tri.hasTable(mine));
    EXPECT_FALSE(tri.hasTable(left));
    if (elsewhere != left) EXPECT_TRUE(tri.hasTable(elsewhere));  // not this workstation's to judge
}

}  // namespace
