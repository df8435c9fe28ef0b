// A supplier order received into stock through the delivery window, as the operator does it:
// the order chosen, the delivery note registered, the lines delivered in two parts, the order
// closed; and an order balanced.
#include "tests/purchasing/deliveries_fixture.h"

#include <QTest>

namespace kv::test::deliveries {
namespace {

using DeliveryWindow = DeliveryCompany;

TEST_F(DeliveryWindow, AnOrderIsDeliveredInTwoPartsAndClosed) {
    order("000500", {{"T100", 5}, {"U300", 10}});
    openDelivery();
    EXPECT_EQ(lw->windowTitle(), "Gestion des Livraisons Fournisseurs");
    chooseAndValidate("500", "BL-1", "15/03/2024");
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_EQ(ltext("txtcde"), "000500");
    EXPECT_EQ(lw->windowTitle(), "Livraison fournisseur pour le stock");
    EXPECT_EQ(find<QLabel>(lw, "lblcommande")->text(), "Commande n°: 000500 /2024");
    auto* lines = find<ui::DataGrid>(lw, "DBGrid3");
    EXPECT_EQ(lines->model()->headerData(6, Qt::Horizontal).toString(), "PU HT");
    EXPECT_EQ(lines->model()->index(0, 6).data().toString(), "10,00");  // the price with its two decimals
    EXPECT_EQ(find<QLabel>(lw, "lbldatliv")->text(), "Date Livraison : 15/03/2024");
    EXPECT_FALSE(lshown("cmdquitte"));
    EXPECT_TRUE(lshown("cmdfin"));
    EXPECT_EQ(cptfou.scalar("select liv_fou || '|' || liv_num || '|' || liv_dat || '|' || liv_trs || '|' || liv_lib "
                            "from strbonliv").toString(),
              "000001|BL-1|15/03/2024|N|Non transfere en compta");

    // First part: 3 of the 5 implants, sterilised in March 2023.
    pickLine("T100");
    ASSERT_TRUE(lshown("Frame3"));
    EXPECT_TRUE(lshown("Frame18"));
    EXPECT_TRUE(lshown("Frame21"));
    EXPECT_EQ(find<QLabel>(lw, "Label6")->text(), "Quantité reliquat : 5");
    EXPECT_EQ(ltext("txtqteliv"), "5");
    type_into(lw, "txtdepstk", "001");
    type_into(lw, "txtqteliv", "3");
    type_into(lw, "Txtpa", "15");
    type_into(lw, "txtlotartstk", "LOT-A");
    EXPECT_FALSE(find<QLineEdit>(lw, "txtdstestk")->isEnabled());  // a trading article: expiry only
    // Company QX: the expiry is also the sterilisation month, numbered from its first day.
    type_into(lw, "txtdperstk", "022028");  // typed into the mask "__/____"
    EXPECT_EQ(ltext("txtdperstk"), "02/2028");
    click(lw, "Cmdcrepro");
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_FALSE(lshown("Frame3"));
    EXPECT_EQ(units("T100"), (QStringList{"24030001", "24030002", "24030003"}));
    EXPECT_EQ(units("T100", "lot_art || '|' || dat_ste || '|' || dat_per || '|' || num_ste || '|' || tes_vte || '|' || "
                            "num_dep || '|' || num_liv || '|' || tri_liv || '|' || num_cde || '|' || fou_cde || '|' || "
                            "pro_pac || '|' || pro_vte || '|' || etat_chrono || '|' || fac_datl")
                  .first(),
              "LOT-A|2028/02|2028/02|01/02/2028|N|001|BL-1|20240315|000500|000001|15.0|90.0|00|__/__/____");
    EXPECT_EQ(gv().der_imm, "24030003");
    EXPECT_DOUBLE_EQ(article("T100", "art_stk").toDouble(), 13);
    EXPECT_DOUBLE_EQ(article("T100", "art_pam").toDouble(), 12.69);  // (10 × 12 + 3 × 15) / 13
    EXPECT_DOUBLE_EQ(article("T100", "art_dpa").toDouble(), 15);
    EXPECT_DOUBLE_EQ(article("T100", "art_cdef").toDouble(), 2);
    EXPECT_DOUBLE_EQ(line("000500", "001", "fac_qliv").toDouble(), 3);
    EXPECT_DOUBLE_EQ(line("000500", "001", "fac_qrel").toDouble(), 2);

    // The article not followed unit by unit: one entry movement.
    pickLine("U300");
    EXPECT_TRUE(lshown("txtmemo"));
    EXPECT_FALSE(lshown("Frame18"));
    type_into(lw, "Txtpa", "2,5");
    click(lw, "Cmdcrepro");
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_EQ(mondrel.scalar("select ref_stk || '|' || eta_stk || '|' || qte_stk || '|' || pri_stk || '|' || com_stk || "
                             "'|' || dat_stk || '|' || tri_stk from strmvtstk").toString(),
              "U300|E|10.0|2.5|BL : BL-1/ORTHOMED|15/03/2024|20240315");
    EXPECT_DOUBLE_EQ(article("U300", "art_stk").toDouble(), 14);
    EXPECT_DOUBLE_EQ(article("U300", "art_pam").toDouble(), 2.36);  // (4 × 2 + 10 × 2.5) / 14 = 2.357
    EXPECT_DOUBLE_EQ(article("U300", "art_cdef").toDouble(), 0);
    click(lw, "cmdfin");
    settle();
    EXPECT_TRUE(lw.isNull());
    EXPECT_EQ(header("000500", "fac_cpt"), "N");  // a line is still partly to deliver

    // Second part, another day: the two implants left; the numbers go on in March.
    openDelivery();
    chooseAndValidate("500", "BL-2", "20/03/2024");
    pickLine("T100");
    EXPECT_EQ(ltext("txtqteliv"), "2");
    type_into(lw, "Txtpa", "18");
    type_into(lw, "txtlotartstk", "LOT-B");
    type_into(lw, "txtdperstk", "12/2028");
    click(lw, "Cmdcrepro");
    EXPECT_EQ(messages->texts(), QStringList{" Aucune ligne à livrer sur cette commande"});
    EXPECT_EQ(units("T100").mid(3), (QStringList{"24030004", "24030005"}));
    EXPECT_EQ(header("000500", "fac_cpt"), "T");
    EXPECT_DOUBLE_EQ(article("T100", "art_stk").toDouble(), 15);
    EXPECT_DOUBLE_EQ(article("T100", "art_pam").toDouble(), 13.4);  // (13 × 12.69 + 2 × 18) / 15 = 13.398
    EXPECT_DOUBLE_EQ(article("T100", "art_cdef").toDouble(), 0);
    EXPECT_DOUBLE_EQ(line("000500", "001", "fac_qrel").toDouble(), 0);
    EXPECT_DOUBLE_EQ(line("000500", "001", "fac_qliv").toDouble(), 5);
}

// The expiry box is masked "__/____": the operator types the month and the year, six digits.
TEST_F(DeliveryWindow, TheExpiryIsTypedIntoItsMonthMask) {
    order("000504", {{"T100", 5}});
    openDelivery();
    chooseAndValidate("504", "BL-4", "15/03/2024");
    struct Case {
        const char* typed;
        const char* shown;    // once the box is left
        const char* message;  // the last message, "" for none
        const char* stored;   // dat_per of the unit delivered, nullptr when refused
    };
    const Case cases[] = {
        {"122031", "12/2031", "", "2031/12"},
        {"31122031", "__/____", "date péremption incorrecte", nullptr},  // a day first: month 31
        {"132031", "__/____", "date péremption incorrecte", nullptr},
        {"", "__/____", "", nullptr},                                    // left empty: checked at the commit
        {"052030", "05/2030", "", "2030/05"},
        {"1/2028", "01/2028", "", "2028/01"},  // a month of one digit and its separator
        {"3-2029", "03/2029", "", "2029/03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (!lshown("Frame3")) {
            pickLine("T100");
            EXPECT_EQ(ltext("txtdperstk"), "__/____");
        }
        type_into(lw, "txtdepstk", "001");
        type_into(lw, "txtqteliv", "1");
        type_into(lw, "Txtpa", "15");
        type_into(lw, "txtlotartstk", "LOT-M");
        messages->clear();
        type_into(lw, "txtdperstk", c.typed);
        EXPECT_EQ(ltext("txtdperstk"), c.shown);
        EXPECT_EQ(messages->last(), c.message);
        if (!c.stored) continue;
        click(lw, "Cmdcrepro");
        EXPECT_EQ(messages->texts(), QStringList{});
        EXPECT_FALSE(lshown("Frame3"));
        EXPECT_EQ(units("T100", "dat_per").last(), c.stored);
    }
    EXPECT_EQ(units("T100", "dat_per").size(), 4);
}

// By the keyboard: an expiry month typed and left by Tab goes on to the sterilisation index, then
// "Valider"; a month that is none is refused with its message and the focus kept in the box,
// never emptied in silence.
TEST_F(DeliveryWindow, TabFromTheExpiryGoesOnToValiderAndABadMonthIsSaid) {
    order("000505", {{"T100", 5}});
    openDelivery();
    chooseAndValidate("505", "BL-5", "15/03/2024");
    pickLine("T100");
    type_into(lw, "txtdepstk", "001");
    type_into(lw, "txtqteliv", "1");
    type_into(lw, "Txtpa", "15");
    type_into(lw, "txtlotartstk", "LOT-T");
    for (const char* bad : {"132028", "002028", "1320", "0"}) {
        SCOPED_TRACE(bad);
        messages->clear();
        type_and_tab(lw, "txtdperstk", bad);
        EXPECT_EQ(messages->texts(), QStringList{"date péremption incorrecte"});
        EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(lw, "txtdperstk"));
    }
    messages->clear();
    type_and_tab(lw, "txtdperstk", "052029");
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_EQ(ltext("txtdperstk"), "05/2029");
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(lw, "txtindste"));
    press_key(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(lw, "Cmdcrepro"));
    press_key(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(units("T100", "dat_per"), QStringList{"2029/05"});
}

// An expiry typed in a far year (2929) is refused as it is typed, naming its box; neither leaving
// the box nor "Valider" makes a unit with it.
TEST_F(DeliveryWindow, AnExpiryMoreThanTwentyYearsAheadIsRefused) {
    order("000507", {{"T100", 5}});
    openDelivery();
    chooseAndValidate("507", "BL-7", "15/03/2024");
    for (const bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst ? "box left" : "Valider at once");
        pickLine("T100");
        type_into(lw, "txtdepstk", "001");
        type_into(lw, "txtqteliv", "1");
        type_into(lw, "Txtpa", "15");
        type_into(lw, "txtlotartstk", "L26N1229");
        auto* expiry = find<QLineEdit>(lw, "txtdperstk");
        focus_on(expiry);
        expiry->selectAll();
        messages->clear();
        QTest::keyClicks(expiry, QStringLiteral("032929"));
        EXPECT_EQ(messages->texts(),
                  QStringList{"Date invalide (Péremption) : l'année 2929 est à plus de 20 ans d'aujourd'hui."});
        EXPECT_EQ(expiry->selectedText(), expiry->displayText());
        messages->clear();
        if (leftFirst) leave_focus(expiry);
        else click(lw, "Cmdcrepro");
        EXPECT_TRUE(messages->texts().contains("date péremption incorrecte")) << messages->texts().join(" | ").toStdString();
        EXPECT_EQ(units("T100"), QStringList{});
        if (lshown("Frame3")) click(lw, "cmdabandon");
    }
}

TEST_F(DeliveryWindow, AnOrderForAClientOrderSetsItsUnitsApartInTheMainDepot) {
    order("000501", {{"T100", 2}}, "000777");
    openDelivery();
    chooseAndValidate("501", "BL9", "15/03/2024");
    EXPECT_EQ(lw->windowTitle(), "Livraison fournisseur pour la commande client N° 000777");
    pickLine("T100");
    type_into(lw, "txtdepstk", "002");
    EXPECT_EQ(ltext("txtdepstk"), "001");
    type_into(lw, "txtqteliv", "3");
    EXPECT_EQ(messages->last(), "Cette commande correspondant à celle d'un client, vous devez rentrer les produits en "
                                "sus par la gestion des stocks");
    EXPECT_EQ(ltext("txtqteliv"), "2");
    type_into(lw, "txtlotartstk", "L1");
    type_into(lw, "txtdperstk", "05/2029");
    messages->clear();
    click(lw, "Cmdcrepro");
    EXPECT_EQ(units("T100", "tes_vte || num_vte || num_dep"), (QStringList{"A000777001", "A000777001"}));
}

TEST_F(DeliveryWindow, ASterileManufacturedArticleTakesItsMonthsInLib) {
    tracked("F210", "F", "O", 0, 0, 0, "F210");
    order("000502", {{"F210", 2}});
    gv().cod_ste = "FR";  // a company whose months keep to the last five years
    openDelivery();
    chooseAndValidate("502", "BL3", "15/03/2024");
    pickLine("F210");
    EXPECT_EQ(ltext("txtdepstk"), "LIB");
    EXPECT_FALSE(find<QLineEdit>(lw, "txtdepstk")->isEnabled());
    EXPECT_EQ(find<QLabel>(lw, "lbllibdep")->text(), "LIBERE");
    type_into(lw, "txtlotartstk", "");
    EXPECT_EQ(messages->last(), "N° Lot obligatoire");
    click(lw, "Cmdcrepro");
    EXPECT_EQ(messages->last(), "Le N° LOT est obligatoire en saisie");
    type_into(lw, "txtlotartstk", "L1");
    type_into(lw, "txtdstestk", "13/2023");
    EXPECT_EQ(messages->last(), "date stérilisation incorrecte");
    // Refused, emptied and the focus back in it: the box offers its preset again.
    EXPECT_EQ(ltext("txtdstestk"), "00/" + QString::number(QDate::currentDate().year()));
    click(lw, "Cmdcrepro");  // the months were never given: refused, not stored as "__/____"
    EXPECT_EQ(messages->last(), "date stérilisation incorrecte");
    type_into(lw, "txtdstestk", "62023");
    EXPECT_EQ(ltext("txtdstestk"), "06/2023");
    EXPECT_EQ(ltext("txtdperstk"), "05/2028");  // the mask shows the proposal padded
    type_into(lw, "txtdperstk", "01/2023");
    EXPECT_EQ(messages->last(), "date péremption incorrecte");
    EXPECT_EQ(unitCount(), 0);
    type_into(lw, "txtdperstk", "012023");
    type_into(lw, "txtdstestk", "01/2023");
    EXPECT_EQ(ltext("txtdperstk"), "12/2027");
    enter_and_leave(lw, "txtdperstk");
    messages->clear();
    click(lw, "Cmdcrepro");
    EXPECT_EQ(messages->texts(), QStringList{" Aucune ligne à livrer sur cette commande"});
    EXPECT_EQ(units("F210", "num_dep || '|' || dat_ste || '|' || dat_per || '|' || lot_art"),
              (QStringList{"LIB|2023/01|2027/12|L1", "LIB|2023/01|2027/12|L1"}));
}

TEST_F(DeliveryWindow, ADateBeforeTheOrderOrAfterTodayKeepsTheFocus) {
    order("000503", {{"T100", 2}});
    openDelivery();
    type_into(lw, "txtcde", "503");
    type_into(lw, "mskdatliv", "09/03/2024");
    EXPECT_EQ(messages->last(), "date de livraison < date de commande !!!");
    type_into(lw, "mskdatliv", QDate::currentDate().addDays(1).toString("dd/MM/yyyy"));
    EXPECT_EQ(messages->last(), "date de livraison > date du jour !!!");
    messages->clear();
    type_into(lw, "mskdatliv", "10/03/2024");
    EXPECT_EQ(messages->texts(), QStringList{});
    find<ui::DateEdit>(lw, "mskdatliv")->setText("");
    click(lw, "cmdvalide");
    EXPECT_EQ(messages->last(), "date obligatoire");
    EXPECT_EQ(cptfou.scalar("select count(*) from strbonliv").toInt(), 0);
}

TEST_F(DeliveryWindow, ANoteIsRegisteredOncePerSupplierNumberAndDate) {
    // Two suppliers number their notes alike: each note is registered.
    order("000504", {{"T100", 2}});
    order("000505", {{"U300", 2}});
    cdefou.execute("update strcdee set fac_clt = '000002', fac_nom = 'IMPLANTIS' where fac_no = '000505'");
    for (const char* no : {"504", "505", "504"}) {
        openDelivery();
        chooseAndValidate(no, "BL1", "15/03/2024");
        EXPECT_EQ(messages->texts(), QStringList{});
        click(lw, "cmdfin");
        settle();
    }
    EXPECT_EQ(cptfou.scalar("select group_concat(liv_fou || '|' || liv_num || '|' || liv_dat, ';') from "
                            "(select * from strbonliv order by rowid)").toString(),
              "000001|BL1|15/03/2024;000002|BL1|15/03/2024");
    // Another date is another note; a note registered again under any of its dates adds nothing.
    EXPECT_TRUE(purchasing::register_delivery_note(cptfou, "BL1", "16/03/2024", "000001"));
    EXPECT_FALSE(purchasing::register_delivery_note(cptfou, "BL1", "16/03/2024", "000001"));
    EXPECT_FALSE(purchasing::register_delivery_note(cptfou, "BL1", "15/03/2024", "000002"));
    EXPECT_EQ(cptfou.scalar("select count(*) from strbonliv").toInt(), 3);
}

TEST_F(DeliveryWindow, NoNoteIsRegisteredBeforeAnOrderIsChosen) {
    openDelivery();
    type_into(lw, "txtnumliv", "BL7");
    type_into(lw, "mskdatliv", "15/03/2024");
    click(lw, "cmdvalide");
    EXPECT_EQ(messages->last(), "Choisir d'abord la commande à livrer");
    EXPECT_TRUE(lshown("txtcde"));
    EXPECT_TRUE(lshown("cmdvalide"));
    EXPECT_EQ(cptfou.scalar("select count(*) from strbonliv").toInt(), 0);
}

TEST_F(DeliveryWindow, BalancingClosesTheOrderAndGivesUpWhatRemains) {
    order("000510", {{"T100", 5}, {"U300", 2}, {"F200", 1}});
    openDelivery("SOL");
    EXPECT_FALSE(lshown("txtnumliv"));
    EXPECT_FALSE(lshown("cmdvalide"));
    type_into(lw, "txtcde", "510");
    ASSERT_TRUE(lshown("Frame5"));
    click(lw, "cmdsolde");
    EXPECT_EQ(header("000510", "fac_cpt"), "T");
    EXPECT_EQ(lines("000510", "fac_qrel"), (QStringList{"0", "0", "0"}));
    EXPECT_EQ(lines("000510", "fac_qte"), (QStringList{"5", "2", "1"}));
    // What was given up is no longer on order: 5 - 5 and 10 - 2.
    EXPECT_DOUBLE_EQ(article("T100", "art_cdef").toDouble(), 0);
    EXPECT_DOUBLE_EQ(article("U300", "art_cdef").toDouble(), 8);
    EXPECT_EQ(ltext("txtcde"), "");
    EXPECT_EQ(unitCount(), 0);
    // Closed orders are no longer listed among the open ones.
    click(lw, "cmdcde");
    EXPECT_EQ(messages->last(), " Aucune commande à livrer");
}

TEST_F(DeliveryWindow, AnOrderWithNothingLeftIsClosedOnDisplay) {
    order("000520", {{"T100", 2}});
    cdefou.execute("update strcdel set fac_qrel = 0 where fac_no = '000520'");
    openDelivery();
    type_into(lw, "txtcde", "520");
    EXPECT_EQ(messages->last(), " Aucune ligne à livrer sur cette commande");
    EXPECT_EQ(header("000520", "fac_cpt"), "T");
    EXPECT_EQ(ltext("txtcde"), "");
    type_into(lw, "txtcde", "999");
    EXPECT_EQ(messages->last(), " N° Commande à livrer inconnu");
}

}  // namespace
}  // namespace kv::test::deliveries

namespace kv::test::deliveries {
namespace {

TEST_F(DeliveryWindow, TheSwissCompanyStoresThePriceInFrancs) {
    order("000530", {{"U300", 2}});
    cdefou.execute("update strcdee set fac_eur = 95000 where fac_no = '000530'");
    gv().cod_ste = "CH";
    openDelivery();
    chooseAndValidate("530", "BL5", "15/03/2024");
    pickLine("U300");
    type_into(lw, "Txtpa", "100");
    EXPECT_EQ(ltext("txtpachf"), "105,26");
    EXPECT_EQ(find<QLabel>(lw, "lblchange")->text(), "soit 105,26 CHF");
    enter_and_leave(lw, "Txtpa");
    EXPECT_EQ(ltext("txtpachf"), "105,26");
    click(lw, "Cmdcrepro");
    EXPECT_DOUBLE_EQ(mondrel.scalar("select pri_stk from strmvtstk").toDouble(), 105.26);
    EXPECT_DOUBLE_EQ(article("U300", "art_dpa").toDouble(), 105.26);
}

// A line done at the keyboard only: Tab from box to box in reading order, the depot known goes
// on to the lot (its list button is for a depot not known), Return on "Valider" writes it.
TEST_F(DeliveryWindow, ALineIsDoneWithTabAndReturnOnly) {
    order("000506", {{"T100", 5}});
    openDelivery();
    chooseAndValidate("506", "BL-6", "15/03/2024");
    pickLine("T100");
    ASSERT_TRUE(lshown("Frame3"));
    const auto here = [] {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    };
    ASSERT_EQ(here(), "txtdepstk");
    const auto key = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), m);
    };
    const auto typed = [](const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); };
    key(Qt::Key_Backtab);
    key(Qt::Key_Backtab);
    ASSERT_EQ(here(), "txtqteliv");
    // What is typed in each box, and where Tab goes from it.
    const struct {
        const char* typed;
        const char* next;
    } walk[] = {{"2", "Txtpa"},                {"15", "txtdepstk"},      {"001", "txtlotartstk"},
                {"LOT-K", "txtdperstk"},      {"052030", "txtindste"}, {"", "Cmdcrepro"}};
    for (const auto& step : walk) {
        typed(QString::fromLatin1(step.typed));
        key(Qt::Key_Tab);
        EXPECT_EQ(here(), step.next) << "after " << step.typed;
    }
    EXPECT_EQ(messages->texts(), QStringList{});
    key(Qt::Key_Return);
    EXPECT_EQ(units("T100", "lot_art || '|' || dat_per"), (QStringList{"LOT-K|2030/05", "LOT-K|2030/05"}));
    EXPECT_DOUBLE_EQ(line("000506", "001", "fac_qrel").toDouble(), 3);
}

}  // namespace
}  // namespace kv::test::deliveries
