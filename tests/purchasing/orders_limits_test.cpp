// Absurd values typed into a supplier order, entered as the operator does: line quantities,
// prices and discounts, footer amounts and dates, a supplier removed meanwhile; the deletion
// right; an order delivered in part or given up; the lengths of the boxes.
#include "platform/ui/datagrid.h"
#include "purchasing/QV_gesbon.h"
#include "purchasing/QV_gesfouliv.h"
#include "shell/window_fit.h"
#include "tests/purchasing/deliveries_fixture.h"

#include <QApplication>

namespace kv::test::deliveries {
namespace {

// Fixture for entering supplier orders through the window. The helpers run in order: newOrder
// leaves the order at its lines, and startLine needs that state. An ASSERT that fails in a helper
// ends the helper alone, so the test goes on and its later checks fail as well.
class OrderLimits : public DeliveryCompany {
protected:
    // A new order of supplier 000001 dated 15/03/2024, its header validated, at its lines.
    void newOrder() {
        open();
        typeHeader("15/03/2024", "000001");
        click(w, "cmdvalide");
        ASSERT_TRUE(shown("frmlig"));
    }
    // A line of A100 started, its article read.
    void startLine() {
        click(w, "Cmdajoutlig");
        type_into(w, "txtref", "A100");
        ASSERT_TRUE(shown("Frame3"));
    }
    // Null when no widget of the application has the focus. The tests compare it as a pointer with
    // the expected box, so a lost focus fails the check without a crash.
    QWidget* focused() { return QApplication::focusWidget(); }
};

TEST_F(OrderLimits, AbsurdLineValuesAreRefusedInOneLineWithNothingWritten) {
    newOrder();
    // Each row gives a box, the text typed and the one refusal expected. The quantities cover a
    // negative, zero, too many digits, an exponent, a word and two decimal commas.
    const struct {
        const char* box;
        const char* typed;
        const char* refusal;
    } cases[] = {
        {"txtqte", "-5", "Quantité incorrecte : de 1 à 99999"},
        {"txtqte", "0", "Quantité incorrecte : de 1 à 99999"},
        {"txtqte", "99999999999", "Quantité incorrecte : de 1 à 99999"},
        {"txtqte", "1e308", "Quantité incorrecte : de 1 à 99999"},
        {"txtqte", "NaN", "Quantité incorrecte : de 1 à 99999"},
        {"txtqte", "12,5,3", "Quantité incorrecte : de 1 à 99999"},
        {"Txtpx", "-5", "Prix d'achat incorrect"},
        {"Txtpx", "1e308", "Prix d'achat incorrect"},
        {"Txtpx", "NaN", "Prix d'achat incorrect"},
        {"Txtpx", "99999999999", "Prix d'achat incorrect"},
        {"Txtremx", "150", "Remise incorrecte : de 0 à 100 %"},
        {"Txtremx", "-20", "Remise incorrecte : de 0 à 100 %"},
        {"Txtremx", "12,5,3", "Remise incorrecte : de 0 à 100 %"},
    };
    for (const auto& c : cases) {
        startLine();
        // A price or discount case first gets a valid quantity, so that the only refusal recorded
        // is the one of the box being tried.
        if (QString::fromLatin1(c.box) != "txtqte") type_into(w, "txtqte", "2");
        messages->clear();
        type_into(w, c.box, c.typed);
        // The whole list is compared, not just its last entry: the same refusal said twice, or a
        // second message beside it, fails.
        EXPECT_EQ(messages->texts(), QStringList{c.refusal}) << c.box << " " << c.typed;
        EXPECT_EQ(focused(), find<QWidget>(w, c.box)) << c.box << " " << c.typed;
        // The validation refuses it again, the focus back in the box.
        messages->clear();
        click(w, "cmdValidlig");
        EXPECT_EQ(messages->texts(), QStringList{c.refusal}) << c.box << " " << c.typed;
        EXPECT_EQ(focused(), find<QWidget>(w, c.box)) << c.box << " " << c.typed;
        EXPECT_TRUE(shown("Frmmaj"));
        // The order is 000101 since the counter stands at 000100 before it. Every case reuses this
        // one order, so a line written by an earlier case would show here too.
        EXPECT_EQ(lines("000101"), QStringList{}) << c.box << " " << c.typed;
        // A100 has 2 on order from the start. If a price case were accepted with its quantity of
        // 2, this would read 4.
        EXPECT_DOUBLE_EQ(onOrder("A100"), 2) << c.box << " " << c.typed;
        click(w, "cmdAnnlig");
    }
    // Each within its bounds, but a line no document can total: refused when it is validated.
    startLine();
    // 99 999 x 999 999 999 is 99 998 999 900 001, far above the largest line amount, although the
    // quantity and the price are each accepted alone.
    type_into(w, "txtqte", "99 999");
    type_into(w, "Txtpx", "999 999 999");
    messages->clear();
    click(w, "cmdValidlig");
    EXPECT_EQ(messages->texts(), QStringList{"Le montant de la ligne ne peut pas dépasser 999 999 999,99 : vérifiez la "
                                             "quantité et le prix."});
    EXPECT_EQ(lines("000101"), QStringList{});
    EXPECT_DOUBLE_EQ(onOrder("A100"), 2);
    click(w, "cmdAnnlig");
    // The bounds themselves, and digits in groups, are accepted.
    messages->clear();
    startLine();
    type_into(w, "txtqte", "1 000");
    type_into(w, "Txtpx", "0");
    type_into(w, "Txtremx", "100");
    click(w, "cmdValidlig");
    EXPECT_EQ(messages->texts(), QStringList{});
    // The line is 001: the refused and abandoned ones before it used up no line number.
    EXPECT_DOUBLE_EQ(line("000101", "001", "fac_qte").toDouble(), 1000);
    EXPECT_DOUBLE_EQ(line("000101", "001", "fac_remx").toDouble(), 100);
    // The 2 already on order plus the 1000 of this line.
    EXPECT_DOUBLE_EQ(onOrder("A100"), 1002);
}

TEST_F(OrderLimits, APriceChangeOfALineIsCheckedToo) {
    newOrder();
    addLine("A100", "3", "10");
    auto* grid = find<ui::DataGrid>(w, "DBGrid2");
    // The unit price column shows two decimals.
    EXPECT_EQ(grid->model()->index(0, 6).data().toString(), "10,00");
    double_click_cell(grid, 0, 2);
    ASSERT_TRUE(shown("frmmaj_maj"));
    messages->clear();
    type_into(w, "Txtpx", "-5");
    click(w, "cmdvalid_maj");
    // Two identical messages, as the list is cleared before the typing only: one comes on leaving
    // the box, the other from the validation.
    EXPECT_EQ(messages->texts(), (QStringList{"Prix d'achat incorrect", "Prix d'achat incorrect"}));
    EXPECT_DOUBLE_EQ(line("000101", "001", "fac_px").toDouble(), 10);
    // The refusal left the change frame open, so the price is corrected in place without a second
    // double click. The comma is the decimal mark: 12,5 is stored as 12.5.
    type_into(w, "Txtpx", "12,5");
    click(w, "cmdvalid_maj");
    EXPECT_DOUBLE_EQ(line("000101", "001", "fac_px").toDouble(), 12.5);
    EXPECT_EQ(grid->model()->index(0, 6).data().toString(), "12,50");
}

TEST_F(OrderLimits, AnInvalidDateIsSaidAndKeepsTheFocus) {
    open();
    click(w, "cmdajout");
    // A day the month does not have, a day zero and a month 13. Each is typed over the one refused
    // before it, the box still having the focus.
    for (const char* typed : {"31/02/2026", "00/01/2026", "15/13/2026"}) {
        messages->clear();
        type_into(w, "Mskdatf", typed);
        EXPECT_EQ(messages->texts(), QStringList{"Date invalide"}) << typed;
        EXPECT_EQ(focused(), find<QWidget>(w, "Mskdatf")) << typed;
    }
    messages->clear();
    // The last day of February in 2026, which is not a leap year.
    type_into(w, "Mskdatf", "28/02/2026");
    EXPECT_EQ(messages->texts(), QStringList{});
}

TEST_F(OrderLimits, AbsurdFooterValuesAreRefusedAndNoFooterWritten) {
    newOrder();
    addLine("A100", "2", "10");
    click(w, "Cmdquitlig");
    ASSERT_TRUE(shown("Frame4"));
    const struct {
        const char* box;
        const char* typed;
        const char* refusal;
    } cases[] = {{"Txtport", "-5", "Frais de port incorrects"},
                 {"Txtport", "99999999999", "Frais de port incorrects"},
                 {"Txtexo", "NaN", "Montant exonéré incorrect"},
                 {"Txtexo", "1 000 000 000", "Montant exonéré incorrect"},
                 {"Mskedat", "31/02/2026", "Date d'échéance invalide"}};
    for (const auto& c : cases) {
        type_into(w, c.box, c.typed);
        // Cleared after the typing, unlike in the line cases: what is said on leaving the box is
        // not counted, only what the validation says.
        messages->clear();
        click(w, "Cmdvalpied");
        EXPECT_EQ(messages->texts(), QStringList{c.refusal}) << c.box;
        EXPECT_TRUE(shown("Cmdvalpied")) << c.box;
        // The due date tells whether the footer was written. coalesce makes a null and an empty
        // field compare alike.
        EXPECT_EQ(header("000101", "coalesce(fac_ech, '')"), "") << c.box;
        // The box gets a valid value again, or its refusal would come up in the next case. The
        // date left here, 30/04/2024, is the one the accepted footer stores at the end.
        type_into(w, c.box, QString::fromLatin1(c.box) == "Mskedat" ? "30/04/2024" : "0");
    }
    messages->clear();
    type_into(w, "Txtport", "15");
    click(w, "Cmdvalpied");
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_DOUBLE_EQ(header("000101", "fac_port").toDouble(), 15);
    EXPECT_EQ(header("000101", "fac_ech"), "30/04/2024");
}

TEST_F(OrderLimits, ASupplierRemovedBeforeTheSaveIsRefused) {
    open();
    typeHeader("15/03/2024", "000003");
    // The name was read while the supplier still existed, so the refusal below can come only from
    // a new check at validation.
    EXPECT_EQ(text("txtnom"), "ARTICULA");
    // Another workstation removes the supplier meanwhile.
    mondrel.execute("delete from strfournis where fou_cod = '000003'");
    messages->clear();
    click(w, "cmdvalide");
    EXPECT_EQ(messages->texts(), QStringList{"Fournisseur inconnu : 000003"});
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdee").toInt(), 0);
    // Still the starting value: the supplier is checked without using up an order number.
    EXPECT_EQ(counter("2024"), "000100");
}

// Supplier orders and return notes are deleted only under the right "O"; an empty or any
// other value refuses.
TEST_F(OrderLimits, OnlyTheRightODeletesOrdersAndReturnNotes) {
    db::Database bonfou = inst->open("bonfou.mdb");
    const struct {
        const char* right;
        bool deletes;
    } cases[] = {{"", false}, {"N", false}, {"X", false}, {"O", true}};
    // Both are raised before use, so the orders run 000101 to 000104 and the notes 000001 to
    // 000004. The case that deletes must stay last: a note takes the number after the highest one
    // stored, so a deletion earlier in the list would make the next note reuse a number and break
    // this count.
    int order = 100, note = 0;
    for (const auto& c : cases) {
        // Made under the right, deleted (or not) under the value tried: the handler checks it.
        gv().droit_supp_doc = "O";
        newOrder();
        addLine("A100", "1", "10");
        click(w, "Cmdquitlig");
        click(w, "Cmdvalpied");
        const QString number = QStringLiteral("%1").arg(++order, 6, 10, QChar(u'0'));
        ASSERT_EQ(text("txtno"), number);
        gv().droit_supp_doc = c.right;
        messages->clear();
        // The operator agrees in every case, so an order that stays was kept by the right and not
        // by a "No".
        messages->answer(ui::Answer::Yes);
        click(w, "cmdsup");
        EXPECT_EQ(cdefou.scalar("select count(*) from strcdee where fac_no = ?", {number}).toInt(), c.deletes ? 0 : 1)
            << "order, right '" << c.right << "'";
        delete w.data();

        gv().droit_supp_doc = "O";
        QPointer<purchasing::QV_gesbon> bw = new purchasing::QV_gesbon;
        bw->show();
        settle();
        click(bw, "cmdajout");
        type_into(bw, "Mskdatf", "20/03/2024");
        type_into(bw, "Txtclt", "1");
        click(bw, "cmdvalide");
        click(bw, "Cmdajoutlig");
        // A text line, which gives the note a line without taking any unit out of stock.
        type_into(bw, "txtref", "tx");
        type_into(bw, "txtli1", "RETOUR");
        click(bw, "cmdValidlig");
        messages->answer(ui::Answer::No);  // kept at zero
        click(bw, "Cmdquitlig");
        click(bw, "Cmdvalpied");
        const QString noteNumber = QStringLiteral("%1").arg(++note, 6, 10, QChar(u'0'));
        ASSERT_EQ(find<QLineEdit>(bw, "txtno")->text(), noteNumber);
        gv().droit_supp_doc = c.right;
        messages->clear();
        messages->answer(ui::Answer::Yes);
        click(bw, "cmdsup");
        EXPECT_EQ(bonfou.scalar("select count(*) from strcdee where fac_no = ?", {noteNumber}).toInt(), c.deletes ? 0 : 1)
            << "return note, right '" << c.right << "'";
        delete bw.data();
    }
}

// An order delivered in part is named by the units received: it cannot be deleted. Given up,
// what remained is no longer on order.
TEST_F(OrderLimits, AnOrderDeliveredInPartStaysAndBalancingLowersTheQuantityOnOrder) {
    gv().droit_supp_doc = "O";
    newOrder();
    addLine("U300", "6", "2");
    addLine("A100", "3", "10");
    click(w, "Cmdquitlig");
    click(w, "Cmdvalpied");
    // 10 on order before plus 6 for U300, and 2 plus 3 for A100.
    EXPECT_DOUBLE_EQ(onOrder("U300"), 16);
    EXPECT_DOUBLE_EQ(onOrder("A100"), 5);
    delete w.data();

    openDelivery();
    chooseAndValidate("101", "BL-9", "20/03/2024");
    pickLine("U300");
    type_into(lw, "txtqteliv", "4");
    type_into(lw, "Txtpa", "2");
    click(lw, "Cmdcrepro");
    EXPECT_DOUBLE_EQ(line("000101", "001", "fac_qliv").toDouble(), 4);
    // 16 less the 4 received. The 2 units still awaited stay on order until the order is given up.
    EXPECT_DOUBLE_EQ(onOrder("U300"), 12);
    delete lw.data();

    open();
    messages->clear();
    messages->answer(ui::Answer::Yes);
    click(w, "cmdsup");
    EXPECT_EQ(messages->last(), "Commande en partie livrée : suppression impossible");
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdel where fac_no = '000101'").toInt(), 3);
    delete w.data();

    openDelivery("SOL");
    type_into(lw, "txtcde", "101");
    ASSERT_TRUE(lshown("Frame5"));
    click(lw, "cmdsolde");
    // The order is now marked "T", the mark of a closed order.
    EXPECT_EQ(header("000101", "fac_cpt"), "T");
    // 2 of U300 and 3 of A100 given up.
    EXPECT_DOUBLE_EQ(onOrder("U300"), 10);
    EXPECT_DOUBLE_EQ(onOrder("A100"), 2);
}

// Every box that edits a field takes at most what the field holds.
TEST_F(OrderLimits, BoxesTakeAtMostTheirFieldsSize) {
    newOrder();
    startLine();
    type_into(w, "txtqte", "1");  // the line's quantity first: it is needed to leave its box
    const QString flood(10000, QChar(u'W'));
    const std::pair<const char*, const char*> boxes[] = {{"txtli1", "fac_li1"}, {"txtli2", "fac_li2"}};
    for (const auto& [box, field] : boxes) {
        type_into(w, box, flood);
        // Equality and not an upper bound: a box that cuts the text shorter than its field fails
        // as well.
        EXPECT_EQ(text(box).size(), kv::declared_size("strcdel", field)) << box;
    }
    // Text typed into a reference box is looked up as an article, so the limit is read from the
    // box instead. A QLineEdit with no limit set reports 32767.
    for (const auto& [box, field] : {std::pair{"txtref", "fac_ref"}, std::pair{"txtfref", "fac_fref"}})
        EXPECT_EQ(find<QLineEdit>(w, box)->maxLength(), kv::declared_size("strcdel", field)) << box;
}

}  // namespace
}  // namespace kv::test::deliveries
