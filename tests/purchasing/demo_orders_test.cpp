// The supplier orders of the demo company: consistent with its articles and counters, and
// shown by the window.
#include "master/fouges_records.h"
#include "master/QV_artges.h"
#include "purchasing/demo_orders.h"
#include "reference/QV_parrgt.h"
#include "reference/fixed_tables.h"
#include "tests/purchasing/orders_fixture.h"

#include <QDate>

namespace kv::test::orders {
namespace {

// Checks the demo supplier orders from both sides: first by SQL in cdefou.mdb and mondrel.mdb,
// then through the window that shows them. SetUp builds a new installation with the demo tables,
// suppliers and articles but leaves the orders out, so that the test can read the on-order
// quantity before they are filled in.
class DemoOrders : public ::testing::Test {
protected:
    void SetUp() override {
        reset_context();
        messages.emplace();
        inst = std::make_unique<Installation>();
        inst->signIn();
        reference::fill_demo_fixed(inst->paths());
        reference::fill_demo_parrgt(inst->paths());
        master::fill_demo_suppliers(inst->paths());
        master::fill_demo_articles(inst->paths());
    }
    void TearDown() override {
        // The QPointer is null when no window was made or it is already gone, and deleting null
        // does nothing.
        delete w.data();
        settle();
        reset_context();
    }
    std::optional<ScriptedMessages> messages;
    std::unique_ptr<Installation> inst;
    QPointer<purchasing::QV_gesfoucde> w;
};

TEST_F(DemoOrders, AreNumberedPricedAndCountedOnOrder) {
    const db::Database mondrel = inst->open("mondrel.mdb");
    // A null art_cdef reads as 0, so the later check of before + 6 holds for an article never
    // ordered.
    const double before = mondrel.scalar("select coalesce(art_cdef, 0) from strarticle where art_ref = 'HAN-TET-32'").toDouble();
    purchasing::fill_demo_supplier_orders(inst->paths());
    const db::Database cdefou = inst->open("cdefou.mdb");
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdee").toInt(), 3);
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdel").toInt(), 6);
    // Counts the headers whose total is more than 0.001 away from the sum of their lines; an order
    // without lines is compared with 0.
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdee h where abs(h.fac_ht - (select coalesce(sum(l.fac_ht), 0) "
                            "from strcdel l where l.fac_no = h.fac_no and l.fac_aa = h.fac_aa)) > 0.001").toInt(), 0);
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdee where fac_ht <= 0").toInt(), 0);
    EXPECT_EQ(mondrel.scalar("select art_cdef from strarticle where art_ref = 'HAN-TET-32'").toDouble(), before + 6);
    // In LIKE each _ stands for one character, so the pattern accepts 30/03/2024 but also the
    // blank mask itself, which the second condition therefore counts as wrong.
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdee where fac_ech not like '__/__/____' or fac_ech = '__/__/____'").toInt(), 0);
    // Run again: nothing more.
    purchasing::fill_demo_supplier_orders(inst->paths());
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdee").toInt(), 3);

    w = new purchasing::QV_gesfoucde;
    w->show();
    settle();
    EXPECT_EQ(find<QLineEdit>(w, "txtno")->text(), cdefou.scalar("select max(fac_no) from strcdee").toString());
    EXPECT_EQ(find<ui::DataGrid>(w, "DBGrid2")->rowCountShown(), 1);
    EXPECT_EQ(messages->texts(), QStringList{});
}

}  // namespace
}  // namespace kv::test::orders
