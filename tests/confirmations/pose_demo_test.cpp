// The demonstration company's placement confirmations: one in the company's database whose
// implants were entered on the spot, one in the zone KOD consuming its consigned units.
#include "confirmations/demo_confirmations.h"
#include "data/numbering.h"
#include "master/QV_artges.h"
#include "master/cltges_records.h"
#include "master/fouges_records.h"
#include "products/stock_entry.h"
#include "reference/QV_param.h"
#include "reference/fixed_tables.h"
#include "tests/confirmations/pose_fixture.h"

namespace kv::test::pose {
namespace {

// Every filling receives the same paths that the databases are opened from below, so the checks
// read what the fillings wrote, first for the company's own files and then for those with the KOD
// suffix.
TEST(PoseDemo, ConfirmationsInTheMainDatabaseAndInAZoneWithTheirUnitsPlaced) {
    reset_context();
    ScriptedMessages messages;
    Installation inst;
    const auto& p = inst.paths();
    reference::fill_demo_param(p);
    reference::fill_demo_fixed(p);
    data::fill_demo_numbering(p.data);
    master::fill_demo_suppliers(p);
    master::fill_demo_clients(p);
    master::fill_demo_articles(p);
    products::fill_demo_units(p);
    confirmations::fill_demo_confirmations(p);

    // The expected year follows the clock, so the test keeps holding when the calendar year
    // changes.
    const QString year = QString::number(QDate::currentDate().year());
    db::Database main = inst.open("cdekstr.mdb");
    // With exactly one header, the unfiltered reads of fac_no and fac_aa can only mean that
    // confirmation, hence the ASSERT.
    ASSERT_EQ(main.scalar("select count(*) from strcdee").toInt(), 1);
    EXPECT_EQ(main.scalar("select fac_no from strcdee").toString(), "000001");
    EXPECT_EQ(main.scalar("select fac_aa from strcdee").toString(), year);
    EXPECT_EQ(main.scalar("select count(*) from strcdel where fac_ref = 'HAN-TET-32' and fac_qte = 2").toInt(), 1);
    EXPECT_EQ(main.scalar("select count(*) from strcdel where fac_ref = 'TX'").toInt(), 1);
    db::Database mondrel = inst.open("mondrel.mdb");
    EXPECT_EQ(mondrel.scalar("select count(*) from strproduit where num_dep = '102' and tes_vte = 'L' and "
                             "nbl_dep = '000001' and imm_sam = '001' and num_liv = 'CDP 000001'")
                  .toInt(),
              2);

    db::Database zone = inst.open("cdekstr_KOD.mdb");
    ASSERT_EQ(zone.scalar("select count(*) from strcdee").toInt(), 1);
    const QString no = zone.scalar("select fac_no from strcdee").toString();
    EXPECT_EQ(no, "110001");  // inside the band of its zone
    EXPECT_EQ(zone.scalar("select count(*) from strcdel where fac_lg <> '000'").toInt(), 2);
    db::Database units = inst.open("produit_KOD.mdb");
    EXPECT_EQ(units.scalar("select count(*) from strproduit where tes_vte = 'L' and nbl_dep = ?", {no}).toInt(), 3);
    EXPECT_EQ(units.scalar("select count(*) from strproduit where tes_vte = 'L' and imm_sam = '004'").toInt(), 2);

    // The administrator's window shows the company's confirmation with its lines.
    inst.signIn();
    auto* w = new QV_gespose;
    w->show();
    settle();
    EXPECT_EQ(find<QLineEdit>(w, "txtno")->text(), "000001");
    EXPECT_EQ(find<ui::DataGrid>(w, "DBGrid2")->rowCountShown(), 2);
    EXPECT_EQ(find<QLabel>(w, "lblchr")->text(), "Antoine BERTRAND");
    // The window goes before the shared context is reset, so it never runs on a cleared one.
    delete w;
    settle();
    reset_context();
}

}  // namespace
}  // namespace kv::test::pose
