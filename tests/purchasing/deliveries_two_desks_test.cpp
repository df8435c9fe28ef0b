// One supplier order delivered at two desks (the second a process of its own): the order is
// delivered at one desk at a time, held at every other one (its delivery, its change and its
// deletion there say where it is delivered), and a line's quantity is checked against what the
// line has left when it is committed, so that the goods enter the stock once.
#include "data/entries_in_progress.h"
#include "purchasing/QV_gesfoucde.h"
#include "tests/purchasing/deliveries_fixture.h"
#include "tests/support/typing_desk.h"

namespace kv::test::deliveries {
namespace {

class TwoDesksDeliver : public DeliveryCompany {
protected:
    void TearDown() override {
        delete ow.data();
        DeliveryCompany::TearDown();
    }
    // The stock side of T100 and of the order's line, as they stand.
    QString stockSide(const QString& order) {
        return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(article("T100", "art_stk").toDouble())
            .arg(article("T100", "art_pam").toDouble())
            .arg(units("T100").size())
            .arg(line(order, "001", "fac_qliv").toDouble())
            .arg(line(order, "001", "fac_qrel").toDouble());
    }
    QString deliveredAt(const QString& order, const QString& user) {
        return "La livraison de la commande fournisseur " + order + " est en cours de saisie sur le poste " +
               db::this_host() + " (" + user + ")";
    }
    // This desk's window on the order, its line T100 ready to be delivered: 5 at 15,00.
    void typeLine(const QString& order) {
        openDelivery();
        chooseAndValidate(order, "BL-DESK-A", "15/03/2024");
        pickLine("T100");
        ASSERT_TRUE(lshown("Frame3"));
        EXPECT_EQ(find<QLabel>(lw, "Label6")->text(), "Quantité reliquat : 5");
        type_into(lw, "txtdepstk", "001");
        type_into(lw, "txtqteliv", "5");
        type_into(lw, "Txtpa", "15");
        type_into(lw, "txtlotartstk", "LOT-A");
        type_into(lw, "txtdperstk", "02/2028");
    }
    QPointer<purchasing::QV_gesfoucde> ow;
};

// The other desk delivers the order: this desk neither delivers it nor changes nor deletes it
// meanwhile, and the other desk's delivery counts once.
TEST_F(TwoDesksDeliver, AnOrderDeliveredAtAnotherDeskIsLeftAloneHere) {
    order("000700", {{"T100", 5}});
    order("000702", {{"U300", 2}});  // a neighbour, delivered here meanwhile
    TypingDesk other;
    ASSERT_EQ(other.start("livraison", {inst->program(), "claire", inst->data(), "000700", "15/03/2024", "001", "5", "15"}),
              "000700")
        << other.started().toStdString();
    const QString before = stockSide("000700");

    openDelivery();
    type_into(lw, "txtcde", "700");
    EXPECT_EQ(messages->texts(), QStringList{deliveredAt("000700", "claire") + " : elle n'est pas livrée."});
    EXPECT_TRUE(find<QWidget>(lw, "DBGrid3")->isHidden());
    // The neighbour is delivered here as ever.
    messages->clear();
    type_into(lw, "txtcde", "702");
    EXPECT_FALSE(find<QWidget>(lw, "DBGrid3")->isHidden());
    EXPECT_EQ(messages->texts(), QStringList{});
    // Turning from it to the order delivered elsewhere, picked in the list of orders, leaves
    // it: this desk then holds nothing.
    messages->clear();
    click(lw, "cmdcde");
    auto* orders = find<ui::DataGrid>(lw, "DBGrid1");
    for (int r = 0; r < orders->rowCountShown(); ++r)
        if (orders->valueAt(r, "fac_no").toString() == "000700") {
            orders->activateRow(r);
            settle();
            break;
        }
    EXPECT_EQ(messages->texts(), QStringList{deliveredAt("000700", "claire") + " : elle n'est pas livrée."});
    for (const data::EntryInProgress& e : data::entries_in_progress(inst->program()))
        EXPECT_FALSE(e.own()) << e.kind.toStdString() << " " << e.number.toStdString();
    delete lw.data();

    const struct {
        const char* button;
        const char* notDone;
    } orderPaths[] = {{"CmdModifier", "elle n'est pas modifiable ici."}, {"cmdsup", "elle n'est pas supprimée."}};
    for (const auto& p : orderPaths) {
        SCOPED_TRACE(p.button);
        ow = new purchasing::QV_gesfoucde;
        ow->show();
        settle();
        click(ow, "cmdLast");
        for (int i = 0; i < 5 && find<QLineEdit>(ow, "txtno")->text() != "000700"; ++i) click(ow, "CmdPrecede");
        ASSERT_EQ(find<QLineEdit>(ow, "txtno")->text(), "000700");
        messages->clear();
        messages->answer(ui::Answer::Yes);
        click(ow, p.button);
        EXPECT_TRUE(messages->texts().contains(deliveredAt("000700", "claire") + " : " + QString::fromUtf8(p.notDone)))
            << messages->texts().join(" / ").toStdString();
        delete ow.data();
    }
    EXPECT_EQ(stockSide("000700"), before);
    EXPECT_EQ(header("000700", "fac_cpt"), "N");

    EXPECT_EQ(other.line(), "ok");
    EXPECT_EQ(other.finish(), 0);
    // 10 at 12,00 and 5 at 15,00: 15 at 13,00; the line delivered whole, once.
    EXPECT_EQ(stockSide("000700"), "15|13|5|5|0");
    EXPECT_DOUBLE_EQ(article("T100", "art_cdef").toDouble(), 0);
}

// This desk shows the line with 5 left; meanwhile another desk delivers them without asking for
// the order's hold (and one that asks is told where it is delivered). This desk's 5 are then
// refused with nothing written: stock, average, units and the line count the 5 once.
TEST_F(TwoDesksDeliver, AQuantityAboveWhatTheLineHasLeftAtTheCommitIsRefused) {
    order("000701", {{"T100", 5}});
    typeLine("000701");
    messages->clear();

    TypingDesk asking;
    EXPECT_EQ(asking.start("livraison", {inst->program(), "claire", inst->data(), "000701", "15/03/2024", "001", "5", "15"}),
              "");
    EXPECT_EQ(asking.started(), "refus " + deliveredAt("000701", "admin") + " : rien n'est commencé ici.");

    TypingDesk other;
    ASSERT_EQ(other.start("livraison",
                          {inst->program(), "claire", inst->data(), "000701", "15/03/2024", "001", "5", "15", "sans"}),
              "000701");
    EXPECT_EQ(other.line(), "ok");
    EXPECT_EQ(other.finish(), 0);
    const QString delivered = stockSide("000701");
    EXPECT_EQ(delivered, "15|13|5|5|0");

    click(lw, "Cmdcrepro");
    // Then the order is shown again as it stands: nothing is left to deliver.
    EXPECT_EQ(messages->texts(),
              (QStringList{"Qté livrée > Qté reliquat!! La ligne 001 de la commande 000701 n'a plus que 0 à livrer : "
                           "la livraison de 5 n'est pas enregistrée.",
                           " Aucune ligne à livrer sur cette commande"}));
    EXPECT_EQ(stockSide("000701"), delivered);
    EXPECT_DOUBLE_EQ(article("T100", "art_cdef").toDouble(), 0);
    EXPECT_EQ(mondrel.scalar("select count(*) from strmvtstk").toInt(), 0);
    EXPECT_EQ(units("T100", "num_liv"), QStringList(5, "BL-DESK-B"));

    // Delivering more than the line has left stays the operator's choice on an order for
    // stock, while the line is as it was shown.
    order("000703", {{"T100", 5}});
    delete lw.data();
    typeLine("000703");
    messages->answer(ui::Answer::Yes);
    type_into(lw, "txtqteliv", "6");
    messages->clear();
    click(lw, "Cmdcrepro");
    EXPECT_EQ(messages->texts(), QStringList{" Aucune ligne à livrer sur cette commande"});
    EXPECT_EQ(stockSide("000703"), "21|13.57|11|6|0");  // (15 × 13 + 6 × 15) / 21
}

}  // namespace
}  // namespace kv::test::deliveries
