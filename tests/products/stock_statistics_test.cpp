// The supplier purchase statistics: pseudo orders left out, the archive counted, the three
// levels with their averages worked by hand (a half-to-even case), the CSV file, the period check.
#include "data/unit_moves.h"
#include "platform/ui/datagrid.h"
#include "products/QV_stkstat.h"
#include "products/stock_reports.h"
#include "tests/products/stock_reports_fixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QLineEdit>
#include <QTemporaryDir>

namespace kv::test::stockreports {
namespace {

using kv::test::click;

class PurchaseStatistics : public StockReportsFixture {
protected:
    void SetUp() override {
        StockReportsFixture::SetUp();
        // Supplier 000001, HAN-CUP-52: lot L1 at 10 and at 11 (the second sold since), lot L2
        // at 11. Average 32 / 3 = 10.666... -> 10.67.
        arrive("HAN-CUP-52", "000001", "CF12", "01/03/2016", "L1", 10);
        const QString sold = arrive("HAN-CUP-52", "000001", "CF12", "15/03/2016", "L1", 11);
        arrive("HAN-CUP-52", "000001", "CF14", "31/03/2016", "L2", 11);
        mondrel().execute("update strproduit set tes_vte = 'O', dat_vte = '20/03/2016' where imm_art = ?", {sold});
        // HAN-CUP-54: 10.25 in the main database, 10.00 moved to the archive. 20.25 / 2 = 10.125,
        // exactly halfway: the even cent, 10.12.
        arrive("HAN-CUP-54", "000001", "CF15", "02/03/2016", "M1", 10.25);
        arrive("HAN-CUP-54", "000001", "CF15", "02/03/2016", "ARC", 10.00);
        data::move_units(mondrel(), mondrel().path(), inst_->open("historic.mdb").path(), {{"lot_art", "ARC"}});
        // Supplier 000002: an order number that only looks like a reminder is counted.
        arrive("HAN-CUP-52", "000002", "RAPPE1", "10/03/2016", "L9", 20);
        // Left out: pseudo orders, and a delivery the day after the period.
        for (const char* order : {"INV2023", "RAPPEL12", "PERIM3", "RGUL", "ROCC7", "MANQ", "ERR1", "REGUL9"})
            arrive("HAN-CUP-52", "000001", order, "10/03/2016", "X", 99);
        arrive("HAN-CUP-52", "000001", "CF16", "01/04/2016", "L1", 99);
    }
    QString arrive(const char* ref, const char* supplier, const char* order, const char* delivered, const char* lot,
                   double price) {
        Arrival a{QString::fromLatin1(ref), ref == QByteArray("HAN-CUP-52") ? "COTYLE HA D52" : "COTYLE HA D54", "001",
                  QString::fromLatin1(lot), "02/2030", 1, price};
        a.supplier = QString::fromLatin1(supplier);
        a.order = QString::fromLatin1(order);
        a.delivered = a.planned = a.orderDate = QString::fromLatin1(delivered);
        return enter(a).front();
    }
    QStringList rows(ui::DataGrid* g) const {
        QStringList out;
        for (int i = 0; i < g->rowCountShown(); ++i) {
            QStringList cells;
            for (const char* f : {"num_tri", "ref_tri", "lot_tri", "tes_tri", "qte_tri", "sel_tri"}) {
                const QVariant v = g->valueAt(i, QString::fromLatin1(f));
                cells << (v.isNull() ? QStringLiteral("-") : v.toString());
            }
            out << cells.join(QLatin1Char('/'));
        }
        return out;
    }
    products::QV_stkstat* start(const QString& from = "01/03/2016", const QString& to = "31/03/2016") {
        auto* w = open<products::QV_stkstat>();
        find<QLineEdit>(w, "Mskdeb")->setText(from);
        find<QLineEdit>(w, "Mskfin")->setText(to);
        click(w, "cmdval_sel");
        return w;
    }
};

TEST_F(PurchaseStatistics, ThreeLevelsWithTheirAverages) {
    auto* w = start();
    auto* grid = find<ui::DataGrid>(w, "DBGrid1");
    auto* units = find<ui::DataGrid>(w, "DBGrid2");
    EXPECT_EQ(w->level(), "1");
    EXPECT_TRUE(grid->isVisible());
    EXPECT_EQ(rows(grid), (QStringList{"000001/HAN-CUP-52///3/10.67", "000001/HAN-CUP-54///2/10.12",
                                       "000002/HAN-CUP-52///1/20"}));
    EXPECT_EQ(tri().scalar("select count(*) from tripro").toInt(), 6);
    // The eight columns of a level read side by side.
    int needed = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c)) needed += grid->columnWidth(c);
    EXPECT_LE(needed, grid->viewport()->width());

    grid->activateRow(0);  // the lots of 000001 / HAN-CUP-52
    EXPECT_EQ(w->level(), "2");
    EXPECT_EQ(rows(grid), (QStringList{"000001/HAN-CUP-52/L1/N/1/10", "000001/HAN-CUP-52/L1/O/1/11",
                                       "000001/HAN-CUP-52/L2/N/1/11"}));

    grid->activateRow(1);  // the units of lot L1 sold
    EXPECT_EQ(w->level(), "3");
    EXPECT_EQ(rows(grid), QStringList{"000001/HAN-CUP-52/L1/O/1/11"});
    EXPECT_TRUE(units->isVisible());
    ASSERT_EQ(units->rowCountShown(), 1);
    EXPECT_EQ(units->valueAt(0, "dat_liv").toString(), "15/03/2016");
    EXPECT_FALSE(find<QWidget>(w, "cmdexcel")->isVisible());

    click(w, "cmdretour");  // back to the lots
    EXPECT_EQ(w->level(), "2");
    EXPECT_EQ(grid->rowCountShown(), 3);
    click(w, "cmdretour");
    EXPECT_EQ(w->level(), "1");
    grid->activateRow(1);
    grid->activateRow(0);
    EXPECT_EQ(w->level(), "3");
    grid->activateRow(0);  // a row of the last level brings back the first
    EXPECT_EQ(w->level(), "1");
    EXPECT_EQ(grid->rowCountShown(), 3);
    click(w, "cmdretour");
    settle();
    EXPECT_TRUE(window.isNull() || !window->isVisible());
}

TEST_F(PurchaseStatistics, CsvOfTheListShown) {
    auto* w = start();
    click(w, "cmdexcel");
    const QString path = QDir(gv().chemin_data).filePath("stat_" + QDate::currentDate().toString("yyyyMMdd") + ".csv");
    EXPECT_EQ(messages_->texts(), QStringList{"FICHIER " + path + "TERMINE"});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(f.readAll()),
              "fournisseur,reference,libelle,lot,peremption,quantite,PA moyen,etat\r\n"
              "000001,HAN-CUP-52,COTYLE HA D52,,,3,10.67,\r\n"
              "000001,HAN-CUP-54,COTYLE HA D54,,,2,10.12,\r\n"
              "000002,HAN-CUP-52,COTYLE HA D52,,,1,20,\r\n");
    find<ui::DataGrid>(w, "DBGrid1")->activateRow(0);
    click(w, "cmdexcel");
    QFile g(path);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(g.readAll()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[2], "000001,HAN-CUP-52,COTYLE HA D52,L1,2030/02,1,11,O");
}

TEST_F(PurchaseStatistics, RefusedPeriodLeavesEverythingAsItWas) {
    auto* w = open<products::QV_stkstat>();
    find<QLineEdit>(w, "Mskdeb")->setText("31/02/2024");
    find<QLineEdit>(w, "Mskfin")->setText("31/03/2024");
    click(w, "cmdval_sel");
    EXPECT_EQ(messages_->texts(), QStringList{"date début non valide"});
    EXPECT_EQ(w->level(), "");
    EXPECT_TRUE(w->isVisible());
    messages_->clear();
    find<QLineEdit>(w, "Mskdeb")->setText("01/01/2015");
    find<QLineEdit>(w, "Mskfin")->setText("31/01/2015");
    click(w, "cmdval_sel");
    EXPECT_EQ(messages_->texts(), QStringList{"Edition vide"});
    EXPECT_FALSE(find<QWidget>(w, "DBGrid1")->isVisible());
}

TEST_F(PurchaseStatistics, HalfToEvenAverage) {
    const std::pair<double, double> cases[] = {{10.125, 10.12}, {10.135, 10.14}, {10.665, 10.66}, {10.6666, 10.67},
                                               {2.675, 2.68},   {-10.125, -10.12}};
    for (const auto& [v, r] : cases) EXPECT_DOUBLE_EQ(products::round_half_even_cent(v), r) << v;
}

}  // namespace
}  // namespace kv::test::stockreports

namespace kv::test::stockreports {
namespace {

TEST_F(PurchaseStatistics, ARunWithAnUnpricedUnitHasNoAverage) {
    // A unit copied from an older file without its purchase price.
    auto* w = start();
    tri().execute("update tripro set pro_pac = null where fou_cde = '000002'");
    click(w, "cmdretour");  // closes; the rows of the work copy are read again below
    const auto runs = products::purchase_runs(
        tri(), "select fou_cde, ref_art, pro_li1, lot_art, dat_per, tes_vte, pro_pac from tripro order by fou_cde, ref_art, rowid",
        {}, false);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_TRUE(runs[2].average.isNull());
    EXPECT_EQ(runs[2].quantity, 1);
    products::write_purchase_runs(tri(), runs);
    EXPECT_TRUE(tri().scalar("select sel_tri from cumul where num_tri = '000002'").isNull());
}

}  // namespace
}  // namespace kv::test::stockreports

namespace kv::test::stockreports {
namespace {

// The units are copied into a table that then takes the work copy's place: the work copy
// keeps its layout, its rows are numbered from 1 again, and a refused copy leaves it as it was.
TEST_F(PurchaseStatistics, TheWorkCopyIsRefilledWithItsLayoutAndARefusedCopyKeepsIt) {
    const QString layoutSql = "select sql from sqlite_master where type = 'table' and name = 'tripro'";
    const QString layout = tri().scalar(layoutSql).toString();
    ASSERT_FALSE(layout.isEmpty());
    for (int run = 0; run < 2; ++run) {
        auto* w = start();
        click(w, "cmdretour");
        const db::Database t = tri();
        EXPECT_EQ(t.scalar(layoutSql).toString(), layout);
        EXPECT_FALSE(t.hasTable("tripro_merge"));
        EXPECT_EQ(t.scalar("select count(*) from tripro").toInt(), 6);
        EXPECT_EQ(t.scalar("select min(rowid) from tripro").toInt(), 1);
        EXPECT_EQ(t.scalar("select max(rowid) from tripro").toInt(), 6);
        // The main database first, then the archive.
        EXPECT_EQ(t.scalar("select lot_art from tripro where rowid = 6").toString(), QStringLiteral("ARC"));
    }
    const db::Database t = tri();
    EXPECT_THROW(products::merge_product_databases(t, gv().chemin_data, {"mondrel.mdb", "historic.mdb"},
                                                   products::statistics_copy_fields(gv().cod_ste),
                                                   "no_such_field = ?", {QStringLiteral("X")}),
                 db::DbError);
    EXPECT_EQ(t.scalar(layoutSql).toString(), layout);
    EXPECT_FALSE(t.hasTable("tripro_merge"));
    EXPECT_EQ(t.scalar("select count(*) from tripro").toInt(), 6);
    EXPECT_TRUE(t.attachedNames().isEmpty());
}

}  // namespace
}  // namespace kv::test::stockreports

namespace kv::test::stockreports {
namespace {

// A source file that does not hold the work copy's sizes itself is checked by the copy as
// before: a reference too long for the work copy refuses the copy, which leaves it as it was.
TEST_F(PurchaseStatistics, ASourceWithoutTheSizeChecksIsStillCheckedByTheCopy) {
    auto* w = start();
    click(w, "cmdretour");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        db::Database z = db::Database::create(QDir(folder.path()).filePath("zone.mdb"));
        z.execute("create table strproduit (ref_art TEXT, fou_cde TEXT, num_cde TEXT, tri_liv TEXT)");
        z.execute("insert into strproduit values ('HAN-CUP-52', '000001', 'CF1', '20160310')");
        z.execute("insert into strproduit values (?, '000001', 'CF2', '20160311')", {QString(25, QLatin1Char('R'))});
        z.close();
    }
    const db::Database t = tri();
    const QStringList fields = products::statistics_copy_fields(gv().cod_ste);
    EXPECT_THROW(products::merge_product_databases(t, folder.path(), {"zone.mdb"}, fields, "tri_liv >= ?",
                                                   {QStringLiteral("20160101")}),
                 db::DbError);
    EXPECT_EQ(t.scalar("select count(*) from tripro").toInt(), 6);
    // Nor does a source whose own size check is wider than the work copy's.
    {
        db::Database z = db::Database::create(QDir(folder.path()).filePath("wide.mdb"));
        z.execute("create table strproduit (ref_art TEXT(25) CONSTRAINT \"kvsz_ref_art\" CHECK(length(\"ref_art\") <= 25), "
                  "fou_cde TEXT, num_cde TEXT, tri_liv TEXT)");
        z.execute("insert into strproduit values (?, '000001', 'CF2', '20160311')", {QString(25, QLatin1Char('R'))});
        z.close();
    }
    EXPECT_THROW(products::merge_product_databases(t, folder.path(), {"wide.mdb"}, fields, "tri_liv >= ?",
                                                   {QStringLiteral("20160101")}),
                 db::DbError);
    EXPECT_EQ(t.scalar("select count(*) from tripro").toInt(), 6);
    EXPECT_EQ(products::merge_product_databases(t, folder.path(), {"zone.mdb"}, fields, "tri_liv <= ?",
                                                {QStringLiteral("20160310")})
                  .count,
              1);
    EXPECT_EQ(t.scalar("select ref_art from tripro").toString(), QStringLiteral("HAN-CUP-52"));
    // The checks are in force again afterwards.
    EXPECT_THROW(t.execute("insert into tripro (ref_art) values (?)", {QString(25, QLatin1Char('R'))}), db::DbError);
}

}  // namespace
}  // namespace kv::test::stockreports

namespace kv::test::stockreports {
namespace {

// Two sign-ins of one user: desk 1 counts March 2016, desk 2 (another process on the same user
// folder) counts April; desk 1 then drills down into its own counts, level after level, and
// back. The same steps at one desk give the same counts.
TEST_F(PurchaseStatistics, AnotherDesksCountIsNeverThisDesksDrillDown) {
    const QString helper = QCoreApplication::applicationDirPath() + "/kv_merge_desk";
    ASSERT_TRUE(QFileInfo::exists(helper)) << helper.toStdString();
    const QStringList march{"000001/HAN-CUP-52///3/10.67", "000001/HAN-CUP-54///2/10.12", "000002/HAN-CUP-52///1/20"};
    for (const bool otherDesk : {true, false}) {
        SCOPED_TRACE(otherDesk ? "two desks" : "one desk");
        auto* w = start();
        auto* grid = find<ui::DataGrid>(w, "DBGrid1");
        ASSERT_EQ(rows(grid), march);
        if (otherDesk) {
            QProcess desk2;
            desk2.start(helper, {"purchase", gv().chemin_data, gv().chemin_user, gv().cod_ste, "20160401", "20160430"});
            ASSERT_TRUE(desk2.waitForFinished(120000));
            EXPECT_EQ(desk2.exitCode(), 0) << desk2.readAllStandardError().toStdString();
            EXPECT_EQ(desk2.readAllStandardOutput().trimmed(), "1");
        }
        messages_->clear();
        grid->activateRow(0);
        EXPECT_EQ(messages_->texts(), QStringList());
        EXPECT_EQ(rows(grid), (QStringList{"000001/HAN-CUP-52/L1/N/1/10", "000001/HAN-CUP-52/L1/O/1/11",
                                           "000001/HAN-CUP-52/L2/N/1/11"}));
        grid->activateRow(2);
        ASSERT_EQ(find<ui::DataGrid>(w, "DBGrid2")->rowCountShown(), 1);
        EXPECT_EQ(find<ui::DataGrid>(w, "DBGrid2")->valueAt(0, "dat_liv").toString(), "31/03/2016");
        grid->activateRow(0);  // back to the first level, read again from the units copied
        EXPECT_EQ(rows(grid), march);
        EXPECT_EQ(messages_->texts(), QStringList());
        click(w, "cmdretour");
        settle();
    }
}

}  // namespace
}  // namespace kv::test::stockreports
