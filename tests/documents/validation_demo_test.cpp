// The demonstration company's invoiced delivery note: a new invoice of its client with the
// note's sub-header and lines, the note closed, its units sold on the invoice.
#include "data/numbering.h"
#include "documents/QV_facges.h"
#include "documents/line_commit.h"
#include "documents/line_pricing.h"
#include "documents/validation_invoicing.h"
#include "master/QV_artges.h"
#include "master/cltges_records.h"
#include "master/fouges_records.h"
#include "products/stock_entry.h"
#include "reference/QV_param.h"
#include "reference/QV_parrgt.h"
#include "reference/fixed_tables.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

namespace {

// The filling steps run in one fixed sequence: parameters and numbering, then suppliers, clients,
// articles and units, then the notes with their lines, and the validation last, since it needs a
// finished note to invoice.
TEST(ValidationDemo, ADeliveryNoteInvoicedWithItsUnits) {
    kv::test::reset_context();
    kv::test::Installation inst;
    const auto& p = inst.paths();
    kv::reference::fill_demo_param(p);
    kv::reference::fill_demo_fixed(p);
    kv::reference::fill_demo_parrgt(p);
    kv::data::fill_demo_numbering(p.data);
    kv::master::fill_demo_suppliers(p);
    kv::master::fill_demo_clients(p);
    kv::master::fill_demo_articles(p);
    kv::products::fill_demo_units(p);
    kv::documents::fill_demo_documents(p);
    kv::documents::fill_demo_lines(p);
    const auto bonliv = inst.open("bonliv.mdb");
    // The note is found through its line bearing fac_imm '99999999' and its number is kept before
    // the validation runs. The assertion stops the test on an empty number, which would leave
    // nothing to check.
    const QString note = bonliv.scalar("SELECT fac_no FROM strfacl WHERE fac_imm = '99999999' LIMIT 1").toString();
    ASSERT_FALSE(note.isEmpty());
    kv::documents::fill_demo_validation(p);

    const auto vente = inst.open("vente.mdb");
    // The link back is the invoice's sub-header F01, whose fac_blv holds the note's number.
    const QString invoice = vente.scalar("SELECT fac_no FROM strface WHERE fac_lg = 'F01' AND fac_blv = ?", {note}).toString();
    ASSERT_FALSE(invoice.isEmpty());
    EXPECT_EQ(bonliv.scalar("SELECT fac_cpt FROM strface WHERE fac_no = ? AND fac_lg = 'ENT'", {note}).toString(), "T");
    // Line '000' of the note is left out of the count, as it is not one of the copied lines.
    EXPECT_EQ(vente.scalar("SELECT count(*) FROM strfacl WHERE fac_no = ? AND fac_nbl = ?", {invoice, note}).toInt(),
              bonliv.scalar("SELECT count(*) FROM strfacl WHERE fac_no = ? AND fac_lg <> '000'", {note}).toInt());
    const auto mondrel = inst.open("mondrel.mdb");
    EXPECT_EQ(mondrel.scalar("SELECT count(*) FROM strproduit WHERE tes_vte = 'L' AND num_vte = ?", {note}).toInt(), 0);
    // The figure 3 depends on the demonstration data: changing the units on the demonstration note
    // changes it.
    EXPECT_EQ(mondrel.scalar("SELECT count(*) FROM strproduit WHERE tes_vte = 'O' AND num_vte = ?", {invoice}).toInt(), 3);
    EXPECT_DOUBLE_EQ(vente.scalar("SELECT fac_ht FROM strface WHERE fac_no = ? AND fac_lg = 'ENT'", {invoice}).toDouble(),
                     kv::documents::document_total_ht(vente, invoice));
}

}  // namespace
