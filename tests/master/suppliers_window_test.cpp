// The supplier window driven as a user does: card, selection, deletion with reassignment.
#include "master/QV_fouges.h"
#include "platform/ui/datagrid.h"
#include "tests/master/suppliers_fixture.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using kv::master::QV_fouges;
using kv::test::click;
using kv::test::find;
using kv::test::type_into;
using kv::test::suppliers::leave;
using kv::ui::Answer;
using kv::ui::DataGrid;

namespace {

class SupplierWindow : public kv::test::suppliers::SupplierCompany {
protected:
    // The window has to go before the database is closed; a window already gone leaves w null.
    void TearDown() override {
        delete w.data();
        SupplierCompany::TearDown();
    }
    QV_fouges* open() {
        w = new QV_fouges;
        w->show();
        return w;
    }
    DataGrid* grid() { return find<DataGrid>(w, "DBGrid1"); }
    QString text(const char* name) { return find<QLineEdit>(w, name)->text(); }
    // Reads the rows in the order on screen, while codes() reads the table. Checking both tells a
    // list that was not refreshed from a write that did not happen.
    QStringList shown(const QString& field = "fou_cod") {
        QStringList out;
        for (int i = 0; i < grid()->rowCountShown(); ++i) out << grid()->valueAt(i, field).toString();
        return out;
    }
    // isHidden looks at the frame's own state, so the answer does not depend on whether the window
    // around it is on screen.
    bool cardShown() { return !find<QWidget>(w, "fracard")->isHidden(); }
    // The button opens the list of payment modes and activating a row picks one. Row 0 is mode 01
    // and row 1 is mode 02.
    void pickPayment(int row) {
        click(w, "cmdrglt");
        find<DataGrid>(w, "DBGrid4")->activateRow(row);
    }
    // The insertion order, the code order and the name order all differ, so a wrong sort shows up.
    // The highest code is 000005, which makes 000006 the next one.
    void fillThree() {
        addSupplier("000001", "DUPONT MEDICAL");
        addSupplier("000005", "ARTICULA");
        addSupplier("000003", "ZIMMO ORTHO");
    }
    // Gives -1 for a code not on screen. Rows move with the sort and the selection, so look the
    // row up just before using it.
    int rowOf(const QString& code) { return shown().indexOf(code); }

    QPointer<QV_fouges> w;
};

// Follows one new card from the proposed code to the stored row. The two flags tell the modes
// apart: -1 marks the active one and 0 the other.
TEST_F(SupplierWindow, AddSavesTheCardAndListsTheNewSupplier) {
    fillThree();
    open();
    EXPECT_EQ(w->windowTitle(), "Gestion des fournisseurs");
    EXPECT_EQ(shown(), (QStringList{"000001", "000003", "000005"}));
    click(w, "cmdajout");
    ASSERT_TRUE(cardShown());
    EXPECT_EQ(text("Txtcod"), "000006");
    EXPECT_EQ(kv::gv().aig_ajout_fou, -1);
    EXPECT_EQ(kv::gv().aig_modif_fou, 0);
    type_into(w, "Txtnom", "COXA TECHNOLOGIES");
    type_into(w, "Txtl5", "25000 BESANCON");
    type_into(w, "Txttel1", "03 81 47 80 10");
    type_into(w, "Txtmail", "adv@coxa.fr");
    pickPayment(1);
    // Right after a pick, the label has two spaces between code and name; a card loaded from the
    // table shows a slash instead, as in "03 / 60 jours".
    EXPECT_EQ(find<QLabel>(w, "lblrglt")->text(), "02  30 jours fin de mois");
    find<QRadioButton>(w, "Option1_0")->setChecked(true);
    click(w, "cmdValide");
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(shown(), (QStringList{"000001", "000003", "000005", "000006"}));
    EXPECT_EQ(field("000006", "fou_nom"), "COXA TECHNOLOGIES");
    EXPECT_EQ(field("000006", "fou_rglt"), "02");
    // The value comes from the option button checked above: Option1_0 stands for "O" in the table.
    EXPECT_EQ(field("000006", "fou_exp"), "O");
    EXPECT_EQ(field("000006", "fou_abr"), "");  // QX writes it, empty on a new card
    EXPECT_TRUE(raw("000006", "fou_l1").isValid());
    EXPECT_EQ(field("000006", "fou_clt"), "");
}

// A code taken from the last row on screen would be wrong twice here: 000004 after the sort by
// name, and 000002 once the list is narrowed to 000001. Both times the card must propose 000006.
TEST_F(SupplierWindow, ProposedCodeComesFromTheTableNotFromTheList) {
    fillThree();
    open();
    grid()->clickHeader(1);  // by name: ZIMMO ORTHO (000003) is last on screen
    EXPECT_EQ(shown().last(), "000003");
    click(w, "cmdajout");
    EXPECT_EQ(text("Txtcod"), "000006");
    click(w, "cmdannule");
    type_into(w, "selref", "1");
    EXPECT_EQ(text("selref"), "000001");
    EXPECT_EQ(shown(), QStringList{"000001"});
    click(w, "cmdajout");
    EXPECT_EQ(text("Txtcod"), "000006");
}

// Each press reports the first missing field and stops there, in the order code, name, payment
// mode, and the card stays open.
TEST_F(SupplierWindow, RequiredFieldsOnePerPress) {
    open();
    click(w, "cmdajout");
    find<QLineEdit>(w, "Txtcod")->clear();
    const char* expected[] = {" N° Fournisseur obligatoire", " Nom obligatoire", "Mode règlement obligatoire"};
    for (const char* message : expected) {
        messages->clear();
        click(w, "cmdValide");
        EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(message)});
        EXPECT_TRUE(cardShown());
        // Mends the field just reported so that the next press gets one step further: pass one
        // fills the code and pass two the name. Pass three reports the payment mode, which is
        // picked after the loop.
        if (text("Txtcod").isEmpty()) find<QLineEdit>(w, "Txtcod")->setText("000001");
        else find<QLineEdit>(w, "Txtnom")->setText("   ");  // spaces pass
    }
    pickPayment(0);
    messages->clear();
    click(w, "cmdValide");
    EXPECT_TRUE(messages->texts().isEmpty());
    // Just an empty name is refused; spaces count as a name and are stored untrimmed.
    EXPECT_EQ(field("000001", "fou_nom"), "   ");
}

// The typed 5 becomes 000005, which is taken. The check comes when the code box is filled in,
// before cmdValide is pressed, and it drops the whole card.
TEST_F(SupplierWindow, CodeInUseAbandonsTheNewCard) {
    fillThree();
    open();
    click(w, "cmdajout");
    type_into(w, "Txtcod", "5");
    EXPECT_EQ(messages->last(), "Ce code existe déjà");
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(codes().size(), 3);
}

// The save goes to the supplier that was opened, whatever the code box holds at that moment.
TEST_F(SupplierWindow, ModifyLocksTheCodeAndRewritesTheOpenedSupplier) {
    fillThree();
    // Gives the row values that the test does not type afterwards, so a save that blanked or
    // defaulted them would be noticed.
    db.execute("update strfournis set fou_clt = '42', fou_fam = 'F01', fou_cpt = '401000', fou_abr = 'DM', "
               "fou_rglt = '03', fou_exp = 'O' where fou_cod = '000001'");
    open();
    messages->answer(Answer::Yes);
    grid()->activateRow(rowOf("000001"));
    EXPECT_EQ(messages->last(), "Voulez-vous modifier ce fournisseur ? ");
    ASSERT_TRUE(cardShown());
    EXPECT_EQ(kv::gv().aig_modif_fou, -1);
    EXPECT_TRUE(find<QLineEdit>(w, "Txtcod")->isReadOnly());
    EXPECT_EQ(find<QLabel>(w, "lblrglt")->text(), "03 / 60 jours");
    EXPECT_TRUE(find<QRadioButton>(w, "Option1_0")->isChecked());
    // Read-only stops typing but not setText, so this reaches the box in spite of the lock.
    find<QLineEdit>(w, "Txtcod")->setText("000003");  // cannot redirect the save to another row
    type_into(w, "Txtnom", "DUPONT MEDICAL SAS");
    click(w, "cmdValide");
    EXPECT_EQ(field("000001", "fou_nom"), "DUPONT MEDICAL SAS");
    EXPECT_EQ(field("000003", "fou_nom"), "ZIMMO ORTHO");
    // Hidden values kept, the client code with six digits.
    EXPECT_EQ(field("000001", "fou_clt"), "000042");
    EXPECT_EQ(field("000001", "fou_fam"), "F01");
    EXPECT_EQ(field("000001", "fou_cpt"), "401000");
    EXPECT_EQ(field("000001", "fou_abr"), "DM");
    EXPECT_EQ(field("000001", "fou_rglt"), "03");
}

// A null payment mode is shown as 01 and becomes 01 in the table on saving, even with no edit. A
// code without a matching mode is kept: 99 is labelled as unknown and saved again as 99.
TEST_F(SupplierWindow, PaymentModeShownFromTheStore) {
    addSupplier("000001", "SANS MODE", QVariant());
    addSupplier("000002", "MODE INCONNU", "99");
    open();
    struct Case {
        QString code, label, saved;
    };
    const Case cases[] = {{"000001", "01 / Comptant", "01"}, {"000002", "99 / Mode inconnu", "99"}};
    for (const Case& c : cases) {
        messages->answer(Answer::Yes);
        grid()->activateRow(rowOf(c.code));
        EXPECT_EQ(find<QLabel>(w, "lblrglt")->text(), c.label);
        click(w, "cmdValide");
        EXPECT_EQ(field(c.code, "fou_rglt"), c.saved);
    }
}

// Answering No is more than a cancel: no card opens, but the list shrinks to the supplier that was
// activated.
TEST_F(SupplierWindow, DeclinedModificationNarrowsTheList) {
    fillThree();
    open();
    messages->answer(Answer::No);
    grid()->activateRow(rowOf("000003"));
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(shown(), QStringList{"000003"});
    EXPECT_EQ(kv::gv().aig_modif_fou, 0);
}

// Two rules are checked: looking through the payment modes is not choosing one, and nothing of a
// cancelled card may show on the next new one.
TEST_F(SupplierWindow, NewCardStartsCleanAndBrowsingThePickerWritesNothing) {
    addSupplier("000001", "IMPORTATEUR");
    db.execute("update strfournis set fou_exp = 'O' where fou_cod = '000001'");
    open();
    messages->answer(Answer::Yes);
    grid()->activateRow(0);
    click(w, "cmdrglt");
    auto* picker = find<DataGrid>(w, "DBGrid4");
    EXPECT_TRUE(picker->isVisible());
    // Moving through the payment modes and tabbing through the boxes changes nothing.
    picker->setCurrentRecord(2);
    for (const char* box : {"Txtcod", "Txtnom", "Txtresp", "Txtl1", "Txtmail"}) leave(w, box);
    EXPECT_EQ(text("txtrglt"), "01");
    click(w, "cmdannule");
    EXPECT_EQ(field("000001", "fou_rglt"), "01");

    // The cancelled card had "O" checked, mode 01, the picker open and the code locked. The new
    // card must undo all four.
    click(w, "cmdajout");
    EXPECT_TRUE(find<QRadioButton>(w, "Option1_1")->isChecked());
    EXPECT_FALSE(find<DataGrid>(w, "DBGrid4")->isVisible());
    EXPECT_EQ(find<QLabel>(w, "lblrglt")->text(), "");
    EXPECT_EQ(text("txtrglt"), "");
    EXPECT_FALSE(find<QLineEdit>(w, "Txtcod")->isReadOnly());
}

// Both boxes and the sort act on the same list, and the chosen sort outlives a change of
// selection. "DU" finds names that begin with it, while "%DU" adds ORTHO DURAND and ARTICULA DUO.
TEST_F(SupplierWindow, SelectionBoxesAndHeaderSort) {
    addSupplier("000001", "DUPONT MEDICAL");
    addSupplier("000002", "ORTHO DURAND");
    addSupplier("000003", "ARTICULA DUO");
    addSupplier("000012", "DUMAS");
    open();
    type_into(w, "selnom", "DU");
    EXPECT_EQ(shown(), (QStringList{"000001", "000012"}));
    type_into(w, "selnom", "%DU");
    EXPECT_EQ(shown(), (QStringList{"000001", "000002", "000003", "000012"}));
    grid()->clickHeader(1);
    EXPECT_EQ(shown("fou_nom"), (QStringList{"ARTICULA DUO", "DUMAS", "DUPONT MEDICAL", "ORTHO DURAND"}));
    type_into(w, "selnom", "%DUR ");
    EXPECT_EQ(shown(), QStringList{"000002"});
    // The box is trimmed to "%", which has no text to look for and so lists all four suppliers.
    type_into(w, "selnom", "  %");
    EXPECT_EQ(text("selnom"), "%");
    EXPECT_EQ(shown().size(), 4);
    type_into(w, "selref", "12");
    EXPECT_EQ(text("selref"), "000012");
    EXPECT_EQ(shown(), QStringList{"000012"});
}

// ---- Deletion ---------------------------------------------------------------------------

TEST_F(SupplierWindow, DeleteButtonFollowsTheRightAndTheHandlerChecksIt) {
    addSupplier("000001", "ALPHA");
    // Set before open(), because the button is already expected to be hidden when the window comes
    // up.
    kv::gv().droit_supp = "N";
    open();
    EXPECT_TRUE(find<QPushButton>(w, "CmdSupprime")->isHidden());
    EXPECT_TRUE(find<QLabel>(w, "lblsupprime")->isHidden());
    grid()->setCurrentRecord(0);
    // click() also works on a hidden button as long as it is enabled, so the handler must check
    // the right itself. A row is made current first, so the refusal cannot come from a missing
    // selection.
    find<QPushButton>(w, "CmdSupprime")->click();  // even when reached another way
    EXPECT_EQ(messages->last(), "Vous n'avez pas le droit de supprimer un fournisseur");
    EXPECT_EQ(codes(), QStringList{"000001"});
}

// Without articles there is one question and the deletion follows at once; the frame for a
// replacement plays no part.
TEST_F(SupplierWindow, DeleteSupplierWithoutArticles) {
    fillThree();
    open();
    grid()->setCurrentRecord(rowOf("000003"));
    messages->answer(Answer::Yes);
    click(w, "CmdSupprime");
    EXPECT_EQ(messages->texts(), QStringList{"Etes-vous sûr de vouloir supprimer ce fournisseur  ? "});
    EXPECT_EQ(codes(), (QStringList{"000001", "000005"}));
    EXPECT_EQ(shown(), (QStringList{"000001", "000005"}));
}

// The first pass says No to the first question. The second says Yes to it and No to the one that
// comes after the replacement code, so a refusal at either step must leave both tables as they
// were and bring back the full list.
TEST_F(SupplierWindow, DeleteDeclinedChangesNothing) {
    fillThree();
    addArticle("HANCHE-01", "000003");
    open();
    for (int declined = 0; declined < 2; ++declined) {
        grid()->setCurrentRecord(rowOf("000003"));
        // Answers are used in the order they are queued, so this Yes serves the click and the No
        // below is left for the replacement.
        if (declined == 1) messages->answer(Answer::Yes);
        messages->answer(Answer::No);
        click(w, "CmdSupprime");
        if (declined == 1) {
            type_into(w, "txtnewfrs", "1");
        }
        EXPECT_EQ(codes().size(), 3);
        EXPECT_EQ(articleSuppliers(), QStringList{"000003"});
        EXPECT_TRUE(find<QGroupBox>(w, "Framenewfrs")->isHidden());
        EXPECT_EQ(shown().size(), 3);
    }
}

// Deletes a supplier with articles in two steps: the first Yes opens the frame and deletes nothing
// yet; the code typed there and a second Yes move the articles and remove the supplier.
TEST_F(SupplierWindow, DeleteWithReassignment) {
    fillThree();
    addSupplier("000012", "REMPLACANT");
    addArticle("GENOU-01", "000003");
    addArticle("HANCHE-01", "000003");
    addArticle("HANCHE-02", "000001");
    open();
    grid()->setCurrentRecord(rowOf("000003"));
    messages->answer(Answer::Yes);
    click(w, "CmdSupprime");
    ASSERT_TRUE(find<QGroupBox>(w, "Framenewfrs")->isVisible());
    EXPECT_EQ(find<QGroupBox>(w, "Framenewfrs")->title(), "Fournisseur pour les articles ");
    // The list is narrowed to the supplier about to be deleted, so its row 0 is 000003.
    EXPECT_EQ(shown(), QStringList{"000003"});
    EXPECT_EQ(codes().size(), 4);

    // Opening another supplier meanwhile does not change which one is deleted.
    messages->answer(Answer::No);
    grid()->activateRow(0);
    EXPECT_EQ(text("Txtcod"), "000003");
    // Brings 000005 up as row 0. Activating it puts its code in Txtcod even though the
    // modification is declined, so the deletion must not take its target from that box.
    type_into(w, "selnom", "ART");
    messages->answer(Answer::No);
    grid()->activateRow(0);
    EXPECT_EQ(text("Txtcod"), "000005");

    // Drops the earlier questions, so that the comparison below sees just the one asked for the
    // reassignment.
    messages->clear();
    messages->answer(Answer::Yes);
    type_into(w, "txtnewfrs", "12");
    EXPECT_EQ(text("txtnewfrs"), "000012");
    EXPECT_EQ(messages->texts(),
              QStringList{"Etes-vous sûr de vouloir attribuer ce fournisseur aux articles et supprimer l'ancien ? "});
    // By reference: GENOU-01 and HANCHE-01 move from 000003 to 000012, while HANCHE-02 stays with
    // 000001.
    EXPECT_EQ(articleSuppliers(), (QStringList{"000012", "000012", "000001"}));
    EXPECT_EQ(codes(), (QStringList{"000001", "000005", "000012"}));
    EXPECT_TRUE(find<QGroupBox>(w, "Framenewfrs")->isHidden());
    // The box keeps its text for the next deletion.
    EXPECT_EQ(text("txtnewfrs"), "000012");
}

// A refused code changes neither table and leaves the frame open for another try. The typed code
// is completed first, so "3" is recognised as the supplier being deleted, 000003.
TEST_F(SupplierWindow, ReplacementMustBeAnotherExistingSupplier) {
    fillThree();
    addArticle("HANCHE-01", "000003");
    open();
    grid()->setCurrentRecord(rowOf("000003"));
    messages->answer(Answer::Yes);
    click(w, "CmdSupprime");
    const std::pair<const char*, const char*> cases[] = {
        {"", "Indiquez le code du fournisseur auquel attribuer les articles"},
        {"3", "Le fournisseur des articles doit être différent du fournisseur supprimé"},
        {"77", "Ce fournisseur n'existe pas"},
    };
    for (const auto& [typed, message] : cases) {
        messages->clear();
        type_into(w, "txtnewfrs", typed);
        // Comparing the whole list also shows that no confirmation is asked for a refused code.
        EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(message)}) << typed;
        EXPECT_TRUE(find<QGroupBox>(w, "Framenewfrs")->isVisible());
        EXPECT_EQ(articleSuppliers(), QStringList{"000003"});
        EXPECT_EQ(codes().size(), 3);
    }
    // The answer is queued only now, because the question comes once a code has been accepted.
    messages->answer(Answer::Yes);
    type_into(w, "txtnewfrs", "5");
    EXPECT_EQ(articleSuppliers(), QStringList{"000005"});
    EXPECT_EQ(codes(), (QStringList{"000001", "000005"}));
}

}  // namespace
