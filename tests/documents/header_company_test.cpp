// Header rules that depend on the company and on the pick lists: the Swiss company's currency,
// the distributor question of company QX, the exit depot's zone, the surgeon and his
// representative.
#include "tests/documents/header_fixture.h"

#include <QGroupBox>
#include <QRadioButton>

namespace kv::test::header {
namespace {

// Runs the shared fixture under company code CH instead of its default QX. The clients, coded
// lists, counters and rights it seeds are the same, so what differs here comes from the company
// passed in.
class HeaderCompanyCh : public HeaderFixture {
protected:
    HeaderCompanyCh() : HeaderFixture(QStringLiteral("CH"), QStringLiteral("SOCIETE SUISSE")) {}
};

TEST_F(HeaderCompanyCh, AnInvoiceInSwissFrancsWithItsPaymentFollowUp) {
    ScriptedMessages msgs;
    open(QStringLiteral("FAC"));
    // The code is typed without its leading zeros; "2" finds client 000002, seeded with payment
    // mode 01.
    startDocument(QStringLiteral("2"));
    EXPECT_EQ(text("txttrs"), "TNT");
    // Moving to the lines is what takes the number and stores the header, so txtno and the header
    // fields are read only after it.
    toLines();
    ASSERT_EQ(text("txtno"), "000001");
    EXPECT_EQ(headerField("FAC", "000001", "fac_mon").toString(), "CHF");
    EXPECT_EQ(headerField("FAC", "000001", "fac_eur").toDouble(), 6777);
    EXPECT_EQ(headerField("FAC", "000001", "fac_trs").toString(), "TNT");
    EXPECT_EQ(headerField("FAC", "000001", "pln_reg").toString(), "N");
    EXPECT_EQ(headerField("FAC", "000001", "pln_mode").toString(), "");
    // Dates left blank are stored as the empty input mask, underscores included, not as an empty
    // string or null.
    EXPECT_EQ(headerField("FAC", "000001", "pln_drg").toString(), "__/__/____");
    EXPECT_EQ(headerField("FAC", "000001", "pln_rgd").toString(), "________");
}

TEST_F(HeaderCompanyCh, TheExitDepotIsChosenForEveryDocument) {
    ScriptedMessages msgs;
    open(QStringLiteral("DEV"));
    startDocument(QStringLiteral("1"));
    // isHidden() reports the group's own state, whatever its parents show, so it still holds when
    // the group sits on a page that is not in front.
    EXPECT_FALSE(find<QGroupBox>(w, "Frame7")->isHidden());
    EXPECT_TRUE(find<QGroupBox>(w, "Frame8")->isHidden());
}

class HeaderCompanyQx : public HeaderFixture {};

TEST_F(HeaderCompanyQx, ADistributorOnANewDocumentIsOfferedAnotherDepot) {
    // Family 001 replaces the 000 that client() gives by default, and so makes this client the
    // distributor.
    client("000005", "DISTRIBUTION SUD", "KOD", "105", {{"clt_fam", "001"}});
    ScriptedMessages msgs;
    open(QStringLiteral("FAC"));
    // The answer must be ready beforehand, as the question comes up inside startDocument() while
    // the client code is being entered.
    msgs.answer(ui::Answer::Yes);
    startDocument(QStringLiteral("5"));
    EXPECT_EQ(msgs.texts(), QStringList({"Ce client est un distributeur -- voulez-vous accéder à un autre dépot ? "}));
    EXPECT_FALSE(find<QGroupBox>(w, "Frame7")->isHidden());
    EXPECT_TRUE(find<QRadioButton>(w, "Option1_1")->isChecked());
    EXPECT_EQ(w->x_distri, "O");
    // open() puts a new window in w without destroying the one before, so the first is deleted
    // here.
    delete w.data();

    // Not asked on a transfer note.
    msgs.clear();
    open(QStringLiteral("BTR"));
    startDocument(QStringLiteral("5"));
    EXPECT_EQ(msgs.texts(), QStringList());
}

TEST_F(HeaderCompanyQx, TheExitDepotGivesTheDepartureZone) {
    auto& g = gv();
    // The zone rights, the zone's product database and its counter must all exist before open().
    // The fixture restricts nobody to a zone and makes only the counters without a zone.
    g.droit_zone = QStringLiteral("O");
    g.zone_profil = QStringLiteral("KOD");
    g.user_abr = QStringLiteral("KOD");
    zoneDatabase(QStringLiteral("KOD"));
    counter("BTR", this_year(), QStringLiteral("KOD"), "110000");
    ScriptedMessages msgs;
    open(QStringLiteral("BTR"));
    startDocument(QStringLiteral("1"));
    chooseExitDepot(QStringLiteral("101"));  // the depot of a client of KOD
    EXPECT_EQ(w->x_clt_zone_depart, "KOD");
    // No client has 001 as its depot, so the departure zone falls back to 000.
    chooseExitDepot(QStringLiteral("001"));
    EXPECT_EQ(w->x_clt_zone_depart, "000");
    EXPECT_EQ(msgs.texts(), QStringList());
    // The depot of a client of another zone: refused, and the entry abandoned.
    chooseExitDepot(QStringLiteral("102"));
    EXPECT_EQ(msgs.texts(), QStringList({"Ce depot : 102n'est pas dans votre zone commerciale.. Transfert impossible",
                                         "Création non effectuée"}));
    EXPECT_TRUE(find<QGroupBox>(w, "Frame100")->isHidden());
    // The refusal uses up no number: the zone counter still holds the value it was given above.
    EXPECT_EQ(counterValue("BTR", this_year(), "KOD"), "110000");
}

TEST_F(HeaderCompanyQx, TheSurgeonBringsHisRepresentative) {
    // In a surgeon's row (list H), fam_dep holds the code of his representative in list R; 012 is
    // seeded there by the fixture, and the second surgeon has none.
    db.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par, fam_dep) values ('H', '007', 'Dr ROUX', '012')"));
    db.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par, fam_dep) values ('H', '008', 'Dr SANS', '')"));
    ScriptedMessages msgs;
    open(QStringLiteral("DEV"));
    startDocument(QStringLiteral("2"));
    auto* surgeons = find<QComboBox>(w, "Combo3");
    const auto choose = [&](const QString& code) {
        for (int i = 0; i < surgeons->count(); ++i)
            if (surgeons->itemText(i).startsWith(code)) surgeons->setCurrentIndex(i);
        // Setting the index is not enough: the focus is given and taken away so that what the
        // window does on leaving the box runs too.
        focus_on(surgeons);
        leave_focus(surgeons);
    };
    choose(QStringLiteral("007"));
    EXPECT_EQ(text("txtchr"), "007");
    EXPECT_EQ(text("Txtrep"), "012");
    EXPECT_TRUE(find<QComboBox>(w, "Combo16")->currentText().startsWith("012 # "));
    choose(QStringLiteral("008"));
    EXPECT_EQ(text("txtchr"), "008");
    // A surgeon without a representative clears the 012 left by the previous choice.
    EXPECT_EQ(text("Txtrep"), "");
    // A typed text that is no entry is refused.
    surgeons->setEditText(QStringLiteral("ROUX"));
    focus_on(surgeons);
    leave_focus(surgeons);
    EXPECT_EQ(msgs.texts(), QStringList({"sélectionner SVP"}));
}

}  // namespace
}  // namespace kv::test::header
