// A stored document from the list: the questions of the row activation, the opening, the
// print hand-off and the withdrawal of proformas and client orders.
#include "documents/facges_rules.h"
#include "platform/ui/dateedit.h"
#include "tests/documents/facges_fixture.h"
#include "tests/support/entry_desk.h"

using kv::gv;
using kv::test::FacgesFixture;
using kv::test::find;
using kv::ui::Answer;

namespace {

// Drives stored documents through the window's list and then checks the screen, the files and the
// registry. requests() gives the names of the windows asked for, so last() tells which edition a
// print hand-off chose and an empty list shows that nothing was printed.
class FacgesOpen : public FacgesFixture {
protected:
    QStringList requests() const { return kv::WindowRegistry::instance().requests(); }
};

TEST_F(FacgesOpen, OpeningRestoresTheHeaderAndTheLines) {
    client("000100", "CLINIQUE DU PARC");
    // Depot and discount are set on the client, since the opened header is expected to show them
    // in txtdep and txtremc.
    db.execute("update strclient set clt_dep = '120', clt_rem = '3' where clt_cod = '000100'");
    // Two entries of both families, and the document takes the second of each (002 and NOS). A
    // combo left on the other entry would show MARTIN or FRANCE POSTE and fail the test.
    param("R", "001", "MARTIN");
    param("R", "002", "DUPONT");
    param("E", "FP", "FRANCE POSTE");
    param("E", "NOS", "NOS SOINS");
    Doc d = number("000321");
    d.lines = 3;
    doc("vente.mdb", d);
    inst->open("vente.mdb").execute("update strface set fac_rep = '002', fac_trs = 'NOS', fac_port = 12.5 where fac_no = '000321'");
    // A second document makes the list longer than one row. The higher number is listed first, so
    // record 0 is 000322 and record 1 is 000321. It also gives meaning to the later check that the
    // list has shrunk to the opened document.
    doc("vente.mdb", number("000322"));
    open("FAC");
    list()->setCurrentRecord(1);  // the single click names the document for printing
    EXPECT_EQ(gv().num_doc, "000321");
    // No answer is queued here: a question without a scripted answer gets No, and No to printing
    // leads on to the opening.
    activate("000321");
    // Right "O", an invoice: the print question only, then the opening.
    EXPECT_EQ(messages->texts(), QStringList{"Voulez-vous imprimer ce document ? (non-> modifer/supprimer)"});
    EXPECT_TRUE(shown("Frame100"));
    EXPECT_EQ(w->selected_tab(), 0);
    // The state of an entry on a stored document: aig_modif is -1 and aig_ajout stays 0 because
    // nothing new is being created. aig_affi "N" means it can be changed; a transferred document
    // opens with "O" and is only shown.
    EXPECT_EQ(gv().aig_modif, -1);
    EXPECT_EQ(gv().aig_ajout, 0);
    EXPECT_EQ(w->aig_affi, "N");
    EXPECT_EQ(text("txtno"), "000321");
    EXPECT_EQ(text("txtaa"), "2026");
    EXPECT_EQ(text("txtcde"), "000100");
    EXPECT_EQ(text("txtnom"), "CLINIQUE DU PARC");
    EXPECT_EQ(text("txtl1"), "12 RUE DES LILAS");
    EXPECT_EQ(find<kv::ui::DateEdit>(w, "Mskfdat")->text(), "15/03/2026");
    EXPECT_EQ(find<kv::ui::DateEdit>(w, "Mskedat")->text(), "15/04/2026");
    EXPECT_EQ(text("Txtfrn"), "CDE-77");
    EXPECT_EQ(text("Txtrep"), "002");
    EXPECT_EQ(find<QComboBox>(w, "Combo16")->currentText(), "002 # DUPONT");
    EXPECT_EQ(text("txtchr"), "000");  // stored "000", no surgeon of that code: first entry
    EXPECT_EQ(find<QComboBox>(w, "Combo4")->currentText(), "NOS # NOS SOINS");
    // Stored as 12.5 and shown with a decimal comma.
    EXPECT_EQ(text("Txtport"), "12,5");
    EXPECT_EQ(text("txtdep"), "120");
    EXPECT_EQ(text("txtremc"), "3");
    EXPECT_EQ(text("txtpat"), "DURAND");
    EXPECT_EQ(w->txtsai, "EUR");
    EXPECT_EQ(w->anc_rglt, "01");
    EXPECT_EQ(w->txtanccde, "000100");
    EXPECT_TRUE(find<QRadioButton>(w, "Option2_1")->isChecked());
    // The client and number are locked; the list holds the one document.
    EXPECT_FALSE(find<QLineEdit>(w, "txtcde")->isEnabled());
    EXPECT_FALSE(find<QLineEdit>(w, "txtno")->isEnabled());
    EXPECT_FALSE(find<QComboBox>(w, "Combo10")->isEnabled());
    EXPECT_EQ(listed(), QStringList{"000321"});
    // The lines of the invoice, without the placeholder.
    auto* lines = find<kv::ui::DataGrid>(w, "DBGrid4");
    ASSERT_EQ(lines->rowCountShown(), 3);
    EXPECT_EQ(lines->valueAt(0, "fac_lg").toString(), "001");
    EXPECT_EQ(lines->valueAt(2, "fac_lg").toString(), "003");
}

// The right decides both which questions come and how they are worded. "O" offers deletion for DEV
// and CDE but not for LIV, although the print question still mentions it there; "N" asks about
// printing with a shorter text; an empty right asks nothing and opens at once.
TEST_F(FacgesOpen, QuestionsOfTheRowActivationByRightAndKind) {
    struct Case {
        const char* right;
        const char* kind;
        const char* file;
        QStringList asked;
    } cases[] = {
        {"O", "DEV", "devis.mdb",
         {"Voulez-vous imprimer ce document ? (non-> modifer/supprimer)", "Voulez-vous supprimer ce document ? (non-> modifier)"}},
        {"O", "CDE", "commande.mdb",
         {"Voulez-vous imprimer ce document ? (non-> modifer/supprimer)", "Voulez-vous supprimer ce document ? (non-> modifier)"}},
        {"O", "LIV", "bonliv.mdb", {"Voulez-vous imprimer ce document ? (non-> modifer/supprimer)"}},
        {"N", "DEV", "devis.mdb", {"Voulez-vous imprimer ce document ? (non-> modifer)"}},
        {"", "DEV", "devis.mdb", {}},
    };
    // The same number can stand in all three files because each kind has its own; the kind given
    // to open() picks the one that is read.
    doc("devis.mdb", number("000010"));
    doc("commande.mdb", number("000010"));
    doc("bonliv.mdb", number("000010"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.right) + c.kind);
        gv().droit_supp_doc = QString::fromLatin1(c.right);
        open(QString::fromLatin1(c.kind));
        // Drops whatever the opening of the window may have said, so the comparison covers the
        // activation alone.
        messages->clear();
        activate("000010");
        EXPECT_EQ(messages->texts(), c.asked);
        EXPECT_TRUE(shown("Frame100"));  // No to everything opens the document
        EXPECT_EQ(gv().aig_modif, -1);
        // The next case must start from a new window, not from one still holding an opened
        // document.
        delete w.data();
    }
    // 'T' in fac_cpt is the mark a withdrawal leaves. None may appear, as the deletion questions
    // were answered No.
    EXPECT_EQ(count("devis.mdb", "select count(*) from strface where fac_cpt = 'T'"), 0);
}

TEST_F(FacgesOpen, PrintHandOffSetsTheRangeAndOpensTheEditionByName) {
    doc("bonliv.mdb", number("000042"));
    open("LIV");
    // Answers are used up in the order they are queued, so they must follow the order of the
    // questions.
    messages->answer(Answer::Yes);  // print
    messages->answer(Answer::No);   // no barcode
    activate("000042");
    EXPECT_EQ(messages->texts(), (QStringList{"Voulez-vous imprimer ce document ? (non-> modifer/supprimer)",
                                              "Edition Code Barre? "}));
    EXPECT_EQ(gv().num_doc, "000042");
    // The edition prints a range of numbers; for one document both ends are the same, here 000042
    // to 000042.
    EXPECT_EQ(gv().num_deb, "000042");
    EXPECT_EQ(gv().num_fin, "000042");
    EXPECT_EQ(gv().mode_edt, "EDT");
    EXPECT_EQ(gv().typ_doc, "LIV");
    EXPECT_EQ(requests().last(), "QV_docedtKstr");  // company QX, not TAMBRIX, no barcode
    EXPECT_FALSE(shown("Frame100"));  // the window stays on its list
}

// Replaces the fixture's company code, so that the route for CH is tested through the window
// itself and not just through edition_for.
class FacgesPrintCH : public FacgesFixture {
protected:
    QString companyCode() const override { return QStringLiteral("CH"); }
};

TEST_F(FacgesPrintCH, TheSwissCompanyIsNeverAskedTheBarcodeQuestion) {
    doc("vente.mdb", number("000042"));
    open("FAC");
    // One answer is enough here. A barcode question would still show up, as a second text in the
    // comparison below.
    messages->answer(Answer::Yes);
    activate("000042");
    EXPECT_EQ(messages->texts(), QStringList{"Voulez-vous imprimer ce document ? (non-> modifer/supprimer)"});
    EXPECT_EQ(kv::WindowRegistry::instance().requests().last(), "QV_docCH");
}

TEST(FacgesPrintRouting, EditionByKindCompanyAndAnswer) {
    using kv::documents::facges::edition_for;
    using kv::documents::facges::needs_barcode_question;
    // A yes to the barcode gives QV_docbarre for TAMBRIX and QV_docbarreKstr for other names.
    // Without it CH goes to QV_docCH, ZK has its own edition for FAC alone, and LIV for QX depends
    // on the name. The archive rows LIH and BTH fall back to QV_docedt even for CH, and LIH does
    // so even when the barcode flag is true.
    const struct {
        const char* kind;
        const char* ste;
        const char* name;
        bool barcode;
        const char* edition;
    } rows[] = {
        {"LIV", "CH", "X", false, "QV_docCH"},
        {"FAC", "QX", "TAMBRIX", true, "QV_docbarre"},
        {"FAC", "JV", "AUTRE", true, "QV_docbarreKstr"},
        {"FAH", "ZK", "AUTRE", true, "QV_docbarreKstr"},
        {"LIV", "QX", "TAMBRIX", false, "QV_docedt"},
        {"LIV", "QX", "AUTRE", false, "QV_docedtKstr"},
        {"FAC", "ZK", "AUTRE", false, "QV_docZK"},
        {"LIV", "ZK", "AUTRE", false, "QV_docedt"},
        {"FAH", "ZK", "AUTRE", false, "QV_docedt"},
        {"DEV", "ZK", "AUTRE", false, "QV_docedt"},
        {"DEV", "QX", "AUTRE", false, "QV_docedt"},
        {"BTR", "CH", "X", false, "QV_docCH"},
        {"CDE", "JV", "X", false, "QV_docedt"},
        // Archives go only to editions that open them.
        {"LIH", "JV", "AUTRE", true, "QV_docedt"},
        {"LIH", "QX", "TAMBRIX", true, "QV_docedt"},
        {"LIH", "CH", "X", false, "QV_docedt"},
        {"BTH", "CH", "X", false, "QV_docedt"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.kind) + " " + r.ste + " " + r.name);
        EXPECT_EQ(edition_for(r.kind, r.ste, r.name, r.barcode), QString::fromLatin1(r.edition));
    }
    // The question has to agree with the routing: LIH gets the same edition whatever the answer,
    // so asking would be pointless, while FAH does have a barcode edition.
    EXPECT_TRUE(needs_barcode_question("FAH", "QX"));
    EXPECT_FALSE(needs_barcode_question("BTH", "QX"));
    EXPECT_FALSE(needs_barcode_question("LIH", "QX"));
    EXPECT_FALSE(needs_barcode_question("FAC", "CH"));
    EXPECT_FALSE(needs_barcode_question("DEV", "QX"));
}

TEST_F(FacgesOpen, WithdrawingAProformaKeepsItsHeaderAndPlaceholder) {
    Doc d = number("000077");
    d.lines = 3;
    doc("devis.mdb", d);
    doc("devis.mdb", number("000078"));
    open("DEV");
    // A withdrawal takes three answers: No to printing, Yes to deleting, Yes to the confirmation
    // that names the number.
    messages->answer(Answer::No);   // print
    messages->answer(Answer::Yes);  // delete
    messages->answer(Answer::Yes);  // sure
    activate("000077");
    EXPECT_EQ(messages->texts(), (QStringList{"Voulez-vous imprimer ce document ? (non-> modifer/supprimer)",
                                              "Voulez-vous supprimer ce document ? (non-> modifier)",
                                              "êtes-vous sûr de vouloir supprimer ce document n° 000077 ?",
                                              "impression du document"}));
    EXPECT_EQ(inst->open("devis.mdb").scalar("select fac_cpt from strface where fac_no = '000077'").toString(), "T");
    EXPECT_EQ(count("devis.mdb", "select count(*) from strfacl where fac_no = '000077'"), 1);
    EXPECT_EQ(inst->open("devis.mdb").scalar("select fac_lg from strfacl where fac_no = '000077'").toString(), "000");
    // Printed, without the barcode question, then the list again with the document in it.
    EXPECT_EQ(gv().num_deb, "000077");
    EXPECT_EQ(kv::WindowRegistry::instance().requests().last(), "QV_docedt");
    // The withdrawn document stays in the list, told apart by its fac_cpt alone.
    EXPECT_EQ(listed(), (QStringList{"000078", "000077"}));
    EXPECT_EQ(listed("fac_cpt"), (QStringList{"N", "T"}));
    EXPECT_FALSE(shown("Frame100"));

    // Again on the withdrawn document: marked again, no line left to delete.
    messages->clear();
    // The whole series of answers is queued again because a document already marked 'T' is asked
    // the same questions. The placeholder does not count as a line, so the window says that none
    // is left and the row count stays at 1.
    messages->answer(Answer::No);
    messages->answer(Answer::Yes);
    messages->answer(Answer::Yes);
    activate("000077");
    EXPECT_TRUE(messages->texts().contains("Ce document n'a plus de ligne"));
    EXPECT_EQ(count("devis.mdb", "select count(*) from strfacl where fac_no = '000077'"), 1);
}

// A proforma or a client order in entry at a live desk (another process of the program) is not
// withdrawn: the desk is named and its lines stay; once that desk is done, it is withdrawn.
TEST_F(FacgesOpen, ADocumentInEntryAtALiveDeskIsNotWithdrawn) {
    struct Case {
        const char* kind;
        const char* file;
        const char* text;
    };
    // Both kinds that can be withdrawn are tried, since the refusal names the document differently
    // for each. %1 is filled with this machine's name, as the other process runs on the same host.
    for (const Case& c : {Case{"DEV", "devis.mdb", "La proforma 000077 est en cours de saisie sur le poste %1 (claire) : "
                                                   "elle ne peut pas être supprimée tant que sa saisie n'y est pas terminée."},
                          Case{"CDE", "commande.mdb", "La commande 000077 est en cours de saisie sur le poste %1 (claire) : "
                                                      "elle ne peut pas être supprimée tant que sa saisie n'y est pas "
                                                      "terminée."}}) {
        SCOPED_TRACE(c.kind);
        Doc d = number("000077");
        d.lines = 2;
        doc(c.file, d);
        kv::test::EntryDesk desk;
        ASSERT_TRUE(desk.hold(gv().chemin_app, "claire", "000077", 0, c.kind));
        // The withdrawal that ends the first pass also prints. Without this the check for no
        // requests would fail on the second pass.
        kv::WindowRegistry::instance().clearRequests();
        open(c.kind);
        messages->clear();
        // Two answers only: the refusal comes before the confirmation, so that question is never
        // reached.
        messages->answer(Answer::No);   // print
        messages->answer(Answer::Yes);  // delete
        activate("000077");
        EXPECT_EQ(messages->texts(), (QStringList{"Voulez-vous imprimer ce document ? (non-> modifer/supprimer)",
                                                  "Voulez-vous supprimer ce document ? (non-> modifier)",
                                                  QString::fromUtf8(c.text).arg(kv::db::this_host())}));
        // Two lines and the placeholder make three rows, all still there.
        EXPECT_EQ(count(c.file, "select count(*) from strfacl where fac_no = '000077'"), 3);
        EXPECT_EQ(inst->open(c.file).scalar("select fac_cpt from strface where fac_no = '000077'").toString(), "N");
        EXPECT_TRUE(kv::WindowRegistry::instance().requests().isEmpty());
        // The desk must have finished before the retry. The same activation then gets as far as
        // the confirmation, which is why three answers are queued this time.
        EXPECT_EQ(desk.finish(), 0);
        messages->clear();
        messages->answer(Answer::No);
        messages->answer(Answer::Yes);
        messages->answer(Answer::Yes);
        activate("000077");
        EXPECT_EQ(inst->open(c.file).scalar("select fac_cpt from strface where fac_no = '000077'").toString(), "T");
        // The pointer is tested first because it becomes null if the window has already gone.
        if (w) delete w.data();
        inst->open(c.file).execute("delete from strface");
        inst->open(c.file).execute("delete from strfacl");
    }
}

TEST_F(FacgesOpen, AnsweringNoToTheConfirmationChangesNothing) {
    Doc d = number("000077");
    d.lines = 2;
    doc("commande.mdb", d);
    open("CDE");
    messages->answer(Answer::No);
    messages->answer(Answer::Yes);
    // The last No stops the withdrawal before anything is written. The lines, the 'N' mark and the
    // list stay as they were, and the printing that follows a completed withdrawal does not start.
    messages->answer(Answer::No);
    activate("000077");
    EXPECT_EQ(count("commande.mdb", "select count(*) from strfacl where fac_no = '000077'"), 3);
    EXPECT_EQ(inst->open("commande.mdb").scalar("select fac_cpt from strface where fac_no = '000077'").toString(), "N");
    EXPECT_FALSE(shown("Frame100"));
    EXPECT_EQ(listed(), QStringList{"000077"});
    EXPECT_TRUE(kv::WindowRegistry::instance().requests().isEmpty());
}

TEST_F(FacgesOpen, OnlyProformasAndClientOrdersCanBeWithdrawn) {
    Doc d = number("000090");
    d.lines = 2;
    doc("bonliv.mdb", d);
    open("LIV");
    // Even called directly, the deletion refuses a delivery note, and a user without the right.
    list()->setCurrentRecord(0);
    // Calling the handler directly skips the questions of the activation, so this shows that the
    // handler checks for itself. Here the right is "O" and the kind is what is refused; below, the
    // kind is allowed and the right is missing.
    w->CmdSupprime_Click();
    EXPECT_EQ(messages->last(), "Vous n'avez pas l'habilitation pour supprimer ce document.");
    delete w.data();
    doc("devis.mdb", d);
    gv().droit_supp_doc = QStringLiteral("N");
    open("DEV");
    list()->setCurrentRecord(0);
    w->CmdSupprime_Click();
    EXPECT_EQ(messages->last(), "Vous n'avez pas l'habilitation pour supprimer ce document.");
    EXPECT_EQ(count("bonliv.mdb", "select count(*) from strfacl where fac_no = '000090'"), 3);
    EXPECT_EQ(count("devis.mdb", "select count(*) from strfacl where fac_no = '000090'"), 3);
}

TEST_F(FacgesOpen, AnOpenedDocumentOfAnotherBandIsRefused) {
    // With the zone PEV in force the list keeps 250001 and drops 150001. The ASSERT confirms this
    // filter before the test goes round it.
    zone("PEV");
    gv().droit_zone = QStringLiteral("O");
    gv().zone_profil = QStringLiteral("PEV");
    gv().user_abr = QStringLiteral("PEV");
    doc("devis.mdb", number("250001"));
    doc("devis.mdb", number("150001"));
    open("DEV");
    ASSERT_EQ(listed(), QStringList{"250001"});
    // The list grid pointed at a document of another zone (as a hand-off could): refused.
    w->Data3.set(w->Db2, "select * from strface where fac_no = '150001'");
    w->Data3.refresh();
    list()->setCurrentRecord(0);
    messages->clear();
    // The handler has to check the zone of the current record again and cannot rely on the list's
    // filter. The refusal comes before any edition is requested.
    w->cmdedit_Click();
    EXPECT_EQ(messages->texts(), QStringList{"Ce document n'est pas dans votre zone commerciale : accès refusé."});
    EXPECT_TRUE(kv::WindowRegistry::instance().requests().isEmpty());
}

}  // namespace

namespace {

TEST_F(FacgesOpen, AQxDocumentPrintedForAConfirmationClosesTheWindow) {
    doc("bontrs.mdb", number("000031"));
    open("BTR");
    // These two values mark a print that belongs to a confirmation. With them set the window
    // closes after the hand-off, where an ordinary print leaves it on its list.
    gv().num_orig = QStringLiteral("000777");
    gv().cre_auto = QStringLiteral("O");
    list()->setCurrentRecord(0);
    w->cmdedit_Click();
    // The window's end is read only after settle(), once the closing has run its course and w has
    // become null.
    kv::test::settle();
    EXPECT_EQ(kv::WindowRegistry::instance().requests().last(), "QV_docedt");
    EXPECT_TRUE(w.isNull());
    // The flag is emptied once used, so it does not carry over to a later print.
    EXPECT_TRUE(gv().cre_auto.isEmpty());
}

}  // namespace
