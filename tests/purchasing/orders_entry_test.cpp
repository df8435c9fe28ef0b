// A supplier order typed from its header to its footer, as the operator does: number of its
// year, lines priced from the catalogue, quantity on order, total and due date.
#include "tests/purchasing/orders_fixture.h"

namespace kv::test::orders {
namespace {

using OrderEntry = OrderCompany;

// The number is taken when the header is validated, from the counter of the year in the document
// date. The counter for 2024 stands at 000100 beforehand, so this order gets 000101.
TEST_F(OrderEntry, ANewOrderTakesTheNextNumberOfItsYearAndWritesItsHeader) {
    open();
    EXPECT_EQ(w->windowTitle(), "Korvalis - Gestion des Commandes Fournisseurs");
    EXPECT_FALSE(find<QPushButton>(w, "cmdFirst")->isEnabled());  // no order yet
    typeHeader("15/06/2024", "1");
    // The supplier typed as "1" is padded to its six-digit key, and the name and address are
    // filled in from it.
    EXPECT_EQ(text("Txtclt"), "000001");
    EXPECT_EQ(text("txtnom"), "ORTHOMED");
    EXPECT_EQ(text("txtl5"), "69000 LYON");
    EXPECT_EQ(label("Label6"), "Cette commande est soumise à TVA");
    EXPECT_TRUE(shown("Frame5"));
    type_into(w, "txtrefc", "REF CLIENT 42");
    type_into(w, "txtpat", "DURAND");
    click(w, "cmdvalide");
    EXPECT_EQ(messages->texts(), QStringList{});
    EXPECT_EQ(text("txtno"), "000101");
    // The counter keeps the last number given, not the next one to give.
    EXPECT_EQ(counter("2024"), "000101");
    EXPECT_EQ(header("000101", "fac_aa"), "2024");
    EXPECT_EQ(header("000101", "fac_lg"), "ENT");
    EXPECT_EQ(header("000101", "fac_datf"), "15/06/2024");
    // The same date is stored a second time with the year first, so that sorting the text sorts by
    // date.
    EXPECT_EQ(header("000101", "tri_datf"), "20240615");
    EXPECT_EQ(header("000101", "fac_datc"), "");
    EXPECT_EQ(header("000101", "fac_refc"), "REF CLIENT 42");
    EXPECT_EQ(header("000101", "fac_pat"), "DURAND");
    EXPECT_EQ(header("000101", "fac_rep"), "CDE");
    EXPECT_EQ(header("000101", "fac_mon"), "EUR");
    EXPECT_EQ(header("000101", "fac_eur").toDouble(), 100000);
    // This is the code for an order subject to VAT, in agreement with the text shown in Label6
    // above.
    EXPECT_EQ(header("000101", "fac_clm"), "ONNN");
    EXPECT_EQ(header("000101", "fac_exp"), "N");
    EXPECT_EQ(header("000101", "fac_blv"), "000000");
    EXPECT_EQ(header("000101", "fac_cpt"), "N");
    EXPECT_EQ(header("000101", "fac_rglt"), "02");
    EXPECT_TRUE(shown("frmlig"));
    EXPECT_FALSE(shown("Frmopt"));
    // The lines frame replaces the options, and the focus waits on the button that adds a line.
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Cmdajoutlig"));
}

// The expected amounts build on each other from the first line to the footer, so a change of
// price, discount or quantity here also changes the total checked at the end.
TEST_F(OrderEntry, LinesArePricedNumberedAndRaiseTheQuantityOnOrder) {
    open();
    typeHeader("15/06/2024", "000001");
    click(w, "cmdvalide");
    // The catalogue price of the supplier comes before the article's last price.
    click(w, "Cmdajoutlig");
    // While a line is being entered it has no number yet. It shows as 000, and a row with that
    // number is already in strcdel; the real number comes with validation.
    EXPECT_EQ(label("lbllg"), "000");
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdel where fac_no = '000101' and fac_lg = '000'").toInt(), 1);
    type_into(w, "txtref", "a100");
    // The reference is put in capitals before the article is looked up.
    EXPECT_EQ(text("txtref"), "A100");
    EXPECT_EQ(text("txtli1"), "ARTICLE A100");
    EXPECT_EQ(text("Txtpx"), "12,50");
    EXPECT_EQ(text("Txtpa"), "9,00");
    EXPECT_EQ(text("txttip"), "TIPSA100");
    EXPECT_EQ(text("txtfref"), "F-A100");
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "txtqte"));
    type_into(w, "txtqte", "5");
    type_into(w, "Txtremx", "10");
    // 12.50 less 10 % is 11.25, shown before the line is validated.
    EXPECT_EQ(text("Txtpv"), "11,25");
    click(w, "cmdValidlig");
    EXPECT_EQ(lines("000101"), QStringList{"001"});
    EXPECT_EQ(line("000101", "001", "fac_qte").toDouble(), 5);
    // At first the whole quantity remains to be received, so fac_qrel equals fac_qte and fac_qliv
    // is 0.
    EXPECT_EQ(line("000101", "001", "fac_qrel").toDouble(), 5);
    EXPECT_EQ(line("000101", "001", "fac_qliv").toDouble(), 0);
    EXPECT_DOUBLE_EQ(line("000101", "001", "fac_px").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(line("000101", "001", "fac_pv").toDouble(), 11.25);
    // Five pieces at the net price of 11.25 make 56.25, and 20 % VAT brings them to 67.50.
    EXPECT_DOUBLE_EQ(line("000101", "001", "fac_ht").toDouble(), 56.25);
    EXPECT_DOUBLE_EQ(line("000101", "001", "fac_ttc").toDouble(), 67.5);
    EXPECT_EQ(line("000101", "001", "fac_tva").toString(), "1");
    EXPECT_EQ(line("000101", "001", "fac_imp").toString(), "000001");
    EXPECT_EQ(line("000101", "001", "fac_dep").toString(), "001");
    EXPECT_EQ(line("000101", "001", "fac_nbl").toString(), "000000");
    // The article already had 2 on order, and the 5 of this line are added to them.
    EXPECT_EQ(onOrder("A100"), 7);
    // Without a catalogue row the article's last purchase price; lines go on by three.
    addLine("A101", "2,5");
    // A text line takes a number in the same sequence, but its quantity is 0 and its fac_imp stays
    // null, unlike that of a priced line.
    addLine("TX", "");
    EXPECT_EQ(lines("000101"), (QStringList{"001", "004", "007"}));
    EXPECT_DOUBLE_EQ(line("000101", "004", "fac_px").toDouble(), 12);
    EXPECT_EQ(onOrder("A101"), 2.5);
    EXPECT_EQ(line("000101", "007", "fac_ref").toString(), "TX");
    EXPECT_EQ(line("000101", "007", "fac_qte").toDouble(), 0);
    EXPECT_TRUE(line("000101", "007", "fac_imp").isNull());
    // The end of the lines: total of the lines, due date of the supplier's payment mode.
    click(w, "Cmdquitlig");
    EXPECT_TRUE(shown("Frame4"));
    // 56.25 from the first line and 2.5 times 12, or 30, from the second; the text line adds
    // nothing.
    EXPECT_EQ(label("Label31"), "Total HT : 86,25");
    EXPECT_EQ(label("lblrgt"), "02");
    EXPECT_EQ(label("lbllibrgt"), "30 jours fin de mois");
    // One month after 15/06 is 15/07, and the end of that month is 31/07.
    EXPECT_EQ(text("Mskedat"), "31/07/2024");
    type_into(w, "Txtport", "15");
    EXPECT_TRUE(find<QRadioButton>(w, "Option2_1")->isChecked());
    click(w, "Cmdvalpied");
    // The carriage of 15 goes to its own column and does not enter the total of the lines.
    EXPECT_DOUBLE_EQ(header("000101", "fac_ht").toDouble(), 86.25);
    EXPECT_EQ(header("000101", "fac_ech"), "31/07/2024");
    EXPECT_EQ(header("000101", "fac_port").toDouble(), 15);
    EXPECT_EQ(header("000101", "fac_fco"), "N");
    // Validating the footer ends the entry: the flag for a document being added is back to 0 and
    // the options return.
    EXPECT_EQ(kv::gv().aig_ajout_doc, 0);
    EXPECT_TRUE(shown("Frmopt"));
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Cmdedt"));
}

// The third argument of addLine is a typed price, which replaces the one from the catalogue. The
// lines are therefore worth 20 and 60 before the changes.
TEST_F(OrderEntry, TheFooterTotalFollowsTheLinesAfterADeletionAndAPriceChange) {
    open();
    typeHeader("15/06/2024", "000001");
    click(w, "cmdvalide");
    addLine("A100", "2", "10");
    addLine("A101", "3", "20");
    // The second line is deleted: its quantity on order goes back.
    auto* grid = find<ui::DataGrid>(w, "DBGrid2");
    ASSERT_EQ(grid->rowCountShown(), 2);
    // Rows count from 0, so this is the second line, A101.
    grid->setCurrentRecord(1);
    // The answer is set before the click, because the question is asked while the click is being
    // handled.
    messages->answer(ui::Answer::Yes);
    click(w, "Cmdsuplig");
    EXPECT_EQ(lines("000101"), QStringList{"001"});
    EXPECT_EQ(onOrder("A101"), 0);
    // The price of the first one changes: its amount follows, its quantity stays.
    grid->activateRow(0);
    EXPECT_TRUE(shown("frmmaj_maj"));
    type_into(w, "Txtpx", "15");
    type_into(w, "Txtremx", "0");
    click(w, "cmdvalid_maj");
    EXPECT_DOUBLE_EQ(line("000101", "001", "fac_ht").toDouble(), 30);
    // The 2 from before and the 2 of this line: changing a price must not count the quantity a
    // second time.
    EXPECT_EQ(onOrder("A100"), 4);
    click(w, "Cmdquitlig");
    // Only the changed line is left, 2 times 15, so the total is worked out again from the stored
    // lines.
    EXPECT_EQ(label("Label31"), "Total HT : 30,00");
    click(w, "Cmdvalpied");
    EXPECT_DOUBLE_EQ(header("000101", "fac_ht").toDouble(), 30);
}

// A line by keyboard alone, with the real focus: Return in the quantity and the price moves
// on, Return in the discount validates the line.
TEST_F(OrderEntry, ALineIsEnteredWithReturnFromTheQuantityOn) {
    open();
    typeHeader("15/06/2024", "000001");
    click(w, "cmdvalide");
    click(w, "Cmdajoutlig");
    type_into(w, "txtref", "A100");
    ASSERT_TRUE(shown("Frame3"));
    auto* qte = find<QLineEdit>(w, "txtqte");
    focus_on(qte);
    // Whatever the box already holds is selected, so the typed 4 replaces it instead of being
    // added to it.
    qte->selectAll();
    QTest::keyClicks(qte, "4");
    press_key(qte, Qt::Key_Return);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Txtpx"));
    // The key goes to whichever widget has the focus, so a wrong move in the chain also fails the
    // steps that follow.
    press_key(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Txtremx"));
    press_key(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    // On failure the messages shown to the operator are printed, as a refusal would explain the
    // missing line.
    EXPECT_EQ(lines("000101"), QStringList{"001"}) << messages->texts().join("|").toStdString();
    EXPECT_EQ(line("000101", "001", "fac_qte").toDouble(), 4);
}

// A line looked at and left by "Annuler" stays the current one: "Supprimer" then asks about
// that line, by its number and reference, and removes it and no other.
TEST_F(OrderEntry, DeletingAfterLookingAtALineNamesAndRemovesThatLine) {
    open();
    typeHeader("15/06/2024", "000001");
    click(w, "cmdvalide");
    addLine("A100", "2", "10");
    addLine("A101", "3", "20");
    // The quantities are read after both lines are entered, so the checks at the end measure the
    // effect of the deletion alone.
    const double a100 = onOrder("A100"), a101 = onOrder("A101");
    auto* grid = find<ui::DataGrid>(w, "DBGrid2");
    ASSERT_EQ(grid->rowCountShown(), 2);
    double_click_cell(grid, 1, 0);
    ASSERT_TRUE(shown("frmmaj_maj"));
    click(w, "cmannul_maj");
    // Earlier messages are cleared so that the list compared below holds the deletion question and
    // nothing else.
    messages->clear();
    messages->answer(ui::Answer::Yes);
    click(w, "Cmdsuplig");
    // The second line is 004 because numbers go up by three; the question must name it, not the
    // first line of the grid.
    EXPECT_EQ(messages->texts(), QStringList{"Etes-vous sûr de vouloir supprimer cette ligne ? \nLigne 004 : A101"});
    EXPECT_EQ(lines("000101"), QStringList{"001"});
    EXPECT_EQ(onOrder("A101"), a101 - 3);
    EXPECT_EQ(onOrder("A100"), a100);
}

TEST_F(OrderEntry, InsertedLinesTakeAFreeNumberAndTextArticlesTheirPieces) {
    open();
    typeHeader("15/06/2024", "000001");
    click(w, "cmdvalide");
    addLine("A100", "1");
    addLine("A101", "1");
    click(w, "Cmdinsertlig");
    // The box proposes the number that would follow the last line, 4 + 3, without leading zeros.
    EXPECT_EQ(text("txtlg"), "7");
    type_into(w, "txtlg", "4");
    EXPECT_EQ(messages->last(), "Cette ligne existe deja");
    type_into(w, "txtlg", "0");
    // Zero is not accepted as a line number and the box is emptied; 000 is the number of the row
    // that stands for a line in entry.
    EXPECT_EQ(text("txtlg"), "");
    type_into(w, "txtlg", "2");
    type_into(w, "txtref", "C400");  // another supplier's article
    // The first message is skipped, as it is the one about the existing line. With no answer
    // prepared, the article of another supplier is not taken at this first attempt.
    EXPECT_EQ(messages->texts().mid(1), (QStringList{"Référence inconnue chez ce fournisseur",
        "Voulez-vous commander une référence habituellement commandée chez un autre fournisseur ? "}));
    // The answers are used in the order of the messages: Ok for the unknown reference, Yes for the
    // question that follows it.
    messages->answer(ui::Answer::Ok);
    messages->answer(ui::Answer::Yes);
    type_into(w, "txtref", "C400");
    type_into(w, "txtqte", "3");
    type_into(w, "Txtremx", "0");
    click(w, "cmdValidlig");
    EXPECT_EQ(lines("000101"), (QStringList{"001", "002", "004"}));
    // A text article: one line per line of its memo, after the last line.
    click(w, "Cmdajoutlig");
    type_into(w, "txtref", "NOTE1");
    EXPECT_TRUE(find<QPlainTextEdit>(w, "txtmemo")->isVisible());
    click(w, "cmdValidlig");
    // The first piece follows the usual step, 004 to 007, but the next pieces of the same text go
    // up by one.
    EXPECT_EQ(lines("000101"), (QStringList{"001", "002", "004", "007", "008"}));
    EXPECT_EQ(lines("000101", "fac_li1").mid(3), (QStringList{"Livrer au bloc", "Avant 10 heures"}));
    EXPECT_EQ(line("000101", "008", "fac_ref").toString(), "NOTE1");
    EXPECT_TRUE(line("000101", "008", "fac_remx").isNull());
    addLine("A100", "1");
    // The step of three starts again from the last piece: 008 gives 011.
    EXPECT_EQ(lines("000101").last(), "011");
    // Text cannot be inserted.
    click(w, "Cmdinsertlig");
    // Number 3 is free between 002 and 004, so the refusal comes from the text article and not
    // from the number.
    type_into(w, "txtlg", "3");
    type_into(w, "txtref", "TX");
    click(w, "cmdValidlig");
    EXPECT_EQ(messages->last(), "impossible d'insérer du texte, il faut l'ajouter");
    EXPECT_EQ(text("txtref"), "");
}

TEST_F(OrderEntry, ATrackedArticleCarriesTheDeliveryKeyWhichFollowsAChangedDate) {
    open();
    typeHeader("15/06/2024", "000001");
    type_into(w, "Mskdatc", "01/07/2024");
    click(w, "cmdvalide");
    addLine("A200", "2");
    addLine("A100", "1");
    // At entry only the tracked article A200 takes the delivery date, written year first, as its
    // key. The line of A100 stays empty.
    EXPECT_EQ(line("000101", "001", "fac_imm").toString(), "20240701");
    EXPECT_EQ(line("000101", "004", "fac_imm").toString(), "");
    click(w, "Cmdquitlig");
    click(w, "Cmdvalpied");
    // The delivery date changed later: every line takes the new key.
    click(w, "CmdModifier");
    EXPECT_EQ(messages->last(), "modifs possibles : ref/date livr/patient/lignes ");
    type_into(w, "Mskdatc", "10/07/2024");
    type_into(w, "txtrefc", "NOUVELLE REF");
    click(w, "cmdvalide");
    EXPECT_EQ(header("000101", "fac_datc"), "10/07/2024");
    EXPECT_EQ(header("000101", "fac_refc"), "NOUVELLE REF");
    EXPECT_EQ(line("000101", "001", "fac_imm").toString(), "20240710");
    // The change of date is wider than the entry: it also fills the line that had no key, and the
    // row 000.
    EXPECT_EQ(line("000101", "004", "fac_imm").toString(), "20240710");
    EXPECT_EQ(line("000101", "000", "fac_imm").toString(), "20240710");
    EXPECT_TRUE(shown("frmlig"));
}

TEST_F(OrderEntry, DatesAreChecked) {
    open();
    typeHeader("15/06/2024", "000001");
    type_into(w, "Mskdatc", "14/06/2024");
    click(w, "cmdvalide");
    EXPECT_EQ(messages->last(), "Date livraison < date du document");
    // A refused date stops the validation before anything is written, so there is no header at
    // all.
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdee").toInt(), 0);
    type_into(w, "Mskdatc", "15/06/2024");  // the same day is accepted
    click(w, "cmdvalide");
    EXPECT_EQ(header("000101", "fac_datc"), "15/06/2024");
}

TEST_F(OrderEntry, AnInvalidDocumentDateKeepsTheFocus) {
    open();
    click(w, "cmdajout");
    // February has no 31st, so the text cannot be read as a date and the operator is kept in the
    // box.
    type_into(w, "Mskdatf", "31/02/2024");
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Mskdatf"));
}

TEST_F(OrderEntry, ANewOrderLeftWithoutLinesIsRemoved) {
    // An older order is stored first, so that the window has one to show once the new one is
    // removed.
    storedOrder("000050");
    open();
    typeHeader("15/06/2024", "000001");
    click(w, "cmdvalide");
    click(w, "Cmdajoutlig");
    click(w, "cmdAnnlig");
    click(w, "Cmdquitlig");
    EXPECT_EQ(messages->last(), "Aucune ligne sur ce document, nous le supprimons");
    // The header goes, and so do the rows of strcdel, including any 000 row left by the cancelled
    // line.
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdee where fac_no = '000101'").toInt(), 0);
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdel where fac_no = '000101'").toInt(), 0);
    EXPECT_EQ(text("txtno"), "000050");
}

TEST_F(OrderEntry, AZeroTotalAsksWhetherToRemoveTheOrder) {
    open();
    typeHeader("15/06/2024", "000001");
    click(w, "cmdvalide");
    // Three pieces at a price of 0: the line exists, so this is the case of a zero total and not
    // that of an order without lines.
    addLine("A100", "3", "0");
    messages->answer(ui::Answer::Yes);
    click(w, "Cmdquitlig");
    EXPECT_EQ(messages->last(), "Montant HT = 0 ,voulez-vous supprimer ce document ? ");
    EXPECT_EQ(cdefou.scalar("select count(*) from strcdel").toInt(), 0);
    // The line had raised the quantity from 2 to 5; removing the order takes its 3 back off.
    EXPECT_EQ(onOrder("A100"), 2);  // the quantity on order goes back
}

TEST_F(OrderEntry, AStoppedArticleOrOneNotBoughtIsRefused) {
    // The document is dated 15/06. A100 stops that very day, which is already enough to refuse it.
    // A101 stops a day later, so its refusal can only come from fab_achat being N.
    mondrel.execute("insert into strfabrique (fab_art, fab_datarret, fab_achat, fab_memospec, fab_memocarto, "
                    "fab_memoexi, fab_refcdc, fab_refcontrat) values ('A100', '15/06/2024', 'O', 'x', 'x', 'x', 'x', 'x'), "
                    "('A101', '16/06/2024', 'N', 'x', 'x', 'x', 'x', 'x')");
    open();
    typeHeader("15/06/2024", "000001");
    click(w, "cmdvalide");
    click(w, "Cmdajoutlig");
    type_into(w, "txtref", "A100");
    EXPECT_EQ(messages->last(), "l'article est arrêté au 15/06/2024");
    // A refused reference fills in nothing: the description stays empty.
    EXPECT_EQ(text("txtli1"), "");
    type_into(w, "txtref", "A101");
    EXPECT_EQ(messages->last(), "cet article n'est pas autorisé à l'achat");
}

// A line is written only under the very header row the window created, still there and not
// transferred: an order deleted meanwhile by a desk that did not see it in entry, transferred,
// or deleted and its number given to a new order gets no line, no placeholder and no quantity
// on order, and the operator is told.
TEST_F(OrderEntry, ALineUnderAnOrderGoneMeanwhileIsRefusedAndWritesNothing) {
    struct Case {
        const char* name;
        const char* change;  // what another desk did to order 000101 meanwhile
        int headersAfter;    // header rows of 000101 afterwards
        const char* told;
    };
    // In the third case a header numbered 000101 exists again, but for another supplier. Looking
    // for the number alone would find it and let the line through, so the row itself has to be
    // recognised.
    const Case cases[] = {
        {"deleted", "delete from strcdee where fac_no = '000101'; delete from strcdel where fac_no = '000101'", 0,
         "La commande N° 000101 n'existe plus : elle a été supprimée entre-temps. "},
        {"transferred", "update strcdee set fac_cpt = 'T' where fac_no = '000101'", 1,
         "La commande N° 000101 a été transférée entre-temps. "},
        {"renumbered", "delete from strcdee where fac_no = '000101'; delete from strcdel where fac_no = '000101'; "
                       "insert into strcdee (fac_no, fac_aa, fac_lg, fac_clt, fac_cpt) values "
                       "('000101', '2024', 'ENT', '000003', 'N')",
         1, "La commande N° 000101 n'existe plus : elle a été supprimée entre-temps. "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same state: no orders, the counter at 000100 and the
        // quantities of both articles reset. The new order is thus 000101 each time, the number
        // written into the SQL of the cases.
        cdefou.execute("delete from strcdee");
        cdefou.execute("delete from strcdel");
        counters = inst->open(QStringLiteral("numerotation_frs.mdb"));
        counters.execute("update strnumero set doc_num = '000100' where doc_aa = '2024'");
        counters.close();
        mondrel.execute("update strarticle set art_cdef = 2 where art_ref = 'A100'");
        mondrel.execute("update strarticle set art_cdef = 0 where art_ref = 'A101'");
        open();
        typeHeader("15/06/2024", "000001");
        click(w, "cmdvalide");
        // The change below names 000101, so the test stops here if the order got another number.
        ASSERT_EQ(text("txtno"), "000101");
        addLine("A100", "5");
        ASSERT_EQ(lines("000101"), QStringList{"001"});
        ASSERT_EQ(onOrder("A100"), 7);
        // The statements are run one at a time. Splitting on the semicolon works because none of
        // the values in these texts contains one.
        for (const QString& sql : QString::fromLatin1(c.change).split(u';')) cdefou.execute(sql.trimmed());
        // Counted after the change and before the new line, since the cases leave different
        // numbers of rows. An equal count afterwards proves that neither the line nor a 000 row
        // was added.
        const int before = cdefou.scalar("select count(*) from strcdel where fac_no = '000101'").toInt();
        addLine("A101", "3");
        EXPECT_EQ(messages->last(), QString::fromUtf8(c.told) + "La ligne n'est pas enregistrée.");
        EXPECT_EQ(cdefou.scalar("select count(*) from strcdel where fac_no = '000101'").toInt(), before);
        EXPECT_EQ(cdefou.scalar("select count(*) from strcdel where fac_ref = 'A101'").toInt(), 0);
        // The header rows are as the other desk left them: the refusal neither brings back a
        // deleted order nor touches the new one under its number.
        EXPECT_EQ(cdefou.scalar("select count(*) from strcdee where fac_no = '000101'").toInt(), c.headersAfter);
        EXPECT_EQ(onOrder("A101"), 0);
        // The window goes first, then the context is reset and signed in again, so that the next
        // case opens its own window.
        delete w.data();
        settle();
        reset_context();
        inst->signIn();
    }
}

}  // namespace
}  // namespace kv::test::orders
