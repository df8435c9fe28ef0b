// The depot transfer of a transfer note through the window: the new note takes the depot of the
// source note's client as exit depot, and the source note is marked transferred in the same
// transaction that writes the new note.
#include "tests/documents/header_fixture.h"

#include "platform/ui/datagrid.h"

#include <QGroupBox>
#include <QRadioButton>

namespace kv::test::header {
namespace {

class HeaderTransfer : public HeaderFixture {
protected:
    // A stored transfer note for client 000001, whose depot is 101.
    void sourceNote(const QString& number, const QString& status = QStringLiteral("N")) {
        documents::HeaderValues v;
        documents::init_header(v, "BTR", "QX", false);
        v.txtno = number;
        v.txtcde = QStringLiteral("000001");
        v.txtnom = QStringLiteral("CLINIQUE DU PARC");
        v.Mskfdat = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        documents::HeaderWrite hw;
        hw.kind = QStringLiteral("BTR");
        hw.companyCode = QStringLiteral("QX");
        hw.exitDepot = QStringLiteral("001");
        documents::add_document_header(kindDb("BTR"), db, v, hw);
        if (status != QLatin1String("N"))
            kindDb("BTR").execute(QStringLiteral("update strface set fac_cpt = ? where fac_no = ?"),
                                  {status, number});
    }
    void selectRow(const QString& number) {
        auto* grid = find<ui::DataGrid>(w, QStringLiteral("DBGrid3"));
        focus_on(grid);  // the operator clicks the row: the focus is in the list
        for (int r = 0; r < grid->rowCountShown(); ++r) {
            if (grid->valueAt(r, QStringLiteral("fac_no")).toString() == number) {
                grid->setCurrentRecord(r);
                return;
            }
        }
        ADD_FAILURE() << "no list row " << number.toStdString();
    }
    // The transfer of the note 000100 asked for from the list, and confirmed.
    void startTransfer(ScriptedMessages& msgs) {
        open(QStringLiteral("BTR"));
        selectRow(QStringLiteral("000100"));
        msgs.answer(ui::Answer::Yes);
        click(w, QStringLiteral("cmdtransfert2"));
        settle();
    }
    QString status(const QString& number) {
        return headerField(QStringLiteral("BTR"), number, QStringLiteral("fac_cpt")).toString();
    }
};

TEST_F(HeaderTransfer, TheNewNoteMarksTheSourceWhenItIsWritten) {
    sourceNote(QStringLiteral("000100"));
    ScriptedMessages msgs;
    startTransfer(msgs);
    EXPECT_EQ(msgs.texts(), QStringList({"êtes-vous sûr de vouloir transférer le Bon Transfert n° 000100 ?"}));
    EXPECT_TRUE(find<QComboBox>(w, "Combo7")->currentText().startsWith("101 # "));
    EXPECT_TRUE(find<QRadioButton>(w, "Option1_1")->isChecked());
    EXPECT_EQ(status("000100"), "N");  // nothing is marked before the new note exists

    // The client of the source depot cannot receive its own units.
    msgs.clear();
    type_into(w, QStringLiteral("txtcde"), QStringLiteral("1"));
    EXPECT_EQ(msgs.texts(), QStringList({"dépots identiques !! impossible"}));
    EXPECT_EQ(text("txtcde"), "999999");

    msgs.clear();
    type_into(w, QStringLiteral("txtcde"), QStringLiteral("2"));
    toLines();
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(text("txtno"), "000001");
    EXPECT_EQ(headerField("BTR", "000001", "fac_mon").toString(), "101");
    EXPECT_EQ(headerField("BTR", "000001", "fac_clt").toString(), "000002");
    EXPECT_EQ(status("000100"), "T");
    EXPECT_EQ(w->bt_txtno, "000100");
}

// The new note closed without a line is not kept: the source note is open again, as if the
// transfer had not been started.
TEST_F(HeaderTransfer, TheNewNoteClosedWithoutALineGivesTheSourceBack) {
    sourceNote(QStringLiteral("000100"));
    ScriptedMessages msgs;
    startTransfer(msgs);
    type_into(w, QStringLiteral("txtcde"), QStringLiteral("2"));
    toLines();
    ASSERT_EQ(status("000100"), "T");
    ASSERT_EQ(text("txtno"), "000001");
    msgs.clear();
    EXPECT_FALSE(w->close());
    settle();
    EXPECT_EQ(msgs.texts(), QStringList{"Création non effectuée"});
    EXPECT_EQ(status("000100"), "N");
    EXPECT_FALSE(headerField("BTR", "000001", "fac_no").isValid());
    EXPECT_EQ(kindDb("BTR").scalar("select count(*) from strfacl where fac_no = '000001'").toInt(), 0);
    EXPECT_TRUE(find<QGroupBox>(w, "Frame100")->isHidden());
}

TEST_F(HeaderTransfer, AFailedWriteOfTheNewNoteLeavesTheSourceOpen) {
    sourceNote(QStringLiteral("000100"));
    // The disk refuses the new note's placeholder line, after its header row is written.
    kindDb("BTR").execute(QStringLiteral(
        "create trigger fail_line before insert on strfacl when new.fac_no = '000001' "
        "begin select raise(abort, 'disque plein'); end"));
    ScriptedMessages msgs;
    startTransfer(msgs);
    type_into(w, QStringLiteral("txtcde"), QStringLiteral("2"));
    msgs.clear();
    toLines();
    ASSERT_FALSE(msgs.texts().isEmpty());
    EXPECT_TRUE(msgs.texts().front().startsWith("err_valid:")) << msgs.texts().front().toStdString();
    EXPECT_EQ(status("000100"), "N");
    EXPECT_EQ(headers("BTR"), 1);
}

TEST_F(HeaderTransfer, AnAbandonedNewNoteLeavesTheSourceOpen) {
    sourceNote(QStringLiteral("000100"));
    ScriptedMessages msgs;
    startTransfer(msgs);
    msgs.clear();
    toLines();  // no client
    EXPECT_EQ(msgs.texts(), QStringList({"N° Client obligatoire", "Opération abandonnée"}));
    EXPECT_EQ(status("000100"), "N");
    EXPECT_EQ(w->pointeur_cmdtransfert, "N");
    EXPECT_EQ(counterValue("BTR", this_year()), "000000");
}

TEST_F(HeaderTransfer, Refusals) {
    sourceNote(QStringLiteral("000100"), QStringLiteral("T"));
    sourceNote(QStringLiteral("000101"));
    ScriptedMessages msgs;
    open(QStringLiteral("BTR"));
    selectRow(QStringLiteral("000100"));
    click(w, QStringLiteral("cmdtransfert2"));
    settle();
    EXPECT_EQ(msgs.texts(), QStringList({"Ce document ne peut pas être transféré ...il est transféré/facturé"}));
    EXPECT_TRUE(find<QGroupBox>(w, "Frame100")->isHidden());

    // Answered No: nothing changes.
    msgs.clear();
    selectRow(QStringLiteral("000101"));
    msgs.answer(ui::Answer::No);
    click(w, QStringLiteral("cmdtransfert2"));
    settle();
    EXPECT_TRUE(find<QGroupBox>(w, "Frame100")->isHidden());
    EXPECT_EQ(status("000101"), "N");
    EXPECT_EQ(w->pointeur_cmdtransfert, "N");
}

TEST_F(HeaderTransfer, AZoneUserCannotTransferTheNoteOfAnotherZonesClient) {
    auto& g = gv();
    g.droit_zone = QStringLiteral("O");
    g.zone_profil = QStringLiteral("PEV");
    g.user_abr = QStringLiteral("PEV");
    zoneDatabase(QStringLiteral("PEV"));
    sourceNote(QStringLiteral("210100"));  // inside the band of PEV, client of KOD
    ScriptedMessages msgs;
    open(QStringLiteral("BTR"));
    selectRow(QStringLiteral("210100"));
    msgs.answer(ui::Answer::Yes);
    click(w, QStringLiteral("cmdtransfert2"));
    settle();
    EXPECT_TRUE(msgs.texts().contains("Ce client : 000001n'existe plus.. Transfert impossible"));
    EXPECT_TRUE(find<QGroupBox>(w, "Frame100")->isHidden());
    EXPECT_EQ(status("210100"), "N");
}

}  // namespace
}  // namespace kv::test::header
