// The hand-offs read by the window's opening: a delivery note or a transfer note from units
// reserved for a pending order or placement confirmation.
#include "data/settings.h"
#include "tests/documents/facges_fixture.h"

using kv::gv;
using kv::test::FacgesFixture;

namespace {

// The hand-off is two context values, cre_auto and cde_att, set before open() because the window
// reads them while opening. Whether units are reserved then decides how far it gets.
class FacgesHandOff : public FacgesFixture {
protected:
    // num_vte ties the unit to the pending document; without such a row there is nothing to
    // generate.
    void reserved(const char* imm, const char* forDocument) {
        db.execute("insert into strproduit (pro_ann, imm_art, ref_art, tes_vte, num_vte, num_dep) "
                   "values ('20', ?, 'HAN-CUP-52', 'A', ?, '001')",
                   {QString::fromLatin1(imm), QString::fromLatin1(forDocument)});
    }
};

TEST_F(FacgesHandOff, NoReservedUnitLeftForThePendingOrder) {
    doc("bonliv.mdb", number("000010"));
    gv().cre_auto = "O";
    gv().cde_att = "000123";
    open("LIV");
    EXPECT_EQ(messages->texts(), QStringList{"Aucun BL à générer"});
    EXPECT_EQ(listed(), QStringList{"000010"});  // the list of delivery notes stays
    EXPECT_FALSE(shown("Frame100"));
}

TEST_F(FacgesHandOff, APendingOrderWithoutHeaderGivesEmptyReferenceAndDates) {
    // The unit exists but commande.mdb holds no order 000123, so preparation starts without a
    // header to read from.
    reserved("26010001", "000123");
    gv().cre_auto = "O";
    gv().cde_att = "000123";
    open("LIV");
    // Set before the note is prepared from the order (which then tells what it finds).
    EXPECT_EQ(w->x_cde_clt, "000123");
    // The number comes from the hand-off itself, the reference and dates from the missing header,
    // hence their blank values.
    EXPECT_EQ(w->x_cde_no, "000123");
    EXPECT_EQ(w->x_cde_refc, "");
    EXPECT_EQ(w->x_cde_datc, "__/__/____");
    EXPECT_EQ(w->x_cde_datl, "__/__/____");
}

TEST_F(FacgesHandOff, AClientOrderIsNoPlacementConfirmation) {
    // A header in commande.mdb is what shows the number to be a client order; the reserved unit
    // does not change the refusal.
    doc("commande.mdb", number("000123"));
    reserved("26010001", "000123");
    gv().cre_auto = "O";
    gv().cde_att = "000123";
    open("BTR");
    EXPECT_EQ(messages->texts(), QStringList{"impossible, c'est une commande client et non une pose"});
}

TEST_F(FacgesHandOff, ATransferNoteWithoutReservedUnits) {
    gv().cre_auto = "O";
    gv().cde_att = "000456";
    open("BTR");
    EXPECT_EQ(messages->texts(), QStringList{"Aucun BT à générer"});
}

TEST_F(FacgesHandOff, AConfirmationNumberOfNoZoneIsRefusedByName) {
    // The contact named in the message comes from this setting and is not fixed text.
    kv::data::set_setting(inst->program(), kv::data::key::SupportContact, "Marc (poste 214)");
    // KOD is the only zone declared, and 900123 falls outside its numbers.
    param("Z", "KOD", "NORD");
    reserved("26010001", "900123");
    gv().droit_zone = "O";
    gv().cre_auto = "O";
    gv().cde_att = "900123";
    const int beeps = kv::ui::beep_count();
    open("BTR");
    EXPECT_EQ(messages->texts(),
              QStringList{"Cette confirmation n'est dans aucune zone commerciale - voir Marc (poste 214)"});
    EXPECT_EQ(kv::ui::beep_count(), beeps);  // no data-error report
}

TEST_F(FacgesHandOff, OtherKindsIgnoreTheHandOff) {
    gv().cre_auto = "O";
    gv().cde_att = "000123";
    // The same values that start a delivery or transfer note are left alone here: no message, and
    // the list stays in front.
    open("DEV");
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_FALSE(shown("Frame100"));
}

}  // namespace
