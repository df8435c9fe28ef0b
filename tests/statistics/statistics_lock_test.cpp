// A statistics rebuild at one desk while another desk keeps saving clients: the rebuild reads
// the shared files in short steps, so that no save is refused for a lock it holds.
#include "master/cltges_records.h"
#include "platform/db/db.h"
#include "shell/QV_variable.h"
#include "statistics/staedt_build.h"
#include "tests/statistics/stat_fixture.h"
#include "tests/support/busy_timeout.h"
#include "tests/support/read_lock_watch.h"
#include "tests/support/support.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using kv::gv;
namespace fx = kv::test::stat;

namespace {

using kv::test::BusyTimeout;

TEST(StatisticsLocks, ARebuildAtAnotherDeskRefusesNoClientSave) {
    const QString helper = QCoreApplication::applicationDirPath() + "/kv_stat_desk";
    ASSERT_TRUE(QFileInfo::exists(helper)) << helper.toStdString();
    kv::test::Installation inst("JX", "SOCIETE JX");
    inst.signIn();
    fx::fill_company(inst);
    // Enough invoice lines for a rebuild that lasts well beyond the other desk's wait.
    {
        kv::db::Database v = inst.open("vente.mdb");
        kv::db::in_transaction(v, [&] {
            for (int i = 0; i < 8000; ++i) {
                const QString no = QString::number(300000 + i);
                fx::header(v, "2024", no, "12/06/2024", i % 2 ? "000101" : "000102");
                for (int k = 1; k <= 4; ++k)
                    fx::line(v, "2024", no, QStringLiteral("%1").arg(k, 3, 10, QChar('0')), k % 2 ? "A100" : "B200", 1 + k,
                             50, "H", 50.0 * (1 + k), 20.0, "2");
            }
        });
    }
    const QString user = gv().chemin_user;
    QProcess desk;
    desk.start(helper, {gv().chemin_data, user, "JX", "4"});
    ASSERT_TRUE(desk.waitForStarted());

    // The other desk waits a quarter of a second at most for a lock, as a busy network would
    // make an operator wait; every save must go through.
    BusyTimeout wait(250);
    const kv::db::Database mondrel = kv::db::Database::open(gv().chemin_data + "mondrel.mdb");
    int saved = 0, refused = 0;
    while (desk.state() != QProcess::NotRunning && saved < 5000) {
        const QString code = kv::master::propose_client_code(mondrel, "JX");
        try {
            kv::master::add_client(mondrel, {{"clt_cod", code},
                                             {"clt_nom", "CLIENT " + code},
                                             {"clt_zone", "000"},
                                             {"clt_dep", "000"},
                                             {"clt_rgt", "01"},
                                             {"clt_fam", "001"},
                                             {"clt_rep", "000"},
                                             {"clt_rem", "0"},
                                             {"clt_exp", "N"},
                                             {"clt_fac", "O"}});
            ++saved;
        } catch (const kv::db::DbError& e) {
            ++refused;
            ADD_FAILURE() << "save refused: " << e.text().toStdString();
            if (refused > 3) break;
        }
        desk.waitForFinished(5);
    }
    if (desk.state() != QProcess::NotRunning) {
        ASSERT_TRUE(desk.waitForFinished(120000));
    }
    EXPECT_EQ(desk.exitCode(), 0) << desk.readAllStandardError().toStdString();
    EXPECT_EQ(refused, 0);
    EXPECT_GT(saved, 0);
    // The rebuild is whole: the rows of the worked company and the four lines of each invoice.
    const kv::db::Database tri = kv::db::Database::open(user + "tri.mdb");
    EXPECT_EQ(tri.scalar("SELECT count(*) FROM statd WHERE sta_no >= '300000'").toInt(), 8000 * 4);
    EXPECT_EQ(tri.scalar("SELECT count(*) FROM statd WHERE sta_no < '300000'").toInt(), 8);
    for (const QString& table : tri.tableNames()) EXPECT_FALSE(table.startsWith("statd_build")) << table.toStdString();
}

// However fast the machine, the rebuild keeps the invoice file from another desk's save only
// for short reads: each piece of a few thousand lines is read under a lock of its own.
TEST(StatisticsLocks, TheRebuildReadsTheInvoicesInShortPieces) {
    kv::test::Installation inst("JX", "SOCIETE JX");
    inst.signIn();
    fx::fill_company(inst);
    fx::bulk_invoices(inst.open("vente.mdb"), 20000);
    const kv::test::ReadLockWatch watch("vente.mdb");
    const kv::db::Database tri = kv::statistics::open_work_database(gv().chemin_user);
    EXPECT_GE(kv::statistics::regenerate(tri, fx::whole_period("JX")), 100000);
    EXPECT_GT(watch.spans().size(), 10);
    EXPECT_LE(watch.mostPages(), fx::kMostPagesUnderOneLock);
}

}  // namespace
