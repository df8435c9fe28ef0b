// Numbers of supplier orders by year and zone, the number band of a zone user, browsing,
// changes and deletions.
#include "tests/purchasing/orders_fixture.h"

namespace kv::test::orders {
namespace {

using OrderNumbers = OrderCompany;

// Each year's row records the numbers it gives; a number names one order whatever its year, so
// the new year goes on after the year before, and a year without its row is refused.
TEST_F(OrderNumbers, EachYearHasItsCounterAndAYearWithoutOneIsRefused) {
    open();
    typeHeader("30/12/2024", "000001");
    click(w, "cmdvalide");
    addLine("A100", "1");
    click(w, "Cmdquitlig");
    click(w, "Cmdvalpied");
    typeHeader("02/01/2025", "000001");
    click(w, "cmdvalide");
    EXPECT_EQ(text("txtno"), "000102");
    EXPECT_EQ(header("000102", "fac_aa"), "2025");
    EXPECT_EQ(counter("2024"), "000101");
    EXPECT_EQ(counter("2025"), "000102");
    addLine("A100", "1");
    click(w, "Cmdquitlig");
    click(w, "Cmdvalpied");
    // 2023 has no counter row: nothing is written and the window is back on the last order.
    messages->clear();
    typeHeader("05/01/2023", "000001");
    click(w, "cmdvalide");
    EXPECT_EQ(messages->texts(), (QStringList{"la numérotation de ces documents : FRS pour l'année '2023' n'est pas paramétrée",
                                              "Opération abandonnée"}));
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdee").toInt(), 2);
    EXPECT_EQ(text("txtno"), "000102");
    EXPECT_TRUE(shown("Frmopt"));
    EXPECT_EQ(kv::gv().aig_ajout_doc, 0);
}

TEST_F(OrderNumbers, ANumberAlreadyUsedInAnotherYearIsRefusedAndTheCounterMovesOn) {
    // An order stored beyond what the counters hold (a restored file): its number is used up.
    storedOrder("000101", "2024");
    open();
    typeHeader("02/01/2025", "000001");
    click(w, "cmdvalide");
    EXPECT_EQ(messages->texts(), (QStringList{"cette commande existe déjà", "Opération abandonnée"}));
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdee").toInt(), 1);
    EXPECT_EQ(counter("2025"), "000101");
    messages->clear();
    typeHeader("02/01/2025", "000001");
    click(w, "cmdvalide");
    EXPECT_EQ(text("txtno"), "000102");
}

class ZoneUser : public OrderCompany {
protected:
    void SetUp() override {
        OrderCompany::SetUp();
        mondrel.execute("insert into strparam (cod_par, num_par, lib_par) values ('Z', 'KOD', 'ZONE KOD')");
        inst->addProfile("ZKOD", "KOD", "OOOONO");  // by zone, no deletion of documents
        inst->addAccount("kod", "secret", "ZKOD", "KOD");
        zoneCounter("KOD", "2024", "160010");
        for (const char* no : {"160000", "160005", "200000", "260000", "300000"}) storedOrder(no);
        inst->signIn("kod");
    }
};

TEST_F(ZoneUser, SeesOnlyTheOrdersOfItsBandAndNumbersFromItsOwnCounter) {
    open();
    EXPECT_EQ(text("txtno"), "200000");  // the last order of the band
    click(w, "cmdFirst");
    EXPECT_EQ(text("txtno"), "160005");
    click(w, "CmdPrecede");
    EXPECT_EQ(text("txtno"), "160005");
    click(w, "CmdSuivant");
    EXPECT_EQ(text("txtno"), "160005");  // back from before the first
    click(w, "CmdSuivant");
    EXPECT_EQ(text("txtno"), "200000");
    // A number outside the band is not found.
    click(w, "Cmdrec");
    type_into(w, "txtno", "300000");
    EXPECT_EQ(messages->last(), "N° inconnu");
    EXPECT_EQ(text("txtno"), "200000");
    click(w, "Cmdrec");
    type_into(w, "txtno", "160000");
    EXPECT_EQ(messages->last(), "N° inconnu");
    // The orders of a supplier: those of the band only.
    click(w, "Cmdrec");
    type_into(w, "txtno", "");
    type_into(w, "Txtclt", "1");
    auto* list = find<ui::DataGrid>(w, "DBGrid1");
    ASSERT_TRUE(shown("DBGrid1"));
    QStringList numbers;
    for (int i = 0; i < list->rowCountShown(); ++i) numbers << list->valueAt(i, "fac_no").toString();
    EXPECT_EQ(numbers, (QStringList{"160005", "200000"}));
    list->activateRow(0);
    EXPECT_EQ(text("txtno"), "160005");
    // A new order takes its number from the zone's counter file.
    typeHeader("15/06/2024", "000001");
    click(w, "cmdvalide");
    EXPECT_EQ(text("txtno"), "160011");
    EXPECT_EQ(counter("2024", "numerotation_frs_KOD.mdb"), "160011");
    EXPECT_EQ(counter("2024"), "000100");
}

// A zone counter at the top of the zone's band of orders: the last number is given, the next
// is refused with the reason before anything is written, the counter and the orders as they were.
TEST_F(ZoneUser, ACounterAtTheTopOfItsBandRefusesTheNextNumber) {
    inst->open("numerotation_frs_KOD.mdb")
        .execute("insert into strnumero (doc_typ, doc_aa, doc_num) values ('FRS', '2025', '259998')");
    open();
    typeHeader("15/06/2025", "000001");
    click(w, "cmdvalide");
    EXPECT_EQ(text("txtno"), "259999");
    addLine("A100", "1");
    click(w, "Cmdquitlig");
    click(w, "Cmdvalpied");
    const int orders = cdefou.scalar("select count(*) from strcdee").toInt();
    messages->clear();
    typeHeader("16/06/2025", "000001");
    click(w, "cmdvalide");
    EXPECT_EQ(messages->texts(),
              QStringList{"Le numéro 260000 sortirait de la tranche de numéros de la zone « KOD » (entre 160000 et "
                          "260000, bornes exclues) : aucun numéro n'a été pris. Faites revoir le compteur de la zone "
                          "par l'administrateur."});
    EXPECT_EQ(counter("2025", "numerotation_frs_KOD.mdb"), "259999");
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdee").toInt(), orders);
}

TEST_F(ZoneUser, WithoutTheRightNoOrderIsDeletedWhateverTheCompany) {
    storedLine("200000", "001", "A100", 5, 5);
    open();
    EXPECT_FALSE(shown("cmdsup"));
    // Even when the button is reached, the handler refuses.
    find<QWidget>(w, "cmdsup")->show();
    messages->answer(ui::Answer::Yes);
    click(w, "cmdsup");
    EXPECT_EQ(messages->last(), "Vous n'avez pas le droit de supprimer des documents");
    EXPECT_EQ(header("200000", "fac_no"), "200000");
    EXPECT_EQ(onOrder("A100"), 2);
    // The same for the lines of an order being changed.
    click(w, "CmdModifier");
    click(w, "cmdvalide");
    EXPECT_FALSE(shown("Cmdsuplig"));
    find<QWidget>(w, "Cmdsuplig")->show();
    find<ui::DataGrid>(w, "DBGrid2")->setCurrentRecord(0);
    messages->answer(ui::Answer::Yes);
    click(w, "Cmdsuplig");
    EXPECT_EQ(messages->last(), "Vous n'avez pas le droit de supprimer des lignes de documents");
    EXPECT_EQ(lines("200000"), QStringList{"001"});
    EXPECT_EQ(onOrder("A100"), 2);
}

// The order file refusing the header write once the number is taken (a workstation holding it,
// a broken file): the number goes back to the counter and the next order takes it.
TEST_F(OrderNumbers, AHeaderWriteThatFailsGivesItsNumberBack) {
    cdefou.execute("create trigger refuse_orders before insert on strcdee begin select raise(abort, 'ecriture "
                   "refusee'); end");
    open();
    typeHeader("02/01/2025", "000001");
    click(w, "cmdvalide");
    EXPECT_TRUE(messages->texts().join('|').contains("ecriture refusee")) << messages->texts().join('|').toStdString();
    EXPECT_EQ(counter("2025"), "000000");
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdee").toInt(), 0);
    delete w.data();
    cdefou.execute("drop trigger refuse_orders");
    messages->clear();
    open();
    typeHeader("02/01/2025", "000001");
    click(w, "cmdvalide");
    EXPECT_EQ(text("txtno"), "000101");
    EXPECT_EQ(header("000101", "fac_clt"), "000001");
    EXPECT_EQ(counter("2025"), "000101");
}

TEST_F(OrderNumbers, AnUnrestrictedUserSeesEveryOrderInNumberOrder) {
    for (const char* no : {"300000", "160005", "000010"}) storedOrder(no);
    storedOrder("160005", "2023");
    open();
    QStringList seen{text("txtno")};
    click(w, "cmdFirst");
    seen << text("txtno");
    for (int i = 0; i < 3; ++i) {
        click(w, "CmdSuivant");
        seen << text("txtno");
    }
    EXPECT_EQ(seen, (QStringList{"300000", "000010", "160005", "160005", "300000"}));
}

TEST_F(OrderNumbers, DeletingAnOrderGivesBackItsQuantitiesOnOrder) {
    storedOrder("000050");
    storedOrder("000060");
    storedLine("000060", "000", "", 0, 0);
    storedLine("000060", "001", "A100", 5, 5);
    storedLine("000060", "004", "A101", 3, 3);
    storedLine("000060", "007", "TX", 0, 0);
    kv::gv().droit_supp_doc = "O";
    open();
    EXPECT_EQ(text("txtno"), "000060");
    messages->answer(ui::Answer::Yes);
    click(w, "cmdsup");
    EXPECT_EQ(messages->texts().first(), "Etes-vous sûr de vouloir supprimer cette commande? ");
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdee where fac_no = '000060'").toInt(), 0);
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdel where fac_no = '000060'").toInt(), 0);
    EXPECT_EQ(onOrder("A100"), -3);  // no floor
    EXPECT_EQ(onOrder("A101"), -3);
    EXPECT_EQ(text("txtno"), "000050");
}

TEST_F(OrderNumbers, AClosedOrderIsNeitherDeletedNorChangedButForItsDeliveryDate) {
    storedOrder("000070", "2024", "000001", "T");
    storedLine("000070", "001", "A200", 2, 0);
    open();
    messages->answer(ui::Answer::Yes);
    click(w, "cmdsup");
    EXPECT_EQ(messages->last(), "cde fourn transférée !!! impossible");
    EXPECT_EQ(header("000070", "fac_no"), "000070");
    messages->clear();
    click(w, "CmdModifier");
    EXPECT_EQ(messages->texts(), (QStringList{"Document transféré : la seule modif possible est la date de livraison",
                                              "modif possible : date livraison "}));
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Mskdatc"));
    type_into(w, "Mskdatc", "20/03/2024");
    type_into(w, "txtpat", "MARTIN");
    click(w, "cmdvalide");
    EXPECT_EQ(header("000070", "fac_datc"), "20/03/2024");
    EXPECT_EQ(header("000070", "fac_pat"), "");
    EXPECT_EQ(header("000070", "fac_cpt"), "T");
    EXPECT_EQ(line("000070", "001", "fac_imm").toString(), "20240320");
    EXPECT_FALSE(shown("frmlig"));
    EXPECT_TRUE(shown("Frmopt"));
    EXPECT_EQ(kv::gv().aig_modif_doc, 0);
    // A new order right afterwards still opens its lines.
    typeHeader("21/03/2024", "000001");
    click(w, "cmdvalide");
    EXPECT_EQ(text("txtno"), "000101");
    EXPECT_TRUE(shown("frmlig"));
}

TEST_F(OrderNumbers, ThePrintHandOffNamesTheShownOrder) {
    storedOrder("000080");
    kv::gv().typ_doc = "LIV";
    open();
    click(w, "Cmdedt");
    EXPECT_EQ(kv::gv().typ_doc, "CDE");
    EXPECT_EQ(kv::gv().mode_edt, "EDT");
    EXPECT_EQ(kv::gv().num_deb, "000080");
    EXPECT_EQ(kv::gv().num_fin, "000080");
    EXPECT_TRUE(WindowRegistry::instance().requests().contains("QV_edtfou"));
    EXPECT_EQ(text("txtno"), "000080");
}

TEST_F(OrderNumbers, TheDisplayShowsTheRegimeOfTheStoredOrder) {
    storedOrder("000090");
    cdefou.execute("update strcdee set fac_exp = 'O', fac_clm = null where fac_no = '000090'");
    storedOrder("000091");
    cdefou.execute("update strcdee set fac_exp = 'O', fac_clm = 'NOOO', fac_datf = '  /  /' where fac_no = '000091'");
    open();
    EXPECT_EQ(label("Label6"), "Cette commande n'est pas soumise à TVA /  CEE /  Hors CEE / Art.275");
    EXPECT_EQ(text("Mskdatf"), "__/__/____");
    click(w, "CmdPrecede");
    EXPECT_EQ(label("Label6"), "Cette commande n'est pas soumise à TVA /  CEE");
    EXPECT_EQ(text("txtclm"), "NONN");
}

}  // namespace
}  // namespace kv::test::orders
