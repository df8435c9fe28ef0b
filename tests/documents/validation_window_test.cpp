// A delivery note and a transfer note with tracked lots, from their entry to their invoice, in
// the documents window as the operator drives it: the final commit and its print hand-off, the
// invoicing from the invoice's footer with its sub-headers and copied lines, the units sold on
// the invoice, and a credit note that takes a unit back. A failure in the middle of an
// integration leaves nothing half-written and a retry completes it once.
#include "tests/documents/validation_fixture.h"

#include "tests/support/entry_desk.h"

#include <QHeaderView>
#include <QTest>

namespace kv::test::validation {
namespace {

using ui::Answer;

class ValidationWindow : public ValidationFixture {};

TEST_F(ValidationWindow, DeliveryNoteFromEntryToInvoiceThenACreditNote) {
    ScriptedMessages msgs;
    // --- the delivery note: entry, footer, close (final commit and print).
    openWindow("LIV");
    startDocument("1");
    toLines();
    ASSERT_EQ(text("txtno"), "000001");
    trackedLine(3, "LA");
    ASSERT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(units("tes_vte = 'L' AND num_vte = '000001' AND num_dep = '101' AND fou_sam = '003'"), 3);
    toFooter();
    EXPECT_TRUE(shown("Frame9"));
    closeWindow();
    EXPECT_EQ(msgs.texts(), QStringList{"Edition Code Barre? "});
    EXPECT_TRUE(requested("QV_docedtKstr"));
    EXPECT_EQ(gv().num_doc, "000001");
    EXPECT_EQ(gv().num_deb, "000001");
    EXPECT_EQ(gv().num_fin, "000001");
    EXPECT_EQ(gv().mode_edt, "EDT");
    EXPECT_TRUE(shown("Frame200"));  // back on the list
    EXPECT_EQ(gv().aig_modif, 0);
    EXPECT_EQ(gv().aig_ajout, 0);
    EXPECT_DOUBLE_EQ(headerField("LIV", "000001", "fac_ht").toDouble(), 300);
    EXPECT_EQ(headerField("LIV", "000001", "fac_cpt").toString(), "N");

    // --- the invoice takes it over from its footer.
    numberFrom("FAC", "000039");
    openWindow("FAC");
    msgs.clear();
    startDocument("1");
    toLines();
    ASSERT_EQ(text("txtno"), "000040");
    msgs.answer(Answer::Yes);  // Voulez-vous facturer un Bon de Livraison ?
    toFooter();
    ASSERT_TRUE(shown("DBGrid5")) << msgs.texts().join("|").toStdString();
    EXPECT_FALSE(shown("Frame9"));
    auto* g5 = grid("DBGrid5");
    ASSERT_EQ(g5->rowCountShown(), 1);
    EXPECT_EQ(g5->valueAt(0, "fac_no").toString(), "000001");
    EXPECT_EQ(g5->windowTitle(), "Les Bons de Livraison non facturés");
    // Each heading reads whole above its column, the note's date among them.
    for (int c = 0; c < g5->model()->columnCount(); ++c)
        EXPECT_GE(g5->columnWidth(c), g5->horizontalHeader()->sectionSizeHint(c))
            << g5->model()->headerData(c, Qt::Horizontal).toString().toStdString();
    EXPECT_EQ(g5->model()->headerData(8, Qt::Horizontal).toString(), "Date Document");
    msgs.answer(Answer::Yes);  // êtes-vous sûr ...
    g5->setCurrentRecord(0);
    g5->activateRow(0);
    settle();
    EXPECT_EQ(msgs.texts(), (QStringList{"Voulez-vous facturer un Bon de Livraison ?",
                                         "êtes-vous sûr de vouloir facturer ce Bon de Livraison n° 000001 ?",
                                         "Voulez-vous facturer un autre Bon de Livraison ?"}));
    EXPECT_FALSE(shown("DBGrid5"));
    EXPECT_TRUE(shown("Frame9"));
    EXPECT_FALSE(find<QWidget>(w, "txtcde")->isEnabled());
    EXPECT_FALSE(find<QWidget>(w, "Option100_0")->isEnabled());
    EXPECT_FALSE(find<QWidget>(w, "Option100_1")->isEnabled());

    // The sub-header, the copied line, the note closed, the units sold on the invoice.
    const auto vente = kindDb("FAC");
    EXPECT_EQ(vente.scalar("SELECT group_concat(fac_lg, ',') FROM strface WHERE fac_no = '000040'").toString(), "ENT,F01");
    EXPECT_EQ(field("FAC", "strface", "000040", "F01", "fac_blv").toString(), "000001");
    EXPECT_EQ(field("FAC", "strface", "000040", "F01", "fac_mon").toString(), "EUR");
    EXPECT_EQ(field("FAC", "strface", "000040", "F01", "fac_cpt").toString(), "N");
    EXPECT_EQ(field("FAC", "strface", "000040", "F01", "fac_aa").toString(), this_year());
    EXPECT_DOUBLE_EQ(field("FAC", "strface", "000040", "F01", "fac_ht").toDouble(), 300);
    EXPECT_EQ(field("FAC", "strfacl", "000040", "001", "fac_nbl").toString(), "000001");
    EXPECT_EQ(field("FAC", "strfacl", "000040", "001", "fac_ref").toString(), "HAN-CUP-52");
    EXPECT_DOUBLE_EQ(field("FAC", "strfacl", "000040", "001", "fac_qte").toDouble(), 3);
    EXPECT_EQ(field("FAC", "strfacl", "000040", "001", "fac_lot").toString(), "LA");
    EXPECT_EQ(headerField("LIV", "000001", "fac_cpt").toString(), "T");
    const QString today = find<ui::DateEdit>(w, "Mskfdat")->text();
    EXPECT_EQ(units("tes_vte = 'O' AND num_vte = '000040' AND fou_sam = '001' AND num_dep = '101' AND dat_vte = ? AND "
                    "tri_vte = ?",
                    {today, today.mid(6, 4) + today.mid(3, 2) + today.left(2)}),
              3);
    EXPECT_EQ(units("tes_vte = 'L'"), 0);
    // The stock of the article: the units of lot LB are still in the main depot.
    EXPECT_EQ(units("tes_vte = 'N' AND num_dep = '001'"), 4);

    // The final commit of the invoice: its total from the lines, its print.
    msgs.clear();
    closeWindow();
    EXPECT_EQ(msgs.texts(), QStringList{"Edition Code Barre? "});
    EXPECT_DOUBLE_EQ(headerField("FAC", "000040", "fac_ht").toDouble(), 300);
    EXPECT_EQ(gv().num_deb, "000040");
    // A note once invoiced is no longer offered.
    EXPECT_EQ(vente.scalar("SELECT count(*) FROM strfacl WHERE fac_no = '000040' AND fac_lg <> '000'").toInt(), 1);

    // --- a credit note takes one unit back into the main depot.
    openWindow("FAC");
    msgs.clear();
    startDocument("1");
    toLines();
    ASSERT_EQ(text("txtno"), "000041");
    creditLine();
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_DOUBLE_EQ(field("FAC", "strfacl", "000041", "003", "fac_qte").toDouble(), -1);
    EXPECT_EQ(units("tes_vte = 'O' AND num_vte = '000040'"), 2);
    EXPECT_EQ(units("tes_vte = 'N' AND num_dep = '001'"), 5);
}

TEST_F(ValidationWindow, AStoredDeliveryNotesNewPatientReachesItsUnitsWhenTheHeaderIsLeft) {
    ScriptedMessages msgs;
    openWindow("LIV");
    startDocument("1");
    toLines();
    trackedLine(2, "LA");
    toFooter();
    closeWindow();
    ASSERT_EQ(units("tes_vte = 'L' AND num_vte = '000001'"), 2);
    // Another kind's document under the same number keeps its units.
    unit("10000099", "LZ", "01/02/2020", "101", "O", "000001", "003");

    msgs.clear();
    auto* list = grid("DBGrid3");
    focus_on(list);
    list->setCurrentRecord(rowOf(list, "fac_no", "000001"));
    list->activateRow(list->currentRecord());  // not printed: opened
    settle();
    ASSERT_TRUE(shown("Frame1")) << msgs.texts().join("|").toStdString();
    type_into(w, "txtpat", "LEROY ANNE-SOPHIE");
    toLines();
    EXPECT_EQ(msgs.texts(), QStringList{"Voulez-vous imprimer ce document ? (non-> modifer/supprimer)"});
    EXPECT_EQ(headerField("LIV", "000001", "fac_pat").toString(), "LEROY ANNE-SOPHIE");
    EXPECT_EQ(units("tes_vte = 'L' AND num_vte = '000001' AND ref_vte = 'LEROY ANNE' AND reg_pat = 'LEROY ANNE-SOPHIE'"), 2);
    EXPECT_EQ(units("imm_art = '10000099' AND reg_pat IS NULL"), 1);
}

TEST_F(ValidationWindow, TransferNoteFromEntryToInvoice) {
    ScriptedMessages msgs;
    openWindow("BTR");
    startDocument("1");
    chooseExitDepot("001");
    toLines();
    ASSERT_EQ(text("txtno"), "000001");
    trackedLine(2, "LA");
    ASSERT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(units("tes_vte = 'N' AND num_vte = '000001' AND num_dep = '101' AND fou_sam = '003'"), 2);
    // The footer tab of a transfer note is its final commit: printed at once, no question.
    toFooter();
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_TRUE(requested("QV_docedt"));
    EXPECT_EQ(gv().num_deb, "000001");
    EXPECT_EQ(headerField("BTR", "000001", "fac_mon").toString(), "001");

    numberFrom("FAC", "000009");
    openWindow("FAC");
    startDocument("1");
    toLines();
    msgs.clear();
    msgs.answer(Answer::No);   // a delivery note?
    msgs.answer(Answer::Yes);  // a transfer note?
    toFooter();
    auto* g6 = grid("DBGrid6");
    ASSERT_TRUE(g6->isVisible()) << msgs.texts().join("|").toStdString();
    ASSERT_EQ(g6->rowCountShown(), 1);
    msgs.answer(Answer::Yes);
    g6->activateRow(0);
    settle();
    EXPECT_EQ(msgs.texts(), (QStringList{"Voulez-vous facturer un Bon de Livraison ?",
                                         "Voulez-vous facturer un Bon de Transfert ?",
                                         "êtes-vous sûr de vouloir facturer ce Bon de Transfert n° 000001 ?",
                                         "Voulez-vous facturer un autre Bon de Transfert ?"}));
    EXPECT_EQ(field("FAC", "strface", "000010", "F01", "fac_mon").toString(), "BTR");
    EXPECT_EQ(field("FAC", "strface", "000010", "F01", "fac_blv").toString(), "000001");
    EXPECT_EQ(field("FAC", "strfacl", "000010", "001", "fac_nbl").toString(), "000001");
    EXPECT_DOUBLE_EQ(field("FAC", "strfacl", "000010", "001", "fac_qte").toDouble(), 2);
    EXPECT_EQ(headerField("BTR", "000001", "fac_cpt").toString(), "T");
    EXPECT_EQ(units("tes_vte = 'O' AND num_vte = '000010' AND fou_sam = '001' AND num_dep = '101'"), 2);
    EXPECT_EQ(units("num_vte = '000001'"), 0);
    // A second list finds nothing open any more.
    msgs.clear();
    documents::validation_of(w)->liste_a_facturer(documents::NoteKind::Transfer);
    EXPECT_EQ(msgs.texts(), QStringList{"Aucon Bon de Transfert pour ce client"});
}

// A delivery note in entry at a live desk (another process of the program) is neither offered
// to an invoice's take-over nor taken by it, also when that desk began after the list was shown:
// the desk is named, the note stays open with its lines and units, the invoice takes nothing;
// once that desk is done, the note is invoiced.
TEST_F(ValidationWindow, ANoteInEntryAtAnotherLiveDeskIsNotInvoiced) {
    ScriptedMessages msgs;
    for (const char* lot : {"LA", "LB"}) {
        openWindow("LIV");
        startDocument("1");
        toLines();
        trackedLine(1, lot);
        toFooter();
        closeWindow();
    }
    ASSERT_EQ(units("tes_vte = 'L'"), 2);
    const QString program = gv().chemin_app;
    const auto held = [](const char* number, const char* user, const char* then) {
        return QStringLiteral("Le bon de livraison %1 est en cours de saisie sur le poste %2 (%3) : il n'est pas %4")
            .arg(QString::fromLatin1(number), db::this_host(), QString::fromLatin1(user), QString::fromUtf8(then));
    };
    const char* offered = "proposé à la facturation tant que sa saisie n'y est pas terminée.";
    EntryDesk deskA;
    ASSERT_TRUE(deskA.hold(program, "claire", "000001", 0, "LIV"));

    numberFrom("FAC", "000039");
    openWindow("FAC");
    startDocument("1");
    toLines();
    ASSERT_EQ(text("txtno"), "000040");
    msgs.clear();
    msgs.answer(Answer::Yes);  // Voulez-vous facturer un Bon de Livraison ?
    toFooter();
    EXPECT_EQ(msgs.texts(), (QStringList{"Voulez-vous facturer un Bon de Livraison ?", held("000001", "claire", offered)}));
    auto* g5 = grid("DBGrid5");
    ASSERT_TRUE(g5->isVisible());
    ASSERT_EQ(g5->rowCountShown(), 1);
    EXPECT_EQ(g5->valueAt(0, "fac_no").toString(), "000002");

    // Another desk opens the note offered before this one takes it.
    EntryDesk deskB;
    ASSERT_TRUE(deskB.hold(program, "paul", "000002", 0, "LIV"));
    msgs.clear();
    msgs.answer(Answer::Yes);  // êtes-vous sûr ...
    g5->setCurrentRecord(0);
    g5->activateRow(0);
    settle();
    EXPECT_EQ(msgs.texts(), (QStringList{"êtes-vous sûr de vouloir facturer ce Bon de Livraison n° 000002 ?",
                                         held("000002", "paul", "facturé tant que sa saisie n'y est pas terminée."),
                                         held("000001", "claire", offered), held("000002", "paul", offered),
                                         "Aucun Bon de Livraison pour ce client"}));
    const auto vente = kindDb("FAC");
    EXPECT_EQ(vente.scalar("SELECT group_concat(fac_lg, ',') FROM strface WHERE fac_no = '000040'").toString(), "ENT");
    EXPECT_EQ(vente.scalar("SELECT count(*) FROM strfacl WHERE fac_no = '000040' AND fac_lg <> '000'").toInt(), 0);
    EXPECT_EQ(kindDb("LIV").scalar("SELECT count(*) FROM strface WHERE coalesce(fac_cpt, '') <> 'T'").toInt(), 2);
    EXPECT_EQ(units("tes_vte = 'L'"), 2);

    // Both desks done: the notes are offered and taken.
    EXPECT_EQ(deskA.finish(), 0);
    EXPECT_EQ(deskB.finish(), 0);
    msgs.clear();
    documents::validation_of(w)->liste_a_facturer(documents::NoteKind::Delivery);
    EXPECT_EQ(msgs.texts(), QStringList());
    ASSERT_EQ(g5->rowCountShown(), 2);
    msgs.answer(Answer::Yes);
    msgs.answer(Answer::No);  // another?
    g5->setCurrentRecord(0);
    g5->activateRow(0);
    settle();
    EXPECT_EQ(headerField("LIV", "000001", "fac_cpt").toString(), "T");
    EXPECT_EQ(field("FAC", "strfacl", "000040", "001", "fac_nbl").toString(), "000001");
}

// A delivery note typed at another desk (another process of the program,
// its entry going on) is not offered to this desk's invoice; that desk's next line goes under
// its own header, and once it is done the note is offered.
TEST_F(ValidationWindow, ANoteTypedAtAnotherDeskGoesOnUnderItsOwnHeader) {
    ScriptedMessages msgs;
    const QString program = gv().chemin_app;
    EntryDesk deskA;
    ASSERT_EQ(deskA.enter(program, "claire", inst.data(), "000001", "CLINIQUE DU PARC",
                          QDate::currentDate().toString("dd/MM/yyyy"), "LIV"),
              "000001");
    numberFrom("FAC", "000039");
    openWindow("FAC");
    startDocument("1");
    toLines();
    msgs.clear();
    msgs.answer(Answer::Yes);  // Voulez-vous facturer un Bon de Livraison ?
    toFooter();
    EXPECT_EQ(msgs.texts(),
              (QStringList{"Voulez-vous facturer un Bon de Livraison ?",
                           QStringLiteral("Le bon de livraison 000001 est en cours de saisie sur le poste %1 (claire) : il "
                                          "n'est pas proposé à la facturation tant que sa saisie n'y est pas terminée.")
                               .arg(db::this_host()),
                           "Aucun Bon de Livraison pour ce client"}));
    const auto liv = kindDb("LIV");
    EXPECT_EQ(liv.scalar("SELECT coalesce(fac_cpt, '') FROM strface WHERE fac_no = '000001'").toString(), "N");
    EXPECT_EQ(deskA.line(), "ok");
    EXPECT_EQ(liv.scalar("SELECT count(*) FROM strfacl l WHERE fac_no = '000001' AND fac_lg <> '000' AND EXISTS "
                         "(SELECT 1 FROM strface h WHERE h.fac_no = l.fac_no AND h.fac_lg = 'ENT' AND "
                         "coalesce(h.fac_cpt, '') <> 'T')")
                  .toInt(),
              2);
    EXPECT_EQ(kindDb("FAC").scalar("SELECT count(*) FROM strface WHERE fac_no = '000040'").toInt(), 1);
    EXPECT_EQ(deskA.finish(), 0);
    msgs.clear();
    documents::validation_of(w)->liste_a_facturer(documents::NoteKind::Delivery);
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(grid("DBGrid5")->rowCountShown(), 1);
}

TEST_F(ValidationWindow, AFailureInTheMiddleOfAnIntegrationLeavesNothingAndARetryCompletesIt) {
    ScriptedMessages msgs;
    openWindow("LIV");
    startDocument("1");
    toLines();
    trackedLine(3, "LA");
    trackedLine(4, "LB");
    toFooter();
    closeWindow();
    ASSERT_EQ(units("tes_vte = 'L' AND num_vte = '000001'"), 7);

    openWindow("FAC");
    startDocument("1");
    toLines();
    msgs.clear();
    msgs.answer(Answer::Yes);
    toFooter();
    auto* g5 = grid("DBGrid5");
    ASSERT_TRUE(g5->isVisible());
    // The units of the second line cannot be written: the whole integration is refused.
    db.execute("CREATE TRIGGER kv_test_panne BEFORE UPDATE OF tes_vte ON strproduit WHEN new.lot_art = 'LB' "
               "BEGIN SELECT RAISE(ABORT, 'panne simulée'); END");
    msgs.answer(Answer::Yes);
    g5->activateRow(0);
    settle();
    ASSERT_GE(msgs.texts().size(), 3);
    EXPECT_TRUE(msgs.texts().join("|").contains("panne simulée")) << msgs.texts().join("|").toStdString();
    const auto vente = kindDb("FAC");
    EXPECT_EQ(vente.scalar("SELECT count(*) FROM strface WHERE fac_no = '000001' AND fac_lg <> 'ENT'").toInt(), 0);
    EXPECT_EQ(vente.scalar("SELECT count(*) FROM strfacl WHERE fac_no = '000001' AND fac_lg <> '000'").toInt(), 0);
    EXPECT_EQ(headerField("LIV", "000001", "fac_cpt").toString(), "N");
    EXPECT_EQ(units("tes_vte = 'L' AND num_vte = '000001'"), 7);
    EXPECT_TRUE(g5->isVisible());  // the operator can try again

    db.execute("DROP TRIGGER kv_test_panne");
    msgs.clear();
    msgs.answer(Answer::Yes);
    g5->activateRow(0);
    settle();
    EXPECT_EQ(msgs.texts().size(), 2);
    EXPECT_EQ(vente.scalar("SELECT group_concat(fac_lg, ',') FROM strface WHERE fac_no = '000001'").toString(), "ENT,F01");
    EXPECT_EQ(vente.scalar("SELECT group_concat(fac_lg, ',') FROM (SELECT fac_lg FROM strfacl WHERE fac_no = '000001' "
                           "AND fac_lg <> '000' ORDER BY fac_lg)")
                  .toString(),
              "001,002");
    EXPECT_EQ(units("tes_vte = 'O' AND num_vte = '000001'"), 7);
    EXPECT_EQ(units("tes_vte = 'O' AND num_vte = '000001' AND fou_sam = '002' AND lot_art = 'LB'"), 4);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM (SELECT imm_art FROM strproduit GROUP BY imm_art HAVING count(*) > 1)").toInt(), 0);
}

TEST_F(ValidationWindow, CarriageOfTheDeliveryNotesJoinsTheInvoicesFooter) {
    ScriptedMessages msgs;
    // Two delivery notes of the client with their carriage, written as the header writes them.
    for (const auto& [no, port] : {std::pair<const char*, double>{"000007", 12.5}, {"000008", 7.3}}) {
        documents::HeaderValues v;
        v.txtno = no;
        v.Mskfdat = "10/01/" + this_year();
        v.txtcde = "000001";
        v.txtnom = "CLINIQUE DU PARC";
        v.txtexp = "N";
        documents::HeaderWrite hw;
        hw.kind = "LIV";
        hw.amounts.port = port;
        documents::add_document_header(kindDb("LIV"), db, v, hw);
        kindDb("LIV").execute("INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_qte, fac_ht) VALUES (?, ?, '003', "
                              "'ANC-GUI-01', 1, 10)",
                              {this_year(), QString::fromLatin1(no)});
    }
    openWindow("FAC");
    startDocument("1");
    toLines();
    msgs.clear();
    msgs.answer(Answer::Yes);
    toFooter();
    auto* g5 = grid("DBGrid5");
    ASSERT_EQ(g5->rowCountShown(), 2);
    msgs.answer(Answer::Yes);  // sure
    msgs.answer(Answer::Yes);  // another
    msgs.answer(Answer::Yes);  // sure
    g5->activateRow(rowOf(g5, "fac_no", "000007"));
    settle();
    ASSERT_TRUE(g5->isVisible());
    ASSERT_EQ(g5->rowCountShown(), 1);
    g5->activateRow(0);
    settle();
    EXPECT_TRUE(shown("Frame9"));
    EXPECT_EQ(text("Txtport"), "19,8");
    const auto vente = kindDb("FAC");
    EXPECT_EQ(vente.scalar("SELECT group_concat(fac_blv, ',') FROM (SELECT fac_blv FROM strface WHERE fac_no = '000001' "
                           "AND fac_lg LIKE 'F%' ORDER BY fac_lg)")
                  .toString(),
              "000007,000008");
    // Untracked lines change no unit.
    EXPECT_EQ(units("tes_vte = 'O'"), 0);
    closeWindow();
    EXPECT_DOUBLE_EQ(headerField("FAC", "000001", "fac_port").toDouble(), 19.8);
}

TEST_F(ValidationWindow, SupplierOrdersFromAClientOrder) {
    ScriptedMessages msgs;
    const auto cde = kindDb("CDE");
    auto order = [&](const char* no, const char* cpt) {
        cde.execute("INSERT INTO strface (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_cpt) VALUES (?, ?, 'ENT', '000001', "
                    "'CLINIQUE DU PARC', ?)",
                    {this_year(), QString::fromLatin1(no), QString::fromLatin1(cpt)});
        cde.execute("INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_cpt) VALUES (?, ?, '000', '', 'N')",
                    {this_year(), QString::fromLatin1(no)});
    };
    auto line = [&](const char* no, const char* lg, const char* ref, const char* cpt) {
        cde.execute("INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_cpt, fac_ste) VALUES (?, ?, ?, ?, ?, "
                    "'000001')",
                    {this_year(), QString::fromLatin1(no), QString::fromLatin1(lg), QString::fromLatin1(ref),
                     QString::fromLatin1(cpt)});
    };
    order("000001", "T");
    line("000001", "003", "ANC-GUI-01", "N");
    order("000002", "N");
    line("000002", "003", "TX", "N");
    line("000002", "006", "ANC-GUI-01", "T");
    order("000003", "N");
    line("000003", "003", "ANC-GUI-01", "N");
    openWindow("CDE");
    auto* list = grid("DBGrid3");
    const struct {
        const char* no;
        QString message;
    } refused[] = {{"000001", "Cette commande est déjà générée"},
                   {"000002", "Cette commande n'a pas de ligne à commander"}};
    for (const auto& c : refused) {
        msgs.clear();
        focus_on(list);  // the operator picks the order in the list
        list->setCurrentRecord(rowOf(list, "fac_no", QString::fromLatin1(c.no)));
        click(w, "cmdtransfert2");
        settle();
        EXPECT_EQ(msgs.texts(), QStringList{c.message}) << c.no;
        EXPECT_TRUE(gv().num_orig.isEmpty());
        EXPECT_FALSE(requested("QV_gesfoucde"));
    }
    msgs.clear();
    focus_on(list);
    list->setCurrentRecord(rowOf(list, "fac_no", "000003"));
    click(w, "cmdtransfert2");
    settle();
    EXPECT_EQ(gv().num_orig, "000003");
    EXPECT_TRUE(requested("QV_gesfoucde"));
    EXPECT_TRUE(!w || !w->isVisible());
    gv().num_orig.clear();
}

// The list back after an order, the operator in one of its search boxes clicks "Création Cde
// Fournis": the click leaves the box, whose rule fills the list again under the pressed mouse.
// The button must come through that with the focus the press gave it and still pressed (on a
// workstation's display a button hidden there for an instant loses the release, and the click
// with it), and its supplier orders start from that first click.
TEST_F(ValidationWindow, SupplierOrdersStartFromTheFirstClickAfterTheListComesBack) {
    ScriptedMessages msgs;
    const auto cde = kindDb("CDE");
    cde.execute("INSERT INTO strface (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_cpt) VALUES (?, '000003', 'ENT', "
                "'000001', 'CLINIQUE DU PARC', 'N')",
                {this_year()});
    cde.execute("INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_cpt) VALUES (?, '000003', '000', '', 'N')",
                {this_year()});
    cde.execute("INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_ref, fac_cpt, fac_ste) VALUES (?, '000003', '003', "
                "'ANC-GUI-01', 'N', '000001')",
                {this_year()});
    for (const char* box : {"Selfac", "selmontht", "selmontttc", "Combo10"}) {
        SCOPED_TRACE(box);
        WindowRegistry::instance().clearRequests();
        msgs.clear();
        openWindow("CDE");
        auto* list = grid("DBGrid3");
        // The order opened from the list and left unchanged: the list comes back.
        focus_on(list);
        msgs.answer(Answer::No);  // Voulez-vous imprimer ce document ?
        msgs.answer(Answer::No);  // Voulez-vous supprimer ce document ?
        list->setCurrentRecord(rowOf(list, "fac_no", "000003"));
        list->activateRow(rowOf(list, "fac_no", "000003"));
        settle();
        ASSERT_TRUE(shown("Frame100"));
        closeWindow();
        ASSERT_TRUE(shown("Frame200"));
        ASSERT_EQ(msgs.texts().last(), "Modification non effectuée");

        focus_on(find<QWidget>(w, QString::fromLatin1(box)));
        auto* button = find<QPushButton>(w, "cmdtransfert2");
        ASSERT_EQ(button->text(), "Création Cde Fournis");
        QTest::mousePress(button, Qt::LeftButton);
        QWidget* focused = QApplication::focusWidget();
        EXPECT_EQ(focused ? focused->objectName() : QString(), "cmdtransfert2");
        EXPECT_TRUE(button->isVisible() && button->isDown());
        QTest::mouseRelease(button, Qt::LeftButton);
        settle();
        EXPECT_EQ(gv().num_orig, "000003");
        EXPECT_TRUE(requested("QV_gesfoucde"));
        gv().num_orig.clear();
    }
}

}  // namespace
}  // namespace kv::test::validation
