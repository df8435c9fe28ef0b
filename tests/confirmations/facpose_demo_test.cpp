// The demonstration company invoices its confirmation of the company's database.
#include "confirmations/demo_confirmations.h"
#include "confirmations/demo_facpose.h"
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

// Fills a fresh installation in dependency order: parameters, tables and counters, then suppliers,
// clients, articles and units, then the confirmations, and last their invoicing, which needs the
// rest. The checks then follow one invoice number through the three databases it touches: the
// confirmation, the invoice's header and lines, and the units sold.
TEST(FacposeDemo, TheCompanyConfirmationIsInvoicedWithItsUnitsSold) {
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
    confirmations::fill_demo_facpose(p);

    db::Database main = inst.open("cdekstr.mdb");
    EXPECT_EQ(main.scalar("select fac_cpt from strcdee where fac_no = '000001'").toString(), "T");
    // The number is read back rather than assumed, so the checks below hold whatever value the
    // demonstration counter starts from.
    const QString invoice = main.scalar("select numero_fac from strcdee where fac_no = '000001'").toString();
    db::Database vente = inst.open("vente.mdb");
    EXPECT_EQ(vente.scalar("select count(*) from strface where fac_no = ? and fac_lg = 'ENT' and fac_refc = 'LIL-2611'",
                           {invoice})
                  .toInt(),
              1);
    EXPECT_GE(vente.scalar("select count(*) from strfacl where fac_no = ? and fac_cpt = 'P'", {invoice}).toInt(), 1);
    db::Database mondrel = inst.open("mondrel.mdb");
    // A unit counts only if it bears the confirmation's number, the sold mark and this invoice's
    // number together.
    EXPECT_EQ(mondrel.scalar("select count(*) from strproduit where nbl_dep = '000001' and tes_vte = 'O' and num_vte = ?",
                             {invoice})
                  .toInt(),
              2);
    // The zone's confirmation is left to invoice.
    EXPECT_EQ(inst.open("cdekstr_LYO.mdb").scalar("select fac_cpt from strcdee").toString(), "N");
    // The context is shared by the whole process; the next test must not inherit this company.
    reset_context();
}

}  // namespace
}  // namespace kv::test::pose
