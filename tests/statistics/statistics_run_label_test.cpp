// The statistics rebuild names itself in the lock markers of the files it holds while it runs,
// so that a save waiting for one of them at another desk says what it waits for; the name goes
// with the run.
#include "platform/db/db.h"
#include "platform/ui/progress.h"
#include "shell/QV_variable.h"
#include "statistics/staedt_build.h"
#include "tests/statistics/stat_fixture.h"
#include "tests/support/support.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <gtest/gtest.h>

using kv::gv;
namespace fx = kv::test::stat;

namespace {

QString own_marker_line(const QString& database) {
    QFile f(kv::db::lock_marker_path(database));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString own = QSysInfo::machineHostName() + " " + QString::number(QCoreApplication::applicationPid());
    // Each line gives the time it came and the process's start after the process:
    // "host pid since ticks boot[\trun]".
    static const QRegularExpression since(QStringLiteral("^(\\S+ \\d+) \\d+(?: \\d+ [0-9A-Za-z-]+)?"));
    for (QString line : QString::fromUtf8(f.readAll()).split('\n')) {
        line.replace(since, QStringLiteral("\\1"));
        if (line == own || line.startsWith(own + "\t")) return line;
    }
    return {};
}

TEST(StatisticsRunLabel, TheRebuildNamesItselfInTheMarkersOfTheFilesItHoldsWhileItRuns) {
    kv::test::Installation inst("JX", "SOCIETE JX");
    inst.signIn();
    fx::fill_company(inst);
    const QString vente = gv().chemin_data + "vente.mdb";
    // The files of the data folder the run holds at its steps, whichever they are then.
    QStringList seen;
    kv::ui::set_progress_observer([&](const QString&, int, int) {
        for (const char* file : {"mondrel.mdb", "vente.mdb", "histofac.mdb"})
            seen << own_marker_line(gv().chemin_data + file);
    });
    const kv::db::Database tri = kv::statistics::open_work_database(gv().chemin_user);
    EXPECT_GT(kv::statistics::regenerate(tri, fx::whole_period("JX")), 0);
    kv::ui::set_progress_observer({});
    const QString own = QSysInfo::machineHostName() + " " + QString::number(QCoreApplication::applicationPid());
    EXPECT_TRUE(seen.contains(own + "\tla régénération des statistiques")) << seen.join(" | ").toStdString();
    // Once the run is over, a file still open carries the plain line again.
    const kv::db::Database open = kv::db::Database::open(vente);
    EXPECT_EQ(own_marker_line(vente), own);
}

}  // namespace
