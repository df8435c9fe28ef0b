// A click on a button of the supplier orders or return notes window while the number box has
// the focus: when the document shown was deleted at another window meanwhile, the box says
// "N° inconnu" and shows the last one, and the click stops there: it neither deletes nor opens
// for change a document the operator did not see.
#include "purchasing/QV_gesbon.h"
#include "purchasing/QV_gesfoucde.h"
#include "tests/purchasing/deliveries_fixture.h"

#include <QTest>

namespace kv::test::deliveries {
namespace {

struct ShownCase {
    bool order;  // a supplier order, else a return note
    const char* button;
};

// The orders and return notes files with the units their lines take, and both windows.
class PurchaseWindows : public DeliveryCompany {
protected:
    void SetUp() override {
        DeliveryCompany::SetUp();
        bonfou = inst->open(QStringLiteral("bonfou.mdb"));
        ASSERT_EQ(enterUnits(3), (QStringList{"24030001", "24030002", "24030003"}));
    }
    void TearDown() override {
        for (auto& w : windows) delete w.data();
        settle();
        DeliveryCompany::TearDown();
    }

    // Every header and line of the order and return-note files.
    QStringList rows() {
        QStringList out;
        for (db::Database* d : {&cdefou, &bonfou})
            for (const char* table : {"strcdee", "strcdel"})
                for (db::Recordset rs = d->openRecordset(
                         QStringLiteral("select fac_aa, fac_no, fac_lg from %1 order by rowid").arg(QLatin1String(table)));
                     !rs.eof(); rs.moveNext())
                    out << (d == &cdefou ? "cdefou:" : "bonfou:") + QString::fromLatin1(table) + ":" + rs.text("fac_aa") +
                               "/" + rs.text("fac_no") + "/" + rs.text("fac_lg");
        return out;
    }

    QWidget* openWindow(bool order) {
        QWidget* w = order ? static_cast<QWidget*>(new purchasing::QV_gesfoucde) : new purchasing::QV_gesbon;
        windows.push_back(w);
        w->show();
        settle();
        return w;
    }

    // A return note of one unit, typed in the window.
    void enterReturn(QWidget* w) {
        click(w, "cmdajout");
        type_into(w, "Mskdatf", "20/03/2024");
        type_into(w, "Txtclt", "1");
        type_into(w, "txtrefc", "RMA-5");
        click(w, "cmdvalide");
        click(w, "Cmdajoutlig");
        type_into(w, "txtref", "t10");
        settle();
        type_into(w, "txtqte", "1");
        click(w, "cmdValidlig");
        click(w, "Cmdquitlig");
    }

    void go(QWidget* w, const QString& no) {
        click(w, "cmdLast");
        for (int i = 0; i < 10 && find<QLineEdit>(w, "txtno")->text() != no; ++i) click(w, "CmdPrecede");
        ASSERT_EQ(find<QLineEdit>(w, "txtno")->text(), no);
    }

    db::Database bonfou;
    std::vector<QPointer<QWidget>> windows;
};

class ShownClick : public PurchaseWindows, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(ShownClick, TheClickStopsAtTheNumberBoxsMessage) {
    const ShownCase c = GetParam();
    QString shown, last;
    if (c.order) {
        order("000090", {{"U300", 2}});
        order("000091", {{"U300", 1}});
        shown = "000090";
        last = "000091";
    } else {
        QWidget* entry = openWindow(false);
        enterReturn(entry);
        enterReturn(entry);
        delete entry;
        settle();
        shown = "000001";
        last = "000002";
    }
    ASSERT_EQ(rows().filter("strcdee").size(), 2) << rows().join(", ").toStdString();
    QWidget* a = openWindow(c.order);
    go(a, shown);
    auto* number = find<QLineEdit>(a, "txtno");
    focus_on(number);
    ASSERT_EQ(QApplication::focusWidget(), number);

    // Deleted at another window.
    QWidget* b = openWindow(c.order);
    go(b, shown);
    messages->answer(ui::Answer::Yes);
    click(b, "cmdsup");
    settle();
    ASSERT_EQ(rows().filter(shown).size(), 0) << messages->texts().join(" / ").toStdString();
    delete b;
    settle();

    focus_on(number);
    ASSERT_EQ(QApplication::focusWidget(), number);
    const QStringList before = rows();
    messages->clear();
    for (int i = 0; i < 4; ++i) messages->answer(ui::Answer::Yes);
    QTest::mouseClick(find<QPushButton>(a, c.button), Qt::LeftButton);
    settle();
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(messages->texts(), QStringList{"N° inconnu"});
    EXPECT_EQ(number->text(), last);
    EXPECT_TRUE(find<QWidget>(a, "Frment")->isHidden());
}

INSTANTIATE_TEST_SUITE_P(Cases, ShownClick,
                         ::testing::Values(ShownCase{true, "cmdsup"}, ShownCase{true, "CmdModifier"},
                                           ShownCase{false, "cmdsup"}, ShownCase{false, "CmdModifier"}),
                         [](const ::testing::TestParamInfo<ShownCase>& info) {
                             return std::string(info.param.order ? "Order_" : "Return_") + info.param.button;
                         });

// A button's access key pressed while the number box has the focus acts as a click does: the
// box's rule runs first. With another existing number typed over the one shown, the rule shows
// that document and the key stops there: nothing is deleted, opened for change or printed. With
// the number shown left as it stands, the key acts on the document shown. ("Supprimer" and
// "Modifier" share their letter with "Suivant" and "Monnaie": their key only moves the focus.)
struct AccessKeyCase {
    bool order;
    char key;  // with Alt
    bool otherTyped;
};

class AccessKey : public PurchaseWindows, public ::testing::WithParamInterface<AccessKeyCase> {};

TEST_P(AccessKey, ActsOnlyOnTheDocumentShown) {
    const AccessKeyCase c = GetParam();
    QString shown, other;
    if (c.order) {
        order("000090", {{"U300", 2}});
        order("000091", {{"U300", 1}});
        shown = "000090";
        other = "000091";
    } else {
        QWidget* entry = openWindow(false);
        enterReturn(entry);
        enterReturn(entry);
        delete entry;
        settle();
        shown = "000001";
        other = "000002";
    }
    QWidget* a = openWindow(c.order);
    bool printed = false;
    if (c.order)
        static_cast<purchasing::QV_gesfoucde*>(a)->open_print = [&] { printed = true; };
    else
        static_cast<purchasing::QV_gesbon*>(a)->open_print = [&] { printed = true; };
    go(a, shown);
    auto* number = find<QLineEdit>(a, "txtno");
    focus_on(number);
    ASSERT_EQ(QApplication::focusWidget(), number);
    if (c.otherTyped) {
        number->selectAll();
        QTest::keyClicks(number, other);
    }
    const QStringList before = rows();
    ASSERT_EQ(before.filter("strcdee").size(), 2) << before.join(", ").toStdString();
    messages->clear();
    for (int i = 0; i < 4; ++i) messages->answer(ui::Answer::Yes);
    QTest::keyClick(number, c.key, Qt::AltModifier);
    // No button stays down: a pressed one clicks when its release comes.
    for (QPushButton* b : a->findChildren<QPushButton*>())
        ASSERT_TRUE(QTest::qWaitFor([&] { return !b->isDown(); }, 10000)) << b->objectName().toStdString();
    settle();

    EXPECT_EQ(rows(), before);
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_TRUE(find<QWidget>(a, "Frment")->isHidden());
    EXPECT_EQ(number->text(), c.otherTyped ? other : shown);
    EXPECT_EQ(printed, c.key == 'e' && !c.otherTyped);
    if (printed) EXPECT_EQ(gv().num_deb, shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, AccessKey,
                         ::testing::Values(AccessKeyCase{true, 'e', true}, AccessKeyCase{false, 'e', true},
                                           AccessKeyCase{true, 's', true}, AccessKeyCase{false, 's', true},
                                           AccessKeyCase{true, 'm', true}, AccessKeyCase{false, 'm', true},
                                           AccessKeyCase{true, 'e', false}, AccessKeyCase{false, 'e', false}),
                         [](const ::testing::TestParamInfo<AccessKeyCase>& info) {
                             return std::string(info.param.order ? "Order_Alt" : "Return_Alt") + info.param.key +
                                    (info.param.otherTyped ? "_OtherTyped" : "_Shown");
                         });

}  // namespace
}  // namespace kv::test::deliveries
