// The inventory's merge at one desk while another desk keeps entering units: the merge reads
// the product files in short slices and builds its copy apart, so that no entry is refused for
// a lock it holds, and its work table is whole.
#include "tests/products/stock_reports_fixture.h"
#include "tests/support/busy_timeout.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

namespace kv::test::stockreports {
namespace {

using kv::test::BusyTimeout;

// Units held in bulk in a product file, as a distributor's years of arrivals leave them (the
// load only: the units the test follows are entered through the stock entry).
void load_units(const db::Database& d, int count, const QString& depot, int first) {
    d.execute(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < ?) "
                             "INSERT INTO strproduit (imm_art, pro_ann, ref_art, pro_li1, lot_art, dat_per, num_dep, "
                             "tes_vte, pro_pac, fou_cde, num_cde, tri_liv, dat_liv) SELECT printf('9%07d', ? + i), '16', "
                             "'HAN-CUP-52', 'COTYLE HA D52', 'L' || (i % 50), '2021/02', ?, CASE WHEN i % 5 = 0 THEN 'O' "
                             "ELSE 'N' END, 100 + i % 7, '000001', 'CF' || (i % 300), '20160328', '28/03/2016' FROM k"),
              {count, first, depot});
}

class MergeLocks : public StockReportsFixture {};

TEST_F(MergeLocks, AMergeAtAnotherDeskRefusesNoUnitEntry) {
    const QString helper = QCoreApplication::applicationDirPath() + "/kv_merge_desk";
    ASSERT_TRUE(QFileInfo::exists(helper)) << helper.toStdString();
    inventoryUnits();
    // Enough units for a merge that lasts well beyond the other desk's wait.
    load_units(mondrel(), 160000, QStringLiteral("001"), 0);
    load_units(zone(QStringLiteral("KOD")), 60000, QStringLiteral("101"), 200000);
    const int before = 8 + 220000 * 4 / 5;  // the units held before the other desk enters any

    QProcess desk;
    desk.start(helper, {gv().chemin_data, gv().chemin_user, gv().cod_ste, "4"});
    ASSERT_TRUE(desk.waitForStarted());
    // The entering desk waits as long as it must (a loaded machine slows both desks alike); what
    // shows a merge that holds its locks too long is an entry that waited for a good part of a
    // merge, measured against the merges themselves rather than against the clock.
    BusyTimeout wait(30000);
    int saved = 0, refused = 0;
    qint64 slowest = 0;
    while (desk.state() != QProcess::NotRunning && saved < 2000) {
        products::StockEntry e = stock::sample_entry(1, saved % 2 ? QStringLiteral("101") : QStringLiteral("001"));
        e.lot = QStringLiteral("NEW");
        QElapsedTimer t;
        t.start();
        QString refusal;
        try {
            const products::EntryResult r = products::entree_stock(mondrel(), context(), e);
            if (!r.ok) refusal = r.message;
        } catch (const db::DbError& error) {
            refusal = error.text();
        }
        slowest = std::max(slowest, t.elapsed());
        if (refusal.isEmpty()) {
            ++saved;
        } else {
            ++refused;
            ADD_FAILURE() << "entry refused: " << refusal.toStdString();
            if (refused > 3) break;
        }
        desk.waitForFinished(5);
    }
    if (desk.state() != QProcess::NotRunning) {
        ASSERT_TRUE(desk.waitForFinished(120000));
    }
    const QString out = QString::fromLatin1(desk.readAllStandardOutput()).trimmed();
    EXPECT_EQ(desk.exitCode(), 0) << desk.readAllStandardError().toStdString();
    EXPECT_EQ(refused, 0);
    EXPECT_GT(saved, 0);
    std::printf("(entrées : %d, la plus lente %lld ms ; fusion : %s)\n", saved, static_cast<long long>(slowest),
                qPrintable(out));
    const qint64 slowestMerge = out.section(' ', 1, 1).toLongLong();
    // A merge that kept its lock from start to end would make an entry typed as it begins wait for
    // nearly all of it (or for the next merges too); a loaded machine slows a free entry as well,
    // so the bound leaves it a good part of one merge.
    EXPECT_LT(slowest * 4, slowestMerge * 3) << "an entry waited " << slowest << " ms beside merges of " << slowestMerge
                                         << " ms: the merge holds its locks for much of its run";
    // The last merge is whole: every unit held before, the ones entered meanwhile at most once.
    // (The other desk merged into the user's work file it was given.)
    const db::Database t = db::Database::open(QDir(gv().chemin_user).filePath(QStringLiteral("tri.mdb")));
    for (const QString& table : t.tableNames()) EXPECT_FALSE(table.startsWith("tripro_merge")) << table.toStdString();
    EXPECT_EQ(t.scalar("select count(*) from tripro where lot_art <> 'NEW'").toInt(), before);
    EXPECT_LE(t.scalar("select count(*) from tripro where lot_art = 'NEW'").toInt(), saved);
    EXPECT_EQ(t.scalar("select count(*) from (select 1 from tripro group by pro_ann, imm_art having count(*) > 1)").toInt(), 0);
    EXPECT_EQ(t.scalar("select count(*) from tripro").toInt(), out.section(' ', 0, 0).toInt());
}

}  // namespace
}  // namespace kv::test::stockreports
