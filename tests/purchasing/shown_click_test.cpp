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

class ShownClick : public DeliveryCompany, public ::testing::WithParamInterface<ShownCase> {
protected:
    void SetUp() override {
        DeliveryCompany::SetUp();
        bonfou = inst->open(QStringLiteral("bonfou.mdb"));
        for (const char* imm : {"24030001", "24030002", "24030003"})
            mondrel.execute("insert into strproduit (imm_art, pro_ann, ref_art, lot_art, num_ste, tes_vte, num_dep, "
                            "fou_cde, num_liv, dat_liv, pro_pac, pro_li1, pro_typ, num_vte, ref_vte, clt_vte) values "
                            "(?, '20', 'T100', 'L1', 'ST1', 'N', '002', '000001', 'BL1', '15/03/2024', 40, "
                            "'IMPLANT T100', 'N', '', '', '')",
                            {QString::fromLatin1(imm)});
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
        find<ui::DataGrid>(w, "DBGrid10")->activateRow(0);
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

}  // namespace
}  // namespace kv::test::deliveries
