// The demonstration company's lines: a text line and a tracked line with its units on an
// invoice and a delivery note, consistent with the units and the header totals.
#include "documents/QV_facges.h"
#include "documents/line_commit.h"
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

// Fills a whole demonstration company, then checks from the stored rows that lines, units and
// header totals agree.
TEST(LinesDemo, TextAndTrackedLinesWithTheirUnits) {
    kv::test::reset_context();
    kv::test::Installation inst;
    const auto& p = inst.paths();
    kv::reference::fill_demo_param(p);
    kv::reference::fill_demo_fixed(p);
    kv::reference::fill_demo_parrgt(p);
    kv::master::fill_demo_suppliers(p);
    kv::master::fill_demo_clients(p);
    kv::master::fill_demo_articles(p);
    kv::products::fill_demo_units(p);
    kv::documents::fill_demo_documents(p);
    // The lines are filled last, after the units and document headers that the checks below
    // compare them with.
    kv::documents::fill_demo_lines(p);

    const auto mondrel = inst.open("mondrel.mdb");
    // Each sales database is paired with the state its units must have: O once invoiced, L when
    // delivered.
    for (const auto& [file, state] : {std::pair{"vente.mdb", "O"}, {"bonliv.mdb", "L"}}) {
        SCOPED_TRACE(file);
        const auto d = inst.open(QString::fromLatin1(file));
        // The number is found through a tracked line and not fixed, so the demonstration data may
        // be renumbered; without one, the checks below would have nothing to compare.
        const QString no = d.scalar("SELECT fac_no FROM strfacl WHERE fac_imm = '99999999' LIMIT 1").toString();
        ASSERT_FALSE(no.isEmpty());
        EXPECT_EQ(d.scalar("SELECT count(*) FROM strfacl WHERE fac_no = ? AND fac_ref = 'TX' AND fac_memo <> ''", {no}).toInt(), 1);
        // total() adds up the lot lines and gives 0 rather than NULL when there are none, so the 3
        // units may be spread over several lines.
        const int placed = d.scalar("SELECT total(fac_qte) FROM strfacl WHERE fac_no = ? AND fac_imm = '99999999'", {no}).toInt();
        EXPECT_EQ(placed, 3);
        EXPECT_EQ(mondrel.scalar("SELECT count(*) FROM strproduit WHERE num_vte = ? AND tes_vte = ?",
                                 {no, QString::fromLatin1(state)})
                      .toInt(),
                  3);
        // Every unit carries the line it is on.
        const QStringList lots =
            d.scalar("SELECT group_concat(fac_lg) FROM strfacl WHERE fac_no = ? AND fac_imm = '99999999'", {no}).toString().split(',');
        // DISTINCT because units of one lot share their line.
        const QStringList marks = mondrel.scalar("SELECT group_concat(DISTINCT fou_sam) FROM strproduit WHERE num_vte = ? AND "
                                                 "tes_vte = ?",
                                                 {no, QString::fromLatin1(state)})
                                      .toString()
                                      .split(',');
        // This goes one way: each mark must be a tracked line of the document, but a line without
        // units would not show here.
        for (const QString& m : marks) EXPECT_TRUE(lots.contains(m)) << m.toStdString();
        // The row ENT holds the document's totals, which must equal the sum worked out from its
        // lines.
        EXPECT_DOUBLE_EQ(d.scalar("SELECT fac_ht FROM strface WHERE fac_no = ? AND fac_lg = 'ENT'", {no}).toDouble(),
                         kv::documents::document_total_ht(d, no));
    }
}

}  // namespace
