// The currency and rate of an order, the catalogue price in the order's currency, and a
// generated line written with its source in one transaction.
#include "tests/purchasing/orders_fixture.h"

#include <QDate>

namespace kv::test::orders {
namespace {

using OrderCurrency = OrderCompany;

TEST_F(OrderCurrency, AForeignCurrencyGivesItsRateToTheOrder) {
    open();
    typeHeader("15/06/2024", "000001");
    type_into(w, "txtmon", "USD");
    EXPECT_EQ(label("lblmon"), "Dollar US");
    EXPECT_EQ(text("Txteur"), "110000");
    click(w, "cmdvalide");
    EXPECT_EQ(header("000101", "fac_mon"), "USD");
    EXPECT_DOUBLE_EQ(header("000101", "fac_eur").toDouble(), 110000);
    // Any company but CH takes the first catalogue row, whatever its currency.
    addLine("A100", "4");
    EXPECT_DOUBLE_EQ(line("000101", "001", "fac_ht").toDouble(), 50);
    EXPECT_DOUBLE_EQ(line("000101", "001", "fac_ttc").toDouble(), 60);
    EXPECT_EQ(messages->texts(), QStringList{});
}

TEST_F(OrderCurrency, TheCurrencyListGivesTheRateAsANumber) {
    open();
    typeHeader("15/06/2024", "000001");
    click(w, "Cmdmon");
    auto* list = find<ui::DataGrid>(w, "DBGrid7");
    ASSERT_TRUE(shown("DBGrid7"));
    ASSERT_EQ(list->valueAt(1, "mon_cle").toString(), "CHF");
    list->activateRow(1);
    EXPECT_EQ(text("txtmon"), "CHF");
    EXPECT_EQ(label("lblmon"), "Franc suisse");
    EXPECT_EQ(text("Txteur"), "95000");
    EXPECT_TRUE(shown("Frame1"));
    click(w, "cmdvalide");
    EXPECT_DOUBLE_EQ(header("000101", "fac_eur").toDouble(), 95000);
}

TEST_F(OrderCurrency, AnUnknownCurrencyIsRefused) {
    open();
    typeHeader("15/06/2024", "000001");
    type_into(w, "txtmon", "XYZ");
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "txtmon"));
    click(w, "cmdvalide");
    EXPECT_EQ(messages->last(), "Monnaie inconnue : XYZ");
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdee").toInt(), 0);
    EXPECT_EQ(counter("2024"), "000100");  // no number taken
}

class SwissCompany : public OrderCompany {
protected:
    void SetUp() override { setUpCompany("CH", "SOCIETE SUISSE"); }
};

TEST_F(SwissCompany, EurosTakeTheFrancRateAndPricesComeInTheOrderCurrency) {
    open();
    typeHeader("15/06/2024", "000002");
    EXPECT_EQ(label("Label6"), "Cette commande n'est pas soumise à TVA / CEE");
    type_into(w, "txtmon", "EUR");
    EXPECT_EQ(text("Txteur"), "95000");
    click(w, "cmdvalide");
    EXPECT_DOUBLE_EQ(header("000101", "fac_eur").toDouble(), 95000);
    EXPECT_EQ(header("000101", "fac_mon"), "EUR");
    addLine("B300", "2");
    EXPECT_DOUBLE_EQ(line("000101", "001", "fac_px").toDouble(), 90);
    EXPECT_DOUBLE_EQ(line("000101", "001", "fac_ttc").toDouble(), 180);
    EXPECT_EQ(line("000101", "001", "fac_tva").toString(), "0");
    click(w, "Cmdquitlig");
    click(w, "Cmdvalpied");
    // An order in francs takes the franc row.
    typeHeader("16/06/2024", "000002");
    type_into(w, "txtmon", "CHF");
    click(w, "cmdvalide");
    addLine("B300", "2");
    EXPECT_DOUBLE_EQ(line("000102", "001", "fac_px").toDouble(), 95);
    EXPECT_DOUBLE_EQ(line("000102", "001", "fac_ht").toDouble(), 190);
    EXPECT_EQ(messages->texts(), QStringList{});
    click(w, "Cmdquitlig");
    click(w, "Cmdvalpied");
    // Without a row in the order's currency: the first row's price, and a warning.
    typeHeader("17/06/2024", "000002");
    type_into(w, "txtmon", "USD");
    click(w, "cmdvalide");
    click(w, "Cmdajoutlig");
    type_into(w, "txtref", "B300");
    EXPECT_EQ(messages->last(), "Attention Prix Achat affiché en EUR");
    EXPECT_EQ(text("Txtpx"), "90,00");
}

TEST_F(OrderCurrency, AGeneratedLineIsWrittenWithItsSourceOrNotAtAll) {
    db::Database tri = kv::test::desk_work();
    tri.execute("insert into cdefrs (frs_confirm, frs_fourn, frs_ref, frs_qte) values ('000130', '000001', 'A100', 3)");
    inst->open("numerotation_frs.mdb").execute("update strnumero set doc_num = '000300' where doc_typ = 'FRS' and doc_aa = ?",
                                               {QString::number(QDate::currentDate().year())});
    kv::gv().cre_auto = "000130";
    open();
    // The proposal cannot be removed: the line and its quantity on order are not written.
    tri.execute("create trigger kv_keep before delete on cdefrs begin select raise(abort, 'proposition verrouillee'); end");
    click(w, "cmdvalide");
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdel where fac_lg <> '000'").toInt(), 0);
    EXPECT_EQ(onOrder("A100"), 2);
    EXPECT_EQ(tri.scalar("select count(*) from cdefrs").toInt(), 1);
    EXPECT_EQ(kv::gv().cre_auto, "000130");  // the run stops with its request set
    EXPECT_TRUE(messages->last().contains("proposition verrouillee")) << messages->last().toStdString();
}

}  // namespace
}  // namespace kv::test::orders
