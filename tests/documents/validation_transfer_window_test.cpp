// The take-overs of a transfer note through the window: the depot transfer started from the
// list takes the tracked lines and their units into the new note when the operator moves to its
// lines; a company ZK window loaded with an old note's number takes its units one by one.
#include "tests/documents/validation_fixture.h"
#include "tests/support/entry_desk.h"

namespace kv::test::validation {
namespace {

using ui::Answer;

class ValidationTransferWindow : public ValidationFixture {
protected:
    void selectRow(const QString& number) {
        auto* grid = find<ui::DataGrid>(w, QStringLiteral("DBGrid3"));
        focus_on(grid);
        grid->setCurrentRecord(rowOf(grid, "fac_no", number));
    }
};

TEST_F(ValidationTransferWindow, ADepotTransferTakesTheLinesAndUnitsIntoTheNewNote) {
    ScriptedMessages msgs;
    // The note to hand over: two units of lot LA in the depot of client 000001.
    openWindow("BTR");
    startDocument("1");
    chooseExitDepot("001");
    toLines();
    trackedLine(2, "LA");
    toFooter();
    ASSERT_EQ(units("tes_vte = 'N' AND num_vte = '000001' AND num_dep = '101'"), 2);

    openWindow("BTR");
    msgs.clear();
    selectRow("000001");
    msgs.answer(Answer::Yes);
    click(w, "cmdtransfert2");
    settle();
    type_into(w, "txtcde", "2");
    toLines();
    EXPECT_EQ(msgs.texts(), QStringList{"êtes-vous sûr de vouloir transférer le Bon Transfert n° 000001 ?"});
    ASSERT_EQ(text("txtno"), "000002");
    EXPECT_EQ(headerField("BTR", "000001", "fac_cpt").toString(), "T");
    EXPECT_EQ(field("BTR", "strfacl", "000002", "003", "fac_nbl").toString(), "000001");
    EXPECT_DOUBLE_EQ(field("BTR", "strfacl", "000002", "003", "fac_qte").toDouble(), 2);
    EXPECT_EQ(units("tes_vte = 'N' AND num_vte = '000002' AND nbl_dep = '000002' AND num_dep = '102' AND "
                    "clt_dep = '000002'"),
              2);
    EXPECT_TRUE(shown("DBGrid4"));
    EXPECT_EQ(grid("DBGrid4")->rowCountShown(), 1);
    EXPECT_EQ(gv().aig_modif, 0);
}

// A transfer note in entry at a live desk (another process of the program) is not moved on by a
// depot transfer: refused at the list, or at the new note's header when that desk began after
// the question; the desk is named, the note stays open with its units and no new note is made.
TEST_F(ValidationTransferWindow, ANoteInEntryAtALiveDeskIsNotMovedOn) {
    ScriptedMessages msgs;
    openWindow("BTR");
    startDocument("1");
    chooseExitDepot("001");
    toLines();
    trackedLine(2, "LA");
    toFooter();
    const QString inEntry = QStringLiteral("Le bon de transfert 000001 est en cours de saisie sur le poste %1 (claire) : "
                                           "il ne peut pas être transféré tant que sa saisie n'y est pas terminée.")
                                .arg(db::this_host());
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "held before the list's question" : "held after it");
        openWindow("BTR");
        msgs.clear();
        EntryDesk desk;
        if (before) ASSERT_TRUE(desk.hold(gv().chemin_app, "claire", "000001", 0, "BTR"));
        selectRow("000001");
        msgs.answer(Answer::Yes);
        click(w, "cmdtransfert2");
        settle();
        if (before) {
            EXPECT_EQ(msgs.texts(), QStringList{inEntry});
        } else {
            ASSERT_TRUE(desk.hold(gv().chemin_app, "claire", "000001", 0, "BTR"));
            type_into(w, "txtcde", "2");
            toLines();
            EXPECT_EQ(msgs.texts(), (QStringList{"êtes-vous sûr de vouloir transférer le Bon Transfert n° 000001 ?",
                                                 inEntry, "Opération abandonnée"}));
        }
        EXPECT_EQ(headerField("BTR", "000001", "fac_cpt").toString(), "N");
        EXPECT_EQ(headers("BTR"), 1);
        EXPECT_EQ(units("tes_vte = 'N' AND num_vte = '000001' AND num_dep = '101'"), 2);
        EXPECT_EQ(desk.finish(), 0);
    }
}

TEST_F(ValidationTransferWindow, AnOldNotesUnitsTakenOverOneByOneForCompanyZK) {
    ScriptedMessages msgs;
    gv().cod_ste = "ZK";
    // Nothing in place on the note: told, and the window stays on its list.
    gv().num_btr_anc = "000077";
    openWindow("BTR");
    EXPECT_EQ(msgs.texts(), QStringList{"Aucun BL à générer"});
    EXPECT_TRUE(shown("Frame200"));

    for (const char* imm : {"60000001", "60000002"})
        db.execute("INSERT INTO strproduit (imm_art, pro_ann, ref_art, lot_art, num_dep, tes_vte, num_vte, nbl_dep, "
                   "pro_typ, pro_vte, etat_chrono, etat_num) VALUES (?, '20', 'HAN-CUP-52', 'LC', '101', 'N', '000077', "
                   "'000077', 'N', 90, '00', '00')",
                   {QString::fromLatin1(imm)});
    // The old note in entry at a live desk (another process of the program): named, nothing taken.
    {
        delete w.data();
        EntryDesk desk;
        ASSERT_TRUE(desk.hold(gv().chemin_app, "claire", "000077", 0, "BTR"));
        msgs.clear();
        gv().num_btr_anc = "000077";
        openWindow("BTR");
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Le bon de transfert 000077 est en cours de saisie sur le poste "
                                                           "%1 (claire) : ses produits ne peuvent pas être repris tant "
                                                           "que sa saisie n'y est pas terminée.")
                                                .arg(db::this_host())});
        EXPECT_TRUE(shown("Frame200"));
        EXPECT_EQ(units("num_vte = '000077' AND num_dep = '101'"), 2);
        EXPECT_EQ(desk.finish(), 0);
    }
    msgs.clear();
    delete w.data();  // its unload empties the old note's number
    EXPECT_TRUE(gv().num_btr_anc.isEmpty());
    gv().num_btr_anc = "000077";
    openWindow("BTR");
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(find<QLineEdit>(w, "txtno_bl_trs")->text(), "000077");
    EXPECT_TRUE(find<QComboBox>(w, "Combo7")->currentText().startsWith("101"));
    type_into(w, "txtcde", "2");
    toLines();
    ASSERT_EQ(text("txtno"), "000001") << msgs.texts().join("|").toStdString();
    EXPECT_DOUBLE_EQ(field("BTR", "strfacl", "000001", "003", "fac_px").toDouble(), 90);
    EXPECT_EQ(field("BTR", "strfacl", "000001", "006", "fac_imm").toString(), "60000002");
    EXPECT_EQ(units("num_vte = '000001' AND nbl_dep = '000001' AND num_dep = '102' AND imm_sam = fou_sam"), 2);
    // The old note's number is the caller's for one load of the window.
    delete w.data();
    EXPECT_TRUE(gv().num_btr_anc.isEmpty());
}

}  // namespace
}  // namespace kv::test::validation
