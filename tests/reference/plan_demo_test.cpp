// The demo company rows of the chart of accounts and of the commission rates.
#include "platform/db/db.h"
#include "reference/plan_demo.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

namespace {

// The two fills write to different databases: the chart goes to compta.mdb and the rates to
// mondrel.mdb, so each is opened for its own checks.
TEST(PlanDemo, FillsTheChartAndTheRatesThroughTheWritePaths) {
    kv::test::Installation inst;
    kv::reference::fill_demo_plan(inst.paths());
    kv::reference::fill_demo_partxrep(inst.paths());
    const kv::db::Database compta = inst.open(QStringLiteral("compta.mdb"));
    EXPECT_EQ(compta.scalar(QStringLiteral("select cpt_lib from strplan where cpt_aff = '411000'")).toString(),
              QStringLiteral("Clients"));
    // Equal counts mean that no account number is stored twice, and none is NULL, since
    // count(distinct) skips NULLs.
    EXPECT_EQ(compta.scalar(QStringLiteral("select count(*) from strplan")).toInt(),
              compta.scalar(QStringLiteral("select count(distinct cpt_aff) from strplan")).toInt());
    const kv::db::Database mondrel = inst.open(QStringLiteral("mondrel.mdb"));
    EXPECT_GT(mondrel.scalar(QStringLiteral("select count(*) from strtauxrep where c_ref = 'ZZZ'")).toInt(), 0);
}

}  // namespace
