// Deleting a line or a whole confirmation gives back every unit it placed; the end of line
// entry deletes an empty new confirmation, or hands the lines to renew to an automatic
// transfer note and the lines to order to the supplier orders.
#include "documents/QV_facges.h"
#include "documents/facges_lines.h"
#include "purchasing/QV_gesfoucde.h"
#include "tests/confirmations/pose_fixture.h"

#include <QTest>
#include <map>

namespace kv::test::pose {
namespace {

class PoseDelete : public PoseCompany {
protected:
    // A confirmation 000011 with lines 001 (L1 x2), 004 (L2 x1, to order) and a text line 007.
    QV_gespose* confirmationWithLines() {
        QV_gespose* w = open();
        enterHeader(w);
        enterLine(w, "IMP100", 0, "2");
        enterLine(w, "IMP100", 1, "1", true);
        click(w, "Cmdajoutlig");
        type_into(w, "txtref", "TX");
        type_into(w, "txtli1", "pose difficile");
        click(w, "cmdValidlig");
        return w;
    }
};

TEST_F(PoseDelete, ALineDeletedGivesItsUnitsBackToTheDepot) {
    QV_gespose* w = confirmationWithLines();
    ASSERT_EQ(units(mondrel, "tes_vte = 'L'"), 3);
    grid(w, "DBGrid2")->setCurrentRecord(0);  // line 001
    messages->answer(ui::Answer::Yes);
    click(w, "Cmdsuplig");
    EXPECT_EQ(messages->last(), "Etes-vous sûr de vouloir supprimer cette ligne ? ");
    EXPECT_EQ(units(mondrel, "lot_art = 'L1' and tes_vte = 'N' and nbl_dep = '' and imm_sam = '' and dat_vte = '' and "
                             "num_dep = '101'"),
              3);
    EXPECT_EQ(confirmations().scalar("select count(*) from strcdel where fac_lg = '001'").toInt(), 0);
    EXPECT_TRUE(shown(w, "frmlig"));
    EXPECT_EQ(grid(w, "DBGrid2")->rowCountShown(), 2);
}

TEST_F(PoseDelete, ALineWhoseUnitsChangedElsewhereStays) {
    QV_gespose* w = confirmationWithLines();
    // One unit of line 001 was sold meanwhile: it is no longer this confirmation's to give back.
    mondrel.execute("update strproduit set tes_vte = 'O' where imm_art = '26010001'");
    grid(w, "DBGrid2")->setCurrentRecord(0);
    messages->answer(ui::Answer::Yes);
    click(w, "Cmdsuplig");
    EXPECT_EQ(messages->last(), "vous n'avez plus que 1 produits identiques (ref+lot+stérilisation) sur cette ligne- "
                                "suppression de cette ligne abandonnée");
    EXPECT_EQ(confirmations().scalar("select count(*) from strcdel where fac_lg = '001'").toInt(), 1);
    EXPECT_EQ(unit(mondrel, "26010001", "tes_vte"), "O");
    EXPECT_EQ(unit(mondrel, "26010002", "tes_vte"), "L");
}

TEST_F(PoseDelete, AWholeConfirmationDeletedGivesEveryUnitBackTextLinesIncluded) {
    QV_gespose* w = confirmationWithLines();
    click(w, "Cmdquitlig");  // No to both questions
    ASSERT_TRUE(shown(w, "Frmopt"));
    // The window opened on an empty database keeps its deletion disabled until opened again.
    EXPECT_FALSE(find<QPushButton>(w, "cmdsup")->isEnabled());
    delete w;
    w = open();
    EXPECT_EQ(text(w, "txtno"), "000011");
    // Another year's confirmation of the same number and line keeps its unit.
    mondrel.execute("update strproduit set tes_vte = 'L', nbl_dep = '000011', imm_sam = '004', dat_vte = '10/10/2025' "
                    "where imm_art = '26010006'");
    messages->clear();
    click(w, "cmdsup");
    EXPECT_EQ(messages->texts(), QStringList{"Etes-vous sûr de vouloir supprimer cette confirmaton de pose ? "});
    EXPECT_EQ(units(mondrel, "tes_vte = 'L'"), 4);  // No: nothing changes
    messages->answer(ui::Answer::Yes);
    click(w, "cmdsup");
    EXPECT_EQ(units(mondrel, "num_dep = '101' and tes_vte = 'N' and nbl_dep = '' and imm_sam = ''"), 5);
    EXPECT_EQ(unit(mondrel, "26010006", "tes_vte"), "L");
    db::Database cdp = confirmations();
    EXPECT_EQ(cdp.scalar("select count(*) from strcdee").toInt(), 0);
    EXPECT_EQ(cdp.scalar("select count(*) from strcdel").toInt(), 0);
    EXPECT_FALSE(messages->texts().join("|").contains("suppression de cette ligne abandonnée"));
}

TEST_F(PoseDelete, AnInvoicedConfirmationCanBeNeitherChangedNorDeleted) {
    QV_gespose* w = confirmationWithLines();
    click(w, "Cmdquitlig");
    confirmations().execute("update strcdee set fac_cpt = 'T', numero_fac = '000321'");
    delete w;
    w = open();
    messages->clear();
    click(w, "CmdModifier");
    EXPECT_EQ(messages->last(), "Document facturé non modifiable");
    click(w, "cmdsup");
    EXPECT_EQ(messages->texts().last(), "Cette confirmation de pose a été facturée, impossible de la supprimer");
    EXPECT_EQ(messages->texts().size(), 2);
    EXPECT_EQ(units(mondrel, "tes_vte = 'L'"), 3);
}

TEST_F(PoseDelete, ANewConfirmationLeftWithoutLineIsDeleted) {
    QV_gespose* w = open();
    enterHeader(w);
    click(w, "Cmdajoutlig");
    click(w, "cmdAnnlig");
    click(w, "Cmdquitlig");
    EXPECT_EQ(messages->last(), "Aucune ligne sur ce document, nous le supprimons");
    EXPECT_EQ(confirmations().scalar("select count(*) from strcdee").toInt(), 0);
    EXPECT_EQ(confirmations().scalar("select count(*) from strcdel").toInt(), 0);
    EXPECT_EQ(gv().aig_ajout_doc, 0);
    EXPECT_TRUE(shown(w, "Frmopt"));
    // The number is not given back.
    EXPECT_EQ(inst->open("numerotation_cdp.mdb").scalar("select doc_num from strnumero where doc_aa = '2026'").toString(),
              "000011");
    w->close();
    settle();
    EXPECT_TRUE(windows.back().isNull());
}

// The boxes of a window that show a selection without being the box its focus is in.
QStringList selected_without_focus(const QWidget* w) {
    QStringList boxes;
    for (const QLineEdit* e : w->findChildren<QLineEdit*>())
        if (e->isVisible() && e->hasSelectedText() && e != w->focusWidget()) boxes << e->objectName();
    return boxes;
}

// A message box takes the activation from the window behind it, which stays in view: the seam
// puts a real window up in the message's place, notes what the window behind shows selected
// while the message is read, and takes it down.
class ActivatingMessages : public ui::MessageSeam {
public:
    ActivatingMessages(ui::MessageSeam* answers, const QWidget* behind) : answers_(answers), behind_(behind) {
        previous_ = ui::set_message_seam(this);
    }
    ~ActivatingMessages() override { ui::set_message_seam(previous_); }
    ui::Answer show(const ui::Message& message) override {
        {
            QWidget box;
            box.setWindowTitle(message.text);
            box.show();
            box.activateWindow();
            QTest::qWaitFor([&box] { return QApplication::activeWindow() == &box; }, 10000);
            shown[message.text] = selected_without_focus(behind_);
        }
        return answers_->show(message);
    }
    std::map<QString, QStringList> shown;

private:
    ui::MessageSeam* answers_;
    const QWidget* behind_;
    ui::MessageSeam* previous_ = nullptr;
};

TEST_F(PoseDelete, OnlyTheBoxWithTheFocusShowsASelectionWhenAnEmptyConfirmationIsRemoved) {
    QV_gespose* w = confirmationWithLines();
    click(w, "Cmdquitlig");
    enterHeader(w);
    click(w, "Cmdajoutlig");
    click(w, "cmdAnnlig");
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 10000));
    ActivatingMessages boxes(&*messages, w);
    QTest::mouseClick(find<QPushButton>(w, "Cmdquitlig"), Qt::LeftButton);
    const QString removed = "Aucune ligne sur ce document, nous le supprimons";
    ASSERT_EQ(messages->last(), removed);
    EXPECT_EQ(boxes.shown[removed], QStringList());
    w->activateWindow();  // the message closed, the window manager gives the window back its activation
    ASSERT_TRUE(QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 10000));
    settle();
    EXPECT_EQ(text(w, "txtno"), "000011");
    EXPECT_EQ(selected_without_focus(w), QStringList());
}

TEST_F(PoseDelete, TheWindowRefusesToCloseDuringAnEntry) {
    QV_gespose* w = open();
    click(w, "cmdajout");
    EXPECT_FALSE(w->close());
    EXPECT_EQ(messages->last(), "Veuillez terminer votre saisie");
    click(w, "cmdannule");
    EXPECT_TRUE(w->close());
}

TEST_F(PoseDelete, SupplierOrderProposalsGoToTheSupplierOrdersWindow) {
    auto& registry = WindowRegistry::instance();
    registry.add("QV_gesfoucde", [] { return new purchasing::QV_gesfoucde; });
    QV_gespose* w = confirmationWithLines();
    // The main depot's unit of the reference goes elsewhere: line 004 is not covered.
    mondrel.execute("update strproduit set num_dep = '002' where imm_art = '26010006'");
    messages->clear();
    messages->answer(ui::Answer::No);   // no transfer note
    messages->answer(ui::Answer::Yes);  // supplier orders
    click(w, "Cmdquitlig");
    EXPECT_EQ(messages->texts(), (QStringList{"Voulez-vous faire un Bon de Transfert automatique ? ",
                                              "Voulez-vous générer le(s) commande(s) fournisseurs en automatique ? "}));
    // Line 004 (1 unit of IMP100, renewed with an order) is proposed, and the supplier-orders
    // window makes its order from the proposal.
    EXPECT_EQ(gv().cre_auto, "000011");
    EXPECT_EQ(gv().num_orig, "");
    EXPECT_EQ(registry.requests().count("QV_gesfoucde"), 1);
    auto* orders = qobject_cast<purchasing::QV_gesfoucde*>(registry.loaded("QV_gesfoucde"));
    ASSERT_NE(orders, nullptr);
    windows.push_back(orders);
    EXPECT_EQ(find<QLineEdit>(orders, "Txtclt")->text(), "000001");
    EXPECT_EQ(find<QLineEdit>(orders, "txtrefc")->text(), "Confirmation 000011");
    EXPECT_EQ(gv().aig_modif_doc, 0);
    EXPECT_TRUE(shown(w, "Frmopt"));
}

TEST(PoseProposals, TheWholeQuantityOfALineTheMainDepotCannotCover) {
    Installation inst;
    db::Database m = inst.open("mondrel.mdb");
    PoseCompany::addUnits(m, "26010001", "A1", "L", "2027/01", "001", 1);
    PoseCompany::addUnits(m, "26010002", "A1", "L", "2027/01", "101", 4);  // another depot
    PoseCompany::addUnits(m, "26010010", "A2", "L", "2027/01", "001", 5);
    inst.signIn();
    db::Database tri = desk_work();
    tri.execute("insert into cdefrs (frs_confirm, frs_ref, frs_qte, frs_fourn) values ('000001', 'OLD', 1, '000009')");
    const std::vector<confirmations::ProposalLine> lines = {{"000011", "A1", "000001", 3}, {"000011", "A2", "000002", 2}};
    EXPECT_EQ(confirmations::propose_orders(m, tri, lines, false), 1);
    db::Recordset rs = tri.openRecordset("select * from cdefrs");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("frs_ref"), "A1");
    EXPECT_EQ(rs.number("frs_qte"), 3);
    EXPECT_EQ(rs.text("frs_fourn"), "000001");
    EXPECT_EQ(rs.text("frs_confirm"), "000011");
    rs.close();
    EXPECT_EQ(confirmations::propose_orders(m, tri, lines, true), 2);
}

TEST_F(PoseDelete, AnAutomaticTransferNoteIsHandedToTheDocumentsWindow) {
    auto& registry = WindowRegistry::instance();
    registry.add("QV_facges", [] { return documents::with_line_entry(documents::create_facges()); });
    QV_gespose* w = confirmationWithLines();
    messages->clear();
    messages->answer(ui::Answer::Yes);
    click(w, "Cmdquitlig");
    EXPECT_EQ(messages->texts().value(0), "Voulez-vous faire un Bon de Transfert automatique ? ");
    EXPECT_TRUE(w->isHidden());
    EXPECT_TRUE(shown(w, "cmdsuite_bt"));
    EXPECT_EQ(gv().num_orig, "000011");
    EXPECT_EQ(gv().clt_orig, "000100");
    EXPECT_EQ(gv().dos_orig, "DOS-77");
    EXPECT_EQ(gv().pat_orig, "DUPONT JEAN");
    EXPECT_EQ(gv().typ_doc, "BTR");
    EXPECT_EQ(registry.requests().count("QV_facges"), 1);
    QWidget* docs = registry.loaded("QV_facges");
    ASSERT_NE(docs, nullptr);
    windows.push_back(docs);
    EXPECT_EQ(find<QLineEdit>(docs, "txtcde")->text(), "000100");
    EXPECT_EQ(find<QLineEdit>(docs, "Txtfrn")->text(), "DOS-77");
    EXPECT_EQ(find<QLineEdit>(docs, "txtpat")->text(), "DUPONT JEAN");
    // Until "Retour aux Confirmations de Pose", the window stays in its entry.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(messages->last(), "Veuillez terminer votre saisie");
    desk_work().execute("delete from cdefrs");
    w->show();
    click(w, "cmdsuite_bt");
    EXPECT_EQ(gv().num_orig, "");
    EXPECT_TRUE(shown(w, "Frmopt"));
    EXPECT_FALSE(shown(w, "cmdsuite_bt"));
    EXPECT_EQ(gv().aig_ajout_doc, 0);
}

}  // namespace
}  // namespace kv::test::pose
