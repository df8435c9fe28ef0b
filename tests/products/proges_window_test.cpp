// The product window driven as a user does: browsing, searches, change, placement, deletion.
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "products/QV_proges.h"
#include "products/proges_entry_frame.h"
#include "products/proges_placement.h"
#include "shell/window_registry.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <QCoreApplication>
#include <QDate>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using kv::products::QV_proges;
using kv::test::click;
using kv::test::find;
using kv::test::type_into;
using kv::ui::Answer;

namespace {

// The operator enters the box and leaves it (its rule runs on the real focus loss).
void leave(QWidget* root, const QString& name) { kv::test::enter_and_leave(root, name); }

// Drives a real window for company ZJ and checks it from two sides: the widgets, and the rows read
// back through a separate database handle. Messages are captured and answered by script, so a test
// must queue its answer before the click that asks the question.
class ProgesWindow : public ::testing::Test {
protected:
    void SetUp() override {
        kv::test::reset_context();
        messages.emplace();
        inst = std::make_unique<kv::test::Installation>("ZJ", "SOCIETE TEST");
        inst->signIn();
        db = inst->open("mondrel.mdb");
        db.execute("insert into strfournis (fou_cod, fou_nom, fou_rglt) values ('000010', 'ORTHOFAB', '01')");
        db.execute("insert into strarticle (art_ref, art_li1, art_stk) values ('PTH-01', 'TIGE FEMORALE', 5), "
                   "('GEN-02', 'PLATEAU TIBIAL', 1)");
    }
    // A window that has already deleted itself leaves the QPointer null, and deleting null does
    // nothing. The window goes before the database handle is closed.
    void TearDown() override {
        delete w.data();
        db.close();
    }
    // The last argument fills fou_imm, the supplier's own number for the unit. The other columns
    // are the same for all units, so tests can check that a save left them alone: price 700,
    // certificate CERT, sterilisation 2024/06 with expiry 2029/05.
    void addUnit(const char* ann, const char* imm, const char* state, const char* extra = "") {
        db.execute(QStringLiteral("insert into strproduit (pro_ann, imm_art, ref_art, pro_li1, tes_vte, num_dep, "
                                  "fou_cde, num_liv, pro_pac, pro_mon, ino_cer, pie_art, fab_con, fab_cau, fou_imm, "
                                  "dat_ste, dat_per) values (?, ?, 'PTH-01', 'TIGE FEMORALE', ?, '001', '000010', "
                                  "'BL1', 700, 'EUR', 'CERT', 2, 'X', '004', ?, '2024/06', '2029/05')"),
                   {ann, imm, state, QString::fromLatin1(extra)});
    }
    QV_proges* open() {
        w = new QV_proges;
        w->show();
        return w;
    }
    void search(const QString& number) {
        type_into(w, "txtrecimm", number);
    }
    QString lbl(const char* name) { return find<QLabel>(w, name)->text(); }
    // Looks at the widget's own hidden flag, not at its parents: a box inside a hidden frame still
    // counts as shown here. Where the whole chain matters, a test asks isVisible instead.
    bool shown(const char* name) { return !find<QWidget>(w, name)->isHidden(); }
    QVariant field(const char* imm, const char* f) {
        return db.scalar(QStringLiteral("select %1 from strproduit where imm_art = ?").arg(f), {imm});
    }
    // Objects released with deleteLater are destroyed when their deferred event is delivered, and
    // no event loop runs here, so the events are sent by hand. The null test comes first because
    // the window may be gone by then.
    bool closed() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull() || !w->isVisible();
    }

    // Held in an optional so that SetUp can create it after the context has been reset; a plain
    // member would be built before SetUp runs.
    std::optional<kv::test::ScriptedMessages> messages;
    std::unique_ptr<kv::test::Installation> inst;
    kv::db::Database db;
    QPointer<QV_proges> w;
};

// A search pads the number, puts a century in front and takes the first unit at or after the
// result: 12346 becomes 2000012346, which does not exist, so 2000012350 is shown.
TEST_F(ProgesWindow, OpensOnThePanelAndSearchesByNumber) {
    addUnit("20", "00012345", "N");
    addUnit("20", "00012350", "N");
    addUnit("20", "99050001", "N");
    open();
    EXPECT_EQ(w->windowTitle(), "Gestion des Produits");
    EXPECT_TRUE(shown("Frame16"));
    EXPECT_FALSE(shown("Frame1"));
    EXPECT_FALSE(shown("Frmopt"));
    click(w, "cmdFirst");  // nothing shown yet but the selection holds the file
    search("12346");
    EXPECT_EQ(find<QLineEdit>(w, "txtrecimm")->text(), "00012346");
    EXPECT_EQ(w->cardKey(), "2000012350");  // the next number of the century
    EXPECT_EQ(lbl("Lblimm"), "2000012350");
    EXPECT_TRUE(shown("Frmopt"));
    EXPECT_EQ(lbl("Lbltrac1"), "Produit stocké au dépôt : 001");
    EXPECT_EQ(lbl("Lblfou"), "ORTHOFAB");
    EXPECT_TRUE(shown("Frame6"));
    EXPECT_EQ(lbl("Lbldatste"), "06/2024");
    // The unit has neither a supplier number nor a supplier reference, so the label keeps its
    // fixed words with nothing between them.
    EXPECT_EQ(lbl("lblfournis"), "(Four.: immat. " " / Réf. )");
    search("9905");  // zeros first, then the century: "20", and the next number of it
    EXPECT_EQ(find<QLineEdit>(w, "txtrecimm")->text(), "00009905");
    EXPECT_EQ(w->cardKey(), "2000012345");
    search("99050002");  // century "19": none, so the last unit of the file
    EXPECT_EQ(w->cardKey(), "2099050001");
    // Zero does not lead to the lowest number, although 9905 found 2000012345 a moment ago; the
    // card is still on the last unit.
    search("0");
    EXPECT_EQ(w->cardKey(), "2099050001");
    click(w, "CmdSuivant");  // on the last unit: stays
    EXPECT_EQ(w->cardKey(), "2099050001");
    click(w, "cmdFirst");
    EXPECT_EQ(w->cardKey(), "2000012345");
    click(w, "CmdPrecede");
    EXPECT_EQ(w->cardKey(), "2000012345");
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(ProgesWindow, ModifySavesOnlyTheCardFieldsAndCloses) {
    addUnit("20", "24060001", "N");
    open();
    search("24060001");
    click(w, "CmdModifier");
    // The shared flag is -1 while a modification is open and returns to 0 when it is refused or
    // cancelled.
    EXPECT_EQ(kv::gv().aig_modif_pro, -1);
    EXPECT_TRUE(shown("Frmmaj"));
    EXPECT_FALSE(shown("Frmopt"));
    type_into(w, "txtnumliv", "BL2024-77");
    // The price is typed with a decimal comma and must reach the database as the number 812.4.
    type_into(w, "txtpropac", "812,40");
    type_into(w, "txtlotart", "lot12");
    // Leaving the sterilisation box recomputes the expiry: 07/2024 gives 06/2029, which is then
    // saved without being typed.
    type_into(w, "Txtdatste", "07/2024");
    EXPECT_EQ(find<QLineEdit>(w, "Txtdatper")->text(), "06/2029");
    click(w, "cmdValide");
    // Checked before closed() because a refused entry would speak through a message, and its text
    // then explains the failure.
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->last().toStdString();
    EXPECT_TRUE(closed());
    EXPECT_EQ(field("24060001", "num_liv").toString(), "BL2024-77");
    EXPECT_DOUBLE_EQ(field("24060001", "pro_pac").toDouble(), 812.4);
    EXPECT_EQ(field("24060001", "lot_art").toString(), "LOT12");
    EXPECT_EQ(field("24060001", "dat_ste").toString(), "2024/07");
    EXPECT_EQ(field("24060001", "dat_per").toString(), "2029/06");
    // From here on the columns are ones the test never typed into; they must still hold what
    // addUnit wrote.
    EXPECT_EQ(field("24060001", "ino_cer").toString(), "CERT");
    EXPECT_EQ(field("24060001", "pie_art").toInt(), 2);
    EXPECT_EQ(field("24060001", "pro_mon").toString(), "EUR");
    EXPECT_EQ(field("24060001", "fab_con").toString(), "X");
    EXPECT_EQ(field("24060001", "fab_cau").toString(), "004");
}

TEST_F(ProgesWindow, AFailedSaveLeavesTheEntryOpenToRetryOrCancel) {
    addUnit("20", "24060001", "N");
    // The trigger makes any update of a unit abort, which stands in for a database failure during
    // the save.
    db.execute("create trigger kv_test_refuse before update on strproduit begin select raise(abort, 'panne'); end");
    open();
    search("24060001");
    click(w, "CmdModifier");
    type_into(w, "txtnumliv", "BL2");
    messages->clear();
    click(w, "cmdValide");
    EXPECT_EQ(messages->texts().size(), 1);
    // closed() also delivers pending deletions, so a window that had already scheduled its own end
    // would be caught here.
    EXPECT_FALSE(closed());
    EXPECT_TRUE(shown("Frmmaj"));
    // isVisible also requires the parents to be visible, so the operator can really reach both
    // buttons after the failure.
    EXPECT_TRUE(find<QWidget>(w, "cmdValide")->isVisible());
    EXPECT_TRUE(find<QWidget>(w, "cmdAnnule")->isVisible());
    EXPECT_EQ(field("24060001", "num_liv").toString(), "BL1");
    // The cause gone, the same entry is validated again.
    db.execute("drop trigger kv_test_refuse");
    messages->clear();
    click(w, "cmdValide");
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->last().toStdString();
    EXPECT_EQ(field("24060001", "num_liv").toString(), "BL2");
}

// A refused modification must undo its own start: the option panel is back, the flag is 0 and the
// card has not moved. A bad price is different, as the entry stays open and the stored 700 is
// untouched.
TEST_F(ProgesWindow, ModifyRefusesASoldUnitAndABadPrice) {
    addUnit("20", "24060001", "O");
    addUnit("20", "24060002", "N");
    open();
    search("24060001");
    click(w, "CmdModifier");
    EXPECT_EQ(messages->texts(), QStringList{"cette immatriculation n'est pas modifiable"});
    EXPECT_TRUE(shown("Frmopt"));
    EXPECT_EQ(kv::gv().aig_modif_pro, 0);
    EXPECT_EQ(w->cardKey(), "2024060001");
    messages->clear();
    search("24060002");
    click(w, "CmdModifier");
    type_into(w, "txtpropac", "douze");
    click(w, "cmdValide");
    EXPECT_EQ(messages->texts(), QStringList{"Prix d'achat incorrect"});
    EXPECT_FALSE(closed());
    EXPECT_DOUBLE_EQ(field("24060002", "pro_pac").toDouble(), 700);
}

TEST_F(ProgesWindow, PlacementOfASoldUnit) {
    addUnit("20", "24060001", "N");
    addUnit("20", "24060002", "O");
    open();
    search("24060001");
    click(w, "cmdpose");
    EXPECT_EQ(messages->texts(), QStringList{"Impossible..cette immatriculation n'est pas vendue"});
    EXPECT_TRUE(shown("Frmopt"));
    messages->clear();
    search("24060002");
    click(w, "cmdpose");
    EXPECT_TRUE(shown("txtregpat"));
    EXPECT_TRUE(shown("Frmmaj"));
    type_into(w, "txtregpat", "M. DURAND");
    type_into(w, "Txtregclt", "CLINIQUE DU PARC");
    // 31 February fills the mask with digits but is no date, so it tests the calendar check and
    // not just the format.
    find<kv::ui::DateEdit>(w, "Mskregdat")->setText("31/02/2025");
    leave(w, "Mskregdat");  // not a date: the mask is emptied again
    EXPECT_EQ(find<kv::ui::DateEdit>(w, "Mskregdat")->text(), "__/__/____");
    find<kv::ui::DateEdit>(w, "Mskregdat")->setText("14/05/2025");
    click(w, "cmdValide");
    EXPECT_TRUE(closed());
    EXPECT_EQ(field("24060002", "reg_pat").toString(), "M. DURAND");
    EXPECT_EQ(field("24060002", "reg_clt").toString(), "CLINIQUE DU PARC");
    EXPECT_EQ(field("24060002", "reg_dat").toString(), "14/05/2025");
    // Placement writes its own three columns; the delivery note and the certificate keep the
    // values from addUnit.
    EXPECT_EQ(field("24060002", "num_liv").toString(), "BL1");
    EXPECT_EQ(field("24060002", "ino_cer").toString(), "CERT");
}

TEST_F(ProgesWindow, DeletionLowersTheArticleStockAndShowsTheNextUnit) {
    addUnit("20", "24060001", "N");
    addUnit("20", "24060002", "O");
    addUnit("20", "24060003", "N");
    open();
    search("24060002");
    // The question comes before the state check, so even the sold unit needs a Yes to reach the
    // refusal, and two messages are expected in that order.
    messages->answer(Answer::Yes);
    click(w, "CmdSupprime");
    EXPECT_EQ(messages->texts(), (QStringList{"Etes-vous sûr de vouloir supprimer cette fiche ? ",
                                              "impossible de supprimer cette immatriculation"}));
    EXPECT_TRUE(field("24060002", "imm_art").isValid());
    messages->clear();
    search("24060001");
    messages->answer(Answer::No);
    click(w, "CmdSupprime");
    EXPECT_TRUE(field("24060001", "imm_art").isValid());
    messages->answer(Answer::Yes);
    click(w, "CmdSupprime");
    EXPECT_FALSE(field("24060001", "imm_art").isValid());
    // Of the three attempts so far, only the confirmed one on an N unit counts: 5 becomes 4, while
    // the refusal and the No leave the stock alone.
    EXPECT_EQ(db.scalar("select art_stk from strarticle where art_ref = 'PTH-01'").toInt(), 4);
    EXPECT_EQ(w->cardKey(), "2024060002");
    search("24060003");  // the last unit of the file: the card shows the new last one
    messages->answer(Answer::Yes);
    click(w, "CmdSupprime");
    EXPECT_EQ(w->cardKey(), "2024060002");
    EXPECT_EQ(db.scalar("select art_stk from strarticle where art_ref = 'PTH-01'").toInt(), 3);
}

TEST_F(ProgesWindow, LookupsByReferenceAndSupplierCodification) {
    addUnit("20", "24060001", "N", "F-77");
    addUnit("20", "24060002", "N", "F-77");
    addUnit("20", "24060003", "N", "00000077");
    addUnit("20", "24060004", "N", "00000077");
    addUnit("20", "24060005", "N", "00000077");
    // This unit alone gets an earlier expiry, so sorting by that column must bring it to the top:
    // 2028/01 comes before 2029/05.
    db.execute("update strproduit set dat_per = '2028/01' where imm_art = '24060004'");
    open();
    search("24060001");
    click(w, "Cmdref");
    auto* articles = find<kv::ui::DataGrid>(w, "DBGrid1");
    ASSERT_TRUE(shown("DBGrid1"));
    // The list is in reference order, not in order of insertion, so GEN-02 is row 0 and PTH-01 row
    // 1.
    articles->activateRow(0);  // GEN-02: no unit
    EXPECT_EQ(messages->texts(), QStringList{"Aucun produit pour la Référence : GEN-02"});
    EXPECT_EQ(w->selection().recordCount(), 0);
    click(w, "CmdSuivant");  // an empty selection: nothing
    EXPECT_EQ(w->cardKey(), "2024060001");
    click(w, "Cmdref");
    articles->activateRow(1);
    EXPECT_TRUE(shown("DBGrid2"));
    EXPECT_EQ(find<kv::ui::DataGrid>(w, "DBGrid2")->rowCountShown(), 5);
    find<kv::ui::DataGrid>(w, "DBGrid2")->activateRow(2);
    EXPECT_EQ(w->cardKey(), "2024060003");

    // 77 is padded to 00000077, which matches three units; the two stored as F-77 are not found.
    type_into(w, "txtrecimmlb", "77");
    auto* lb = find<kv::ui::DataGrid>(w, "DBGrid2lb");
    EXPECT_TRUE(shown("DBGrid2lb"));
    ASSERT_EQ(lb->rowCountShown(), 3);
    lb->clickHeader(10);  // "Péremption"
    EXPECT_EQ(lb->rowCountShown(), 3);
    EXPECT_EQ(lb->valueAt(0, "imm_art").toString(), "24060004");
    lb->activateRow(1);
    EXPECT_FALSE(shown("DBGrid2lb"));
    // Picking a row leaves a selection of five units, not just the three the search had listed.
    EXPECT_EQ(w->selection().recordCount(), 5);

    type_into(w, "txtrecimmlb", "123");  // no unit: nothing, the card stays
    EXPECT_EQ(w->selection().recordCount(), 0);
    // The one message is the earlier one about GEN-02; this search added none.
    EXPECT_EQ(messages->texts().size(), 1);
}

TEST_F(ProgesWindow, SupplierLookupOnlyWhileModifying) {
    addUnit("20", "24060001", "N");
    open();
    search("24060001");
    click(w, "Cmdfou");
    EXPECT_FALSE(shown("DBGrid3"));
    click(w, "CmdModifier");
    // An unknown code opens the supplier list without a click on Cmdfou; picking a row then
    // replaces the code and the name together.
    type_into(w, "txtfoucde", "999999");
    EXPECT_EQ(lbl("Lblfou"), "Ce code n'existe pas");
    auto* suppliers = find<kv::ui::DataGrid>(w, "DBGrid3");
    ASSERT_TRUE(shown("DBGrid3"));
    suppliers->activateRow(0);
    EXPECT_EQ(find<QLineEdit>(w, "txtfoucde")->text(), "000010");
    EXPECT_EQ(lbl("Lblfou"), "ORTHOFAB");
    EXPECT_EQ(field("24060001", "fou_cde").toString(), "000010");
    click(w, "cmdAnnule");
    EXPECT_TRUE(shown("Frmopt"));
    EXPECT_EQ(kv::gv().aig_modif_pro, 0);
}

// The load reads the strconform table. Its loss must end in one message with open() still
// returning, not in an exception; the rest of the text is not compared, just its opening words.
TEST_F(ProgesWindow, LoadWithoutConformityHistoryReportsTheError) {
    db.execute("drop table strconform");
    open();
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->last().startsWith("L'erreur suivante s'est produite:"));
}

TEST_F(ProgesWindow, AfterAStockEntryZjSeesTheFirstUnitCreated) {
    addUnit("20", "24060001", "N");
    // art_ste is N, so the entry below can be validated without sterilisation or expiry months.
    db.execute("insert into strarticle (art_ref, art_li1, art_typ, art_ste, art_aig, art_fou, art_dpa, art_pv1, "
               "art_tar, art_nho, art_stk) values ('PTH-03', 'TIGE COURTE', 'N', 'N', 'O', '000010', 650, 900, 'H', "
               "'CE0459', 0)");
    // The depot is added when the installation does not already have it, which avoids a second row
    // with the same code.
    if (!db.scalar("select 1 from strparam where cod_par = 'D' and num_par = '001'").isValid())
        db.execute("insert into strparam (cod_par, num_par, lib_par) values ('D', '001', 'DEPOT PRINCIPAL')");
    open();
    click(w, "cmdajoutmvt");
    EXPECT_EQ(kv::gv().aig_ajout_pro, -1);
    EXPECT_FALSE(shown("Frmopt"));
    auto* entry = w->findChild<kv::products::ProgesEntryFrame*>();
    // An assertion that stops the test, because the pointer is dereferenced further down.
    ASSERT_NE(entry, nullptr);
    // Three identical units of an article that is not sterilised, entered as the operator does.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    type_into(w, "Txtrefstk", "PTH-03");
    type_into(w, "txtdepstk", "001");
    type_into(w, "Txtnumpro", "3");
    type_into(w, "Txtnlivstk", "BL5");
    type_into(w, "Mskdlivstk", today);
    type_into(w, "Mskdlvstk", today);
    type_into(w, "Mskdcdestk", today);
    type_into(w, "Txtfoustk", "10");
    type_into(w, "Txtpacstk", "650");
    type_into(w, "txtlotartstk", "L2");
    // The validation button must have appeared before it is clicked; if it has not, the test stops
    // here and does not go on to count units.
    ASSERT_TRUE(shown("Cmdvalstk"));
    click(w, "Cmdvalstk");
    const QStringList made = entry->createdNumbers();
    ASSERT_EQ(made.size(), 3) << messages->texts().join(" | ").toStdString();
    // If first and last were the same number, the next check could not tell which of them the
    // window shows.
    ASSERT_NE(made.front(), made.back());
    // The window shows the first unit of the entry, not the last one.
    EXPECT_EQ(w->cardKey(), "20" + made.front());
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid during the call.
    EXPECT_EQ(field(made.front().toLatin1().constData(), "lot_art").toString(), "L2");
    EXPECT_TRUE(shown("Frmopt"));
    EXPECT_EQ(kv::gv().aig_ajout_pro, 0);
}

TEST_F(ProgesWindow, StockMovementsViewClosesTheWindowAndAsksForTheSelection) {
    // The registry is shared by the whole program, so a request left by an earlier test could
    // otherwise satisfy the last check.
    kv::WindowRegistry::instance().clearRequests();
    open();
    click(w, "Cmdvisustk");
    EXPECT_TRUE(closed());
    EXPECT_TRUE(kv::WindowRegistry::instance().requests().contains("QV_proedt"));
}

TEST_F(ProgesWindow, DemoRecordsPlacementsOnSoldUnits) {
    addUnit("20", "24060001", "O");
    addUnit("20", "24060002", "N");
    // Both units get a client and a sale date, so state O is the one thing that can earn the first
    // a placement. Its client and date are copied from the sale.
    db.execute("update strproduit set clt_vte = '000042', dat_vte = '02/02/2026'");
    kv::products::fill_demo_proges(inst->paths());
    EXPECT_FALSE(field("24060001", "reg_pat").toString().isEmpty());
    EXPECT_EQ(field("24060001", "reg_clt").toString(), "000042");
    EXPECT_EQ(field("24060001", "reg_dat").toString(), "02/02/2026");
    EXPECT_TRUE(field("24060002", "reg_pat").toString().isEmpty());
}

TEST_F(ProgesWindow, MonthChecksOnTheCard) {
    addUnit("20", "24060001", "N");
    open();
    search("24060001");
    EXPECT_TRUE(shown("Cmdimmlb"));  // ZJ sees the supplier codification
    EXPECT_TRUE(shown("Cmdreflb"));
    click(w, "CmdModifier");
    // The refused month is replaced by the one derived from the sterilisation, 06/2024 giving
    // 05/2029, whereas a bad sterilisation month below empties its box.
    type_into(w, "Txtdatper", "05/2024");  // before the sterilisation month 06/2024
    EXPECT_EQ(messages->texts(), QStringList{"date péremption incorrecte"});
    EXPECT_EQ(find<QLineEdit>(w, "Txtdatper")->text(), "05/2029");
    messages->clear();
    type_into(w, "Txtdatste", "13/2024");
    EXPECT_EQ(messages->texts(), QStringList{"date stérilisation incorrecte"});
    EXPECT_EQ(find<QLineEdit>(w, "Txtdatste")->text(), "__/____");
}

// Builds its own installation because the fixture is fixed on company ZJ and this test needs JX.
TEST(ProgesCompany, CodificationButtonsOnlyForTheirCompanies) {
    kv::test::reset_context();
    kv::test::ScriptedMessages messages;
    kv::test::Installation inst("JX", "SOCIETE TEST");
    inst.signIn();
    inst.open("mondrel.mdb").execute(
        "insert into strproduit (pro_ann, imm_art, ref_art, tes_vte, num_dep, fam_dep, pro_ean) "
        "values ('20', '24060001', 'PTH-01', 'N', '001', '12', ' ')");
    auto* w = new QV_proges;
    w->show();
    type_into(w, "txtrecimm", "24060001");
    EXPECT_TRUE(find<QWidget>(w, "Cmdimmlb")->isHidden());
    EXPECT_TRUE(find<QWidget>(w, "Cmdreflb")->isHidden());
    EXPECT_TRUE(find<QWidget>(w, "lblfournis")->isHidden());
    EXPECT_EQ(find<QLabel>(w, "Lbltrac1")->text(), "Produit stocké au dépôt : 001(famille: 12)");
    EXPECT_FALSE(find<QWidget>(w, "lblgencode")->isHidden());  // JX: shown, empty for a blank code
    EXPECT_EQ(find<QLabel>(w, "lblgencode")->text(), "");
    // Deleted by hand so that the window goes before the installation and the scripted messages,
    // which end with the scope.
    delete w;
}

}  // namespace
