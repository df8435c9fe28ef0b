// Two workstations writing the same company at once: codes checked for existence and
// registration numbers must stay unique. Each test starts two programs that run the system's
// own write paths side by side.
#include "tests/support/side_by_side.h"
#include "tests/products/stock_entry_fixture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QProcess>
#include <memory>
#include <vector>

namespace kv::test::stock {
namespace {

// Runs the helper twice at once with the same arguments (or each its own) and waits for both.
void side_by_side(const QStringList& first, const QStringList& second) {
    run_side_by_side(QStringLiteral("kv_workstation"), {first, second}, 400, 60000);
}

int count(const db::Database& d, const QString& sql) { return d.scalar(sql).toInt(); }

using Races = StockFixture;

TEST_F(Races, TwoDesksAddingClientsNeverShareACode) {
    const QStringList args{QStringLiteral("clients"), inst_->data(), QStringLiteral("250")};
    side_by_side(args, args);
    const auto m = mondrel();
    EXPECT_EQ(count(m, "select count(*) from strclient"), 5 + 500);  // the company's 5, then both desks' adds
    EXPECT_EQ(count(m, "select count(*) from strclient"), count(m, "select count(distinct clt_cod) from strclient"));
}

TEST_F(Races, TwoDesksAddingTheSameSupplierAndListCodesStoreEachOnce) {
    side_by_side({QStringLiteral("suppliers"), inst_->data(), QStringLiteral("100")},
                 {QStringLiteral("suppliers"), inst_->data(), QStringLiteral("100")});
    side_by_side({QStringLiteral("codes"), inst_->data(), QStringLiteral("80")},
                 {QStringLiteral("codes"), inst_->data(), QStringLiteral("80")});
    const auto m = mondrel();
    // 000001 is the company's supplier already: the other 99 codes are added once each.
    EXPECT_EQ(count(m, "select count(*) from strfournis where fou_nom like 'FOURNISSEUR %'"), 99);
    EXPECT_EQ(count(m, "select count(*) from strfournis"), count(m, "select count(distinct fou_cod) from strfournis"));
    EXPECT_EQ(count(m, "select count(*) from strparam where cod_par = 'R'"), 80);
}

// Two desks entering stock of the same month into the depots of two zones: each zone has its
// own database, and still no number is given twice in the company.
TEST_F(Races, StockEntriesIntoTwoZonesNeverShareARegistrationNumber) {
    data::create_database(zonePath(QStringLiteral("PEV")), *data::registry().database(QStringLiteral("produit_zone.mdb")))
        .close();
    side_by_side({QStringLiteral("stock"), inst_->data(), QStringLiteral("101"), QStringLiteral("40")},
                 {QStringLiteral("stock"), inst_->data(), QStringLiteral("104"), QStringLiteral("40")});
    const auto m = mondrel();
    db::Attached kod(m, zonePath(QStringLiteral("KOD")), QStringLiteral("kod"));
    db::Attached pev(m, zonePath(QStringLiteral("PEV")), QStringLiteral("pev"));
    EXPECT_EQ(count(m, "select count(*) from kod.strproduit"), 40);
    EXPECT_EQ(count(m, "select count(*) from pev.strproduit"), 40);
    EXPECT_EQ(count(m, "select count(distinct imm_art) from (select imm_art from kod.strproduit union all "
                       "select imm_art from pev.strproduit union all select imm_art from main.strproduit)"),
              80);
    EXPECT_DOUBLE_EQ(stock(QStringLiteral("HAN-CUP-52")), 5 + 80);
}

}  // namespace
}  // namespace kv::test::stock
