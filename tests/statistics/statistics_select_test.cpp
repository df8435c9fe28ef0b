// The selection of statistics lines: conditions from the filled boxes only, each value bound,
// the order of each kind.
#include "platform/db/db.h"
#include "shell/QV_variable.h"
#include "statistics/staedt_build.h"
#include "statistics/staedt_select.h"
#include "tests/statistics/stat_fixture.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>
#include <memory>

using kv::gv;
namespace st = kv::statistics;
namespace fx = kv::test::stat;

namespace {

TEST(StatisticsSelection, QueryFromTheFilledBoxesInTheirOrder) {
    st::SelectionBoxes b;
    // With every box empty there is no "where" at all. The closing rowid settles the order of
    // lines whose other sort keys are equal.
    EXPECT_EQ(st::selection_query(b, "1", "JX").sql, "select * from statd order by sta_clt,rowid");
    b.cltdeb = "000120";
    // The apostrophe would end a quoted SQL literal, so this value has to appear in the parameters
    // and never in the statement's text.
    b.ref = "A'100";
    b.frs = "000012";
    b.regf = "ORT";
    st::SelectionQuery q = st::selection_query(b, "98", "JX");
    EXPECT_EQ(q.sql, "select * from statd where sta_clt >= ? and sta_ref = ? and sta_fou = ? and sta_regf = ? "
                     "order by sta_imp,sta_tva,rowid");
    // Placeholders are matched by position, so the values must follow the order of the conditions
    // above: client, article, supplier, grouping.
    EXPECT_EQ(q.params, (QVariantList{"000120", "A'100", "000012", "ORT"}));
    // The grouping counts for QX, JX, JV and CH only.
    q = st::selection_query(b, "98", "ZK");
    EXPECT_FALSE(q.sql.contains("sta_regf"));
    // The boxes still hold "ORT". The value must go along with its condition, 4 - 1 = 3, or the
    // parameters would outnumber the placeholders.
    EXPECT_EQ(q.params.size(), 3);
    const std::pair<const char*, const char*> orders[] = {
        {"52", " order by sta_clt,sta_fam,sta_no,sta_aa,rowid"}, {"99", " order by sta_datf,rowid"},
        {"16", " order by sta_cp,sta_ref,rowid"}, {"X", " order by rowid"}};
    for (const auto& [kind, order] : orders) EXPECT_EQ(st::order_clause(kind), order) << kind;
    EXPECT_EQ(st::statistics_kinds().size(), 23);
}

TEST(StatisticsSelection, RunOnTheWorkedCompany) {
    kv::test::Installation inst("JX", "SOCIETE JX");
    inst.signIn();
    fx::fill_company(inst);
    kv::db::Database tri = st::open_work_database(gv().chemin_user);
    st::regenerate(tri, {"JX", "1", "20240101", "20250131", gv().chemin_data, {}});
    // Kind "1" affects the sort, not the number of lines; company JX lets the grouping condition
    // through.
    auto count = [&](const st::SelectionBoxes& b) {
        const st::SelectionQuery q = st::selection_query(b, "1", "JX");
        kv::db::Recordset rs = tri.openRecordset(q.sql, q.params);
        return rs.recordCount();
    };
    struct Case {
        const char* what;
        st::SelectionBoxes boxes;
        int lines;
    };
    // The boxes are filled by position, so a field inserted in SelectionBoxes shifts the values
    // after it. Both client bounds are inclusive: 3 lines from 000102 and 4 up to it make 7 for a
    // table of 6, as the one line of 000102 counts in both. A reversed range finds nothing; its
    // bounds are not swapped.
    const Case cases[] = {
        {"none", {}, 6},
        {"from 000102", {"000102"}, 3},
        {"up to 000102", {"", "000102"}, 4},
        {"from above to", {"000103", "000101"}, 0},
        {"client family", {"", "", "002"}, 4},
        {"article", {"", "", "", "A100"}, 2},
        {"apostrophe", {"", "", "", "A'100"}, 0},
        {"article family", {"", "", "", "", "GEN"}, 2},
        {"representative", {"", "", "", "", "", "R01"}, 4},
        {"surgeon", {"", "", "", "", "", "", "H01"}, 3},
        {"currency", {"", "", "", "", "", "", "", "EUR"}, 6},
        {"supplier", {"", "", "", "", "", "", "", "", "000012"}, 1},
        {"grouping", {"", "", "", "", "", "", "", "", "", "ORT"}, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(count(c.boxes), c.lines) << c.what;
}

}  // namespace
