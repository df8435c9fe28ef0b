// The header of a supplier order: supplier by name or from the list, VAT regime options,
// and the footer's payment mode, franco and view.
#include "tests/purchasing/orders_fixture.h"

#include <QTest>

namespace kv::test::orders {
namespace {

using OrderHeader = OrderCompany;

QStringList gridColumn(ui::DataGrid* g, const QString& field) {
    QStringList out;
    for (int i = 0; i < g->rowCountShown(); ++i) out << g->valueAt(i, field).toString();
    return out;
}

TEST_F(OrderHeader, TheSupplierIsFoundByTheStartOfItsNameOrPickedFromTheList) {
    open();
    click(w, "cmdajout");
    // A new order is dated today as soon as it is created.
    EXPECT_EQ(text("Mskdatf"), QDate::currentDate().toString("dd/MM/yyyy"));
    type_into(w, "txtnom", "zim");
    auto* suppliers = find<ui::DataGrid>(w, "DBGrid3");
    ASSERT_TRUE(shown("DBGrid3"));
    EXPECT_FALSE(shown("Frame1"));
    EXPECT_EQ(gridColumn(suppliers, "fou_nom"), QStringList{"ZIMMO EXPORT"});
    suppliers->activateRow(0);
    EXPECT_TRUE(shown("Frame1"));
    EXPECT_EQ(text("Txtclt"), "000002");
    EXPECT_EQ(text("txtexp"), "O");
    EXPECT_TRUE(find<QRadioButton>(w, "Option1_1")->isChecked());
    EXPECT_TRUE(find<QRadioButton>(w, "Option3_0")->isChecked());
    // The whole list, then another supplier.
    click(w, "Cmdclt");
    EXPECT_EQ(gridColumn(suppliers, "fou_cod"), (QStringList{"000001", "000002", "000003"}));
    suppliers->activateRow(2);
    EXPECT_EQ(text("txtnom"), "ARTICULA");
    EXPECT_EQ(text("Txtrglt"), "01");
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "txtrefc"));
    // An unknown code.
    type_into(w, "Txtclt", "999");
    EXPECT_EQ(messages->last(), "Ce code n'existe pas");
    EXPECT_EQ(text("Txtclt"), "");
}

// A new order is dated today in "Du": clicked into, once or twice, past the end of its text or on
// it, and typed over, the order is stored with the date typed.
TEST_F(OrderHeader, TheDateOfANewOrderClickedIntoAndTypedOverIsStored) {
    for (const ClicksIntoBox& c : clicks_before_typing()) {
        SCOPED_TRACE(c.how);
        open();
        click(w, "cmdajout");
        auto* du = find<ui::DateEdit>(w, "Mskdatf");
        for (const InBox where : c.clicks) click_in_box(du, where);
        QTest::keyClicks(du, QStringLiteral("28122026"));
        EXPECT_EQ(du->text(), "28/12/2026");
        type_into(w, "Txtclt", "000001");
        messages->clear();
        click(w, "cmdvalide");
        const QString no = text("txtno");
        ASSERT_FALSE(no.trimmed().isEmpty()) << messages->texts().join(" | ").toStdString();
        EXPECT_EQ(header(no, "fac_datf"), "28/12/2026");
        delete w.data();
    }
}

TEST_F(OrderHeader, TheRegimeOptionsGiveTheCodeOfTheOrder) {
    const std::pair<const char*, const char*> choices[] = {
        {"Option3_0", "NONN"}, {"Option3_1", "NNON"}, {"Option3_2", "NNNO"}};
    open();
    for (const auto& [option, code] : choices) {
        typeHeader("15/06/2024", "000001");
        click(w, "Option1_1");
        EXPECT_EQ(label("Label6"), "Cette commande n'est pas soumise à TVA / CEE");
        click(w, option);
        click(w, "cmdvalide");
        const QString no = text("txtno");
        EXPECT_EQ(header(no, "fac_clm"), code) << option;
        EXPECT_EQ(header(no, "fac_exp"), "O");
        addLine("A100", "1");
        EXPECT_EQ(line(no, "001", "fac_tva").toString(), "0");
        EXPECT_DOUBLE_EQ(line(no, "001", "fac_ttc").toDouble(), 12.5);
        click(w, "Cmdquitlig");
        click(w, "Cmdvalpied");
    }
    EXPECT_EQ(label("Label6"), "Cette commande n'est pas soumise à TVA / Art.275");
    typeHeader("15/06/2024", "000002");
    click(w, "Option1_0");
    EXPECT_EQ(label("Label6"), "Cette commande est soumise à TVA");
    EXPECT_FALSE(shown("Frame6"));
}

TEST_F(OrderHeader, TheFooterTakesAnotherPaymentModeAndFranco) {
    open();
    typeHeader("10/04/2024", "000001");
    click(w, "cmdvalide");
    addLine("A100", "1");
    click(w, "Cmdquitlig");
    EXPECT_EQ(text("Mskedat"), "31/05/2024");
    click(w, "Cmdrgt");
    auto* modes = find<ui::DataGrid>(w, "DBGrid8");
    ASSERT_TRUE(shown("DBGrid8"));
    modes->activateRow(2);  // 45J fin de Mois: end of next month, then the 15th
    EXPECT_EQ(label("lblrgt"), "03");
    EXPECT_EQ(text("Mskedat"), "15/06/2024");
    modes = nullptr;
    click(w, "Cmdrgt");
    find<ui::DataGrid>(w, "DBGrid8")->activateRow(3);  // ten days
    EXPECT_EQ(text("Mskedat"), "20/04/2024");
    type_into(w, "Txtport", "12,5");
    EXPECT_TRUE(find<QRadioButton>(w, "Option2_1")->isChecked());
    click(w, "Option2_0");
    EXPECT_EQ(text("Txtport"), "0");
    click(w, "Cmdvalpied");
    EXPECT_EQ(header("000101", "fac_rglt"), "04");
    EXPECT_EQ(header("000101", "fac_ech"), "20/04/2024");
    EXPECT_EQ(header("000101", "fac_fco"), "O");
    EXPECT_EQ(header("000101", "fac_port").toDouble(), 0);
    // The footer of the shown order, for viewing: shown, then hidden again.
    EXPECT_FALSE(shown("Frame4"));
    click(w, "Cmdvisupied");
    EXPECT_TRUE(shown("Frame4"));
    EXPECT_EQ(label("Label31"), "Total HT : 12,50");
    click(w, "Cmdvisupied");
    EXPECT_FALSE(shown("Frame4"));
}

TEST_F(OrderHeader, AnUnknownPaymentModeIsSaid) {
    mondrel.execute("update strfournis set fou_rglt = '99' where fou_cod = '000003'");
    open();
    typeHeader("10/04/2024", "000003");
    click(w, "cmdvalide");
    addLine("C400", "1");
    click(w, "Cmdquitlig");
    EXPECT_EQ(messages->last(), "mode reglement inconnu");
    EXPECT_EQ(text("Mskedat"), "__/__/____");
}

}  // namespace
}  // namespace kv::test::orders
