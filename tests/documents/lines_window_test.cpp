// The line entry of the client-documents window driven as the operator does: an untracked
// line priced and discounted, a free text line, a tracked line whose units are chosen group by
// group, the modification and deletion of lines, and a line that takes sold units back.
#include "tests/documents/header_fixture.h"

#include "data/entries_in_progress.h"
#include "documents/facges_lines.h"
#include "platform/ui/datagrid.h"
#include "tests/support/entry_desk.h"
#include "tests/support/immutable_file.h"

#include <QApplication>
#include <QDateTime>
#include <QComboBox>
#include <QHeaderView>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace kv::test::header {
namespace {

class LinesWindow : public HeaderFixture {
protected:
    LinesWindow() {
        db.execute("DELETE FROM strparfac");
        db.execute("INSERT INTO strparfac (par1_cde, par1_tx) VALUES ('1', 20)");
        article("ANC-GUI-01", "K", 99.99);
        article("HAN-CUP-52", "O", 100);
        for (int i = 0; i < 3; ++i) unit(QString("0000000%1").arg(i + 1), "LA", "01/02/2020", "001", "N");
        for (int i = 0; i < 4; ++i) unit(QString("0000001%1").arg(i), "LB", "01/02/2021", "001", "N");
        // Two units sold to the client on another invoice, in its depot.
        for (int i = 0; i < 2; ++i) unit(QString("0000005%1").arg(i), "LS", "01/02/2019", "101", "O", "000050", "003");
    }
    void article(const char* ref, const char* aig, double price) {
        db.execute("INSERT INTO strarticle (art_ref, art_li1, art_aig, art_tar, art_pv1, art_tva, art_fam, art_cat, "
                   "art_typste) VALUES (?, ?, ?, 'H', ?, '1', 'FA1', 'T', '0')",
                   {QString::fromLatin1(ref), QStringLiteral("LIBELLE ") + ref, QString::fromLatin1(aig), price});
    }
    void unit(const QString& imm, const char* lot, const char* ste, const char* depot, const char* state,
              const char* doc = nullptr, const char* line = nullptr) {
        db.execute("INSERT INTO strproduit (imm_art, pro_ann, ref_art, lot_art, num_ste, num_dep, tes_vte, num_vte, "
                   "fou_sam, pro_typ, etat_chrono, etat_num) VALUES (?, '20', 'HAN-CUP-52', ?, ?, ?, ?, ?, ?, 'N', '00', '00')",
                   {imm, QString::fromLatin1(lot), QString::fromLatin1(ste), QString::fromLatin1(depot),
                    QString::fromLatin1(state), doc ? QVariant(QString::fromLatin1(doc)) : QVariant(),
                    line ? QVariant(QString::fromLatin1(line)) : QVariant()});
    }
    void openInvoice() {
        open("FAC");
        lines = documents::attach_line_entry(w);
        startDocument("1");
        toLines();
        ASSERT_EQ(text("txtno"), "000001");
    }
    bool shown(const char* name) { return find<QWidget>(w, QString::fromLatin1(name))->isVisible(); }
    ui::DataGrid* grid(const char* name) { return find<ui::DataGrid>(w, QString::fromLatin1(name)); }
    QVariant lineField(const char* lg, const char* field, const QString& number = QStringLiteral("000001")) {
        return kindDb("FAC").scalar(QStringLiteral("SELECT %1 FROM strfacl WHERE fac_no = ? AND fac_lg = ?")
                                        .arg(QString::fromLatin1(field)),
                                    {number, QString::fromLatin1(lg)});
    }
    int units(const QString& where) {
        return db.scalar(QStringLiteral("SELECT count(*) FROM strproduit WHERE ") + where).toInt();
    }
    // The row of a grid whose field holds the value.
    int rowOf(ui::DataGrid* g, const char* field, const QString& value) {
        for (int r = 0; r < g->rowCountShown(); ++r)
            if (g->valueAt(r, QString::fromLatin1(field)).toString() == value) return r;
        return -1;
    }
    void untrackedLine(const char* quantity = "2", const char* discount = "12,5") {
        click(w, "cmdajout_l");
        settle();
        type_into(w, "txtref", "anc-gui-01");
        type_into(w, "Txtqtel", QString::fromUtf8(quantity));
        type_into(w, "Txtremx", QString::fromUtf8(discount));
        enter_and_leave(w, "Txtpx");
        click(w, "cmdvalide_l");
        settle();
    }
    // The line of that number deleted from the lines grid, Yes to the first `yes` questions.
    void deleteLine(ScriptedMessages& msgs, const char* lg, int yes) {
        msgs.clear();
        for (int i = 0; i < yes; ++i) msgs.answer(ui::Answer::Yes);
        auto* g4 = grid("DBGrid4");
        g4->setCurrentRecord(rowOf(g4, "fac_lg", QString::fromLatin1(lg)));
        click(w, "Cmdsupprime_l");
        settle();
    }
    // After Return on a line of two ANC-GUI-01: the line is validated, nothing said.
    void expectTwoAncGuiValidated(const ScriptedMessages& msgs) {
        settle();
        EXPECT_EQ(msgs.texts(), QStringList());
        EXPECT_FALSE(shown("Frame5"));
        EXPECT_DOUBLE_EQ(lineField("003", "fac_qte").toDouble(), 2);
        EXPECT_DOUBLE_EQ(lineField("003", "fac_ht").toDouble(), 199.98);
    }
    // The row of a list whose field holds the value, activated as a double click on it does.
    void pick(ui::DataGrid* g, const char* field, const char* value) {
        g->setCurrentRecord(rowOf(g, field, QString::fromLatin1(value)));
        g->activateRow(g->currentRecord());
        settle();
    }
    // A new line of the tracked article, its quantity typed.
    void startTrackedLine(const char* quantity) {
        click(w, "cmdajout_l");
        settle();
        type_into(w, "txtref", "HAN-CUP-52");
        type_into(w, "Txtqtel", QString::fromLatin1(quantity));
    }
    // A client order 500010 whose line 002 awaits 5 PROTH-A, 3 units reserved for it, handed
    // over for delivery as a pending order does.
    void pendingOrder() {
        article("PROTH-A", "O", 200);
        const auto order = kindDb("CDE");
        order.execute("INSERT INTO strface (fac_aa, fac_no, fac_lg, fac_clt, fac_refc, fac_datc, fac_datl) "
                      "VALUES ('2026', '500010', 'ENT', '000002', 'BC-77', '02/03/2026', '30/03/2026')");
        order.execute("INSERT INTO strfacl (fac_aa, fac_no, fac_lg, fac_clt, fac_ref, fac_qte, fac_liv, fac_ral, "
                      "fac_remx) VALUES ('2026', '500010', '002', '000002', 'PROTH-A', 5, 0, 5, 10)");
        for (const char* imm : {"16030001", "16030002", "16030003"})
            db.execute("INSERT INTO strproduit (imm_art, pro_ann, ref_art, lot_art, num_ste, num_dep, tes_vte, num_vte, "
                       "pro_typ, etat_chrono, etat_num) VALUES (?, '20', 'PROTH-A', 'L1', 'S1', '001', 'A', '500010', 'N', "
                       "'00', '00')",
                       {QString::fromLatin1(imm)});
        gv().cre_auto = "O";
        gv().cde_att = "500010";
    }
    // The delivery note window opened for the pending order, on its lines.
    void openThePendingDelivery() {
        open("LIV");
        lines = documents::attach_line_entry(w);
        toLines();
    }
    // The units of the one group of the unit grid chosen, the price left, the line committed.
    void chooseTheGroupAndCommit(const char* gridName) {
        auto* g = grid(gridName);
        ASSERT_EQ(g->rowCountShown(), 1);
        g->setCurrentRecord(0);
        g->activateRow(0);
        settle();
        click(w, "cmdval_sel");
        settle();
        enter_and_leave(w, "Txtpx");
        click(w, "cmdvalide_l");
        settle();
    }

    documents::FacgesLines* lines = nullptr;
};

TEST_F(LinesWindow, UntrackedLinePricedDiscountedAndTotalled) {
    ScriptedMessages msgs;
    openInvoice();
    click(w, "cmdajout_l");
    settle();
    EXPECT_TRUE(shown("Frame5"));
    EXPECT_TRUE(shown("DBGrid2"));
    EXPECT_FALSE(shown("Frame300"));
    EXPECT_EQ(text("Txtlg"), "003");
    type_into(w, "txtref", "anc-gui-01");
    EXPECT_EQ(text("txtref"), "ANC-GUI-01");
    EXPECT_EQ(text("Txtpx"), "99,99");
    EXPECT_EQ(text("Txtremx"), "0,00");
    EXPECT_EQ(text("Txtqtel"), "0,00");
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Txtqtel"));
    type_into(w, "Txtqtel", "2");
    type_into(w, "Txtremx", "12,5");
    EXPECT_EQ(text("Txtpv"), "87,49");
    EXPECT_EQ(text("Txtht"), "174,98");
    EXPECT_EQ(text("txtttc"), "209,98");
    EXPECT_FALSE(find<QPushButton>(w, "cmdvalide_l")->isVisible());
    enter_and_leave(w, "Txtpx");
    EXPECT_TRUE(shown("cmdvalide_l"));
    click(w, "cmdvalide_l");
    settle();
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_FALSE(shown("Frame5"));
    EXPECT_TRUE(shown("Frame300"));
    EXPECT_DOUBLE_EQ(lineField("003", "fac_ht").toDouble(), 174.98);
    EXPECT_DOUBLE_EQ(lineField("003", "fac_ttc").toDouble(), 209.98);
    EXPECT_EQ(lineField("003", "fac_typ").toString(), "K");
    EXPECT_EQ(find<QLabel>(w, "lblht")->text(), "174,98");
}

// The line done at the keyboard: the quantity typed, Tab through the amounts to the last box,
// Return validates the line as its button would.
// A user without the right to delete in documents, typing a new invoice: the deletion button
// shows only while its handler accepts it, so that no click of it is ever refused; the line
// committed stays.
TEST_F(LinesWindow, TheDeletionButtonShowsOnlyWhereItsHandlerAcceptsIt) {
    gv().droit_supp_doc = QStringLiteral("N");
    ScriptedMessages msgs;
    openInvoice();
    const auto refused = [&] {
        return gv().droit_supp_doc != QLatin1String("O") && gv().aig_ajout == 0;
    };
    EXPECT_EQ(shown("Cmdsupprime_l"), !refused());
    untrackedLine();
    ASSERT_TRUE(shown("Frame300"));
    EXPECT_TRUE(refused());
    EXPECT_FALSE(shown("Cmdsupprime_l"));
    // Cancelled halfway through the next line, the bar comes back as its handler stands.
    click(w, "cmdajout_l");
    settle();
    click(w, "cmdannul_l");
    settle();
    ASSERT_TRUE(shown("Frame300"));
    EXPECT_EQ(shown("Cmdsupprime_l"), !refused());
    EXPECT_EQ(msgs.texts(), QStringList{});
    EXPECT_EQ(kindDb("FAC").scalar("SELECT count(*) FROM strfacl WHERE fac_ref = 'ANC-GUI-01'").toInt(), 1);
}

TEST_F(LinesWindow, ReturnInTheLastBoxOfALineValidatesIt) {
    ScriptedMessages msgs;
    openInvoice();
    click(w, "cmdajout_l");
    settle();
    type_into(w, "txtref", "anc-gui-01");
    ASSERT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Txtqtel"));
    QTest::keyClicks(QApplication::focusWidget(), "2");
    for (int tabs = 0; tabs < 12 && QApplication::focusWidget() != find<QWidget>(w, "txtttc"); ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), find<QWidget>(w, "txtttc"));
    EXPECT_TRUE(shown("cmdvalide_l"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    expectTwoAncGuiValidated(msgs);
}

// Return in a box before the line may be validated validates nothing: the button is not shown
// yet, and Return moves on to the next box as Tab does. The line is done with Return alone:
// the quantity, the price left, then the line validated.
TEST_F(LinesWindow, ReturnBeforeTheLineIsCompleteMovesOn) {
    ScriptedMessages msgs;
    openInvoice();
    click(w, "cmdajout_l");
    settle();
    type_into(w, "txtref", "anc-gui-01");
    ASSERT_FALSE(shown("cmdvalide_l"));
    ASSERT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Txtqtel"));
    QTest::keyClicks(QApplication::focusWidget(), "2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(shown("Frame5"));
    EXPECT_FALSE(lineField("003", "fac_qte").isValid());
    ASSERT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Txtpx"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(lineField("003", "fac_qte").isValid());
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Txtremx"));
    EXPECT_TRUE(shown("cmdvalide_l"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    expectTwoAncGuiValidated(msgs);
}

// An untracked line of no quantity is refused as a tracked one is, with nothing written; the
// quantity typed, the same line is kept.
TEST_F(LinesWindow, AnUntrackedLineOfNoQuantityIsRefused) {
    ScriptedMessages msgs;
    openInvoice();
    click(w, "cmdajout_l");
    settle();
    type_into(w, "txtref", "anc-gui-01");
    type_into(w, "Txtqtel", "0");
    enter_and_leave(w, "Txtpx");
    ASSERT_TRUE(shown("cmdvalide_l"));
    click(w, "cmdvalide_l");
    settle();
    EXPECT_EQ(msgs.texts(), QStringList{"La quantité d'une ligne ne peut pas être nulle : saisissez le nombre "
                                        "d'articles (négatif pour un retour)."});
    EXPECT_TRUE(shown("Frame5"));
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Txtqtel"));
    EXPECT_EQ(kindDb("FAC").scalar("SELECT count(*) FROM strfacl WHERE fac_lg = '003'").toInt(), 0);
    msgs.clear();
    type_into(w, "Txtqtel", "1");
    click(w, "cmdvalide_l");
    settle();
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_DOUBLE_EQ(lineField("003", "fac_qte").toDouble(), 1);
}

TEST_F(LinesWindow, FreeTextLineAndEmptyReference) {
    ScriptedMessages msgs;
    openInvoice();
    click(w, "cmdajout_l");
    settle();
    type_into(w, "txtref", "tx");
    type_into(w, "Txtli1", "Livraison urgente");
    EXPECT_FALSE(shown("Frame4"));
    EXPECT_TRUE(shown("cmdvalide_l"));
    click(w, "cmdvalide_l");
    settle();
    EXPECT_EQ(lineField("003", "fac_ref").toString(), "TX");
    EXPECT_EQ(lineField("003", "fac_li1").toString(), "Livraison urgente");
    // A line whose reference was emptied is refused and nothing is written.
    click(w, "cmdajout_l");
    settle();
    type_into(w, "txtref", "tx");
    enter_and_leave(w, "Txtli1");
    type_into(w, "txtref", "");
    click(w, "cmdvalide_l");
    settle();
    EXPECT_EQ(msgs.texts(), (QStringList{"la référence est obligatoire", "Opération abandonnée"}));
    EXPECT_EQ(kindDb("FAC").scalar("SELECT count(*) FROM strfacl WHERE fac_lg <> '000'").toInt(), 1);
}

// A tracked line left with no quantity is told why it goes no further; giving it up is not.
TEST_F(LinesWindow, ATrackedLineWithoutQuantityIsSaid) {
    ScriptedMessages msgs;
    openInvoice();
    startTrackedLine("0");
    EXPECT_EQ(msgs.texts(), QStringList{"La quantité d'une ligne d'article suivi ne peut pas être nulle : saisissez le "
                                        "nombre de produits (négatif pour un retour)."});
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Txtqtel"));
    EXPECT_FALSE(shown("Frame400"));
    msgs.clear();
    click(w, "cmdannul_l");
    settle();
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(kindDb("FAC").scalar("SELECT count(*) FROM strfacl WHERE fac_lg NOT IN ('000', '001')").toInt(), 0);
}

// The article picker by keyboard alone, with the real focus: Return in a typed reference
// looks it up and goes on to the quantity; Down from the reference goes into the list of the
// articles found and Return there picks one. A picker's pick moving the focus on is no typed
// quantity: nothing is said until the line is validated.
TEST_F(LinesWindow, TheArticlePickerByKeyboardAndNoRefusalBeforeAQuantityIsTyped) {
    ScriptedMessages msgs;
    openInvoice();
    click(w, "cmdajout_l");
    settle();
    auto* ref = find<QLineEdit>(w, "txtref");
    focus_on(ref);
    QTest::keyClicks(ref, "HAN-CUP-52");
    press_key(ref, Qt::Key_Return);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Txtqtel")) << msgs.texts().join("|").toStdString();
    EXPECT_EQ(text("Txtli1"), "LIBELLE HAN-CUP-52");
    click(w, "cmdannul_l");
    settle();

    msgs.clear();
    click(w, "cmdajout_l");
    settle();
    ref = find<QLineEdit>(w, "txtref");
    focus_on(ref);
    QTest::keyClicks(ref, "HAN-CUP");
    settle();
    ASSERT_TRUE(shown("DBGrid2"));
    press_key(ref, Qt::Key_Down);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), find<QWidget>(w, "DBGrid2")) << msgs.texts().join("|").toStdString();
    const QString picked = grid("DBGrid2")->valueAt(grid("DBGrid2")->currentRecord(), "art_ref").toString().toUpper();
    press_key(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_EQ(text("txtref"), picked);
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Txtqtel"));
    // The focus moving on from the quantity the line put there says nothing.
    focus_on(find<QWidget>(w, "Txtpx"));
    settle();
    EXPECT_EQ(msgs.texts(), QStringList()) << msgs.texts().join("|").toStdString();
}

// A single click on a lot group takes it, as a double click does; a double click on another group
// takes that one once.
TEST_F(LinesWindow, AClickOnALotGroupTakesIt) {
    ScriptedMessages msgs;
    openInvoice();
    startTrackedLine("5");
    ASSERT_TRUE(shown("Frame400")) << msgs.texts().join("|").toStdString();
    auto* g7 = grid("DBGrid7");
    ASSERT_EQ(g7->rowCountShown(), 2);
    const int la = rowOf(g7, "lot_tri", "LA");
    QTest::mouseClick(g7->viewport(), Qt::LeftButton, {}, g7->visualRect(g7->model()->index(la, 1)).center());
    settle();
    EXPECT_EQ(find<QLabel>(w, "Label39")->text(), "Quantité sélectionnée : 3");
    EXPECT_EQ(g7->windowTitle(), "QUANTITES EN STOCK : 4");
    double_click_cell(g7, rowOf(g7, "lot_tri", "LB"), 1);
    settle();
    EXPECT_EQ(find<QLabel>(w, "Label39")->text(), "Quantité sélectionnée : 5");
    EXPECT_EQ(g7->windowTitle(), "QUANTITES EN STOCK : 2");
    EXPECT_EQ(msgs.texts(), QStringList());
}

// A line without units keeps its article's supplier reference and supplier code in its lot
// fields: the lines grid shows them under no lot caption, while the grid's rows still carry
// them; a line with units shows its lot.
TEST_F(LinesWindow, ALineWithoutUnitsShowsNoLotInTheLinesGrid) {
    ScriptedMessages msgs;
    openInvoice();
    untrackedLine();
    // A line carried over from a client order keeps there the supplier's reference and code
    // the order line took from its article.
    kindDb("FAC").execute("UPDATE strfacl SET fac_lot = 'RF-778', fac_ste = '000042' WHERE fac_no = '000001' AND "
                          "fac_lg = '003'");
    startTrackedLine("3");
    ASSERT_TRUE(shown("Frame400")) << msgs.texts().join("|").toStdString();
    pick(grid("DBGrid7"), "lot_tri", "LA");
    click(w, "cmdval_sel");
    settle();
    enter_and_leave(w, "Txtpx");
    click(w, "cmdvalide_l");
    settle();
    ASSERT_EQ(lineField("006", "fac_lot").toString(), "LA");  // the line of the three units
    auto* g4 = grid("DBGrid4");
    const auto* model = g4->model();
    auto column = [model](const char* caption) {
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(caption)) return c;
        return -1;
    };
    const int lot = column("N° Lot"), ste = column("N° Steril.");
    ASSERT_GE(lot, 0);
    ASSERT_GE(ste, 0);
    struct Case {
        const char* lg;
        QString lot, ste;
    } cases[] = {{"003", "", ""}, {"006", "LA", "01/02/2020"}};
    for (const Case& c : cases) {
        const int row = rowOf(g4, "fac_lg", QString::fromLatin1(c.lg));
        ASSERT_GE(row, 0) << c.lg;
        EXPECT_EQ(model->index(row, lot).data().toString(), c.lot) << c.lg;
        EXPECT_EQ(model->index(row, ste).data().toString(), c.ste) << c.lg;
    }
    const int untracked = rowOf(g4, "fac_lg", "003");
    EXPECT_EQ(g4->valueAt(untracked, "fac_lot").toString(), "RF-778");
    EXPECT_EQ(g4->valueAt(untracked, "fac_ste").toString(), "000042");
    EXPECT_EQ(msgs.texts(), QStringList());
}

TEST_F(LinesWindow, TrackedLineUnitsChosenGroupByGroupThenModifiedAndDeleted) {
    ScriptedMessages msgs;
    openInvoice();
    startTrackedLine("5");
    ASSERT_TRUE(shown("Frame400")) << msgs.texts().join("|").toStdString();
    EXPECT_FALSE(shown("Frame6"));
    auto* g7 = grid("DBGrid7");
    EXPECT_EQ(g7->windowTitle(), "QUANTITES EN STOCK : 7");
    ASSERT_EQ(g7->rowCountShown(), 2);
    pick(g7, "lot_tri", "LA");
    EXPECT_EQ(find<QLabel>(w, "Label39")->text(), "Quantité sélectionnée : 3");
    EXPECT_EQ(g7->windowTitle(), "QUANTITES EN STOCK : 4");
    pick(g7, "lot_tri", "LB");
    EXPECT_EQ(find<QLabel>(w, "Label39")->text(), "Quantité sélectionnée : 5");
    click(w, "cmdval_sel");
    settle();
    EXPECT_FALSE(shown("Frame400"));
    enter_and_leave(w, "Txtpx");
    click(w, "cmdvalide_l");
    settle();
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_DOUBLE_EQ(lineField("003", "fac_qte").toDouble(), 3);
    EXPECT_DOUBLE_EQ(lineField("004", "fac_qte").toDouble(), 2);
    EXPECT_EQ(lineField("004", "fac_lot").toString(), "LB");
    EXPECT_EQ(units("tes_vte = 'O' AND num_vte = '000001' AND num_dep = '101'"), 5);
    EXPECT_EQ(units("fou_sam = '004' AND num_vte = '000001'"), 2);
    EXPECT_EQ(units("tes_vte = 'N' AND num_dep = '001'"), 2);
    EXPECT_EQ(find<QLabel>(w, "lblht")->text(), "500,00");

    // Opening the line 003: its quantity cannot change, its price can.
    auto* g4 = grid("DBGrid4");
    pick(g4, "fac_lg", "003");
    EXPECT_TRUE(shown("Frame5"));
    EXPECT_FALSE(find<QLineEdit>(w, "txtref")->isEnabled());
    EXPECT_EQ(g4->rowCountShown(), 1);
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Txtpx"));
    EXPECT_EQ(msgs.texts(), QStringList());
    type_into(w, "Txtpx", "80");
    click(w, "cmdvalide_l");
    settle();
    EXPECT_DOUBLE_EQ(lineField("003", "fac_qte").toDouble(), 3);
    EXPECT_DOUBLE_EQ(lineField("003", "fac_ht").toDouble(), 240);
    EXPECT_EQ(units("fou_sam = '003' AND pro_vte = 80"), 3);
    EXPECT_EQ(find<QLabel>(w, "lblht")->text(), "440,00");

    // Deleting the line 004 gives its two units back to the main depot.
    deleteLine(msgs, "004", 2);
    EXPECT_EQ(msgs.texts(), (QStringList{"êtes-vous sûr de vouloir supprimer cette ligne ?",
                                         "les produits vont retourner en stock au dépôt 001, le confirmez-vous ?"}));
    EXPECT_FALSE(lineField("004", "fac_qte").isValid());
    EXPECT_EQ(units("tes_vte = 'N' AND num_dep = '001' AND coalesce(num_vte, '') = ''"), 4);
    EXPECT_EQ(units("fou_sam = '003' AND tes_vte = 'O' AND num_vte = '000001'"), 3);
    EXPECT_EQ(find<QLabel>(w, "lblht")->text(), "240,00");
}

// A tracked line of two units opened again shows what is stored for it: its amount before
// tax and its amount with VAT, both for the two units, not for the one unit its price
// determination reads; validated again unchanged, the line keeps them.
TEST_F(LinesWindow, AReopenedTrackedLineShowsTheLinesAmountWithVat) {
    ScriptedMessages msgs;
    openInvoice();
    startTrackedLine("2");
    ASSERT_TRUE(shown("Frame400")) << msgs.texts().join("|").toStdString();
    auto* g7 = grid("DBGrid7");
    pick(g7, "lot_tri", "LA");
    click(w, "cmdval_sel");
    settle();
    enter_and_leave(w, "Txtpx");
    click(w, "cmdvalide_l");
    settle();
    ASSERT_EQ(msgs.texts(), QStringList());
    ASSERT_DOUBLE_EQ(lineField("003", "fac_qte").toDouble(), 2);
    EXPECT_DOUBLE_EQ(lineField("003", "fac_ht").toDouble(), 200);
    EXPECT_DOUBLE_EQ(lineField("003", "fac_ttc").toDouble(), 240);
    // A line of one unit entered after it.
    untrackedLine("1", "0");
    ASSERT_DOUBLE_EQ(lineField("006", "fac_qte").toDouble(), 1);

    auto* g4 = grid("DBGrid4");
    pick(g4, "fac_lg", "003");
    ASSERT_TRUE(shown("Frame5"));
    // The reopened line's number box is out of view, still holding the number the commit
    // writes to; its values show as an entered line's do.
    EXPECT_FALSE(shown("Txtlg"));
    EXPECT_TRUE(shown("txtref"));
    EXPECT_EQ(text("Txtlg"), "003");
    EXPECT_EQ(text("Txtqtel"), "2,000");
    EXPECT_EQ(text("Txtpx"), "100,00");
    EXPECT_EQ(text("Txtremx"), "0,00");
    EXPECT_EQ(text("Txtht"), "200,00");
    EXPECT_EQ(text("txtttc"), "240,00");
    enter_and_leave(w, "Txtpx");
    EXPECT_EQ(text("txtttc"), "240,00");
    click(w, "cmdvalide_l");
    settle();
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_DOUBLE_EQ(lineField("003", "fac_ht").toDouble(), 200);
    EXPECT_DOUBLE_EQ(lineField("003", "fac_ttc").toDouble(), 240);
    EXPECT_EQ(units("tes_vte = 'O' AND num_vte = '000001' AND fou_sam = '003'"), 2);
    // A new line shows its number again.
    click(w, "cmdajout_l");
    settle();
    EXPECT_TRUE(shown("Txtlg"));
    EXPECT_EQ(text("Txtlg"), "009");
    click(w, "cmdannul_l");
    settle();
}

TEST_F(LinesWindow, TextArticleLineWithItsMemoThenChangedKeepingIt) {
    ScriptedMessages msgs;
    db.execute("INSERT INTO strarticle (art_ref, art_li1, art_aig, art_memo, art_typste) VALUES "
               "('CONDIT', 'CONDITIONS DE VENTE', 'T', 'Paiement à 30 jours', '0')");
    openInvoice();
    click(w, "cmdajout_l");
    settle();
    type_into(w, "txtref", "condit");
    EXPECT_TRUE(shown("Frame12"));
    EXPECT_TRUE(shown("cmdvalide_l"));
    EXPECT_EQ(find<QTextEdit>(w, "txtmemo")->toPlainText(), "Paiement à 30 jours");
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "txtmemo"));
    click(w, "cmdvalide_l");
    settle();
    EXPECT_EQ(lineField("003", "fac_ref").toString(), "TX");
    EXPECT_EQ(lineField("003", "fac_li1").toString(), "CONDITIONS DE VENTE");
    EXPECT_EQ(lineField("003", "fac_memo").toString(), "Paiement à 30 jours");
    EXPECT_DOUBLE_EQ(lineField("003", "fac_ht").toDouble(), 0);
    // Opened again it is a text line: its labels change, its memo stays.
    auto* g4 = grid("DBGrid4");
    pick(g4, "fac_lg", "003");
    EXPECT_FALSE(shown("Frame4"));
    EXPECT_TRUE(shown("cmdvalide_l"));
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Txtli1"));
    type_into(w, "Txtli1", "CONDITIONS GENERALES");
    click(w, "cmdvalide_l");
    settle();
    EXPECT_EQ(lineField("003", "fac_li1").toString(), "CONDITIONS GENERALES");
    EXPECT_EQ(lineField("003", "fac_memo").toString(), "Paiement à 30 jours");
    EXPECT_EQ(msgs.texts(), QStringList());
}

TEST_F(LinesWindow, DeliveryFromAPendingOrderTakesTheReservedUnitsAndLeavesTheRemainder) {
    pendingOrder();
    auto& g = gv();
    ScriptedMessages msgs;
    openThePendingDelivery();
    // The line of the order is proposed with its reserved units, priced with its discount.
    ASSERT_TRUE(shown("Frame5")) << msgs.texts().join("|").toStdString();
    EXPECT_EQ(text("txtref"), "PROTH-A");
    EXPECT_EQ(text("Txtqtel"), "3");
    EXPECT_EQ(text("Txtremx"), "10,00");
    enter_and_leave(w, "Txtqtel");
    ASSERT_TRUE(shown("Frame400")) << msgs.texts().join("|").toStdString();
    chooseTheGroupAndCommit("DBGrid7");
    EXPECT_EQ(msgs.texts(), QStringList());
    const auto liv = kindDb("LIV");
    EXPECT_DOUBLE_EQ(liv.scalar("SELECT fac_qte FROM strfacl WHERE fac_no = '000001' AND fac_lg = '003'").toDouble(), 3);
    EXPECT_DOUBLE_EQ(liv.scalar("SELECT fac_ht FROM strfacl WHERE fac_no = '000001' AND fac_lg = '003'").toDouble(), 540);
    EXPECT_EQ(liv.scalar("SELECT fac_li2 FROM strfacl WHERE fac_no = '000001' AND fac_lg = '004'").toString(),
              "Reste à livrer : 2,00");
    EXPECT_EQ(units("tes_vte = 'L' AND num_vte = '000001' AND num_cde_clt = '500010' AND fac_datlp = '30/03/2026'"), 3);
    const auto order = kindDb("CDE");
    EXPECT_DOUBLE_EQ(order.scalar("SELECT fac_ral FROM strfacl WHERE fac_no = '500010' AND fac_lg = '002'").toDouble(), 2);
    EXPECT_DOUBLE_EQ(order.scalar("SELECT fac_liv FROM strfacl WHERE fac_no = '500010' AND fac_lg = '002'").toDouble(), 3);
    g.cre_auto.clear();
    g.cde_att.clear();
}

TEST_F(LinesWindow, NotEnoughUnitsIsRefusedAndTheQuantityStays) {
    ScriptedMessages msgs;
    openInvoice();
    startTrackedLine("9");
    EXPECT_EQ(msgs.texts(), QStringList{"La quantité disponible en stock : 7 n'est pas suffisante"});
    EXPECT_FALSE(shown("Frame400"));
    EXPECT_EQ(text("Txtqtel"), "9,000");
}

TEST_F(LinesWindow, NegativeLineTakesSoldUnitsBackIntoTheChosenDepot) {
    ScriptedMessages msgs;
    openInvoice();
    startTrackedLine("-1");
    ASSERT_TRUE(shown("Frame400")) << msgs.texts().join("|").toStdString();
    EXPECT_TRUE(shown("Frame6"));
    EXPECT_TRUE(find<QComboBox>(w, "Combo5")->currentText().startsWith("001 # "));
    auto* g1 = grid("DBGrid1");
    ASSERT_EQ(g1->rowCountShown(), 1);
    EXPECT_EQ(g1->valueAt(0, "lib_tri").toString(), "000050");
    g1->setCurrentRecord(0);
    g1->activateRow(0);
    settle();
    EXPECT_EQ(find<QLabel>(w, "Label39")->text(), "Quantité sélectionnée : -1");
    click(w, "cmdval_sel");
    settle();
    enter_and_leave(w, "Txtpx");
    click(w, "cmdvalide_l");
    settle();
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_DOUBLE_EQ(lineField("003", "fac_qte").toDouble(), -1);
    EXPECT_DOUBLE_EQ(lineField("003", "fac_ht").toDouble(), -100);
    EXPECT_EQ(units("tes_vte = 'N' AND num_dep = '001' AND num_vte = '000001'"), 1);
    EXPECT_EQ(units("tes_vte = 'O' AND num_vte = '000050'"), 1);
}

TEST_F(LinesWindow, CancelAndAFullDocument) {
    ScriptedMessages msgs;
    openInvoice();
    kindDb("FAC").execute("INSERT INTO strfacl (fac_no, fac_lg, fac_ref, fac_nbl) VALUES ('000001', '996', 'TX', '000000')");
    click(w, "cmdajout_l");
    settle();
    EXPECT_EQ(msgs.texts(), QStringList{"Document plein.. Saisie terminée"});
    EXPECT_FALSE(shown("Frame5"));
    EXPECT_TRUE(shown("Frame300"));
}

TEST_F(LinesWindow, UnitsOfTheClientsZoneDepot) {
    ScriptedMessages msgs;
    gv().droit_zone = "O";
    gv().zone_profil = "X";
    gv().user_abr = "PEV";
    counter("FAC", this_year(), "PEV", "210000");  // the zone numbers inside its band
    zoneDatabase("KOD");
    db::Database zone = db::Database::open(dataPath("produit_KOD.mdb"));
    for (int i = 0; i < 3; ++i)
        zone.execute("INSERT INTO strproduit (imm_art, pro_ann, ref_art, lot_art, num_ste, num_dep, tes_vte, pro_typ, "
                     "etat_chrono, etat_num) VALUES (?, '20', 'HAN-CUP-52', 'LZ', '01/01/2022', '101', 'N', 'N', '00', '00')",
                     {QString("0000070%1").arg(i)});
    open("FAC");
    lines = documents::attach_line_entry(w);
    startDocument("1");
    click(w, "Option1_1");
    settle();
    toLines();
    EXPECT_EQ(w->x_clt_zone, "KOD");
    startTrackedLine("2");
    ASSERT_TRUE(shown("Frame400")) << msgs.texts().join("|").toStdString();
    auto* g7 = grid("DBGrid7");
    ASSERT_EQ(g7->rowCountShown(), 1);
    EXPECT_EQ(g7->valueAt(0, "lot_tri").toString(), "LZ");
    g7->setCurrentRecord(0);
    g7->activateRow(0);
    click(w, "cmdval_sel");
    enter_and_leave(w, "Txtpx");
    click(w, "cmdvalide_l");
    settle();
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(zone.scalar("SELECT count(*) FROM strproduit WHERE tes_vte = 'O' AND num_vte = '210001' AND fou_sam = '003'").toInt(), 2);
    EXPECT_EQ(units("num_vte = '210001'"), 0);
    EXPECT_DOUBLE_EQ(lineField("003", "fac_qte", "210001").toDouble(), 2);

    // Deleted, the line gives the clinic's units back to its depot in its zone's file, and the
    // question says so.
    deleteLine(msgs, "003", 2);
    EXPECT_EQ(msgs.texts(), (QStringList{"êtes-vous sûr de vouloir supprimer cette ligne ?",
                                         "les produits vont retourner en stock au dépôt 101, le confirmez-vous ?"}));
    EXPECT_FALSE(lineField("003", "fac_qte", "210001").isValid());
    EXPECT_EQ(zone.scalar("SELECT count(*) FROM strproduit WHERE tes_vte = 'N' AND num_dep = '101' AND "
                          "coalesce(num_vte, '') = ''").toInt(),
              3);
    EXPECT_EQ(units("ref_art = 'HAN-CUP-52' AND imm_art LIKE '000007%'"), 0);
}

TEST_F(LinesWindow, FooterFieldsCheckedOnLeaving) {
    ScriptedMessages msgs;
    open("DEV");
    lines = documents::attach_line_entry(w);
    startDocument("1");
    toLines();
    click(w, "Option100_2");
    settle();
    ASSERT_TRUE(shown("Frame9"));
    msgs.clear();
    type_into(w, "Txtesc", "50");
    EXPECT_EQ(msgs.texts(), QStringList());
    type_into(w, "Txtesc", "50,5");
    EXPECT_EQ(msgs.texts(), QStringList{"Attention au taux de remise"});
    EXPECT_EQ(text("Txtesc"), "50,5");
    type_into(w, "Txtrem", "");
    EXPECT_EQ(text("Txtrem"), "0");
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Txtrem"));
    EXPECT_EQ(msgs.texts().size(), 1);
    // Values no document can carry are refused with their reason, the box back to 0.
    const struct {
        const char* box;
        const char* typed;
        QString refusal;
    } refused[] = {
        {"Txtrem", "150", "Le taux de remise doit être compris entre 0 et 100 %."},
        {"Txtesc", "-5", "Le taux d'escompte doit être compris entre 0 et 100 %."},
        {"Txtacpt", "-100", "Le montant « Acompte » ne peut pas être négatif."},
        {"Txtacpt", "500", "L'acompte ne peut pas dépasser le total du document (0,00)."},
        {"Txtexo", "99999999999", "Le montant « Montant Exonéré » ne peut pas dépasser 999 999 999,99."},
        {"Txtport", "abc", "« abc » n'est pas un nombre : saisissez par exemple 1 234,50."},
        {"Txtport", "NaN", "« NaN » n'est pas un nombre : saisissez par exemple 1 234,50."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        msgs.clear();
        type_into(w, QString::fromLatin1(c.box), QString::fromUtf8(c.typed));
        EXPECT_EQ(msgs.texts(), QStringList{c.refusal});
        EXPECT_EQ(text(c.box), "0");
        EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, QString::fromLatin1(c.box)));
    }
    msgs.clear();
    type_into(w, "Txtport", "25");
    click(w, "Option2_0");
    settle();
    EXPECT_EQ(text("Txtport"), "0");
    click(w, "Option2_1");
    settle();
    EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, "Txtport"));
    EXPECT_EQ(msgs.texts(), QStringList());
}

// A number box holds what the operator reads in it: blanks between groups of digits are
// thousands, never the end of the number; the box shows the value used once left.
TEST_F(LinesWindow, NumbersTypedWithThousandsBlanksAreReadWhole) {
    const struct {
        const char* quantity;
        const char* price;
        const char* shownPrice;
        double qte, px, ht;
    } cases[] = {
        {"2", "1 000", "1000,00", 2, 1000, 2000},
        {"1 000", "2", "2,00", 1000, 2, 2000},
        {"2", "1\u00a0000,5", "1000,50", 2, 1000.5, 2001},
    };
    ScriptedMessages msgs;
    openInvoice();
    const char* lg[] = {"003", "006", "009"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.price);
        click(w, "cmdajout_l");
        settle();
        type_into(w, "txtref", "anc-gui-01");
        type_into(w, "Txtqtel", QString::fromUtf8(c.quantity));
        type_into(w, "Txtpx", QString::fromUtf8(c.price));
        EXPECT_EQ(text("Txtpx"), QString::fromUtf8(c.shownPrice));
        EXPECT_DOUBLE_EQ(documents::box_number(text("Txtht")), c.ht);
        click(w, "cmdvalide_l");
        settle();
        EXPECT_DOUBLE_EQ(lineField(lg[i], "fac_qte").toDouble(), c.qte);
        EXPECT_DOUBLE_EQ(lineField(lg[i], "fac_px").toDouble(), c.px);
        EXPECT_DOUBLE_EQ(lineField(lg[i], "fac_ht").toDouble(), c.ht);
    }
    EXPECT_EQ(msgs.texts(), QStringList());
}

// A text that is no number in a quantity, price or discount box is said, the box back to 0
// with the focus; nothing is read from its leading digits.
TEST_F(LinesWindow, ATextThatIsNoNumberIsSaidAndNothingIsReadFromIt) {
    const struct {
        const char* box;
        const char* typed;
    } cases[] = {{"Txtqtel", "12,5,3"}, {"Txtqtel", "1e308"}, {"Txtpx", "NaN"}, {"Txtpx", "12 5"}, {"Txtremx", "5%"}};
    ScriptedMessages msgs;
    openInvoice();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        click(w, "cmdajout_l");
        settle();
        type_into(w, "txtref", "anc-gui-01");
        type_into(w, "Txtqtel", "2");
        msgs.clear();
        type_into(w, QString::fromLatin1(c.box), QString::fromUtf8(c.typed));
        EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("« %1 » n'est pas un nombre : saisissez par exemple 1 234,50.")
                                                .arg(QString::fromUtf8(c.typed))});
        EXPECT_EQ(documents::box_number(text(c.box)), 0);
        EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, QString::fromLatin1(c.box)));
        click(w, "cmdannul_l");
        settle();
    }
    EXPECT_EQ(kindDb("FAC").scalar("SELECT count(*) FROM strfacl WHERE fac_lg NOT IN ('000', '001')").toInt(), 0);
}

// A discount outside 0-100 %, a quantity or an amount the line and the totals cannot hold, a
// negative price on a line of positive quantity are refused when the box is left (the box back to 0) and again by the commit button.
TEST_F(LinesWindow, LineValuesOutOfBoundsAreRefused) {
    const QString discount = QStringLiteral("Le taux de remise doit être compris entre 0 et 100 %.");
    const QString quantity = QStringLiteral("La quantité d'une ligne ne peut pas dépasser 999 999.");
    const QString amount = QStringLiteral(
        "Le montant de la ligne ne peut pas dépasser 999 999 999,99 : vérifiez la quantité et le prix.");
    const struct {
        const char* box;
        const char* typed;
        QString refusal;
    } cases[] = {
        {"Txtremx", "150", discount},         {"Txtremx", "-20", discount},
        {"Txtremx", "100,01", discount},      {"Txtqtel", "99999999999", quantity},
        {"Txtqtel", "-1 000 000", quantity},  {"Txtpx", "600 000 000", amount},
        {"Txtpx", "-4,17", QStringLiteral("Le prix d'une ligne ne peut pas être négatif : un avoir se saisit avec une "
                                          "quantité négative.")},
    };
    ScriptedMessages msgs;
    openInvoice();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        click(w, "cmdajout_l");
        settle();
        type_into(w, "txtref", "anc-gui-01");
        type_into(w, "Txtqtel", "2");
        msgs.clear();
        type_into(w, QString::fromLatin1(c.box), QString::fromUtf8(c.typed));
        EXPECT_EQ(msgs.texts(), QStringList{c.refusal});
        EXPECT_EQ(documents::box_number(text(c.box)), 0);
        EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w, QString::fromLatin1(c.box)));
        // Put back without leaving the box, then the commit button: refused, nothing written.
        find<QLineEdit>(w, QString::fromLatin1(c.box))->setText(QString::fromUtf8(c.typed));
        msgs.clear();
        find<QPushButton>(w, "cmdvalide_l")->click();
        settle();
        EXPECT_EQ(msgs.texts(), QStringList{c.refusal});
        EXPECT_TRUE(shown("Frame5"));
        EXPECT_EQ(kindDb("FAC").scalar("SELECT count(*) FROM strfacl WHERE fac_lg NOT IN ('000', '001')").toInt(), 0);
        click(w, "cmdannul_l");
        settle();
    }
    // The bounds themselves are accepted.
    msgs.clear();
    untrackedLine("999 999", "100");
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_DOUBLE_EQ(lineField("003", "fac_qte").toDouble(), 999999);
    EXPECT_DOUBLE_EQ(lineField("003", "fac_remx").toDouble(), 100);
}

// The units of a return came back into stock: deleting the line would not send them anywhere,
// so it is refused; the return is undone by a sale line of those units.
TEST_F(LinesWindow, AReturnLineIsRefusedDeletion) {
    ScriptedMessages msgs;
    openInvoice();
    startTrackedLine("-1");
    ASSERT_TRUE(shown("Frame400")) << msgs.texts().join("|").toStdString();
    chooseTheGroupAndCommit("DBGrid1");
    ASSERT_DOUBLE_EQ(lineField("003", "fac_qte").toDouble(), -1);
    untrackedLine();  // a sale line beside it
    deleteLine(msgs, "003", 1);
    EXPECT_EQ(msgs.texts(), (QStringList{"êtes-vous sûr de vouloir supprimer cette ligne ?",
                                         "Suppression impossible : les produits de cette ligne de retour sont rentrés en "
                                         "stock.\nPour annuler ce retour, saisissez une ligne de vente de ces produits."}));
    EXPECT_DOUBLE_EQ(lineField("003", "fac_qte").toDouble(), -1);
    EXPECT_EQ(units("tes_vte = 'N' AND num_dep = '001' AND num_vte = '000001' AND fou_sam = '003'"), 1);
    EXPECT_TRUE(shown("Frame300"));
    // The sale line beside it is deleted as before.
    deleteLine(msgs, "006", 2);
    EXPECT_FALSE(lineField("006", "fac_qte").isValid());
    EXPECT_EQ(msgs.texts().size(), 2);
}

// The order line's delivered and remaining quantities and the remainder line are written with
// the delivery line: an order file that refuses the write leaves the delivery unwritten too.
TEST_F(LinesWindow, ADeliveryFromAPendingOrderIsOneWriteWithTheOrder) {
    pendingOrder();
    const auto order = kindDb("CDE");
    order.execute("CREATE TRIGGER order_full BEFORE UPDATE ON strfacl BEGIN SELECT raise(abort, 'disque plein'); END");
    auto& g = gv();
    ScriptedMessages msgs;
    openThePendingDelivery();
    ASSERT_TRUE(shown("Frame5")) << msgs.texts().join("|").toStdString();
    enter_and_leave(w, "Txtqtel");
    ASSERT_TRUE(shown("Frame400")) << msgs.texts().join("|").toStdString();
    msgs.clear();
    chooseTheGroupAndCommit("DBGrid7");
    g.cre_auto.clear();
    g.cde_att.clear();
    ASSERT_FALSE(msgs.texts().isEmpty());
    EXPECT_TRUE(msgs.texts().join("|").contains("disque plein")) << msgs.texts().join("|").toStdString();
    EXPECT_EQ(kindDb("LIV").scalar("SELECT count(*) FROM strfacl WHERE fac_lg NOT IN ('000', '001')").toInt(), 0);
    EXPECT_EQ(units("ref_art = 'PROTH-A' AND tes_vte = 'A' AND num_vte = '500010'"), 3);
    EXPECT_DOUBLE_EQ(order.scalar("SELECT fac_ral FROM strfacl WHERE fac_no = '500010' AND fac_lg = '002'").toDouble(), 5);
    EXPECT_DOUBLE_EQ(order.scalar("SELECT fac_liv FROM strfacl WHERE fac_no = '500010' AND fac_lg = '002'").toDouble(), 0);
}

// A new document whose entry ends without a line is not kept: closing it, from the lines or
// from the footer, abandons it; a document with a line still asks to finish the entry.
TEST_F(LinesWindow, ANewDocumentWithoutALineIsAbandonedOnClosing) {
    ScriptedMessages msgs;
    openInvoice();
    click(w, "cmdajout_l");
    settle();
    type_into(w, "txtref", "anc-gui-01");
    click(w, "cmdannul_l");  // the only line abandoned
    settle();
    msgs.clear();
    EXPECT_FALSE(w->close());
    settle();
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(msgs.texts(), QStringList{"Création non effectuée"});
    EXPECT_EQ(headers("FAC"), 0);
    EXPECT_EQ(kindDb("FAC").scalar("SELECT count(*) FROM strfacl").toInt(), 0);
    EXPECT_TRUE(find<QGroupBox>(w, "Frame100")->isHidden());
    EXPECT_EQ(gv().aig_ajout, 0);

    // From the footer of a proforma: abandoned instead of committed empty.
    delete w.data();
    open("DEV");
    lines = documents::attach_line_entry(w);
    startDocument("1");
    toLines();
    ASSERT_EQ(headers("DEV"), 1);
    click(w, "Option100_2");
    settle();
    msgs.clear();
    w->close();
    settle();
    EXPECT_EQ(msgs.texts(), QStringList{"Création non effectuée"});
    EXPECT_EQ(headers("DEV"), 0);

    // A document with a line is kept.
    delete w.data();
    open("FAC");
    lines = documents::attach_line_entry(w);
    startDocument("1");
    toLines();
    untrackedLine();
    msgs.clear();
    w->close();
    settle();
    EXPECT_EQ(msgs.texts(), QStringList{"Veuillez terminer votre saisie"});
    EXPECT_EQ(headers("FAC"), 1);
}

// Invoices are one unbroken sequence: an invoice abandoned without a line gives its number
// back, and the next invoice takes it. A number that another workstation has passed meanwhile
// stays used, and the message names the gap.
TEST_F(LinesWindow, AnAbandonedInvoiceGivesItsNumberBack) {
    ScriptedMessages msgs;
    openInvoice();
    msgs.clear();
    EXPECT_FALSE(w->close());
    settle();
    EXPECT_EQ(msgs.texts(), QStringList{"Création non effectuée"});
    EXPECT_EQ(counterValue("FAC", this_year()), "000000");
    delete w.data();

    // The next invoice is 000001 again (openInvoice checks it), and keeps its line.
    openInvoice();
    untrackedLine();
    delete w.data();
    EXPECT_EQ(headers("FAC"), 1);

    open("FAC");
    lines = documents::attach_line_entry(w);
    startDocument("2");
    toLines();
    ASSERT_EQ(text("txtno"), "000002");
    EXPECT_EQ(data::take_number({inst.data(), "FAC", this_year(), QString()}), "000003");  // another desk
    msgs.clear();
    w->close();
    settle();
    EXPECT_EQ(msgs.texts(), (QStringList{"Création non effectuée",
                                         "Le numéro 000002 ne peut pas être rendu à la numérotation : un autre poste a "
                                         "déjà pris le numéro suivant. Il manquera dans la suite des factures."}));
    EXPECT_EQ(counterValue("FAC", this_year()), "000003");
    EXPECT_EQ(headers("FAC"), 1);
    EXPECT_FALSE(headerField("FAC", "000002", "fac_no").isValid());
}

// An entry that stops after the first line of a new invoice (the program stopped: its process
// is gone, its window never ended) leaves an invoice with lines and no totals. Another user's
// opening leaves it to its own; the next opening of the same user names it and offers to
// complete it, on its footer. Declined, it goes with its lines and its number is given back
// while it is still the counter's last; once a later number was taken, it is kept with the
// totals of its lines.
TEST_F(LinesWindow, AnInvoiceStoppedAfterItsFirstLineIsNamedAtTheNextOpening) {
    ScriptedMessages msgs;
    const QString asked = QStringLiteral("La saisie de la facture 000001 s'est arrêtée après ses premières lignes : la "
                                         "facture n'a pas de totaux. Voulez-vous la compléter ?");
    const auto stopAfterALine = [&] {
        ASSERT_TRUE(in_a_program_that_stops([&] {
            openInvoice();
            untrackedLine("1", "0");
            ASSERT_EQ(
                kindDb("FAC").scalar("SELECT count(*) FROM strfacl WHERE fac_no = '000001' AND fac_lg <> '000'").toInt(), 1);
        }));
    };
    const QString mine = gv().chemin_user;
    const QString other = QDir(inst.data()).filePath(QStringLiteral("autre_poste/"));
    ASSERT_TRUE(QDir().mkpath(other));

    stopAfterALine();
    ASSERT_TRUE(headerField("FAC", "000001", "fac_ttc").isNull());
    // Another user's opening: nothing asked, nothing changed.
    gv().chemin_user = other;
    msgs.clear();
    open("FAC");
    EXPECT_EQ(msgs.texts(), QStringList());
    delete w.data();
    gv().chemin_user = mine;
    EXPECT_EQ(headers("FAC"), 1);

    // Its own: completed, it opens on its footer.
    msgs.clear();
    msgs.answer(ui::Answer::Yes);
    open("FAC");
    ASSERT_FALSE(msgs.texts().isEmpty());
    EXPECT_EQ(msgs.texts().front(), asked);
    EXPECT_EQ(text("txtno"), "000001");
    EXPECT_EQ(find<QRadioButton>(w, "Option100_2")->isChecked(), true);
    EXPECT_TRUE(shown("Frame9"));
    delete w.data();

    // Declined while it is the counter's last: it goes, its number given back.
    kindDb("FAC").execute("DELETE FROM strface");
    kindDb("FAC").execute("DELETE FROM strfacl");
    counter("FAC", this_year(), QString(), "000000");
    stopAfterALine();
    msgs.clear();
    msgs.answer(ui::Answer::No);
    open("FAC");
    EXPECT_EQ(msgs.texts(), (QStringList{asked, "La facture 000001 a été supprimée avec ses lignes : son numéro sera "
                                                "repris par la prochaine facture."}));
    EXPECT_EQ(headers("FAC"), 0);
    EXPECT_EQ(kindDb("FAC").scalar("SELECT count(*) FROM strfacl").toInt(), 0);
    EXPECT_EQ(counterValue("FAC", this_year()), "000000");
    delete w.data();
    msgs.clear();
    open("FAC");  // said once
    EXPECT_EQ(msgs.texts(), QStringList());
    delete w.data();

    // Declined once another desk took the next number: kept, its totals those of its line.
    stopAfterALine();
    EXPECT_EQ(data::take_number({inst.data(), "FAC", this_year(), QString()}), "000002");
    msgs.clear();
    msgs.answer(ui::Answer::No);
    open("FAC");
    ASSERT_EQ(msgs.texts().size(), 2);
    EXPECT_TRUE(msgs.texts().at(1).startsWith("La facture 000001 est gardée avec ses lignes"));
    EXPECT_EQ(headers("FAC"), 1);
    EXPECT_NEAR(headerField("FAC", "000001", "fac_ht").toDouble(), 99.99, 0.001);
    const double linesTtc =
        kindDb("FAC").scalar("SELECT total(fac_ttc) FROM strfacl WHERE fac_no = '000001' AND fac_lg <> '000'").toDouble();
    EXPECT_NEAR(linesTtc, 119.99, 0.006);  // 99.99 at 20 %
    EXPECT_NEAR(headerField("FAC", "000001", "fac_ttc").toDouble(), linesTtc, 0.001);
    EXPECT_EQ(headerField("FAC", "000001", "fac_tv1").toDouble(), 0);  // the line's VAT code is 0
    EXPECT_EQ(counterValue("FAC", this_year()), "000002");
}

// A credit note whose entry stopped (its lines below zero) is named as one, in the question
// and in what its answer did.
TEST_F(LinesWindow, ACreditNoteStoppedInEntryIsNamedByItsKind) {
    ScriptedMessages msgs;
    ASSERT_TRUE(in_a_program_that_stops([&] {
        openInvoice();
        untrackedLine("-1", "0");
        ASSERT_LT(kindDb("FAC").scalar("SELECT total(fac_ht) FROM strfacl WHERE fac_no = '000001'").toDouble(), 0);
    }));
    msgs.answer(ui::Answer::No);
    open("FAC");
    EXPECT_EQ(msgs.texts(), (QStringList{"La saisie de l'avoir 000001 s'est arrêtée après ses premières lignes : "
                                         "l'avoir n'a pas de totaux. Voulez-vous le compléter ?",
                                         "L'avoir 000001 a été supprimé avec ses lignes : son numéro sera repris par "
                                         "la prochaine facture."}));
    EXPECT_EQ(headers("FAC"), 0);
    EXPECT_EQ(counterValue("FAC", this_year()), "000000");
}

// Two desks of the same user on one installation: while the first is still entering its
// invoice, the second is told where it is in entry, and nothing is offered or removed; the
// first then finishes its invoice with every line under its header.
TEST_F(LinesWindow, ASecondDeskOfTheSameUserLeavesAnInvoiceInEntryAlone) {
    ScriptedMessages msgs;
    openInvoice();
    untrackedLine("1", "0");
    QPointer<QV_facges> first = w;
    w = nullptr;

    msgs.clear();
    open("FAC");
    EXPECT_EQ(msgs.texts(),
              QStringList{QStringLiteral("La facture 000001 est en cours de saisie sur le poste %1 (%2) : elle ne peut "
                                         "être ni complétée ni supprimée ici tant que sa saisie n'y est pas terminée.")
                              .arg(db::this_host(), QDir(gv().chemin_user).dirName())});
    delete w.data();
    EXPECT_EQ(headers("FAC"), 1);
    EXPECT_EQ(kindDb("FAC").scalar("SELECT count(*) FROM strfacl WHERE fac_no = '000001' AND fac_lg <> '000'").toInt(), 1);
    EXPECT_EQ(counterValue("FAC", this_year()), "000001");

    // The first desk goes on: its second line and its footer, under its header.
    w = first;
    msgs.clear();
    untrackedLine("2", "0");
    EXPECT_EQ(msgs.texts(), QStringList());
    EXPECT_EQ(kindDb("FAC").scalar("SELECT count(*) FROM strfacl l WHERE fac_no = '000001' AND fac_lg <> '000' AND "
                                   "EXISTS (SELECT 1 FROM strface h WHERE h.fac_no = l.fac_no AND h.fac_lg = 'ENT')")
                  .toInt(),
              2);
    msgs.answer(ui::Answer::No);
    msgs.answer(ui::Answer::No);
    click(w, "Option100_2");
    settle();
    EXPECT_EQ(msgs.texts(), (QStringList{"Voulez-vous facturer un Bon de Livraison ?",
                                         "Voulez-vous facturer un Bon de Transfert ?"}));
    EXPECT_TRUE(shown("Frame9"));
    EXPECT_EQ(text("txtno"), "000001");
    EXPECT_NEAR(lineField("006", "fac_ht").toDouble(), 199.98, 0.001);
}

// The footer of an entry whose header row was replaced meanwhile (its invoice removed at another
// desk and its number given to the same client's new invoice), or whose invoice was transferred
// at another desk while its footer was on screen, is refused with the document named: the
// header is left as it was (a transferred invoice stays transferred, so that no transfer sends
// it again).
TEST_F(LinesWindow, AFooterIsRefusedUnderAHeaderRowThatIsNoLongerTheEntrysOwn) {
    enum class Then { ReplacedEmpty, ReplacedWithALine, Transferred };
    const struct {
        const char* what;
        Then then;
    } cases[] = {{"the other invoice is empty", Then::ReplacedEmpty},
                 {"the other invoice has a line", Then::ReplacedWithALine},
                 {"the invoice transferred meanwhile", Then::Transferred}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const bool othersLine = c.then == Then::ReplacedWithALine;
        ScriptedMessages msgs;
        kindDb("FAC").execute("DELETE FROM strface");
        kindDb("FAC").execute("DELETE FROM strfacl");
        counter("FAC", this_year(), QString(), "000000");
        openInvoice();
        untrackedLine("1", "0");
        const db::Database vente = kindDb("FAC");
        const QString client = headerField("FAC", "000001", "fac_clt").toString();
        const QString name = headerField("FAC", "000001", "fac_nom").toString();
        if (c.then != Then::Transferred) {
            {
                data::AttachedCounter numbers(vente, {inst.data(), "FAC", this_year(), QString()});
                ASSERT_TRUE(documents::settle_document_without_totals(vente, "000001", "strface", "strfacl", false,
                                                                      &numbers)
                                .removed);
            }
            documents::HeaderValues v;
            documents::init_header(v, "FAC", "QX", false);
            v.Mskfdat = QDate::currentDate().toString("dd/MM/yyyy");
            v.txtcde = client;
            v.txtnom = name;
            documents::HeaderWrite hw;
            hw.kind = "FAC";
            hw.companyCode = "QX";
            {
                data::AttachedCounter numbers(vente, {inst.data(), "FAC", this_year(), QString()});
                ASSERT_EQ(documents::add_numbered_document_header(vente, db, v, hw, QString(), numbers).number,
                          "000001");
            }
            if (othersLine) {
                documents::DocumentHeader other;
                other.kind = "FAC";
                other.docNo = "000001";
                other.client = client;
                other.docDate = v.Mskfdat;
                other.companyCode = "QX";
                documents::LineEntry e;
                e.ref = "ANC-GUI-01";
                e.qtel = "3";
                e.px = e.pv = "10";
                e.ht = "30";
                documents::add_untracked_line(vente, other, 1, e);
            }
        }
        const QString sql = "SELECT fac_ht, fac_ttc, fac_cpt, fac_esc FROM strface WHERE fac_no = '000001' AND fac_lg = 'ENT'";
        const auto header = [&] {
            QStringList out;
            vente.forEachRow(sql, {}, [&out](const QStringList&, const QVariantList& values) {
                for (const QVariant& x : values) out << x.toString();
            });
            return out;
        };
        QStringList before = header();
        msgs.clear();
        msgs.answer(ui::Answer::No);
        msgs.answer(ui::Answer::No);
        click(w, "Option100_2");
        settle();
        ASSERT_TRUE(shown("Frame9")) << msgs.texts().join("|").toStdString();
        if (c.then == Then::Transferred) {
            // The transfer at another desk marks the header row as it stands.
            ASSERT_EQ(vente.execute("UPDATE strface SET fac_cpt = 'T' WHERE fac_no = '000001' AND fac_lg = 'ENT'"), 1);
            before = header();
        }
        msgs.clear();
        w->close();
        settle();
        EXPECT_TRUE(msgs.texts().contains(
            c.then == Then::Transferred
                ? "La facture 000001 a été transférée entre-temps : elle n'est plus modifiable. Rien n'est enregistré."
                : "La facture 000001 n'est plus celle que cette saisie a ouverte : elle a été "
                  "supprimée entre-temps et son numéro repris. Rien n'est enregistré."))
            << msgs.texts().join("|").toStdString();
        EXPECT_EQ(headers("FAC"), 1);  // the other invoice is left as it was
        EXPECT_EQ(header(), before);
        EXPECT_EQ(headerField("FAC", "000001", "fac_cpt").toString(), c.then == Then::Transferred ? "T" : "N");
        EXPECT_EQ(vente.scalar("SELECT count(*) FROM strfacl WHERE fac_lg <> '000'").toInt(),
                  (othersLine || c.then == Then::Transferred) ? 1 : 0);
        if (w) delete w.data();
    }
}

// Two processes of the program on one installation: desk A (another process) has its new
// invoice in entry. Desk B's list says where it is in entry and offers nothing; opened, it is
// only shown (its lines cannot be added to or changed); desk A then goes on with every line
// under its own header, nothing of desk B's written. A desk whose record's wall-clock time is
// days before its process started (the clock set forward since) is live all the same.
TEST_F(LinesWindow, AnInvoiceInEntryAtAnotherLiveDeskIsOnlyShownHere) {
    ScriptedMessages msgs;
    const QString program = gv().chemin_app;
    const QString folder = QDir(gv().chemin_user).dirName();
    const QString place = QStringLiteral("%1 (%2)").arg(db::this_host(), folder);
    const QString inEntry = QStringLiteral("La facture 000001 est en cours de saisie sur le poste %1").arg(place);
    EntryDesk deskA;
    ASSERT_EQ(deskA.enter(program, folder, inst.data(), "000001", "CLINIQUE DU PARC",
                          QDate::currentDate().toString("dd/MM/yyyy")),
              "000001");
    const auto linesUnderItsHeader = [&] {
        return kindDb("FAC")
            .scalar("SELECT count(*) FROM strfacl l WHERE fac_no = '000001' AND fac_lg <> '000' AND EXISTS (SELECT 1 "
                    "FROM strface h WHERE h.fac_no = l.fac_no AND h.fac_lg = 'ENT')")
            .toInt();
    };
    ASSERT_EQ(linesUnderItsHeader(), 1);

    open("FAC");
    lines = documents::attach_line_entry(w);
    EXPECT_EQ(msgs.texts(), QStringList{inEntry + " : elle ne peut être ni complétée ni supprimée ici tant que sa "
                                                  "saisie n'y est pas terminée."});
    msgs.clear();
    msgs.answer(ui::Answer::No);  // not printed: opened
    pick(grid("DBGrid3"), "fac_no", "000001");
    EXPECT_EQ(msgs.texts(), (QStringList{"Voulez-vous imprimer ce document ? (non-> modifer/supprimer)",
                                         inEntry + " : elle ne peut être qu'affichée ou imprimée ici tant que sa "
                                                   "saisie n'y est pas terminée."}));
    msgs.clear();
    click(w, "Option100_1");
    settle();
    EXPECT_TRUE(shown("DBGrid4"));
    EXPECT_FALSE(shown("cmdajout_l"));  // its lines are only shown
    EXPECT_EQ(msgs.texts(), QStringList());
    w->close();
    settle();
    EXPECT_EQ(headerField("FAC", "000001", "fac_ht").toDouble(), 0);

    // Desk A goes on under its own header; then its entry ends.
    EXPECT_EQ(deskA.line(), "ok");
    EXPECT_EQ(linesUnderItsHeader(), 2);
    EXPECT_EQ(kindDb("FAC").scalar("SELECT count(*) FROM strfacl WHERE fac_lg <> '000'").toInt(), 2);
    EXPECT_EQ(deskA.finish(), 0);

    // Another desk holds it, its record made "ten days before" its process started.
    EntryDesk deskC;
    ASSERT_TRUE(deskC.hold(program, folder, "000001", QDateTime::currentSecsSinceEpoch() - 10 * 86400));
    if (w) delete w.data();
    msgs.clear();
    open("FAC");
    EXPECT_EQ(msgs.texts(), QStringList{inEntry + " : elle ne peut être ni complétée ni supprimée ici tant que sa "
                                                  "saisie n'y est pas terminée."});
    EXPECT_EQ(headers("FAC"), 1);
    EXPECT_EQ(linesUnderItsHeader(), 2);
    EXPECT_EQ(deskC.finish(), 0);
}

// A desk that cannot record its entry (the user's record folder cannot take a file) does not
// start the document: it is told why, no header is left and the number goes back to its counter;
// once the folder takes files again, the next document is made as ever.
TEST_F(LinesWindow, ADocumentWhoseEntryCannotBeRecordedIsNotStarted) {
    const QString root = QDir(gv().chemin_app).filePath("saisies_en_cours");
    const QString folder = root + QLatin1Char('/') + QDir(gv().chemin_user).dirName();
    QTemporaryDir outside;
    struct Case {
        const char* what;
        const char* kind;
        const char* reason;
    };
    for (const Case& c : {Case{"a folder nobody may write into", "FAC", "accès refusé"},
                          Case{"a file in the folder's place", "DEV", "un fichier tient la place du dossier"},
                          Case{"a symbolic link as the folder", "FAC", "un lien symbolique tient la place du dossier"}}) {
        SCOPED_TRACE(c.what);
        QDir(folder).removeRecursively();
        QFile::remove(folder);
        ASSERT_TRUE(QDir().mkpath(root));
        const std::string what = c.what;
        std::optional<ImmutableFile> immutable;
        if (what == "a folder nobody may write into") {
            ASSERT_TRUE(QDir().mkpath(folder));
            immutable.emplace(folder);
            if (!immutable->made()) continue;  // this file system makes no folder immutable
        } else if (what == "a file in the folder's place") {
            QFile f(folder);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        } else {
            ASSERT_TRUE(QFile::link(outside.path(), folder));
        }
        ScriptedMessages msgs;
        open(c.kind);
        lines = documents::attach_line_entry(w);
        startDocument("1");
        toLines();
        EXPECT_EQ(msgs.texts(),
                  (QStringList{QStringLiteral("La saisie en cours ne peut pas être enregistrée dans le dossier « "
                                              "saisies_en_cours/%1 » du programme (%2) : le document n'est pas "
                                              "commencé, car les autres postes ne sauraient pas qu'il est en cours de "
                                              "saisie ici.")
                                   .arg(QDir(gv().chemin_user).dirName(), QString::fromUtf8(c.reason)),
                               "Opération abandonnée"}));
        EXPECT_EQ(headers(c.kind), 0);
        EXPECT_EQ(counterValue(c.kind, this_year()), "000000");
        EXPECT_FALSE(shown("Frame100"));
        EXPECT_TRUE(QDir(outside.path()).isEmpty());
        delete w.data();
    }
    // The folder takes files again: the invoice is made, recorded, and held at another desk.
    QDir(folder).removeRecursively();
    QFile::remove(folder);
    openInvoice();
    EXPECT_EQ(EntryDesk::told(gv().chemin_app, "FAC", "000001"),
              QStringLiteral("La facture 000001 est en cours de saisie sur le poste %1 (%2)")
                  .arg(db::this_host(), QDir(gv().chemin_user).dirName()));
}

// A stored document opened for change is held as a new one is: another desk is told where it
// is in entry, and opens it only to show or print it; once the first desk is back at its list,
// the document is free again.
TEST_F(LinesWindow, AStoredDocumentOpenedForChangeIsHeldAtEveryOtherDesk) {
    ScriptedMessages msgs;
    openInvoice();
    untrackedLine("1", "0");
    delete w.data();  // its entry ends with the window
    const QString program = gv().chemin_app;
    ASSERT_EQ(EntryDesk::told(program, "FAC", "000001"), "libre");
    open("FAC");
    lines = documents::attach_line_entry(w);
    msgs.clear();
    msgs.answer(ui::Answer::No);  // not printed: opened for change
    pick(grid("DBGrid3"), "fac_no", "000001");
    EXPECT_EQ(msgs.texts(), QStringList{"Voulez-vous imprimer ce document ? (non-> modifer/supprimer)"});
    const QString inEntry = QStringLiteral("La facture 000001 est en cours de saisie sur le poste %1 (%2)")
                                .arg(db::this_host(), QDir(gv().chemin_user).dirName());
    EXPECT_EQ(EntryDesk::told(program, "FAC", "000001"), inEntry);
    EXPECT_EQ(EntryDesk::told(program, "AVO", "000001"), inEntry);  // one numbering
    EXPECT_EQ(EntryDesk::told(program, "LIV", "000001"), "libre");  // another document
    // Another desk holding a stored document: this desk opens it only to show it.
    delete w.data();
    EXPECT_EQ(EntryDesk::told(program, "FAC", "000001"), "libre");
    EntryDesk other;
    ASSERT_TRUE(other.hold(program, "claire", "000001"));
    open("FAC");
    lines = documents::attach_line_entry(w);
    msgs.clear();
    msgs.answer(ui::Answer::No);
    pick(grid("DBGrid3"), "fac_no", "000001");
    EXPECT_EQ(msgs.texts(), (QStringList{"Voulez-vous imprimer ce document ? (non-> modifer/supprimer)",
                                         QStringLiteral("La facture 000001 est en cours de saisie sur le poste %1 "
                                                        "(claire) : elle ne peut être qu'affichée ou imprimée ici tant "
                                                        "que sa saisie n'y est pas terminée.")
                                             .arg(db::this_host())}));
    click(w, "Option100_1");
    settle();
    EXPECT_FALSE(shown("cmdajout_l"));  // its lines are only shown
    delete w.data();
    EXPECT_EQ(other.finish(), 0);
}

// A stored document opened for change whose entry cannot be recorded is opened only to be read,
// and says so (it is no new document "not started").
TEST_F(LinesWindow, AStoredDocumentWhoseEntryCannotBeRecordedOpensOnlyToBeRead) {
    ScriptedMessages msgs;
    openInvoice();
    untrackedLine("1", "0");
    delete w.data();
    const QString user = QDir(gv().chemin_user).dirName();
    const QString folder = QDir(gv().chemin_app).filePath("saisies_en_cours/" + user);
    QDir(folder).removeRecursively();
    {
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    open("FAC");
    lines = documents::attach_line_entry(w);
    msgs.clear();
    msgs.answer(ui::Answer::No);  // not printed: opened for change
    pick(grid("DBGrid3"), "fac_no", "000001");
    EXPECT_EQ(msgs.texts(), (QStringList{"Voulez-vous imprimer ce document ? (non-> modifer/supprimer)",
                                         QStringLiteral("La saisie en cours ne peut pas être enregistrée dans le "
                                                        "dossier « saisies_en_cours/%1 » du programme (un fichier "
                                                        "tient la place du dossier) : il n'est ouvert qu'en lecture, "
                                                        "car les autres postes ne sauraient pas qu'il est en cours de "
                                                        "saisie ici.")
                                             .arg(user)}));
    click(w, "Option100_1");
    settle();
    EXPECT_FALSE(shown("cmdajout_l"));
    delete w.data();
    QFile::remove(folder);
}

// A workstation that stopped while it had a stored invoice open for change (its record of
// another host, no marker line of it): an administrator opening the invoice is offered to end
// that record, told the workstation, the user, the document and its age, and then changes it
// here; another user only sees it, and the record stays.
TEST_F(LinesWindow, AGoneWorkstationsInvoiceIsOfferedToAnAdministrator) {
    ScriptedMessages msgs;
    openInvoice();
    untrackedLine("1", "0");
    delete w.data();
    const QString program = gv().chemin_app;
    const QString user = QDir(gv().chemin_user).dirName();
    for (const bool administrator : {false, true}) {
        SCOPED_TRACE(administrator ? "administrator" : "another user");
        ASSERT_TRUE(data::record_entry_in_progress(program, "claire", {data::entry_kinds::invoice, "000001"}, "POSTE-Z",
                                                   4242, QDateTime::currentSecsSinceEpoch() - 3 * 86400 - 120));
        const QString profile = gv().user_profil;
        if (!administrator) gv().user_profil = "VEND";
        open("FAC");
        lines = documents::attach_line_entry(w);
        msgs.clear();
        msgs.answer(ui::Answer::No);   // not printed: opened for change
        if (administrator) msgs.answer(ui::Answer::Yes);  // the record ended
        pick(grid("DBGrid3"), "fac_no", "000001");
        EXPECT_EQ(msgs.unanswered(), 0);
        const QStringList said = msgs.texts();
        ASSERT_GE(said.size(), 2) << said.join("|").toStdString();
        click(w, "Option100_1");
        settle();
        if (administrator) {
            EXPECT_TRUE(said.at(1).startsWith("Au poste « POSTE-Z », en cours de saisie : La facture 000001 "
                                              "(utilisateur claire, depuis 3 j"))
                << said.at(1).toStdString();
            EXPECT_EQ(said.size(), 2) << said.join("|").toStdString();
            EXPECT_TRUE(shown("cmdajout_l"));
            EXPECT_EQ(EntryDesk::told(program, "FAC", "000001"),
                      QStringLiteral("La facture 000001 est en cours de saisie sur le poste %1 (%2)")
                          .arg(db::this_host(), user));
        } else {
            EXPECT_EQ(said.at(1), "La facture 000001 est en cours de saisie sur le poste POSTE-Z (claire) : elle ne peut "
                                  "être qu'affichée ou imprimée ici tant que sa saisie n'y est pas terminée.");
            EXPECT_FALSE(shown("cmdajout_l"));
            EXPECT_EQ(EntryDesk::told(program, "FAC", "000001"),
                      "La facture 000001 est en cours de saisie sur le poste POSTE-Z (claire)");
        }
        delete w.data();
        gv().user_profil = profile;
    }
}

// The user's invoice stopped before its totals at a workstation that is gone (its record in
// the user's folder, of another host, no marker line of it): opening the invoices, an
// administrator is offered to end that record, and the invoice is then offered to be completed
// here as any stopped entry; another user is told where it is in entry, and the record stays.
TEST_F(LinesWindow, AnInvoiceStoppedAtAGoneWorkstationIsOfferedToAnAdministrator) {
    ScriptedMessages msgs;
    openInvoice();
    untrackedLine("1", "0");
    delete w.data();
    ASSERT_TRUE(headerField("FAC", "000001", "fac_ttc").isNull());
    const QString program = gv().chemin_app;
    const QString user = QDir(gv().chemin_user).dirName();
    const QString profile = gv().user_profil;
    for (const bool administrator : {false, true}) {
        SCOPED_TRACE(administrator ? "administrator" : "another user");
        for (const data::EntryInProgress& e : data::entries_in_progress(program)) data::end_entry_in_progress(program, e);
        ASSERT_TRUE(data::record_entry_in_progress(program, user, {data::entry_kinds::invoice, "000001"}, "POSTE-Z", 4242,
                                                   QDateTime::currentSecsSinceEpoch() - 3 * 86400 - 120));
        if (!administrator) gv().user_profil = "VEND";
        msgs.clear();
        if (administrator) {
            msgs.answer(ui::Answer::Yes);  // the record ended
            msgs.answer(ui::Answer::Yes);  // the invoice completed
            msgs.answer(ui::Answer::No);   // no delivery note invoiced with it
            msgs.answer(ui::Answer::No);   // nor transfer note
        }
        open("FAC");
        EXPECT_EQ(msgs.unanswered(), 0);
        const QStringList said = msgs.texts();
        if (administrator) {
            ASSERT_EQ(said.size(), 4) << said.join("|").toStdString();
            EXPECT_TRUE(said.at(0).startsWith(QStringLiteral("Au poste « POSTE-Z », en cours de saisie : La facture "
                                                             "000001 (utilisateur %1, depuis 3 j")
                                                  .arg(user)))
                << said.at(0).toStdString();
            EXPECT_EQ(said.at(1), "La saisie de la facture 000001 s'est arrêtée après ses premières lignes : la facture "
                                  "n'a pas de totaux. Voulez-vous la compléter ?");
            EXPECT_EQ(said.mid(2), (QStringList{"Voulez-vous facturer un Bon de Livraison ?",
                                                "Voulez-vous facturer un Bon de Transfert ?"}));
            EXPECT_EQ(text("txtno"), "000001");
            EXPECT_TRUE(shown("Frame9"));
            EXPECT_EQ(EntryDesk::told(program, "FAC", "000001"),
                      QStringLiteral("La facture 000001 est en cours de saisie sur le poste %1 (%2)")
                          .arg(db::this_host(), user));
        } else {
            EXPECT_EQ(said, QStringList{"La facture 000001 est en cours de saisie sur le poste POSTE-Z (" + user +
                                        ") : elle ne peut être ni complétée ni supprimée ici tant que sa saisie n'y "
                                        "est pas terminée."});
            EXPECT_EQ(EntryDesk::told(program, "FAC", "000001"),
                      "La facture 000001 est en cours de saisie sur le poste POSTE-Z (" + user + ")");
        }
        delete w.data();
        gv().user_profil = profile;
    }
    EXPECT_EQ(headers("FAC"), 1);
}

// Two desks (each a process of its own) recording the same document at the same instant: one
// holds it, the other is told where it is in entry, whichever comes first.
TEST_F(LinesWindow, OfTwoDesksOpeningOneDocumentAtOnceOneHoldsIt) {
    const QString program = gv().chemin_app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KV_DESK_AT_GO", "1");
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        QProcess desks[2];
        for (QProcess& d : desks) {
            d.setProcessEnvironment(env);
            ASSERT_TRUE(start_desk_process(d, "kv_entry_desk", {"tenir", program, "claire", "000042"}));
        }
        for (QProcess& d : desks) d.write("go\n");
        for (QProcess& d : desks) d.waitForBytesWritten();
        QStringList answers;
        for (QProcess& d : desks) answers << read_desk_answer(d);
        EXPECT_EQ(answers.count("pret"), 1) << answers.join("|").toStdString();
        EXPECT_EQ(answers.count(QStringLiteral("refus La facture 000042 est en cours de saisie sur le poste %1 (claire) : "
                                               "rien n'est commencé ici.")
                                    .arg(db::this_host())),
                  1)
            << answers.join("|").toStdString();
        EXPECT_EQ(data::entries_in_progress(program).size(), 1u);
        for (QProcess& d : desks) {
            d.write("fin\n");
            d.closeWriteChannel();
            EXPECT_TRUE(d.waitForFinished(120000));
        }
        EXPECT_TRUE(data::entries_in_progress(program).empty());
    }
}

// Every kind of client document a desk types, held at another live desk (another process of
// the program): opened from the list, it is only shown, the desk named with the kind's own noun;
// once that desk is done, this desk opens it for change and holds it in turn.
TEST_F(LinesWindow, EveryKindInEntryAtAnotherLiveDeskIsOnlyShownHere) {
    struct Case {
        const char* kind;
        const char* noun;
        const char* only;  // what it may be here
    };
    for (const Case& c : {Case{"FAC", "La facture", "elle ne peut être qu'affichée ou imprimée"},
                          Case{"LIV", "Le bon de livraison", "il ne peut être qu'affiché ou imprimé"},
                          Case{"DEV", "La proforma", "elle ne peut être qu'affichée ou imprimée"},
                          Case{"CDE", "La commande", "elle ne peut être qu'affichée ou imprimée"}}) {
        SCOPED_TRACE(c.kind);
        ScriptedMessages msgs;
        open(c.kind);
        lines = documents::attach_line_entry(w);
        startDocument("1");
        toLines();
        const QString number = text("txtno");
        ASSERT_FALSE(number.isEmpty()) << msgs.texts().join("|").toStdString();
        delete w.data();
        const QString program = gv().chemin_app;
        EntryDesk other;
        ASSERT_TRUE(other.hold(program, "claire", number, 0, c.kind));
        open(c.kind);
        lines = documents::attach_line_entry(w);
        msgs.clear();
        msgs.answer(ui::Answer::No);
        pick(grid("DBGrid3"), "fac_no", number.toLatin1().constData());
        EXPECT_TRUE(msgs.texts().contains(QStringLiteral("%1 %2 est en cours de saisie sur le poste %3 (claire) : %4 ici "
                                                         "tant que sa saisie n'y est pas terminée.")
                                              .arg(QString::fromUtf8(c.noun), number, db::this_host(),
                                                   QString::fromUtf8(c.only))))
            << msgs.texts().join("|").toStdString();
        click(w, "Option100_1");
        settle();
        EXPECT_FALSE(shown("cmdajout_l"));
        delete w.data();
        EXPECT_EQ(other.finish(), 0);
        // Free again: opened for change here, held at every other desk.
        open(c.kind);
        lines = documents::attach_line_entry(w);
        msgs.clear();
        msgs.answer(ui::Answer::No);
        pick(grid("DBGrid3"), "fac_no", number.toLatin1().constData());
        EXPECT_EQ(EntryDesk::told(program, c.kind, number),
                  QStringLiteral("%1 %2 est en cours de saisie sur le poste %3 (%4)")
                      .arg(QString::fromUtf8(c.noun), number, db::this_host(), QDir(gv().chemin_user).dirName()));
        delete w.data();
    }
}

// A credit note typed as an invoice (its lines total below zero), held at another desk whose
// record says an invoice: named as a credit note.
TEST_F(LinesWindow, ACreditNoteInEntryElsewhereIsNamedAsOne) {
    ScriptedMessages msgs;
    openInvoice();
    untrackedLine("-1", "0");
    delete w.data();
    EntryDesk other;
    ASSERT_TRUE(other.hold(gv().chemin_app, "claire", "000001"));
    open("FAC");
    msgs.clear();
    msgs.answer(ui::Answer::No);
    pick(grid("DBGrid3"), "fac_no", "000001");
    EXPECT_EQ(msgs.texts(), (QStringList{"Voulez-vous imprimer ce document ? (non-> modifer/supprimer)",
                                         QStringLiteral("L'avoir 000001 est en cours de saisie sur le poste %1 "
                                                        "(claire) : il ne peut être qu'affiché ou imprimé ici tant "
                                                        "que sa saisie n'y est pas terminée.")
                                             .arg(db::this_host())}));
    delete w.data();
    EXPECT_EQ(other.finish(), 0);
}

// A line committed or deleted after its header was removed from elsewhere (a stopped entry
// settled at another desk), once its number was given to another invoice (another client's, or
// the same client's: another header row all the same), or once its invoice was transferred
// meanwhile, is refused with the document named: nothing is written nor deleted (the other
// invoice keeps its line of that number), and the entry goes back to the list.
TEST_F(LinesWindow, ALineIsRefusedUnderAHeaderThatIsNoLongerThere) {
    enum class Then { Removed, TakenByAnotherClient, TakenBySameClient, Transferred };
    const struct {
        const char* what;
        Then then;
    } cases[] = {{"header removed", Then::Removed},
                 {"number taken again by another client", Then::TakenByAnotherClient},
                 {"number taken again by the same client", Then::TakenBySameClient},
                 {"invoice transferred", Then::Transferred}};
    for (const bool deletion : {false, true})
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(deletion ? "a line deleted" : "a line added");
        ScriptedMessages msgs;
        kindDb("FAC").execute("DELETE FROM strface");
        kindDb("FAC").execute("DELETE FROM strfacl");
        counter("FAC", this_year(), QString(), "000000");
        openInvoice();
        untrackedLine("1", "0");
        const db::Database vente = kindDb("FAC");
        const QString ownClient = headerField("FAC", "000001", "fac_clt").toString();
        const QString ownName = headerField("FAC", "000001", "fac_nom").toString();
        const QString ownLine = vente.scalar("SELECT fac_lg FROM strfacl WHERE fac_lg <> '000'").toString();
        ASSERT_FALSE(ownLine.isEmpty());
        if (c.then == Then::Transferred) {
            vente.execute("UPDATE strface SET fac_cpt = 'T' WHERE fac_no = '000001'");
        } else {
            data::AttachedCounter numbers(vente, {inst.data(), "FAC", this_year(), QString()});
            ASSERT_TRUE(documents::settle_document_without_totals(vente, "000001", "strface", "strfacl", false, &numbers)
                            .removed);
        }
        const bool taken = c.then == Then::TakenByAnotherClient || c.then == Then::TakenBySameClient;
        if (taken) {
            const bool same = c.then == Then::TakenBySameClient;
            documents::HeaderValues v;
            documents::init_header(v, "FAC", "QX", false);
            v.Mskfdat = QDate::currentDate().toString("dd/MM/yyyy");
            v.txtcde = same ? ownClient : QStringLiteral("000002");
            v.txtnom = same ? ownName : QStringLiteral("HOPITAL NORD");
            documents::HeaderWrite hw;
            hw.kind = "FAC";
            hw.companyCode = "QX";
            data::AttachedCounter numbers(vente, {inst.data(), "FAC", this_year(), QString()});
            ASSERT_EQ(documents::add_numbered_document_header(vente, db, v, hw, QString(), numbers).number, "000001");
            if (deletion) {
                // The other invoice's own line, of the number the entry shows for its line.
                documents::DocumentHeader other;
                other.kind = "FAC";
                other.docNo = "000001";
                other.client = v.txtcde;
                other.docDate = v.Mskfdat;
                other.companyCode = "QX";
                documents::LineEntry e;
                e.ref = "ANC-GUI-01";
                e.qtel = "3";
                e.px = e.pv = "10";
                e.ht = "30";
                documents::add_untracked_line(vente, other, ownLine.toInt(), e);
            }
        }
        const QString ending = deletion ? "La ligne n'est pas supprimée." : "La ligne n'est pas enregistrée.";
        const QString refusal =
            c.then == Then::Transferred
                ? "La facture 000001 a été transférée entre-temps : elle n'est plus modifiable. " + ending
                : "La facture 000001 n'existe plus : elle a été supprimée entre-temps. " + ending;
        msgs.clear();
        if (deletion) {
            deleteLine(msgs, ownLine.toLatin1().constData(), 2);
            EXPECT_EQ(msgs.texts(), (QStringList{"êtes-vous sûr de vouloir supprimer cette ligne ?",
                                                 "les produits vont retourner en stock au dépôt 001, le confirmez-vous ?",
                                                 refusal}));
        } else {
            untrackedLine("2", "0");
            EXPECT_EQ(msgs.texts(), QStringList{refusal});
        }
        EXPECT_EQ(vente.scalar("SELECT count(*) FROM strfacl WHERE fac_lg <> '000'").toInt(),
                  (c.then == Then::Transferred || (taken && deletion)) ? 1 : 0);
        EXPECT_EQ(headers("FAC"), c.then == Then::Removed ? 0 : 1);
        if (c.then == Then::TakenByAnotherClient) EXPECT_EQ(headerField("FAC", "000001", "fac_clt").toString(), "000002");
        EXPECT_TRUE(find<QGroupBox>(w, "Frame100")->isHidden());
        delete w.data();
    }
}

// The delivery note handed over by a pending order is started with the order's client and
// reference; once the window is back on its list, a document the operator starts is his own:
// empty, and an invoice abandoned there gives its number back.
TEST_F(LinesWindow, ADocumentStartedAfterThePendingDeliveryIsEmpty) {
    ScriptedMessages msgs;
    pendingOrder();
    openThePendingDelivery();
    EXPECT_EQ(text("txtcde"), "000002");
    EXPECT_EQ(text("Txtfrn"), "BC-77");
    click(w, "cmdannul_l");
    settle();
    msgs.clear();
    w->close();  // the note left without a line
    settle();
    ASSERT_EQ(msgs.texts(), QStringList{"Création non effectuée"});
    ASSERT_TRUE(find<QGroupBox>(w, "Frame100")->isHidden());

    for (const char* entry : {"5 - Les Factures en cours", "3 - Les Bons de Livraison"}) {
        SCOPED_TRACE(entry);
        auto* kinds = find<QComboBox>(w, "Combo10");
        focus_on(kinds);
        kinds->setCurrentIndex(kinds->findText(QString::fromUtf8(entry)));
        leave_focus(kinds);
        settle();
        click(w, "cmdajout2");
        settle();
        EXPECT_EQ(text("txtcde"), "999999");
        EXPECT_EQ(text("Txtfrn"), "");
        EXPECT_TRUE(gv().cre_auto.isEmpty());
        if (QString::fromUtf8(entry).startsWith('5')) {
            type_into(w, "txtcde", "1");
            toLines();
            ASSERT_EQ(text("txtno"), "000001");
            msgs.clear();
            w->close();
            settle();
            EXPECT_EQ(msgs.texts(), QStringList{"Création non effectuée"});
            EXPECT_EQ(counterValue("FAC", this_year()), "000000");
        }
    }
    EXPECT_EQ(headers("FAC"), 0);
    EXPECT_EQ(headers("LIV"), 0);
    gv().cde_att.clear();
}

// The lines tab on a 1366 x 768 screen (the window's area below its title bar and above the
// task bar): the lines grid takes the height left, "Cumul HT" shows whole, and in line entry
// the cancel button stays where it is when the commit button appears beside it.
TEST_F(LinesWindow, TheLinesTabFitsA1366By768Screen) {
    ScriptedMessages msgs;
    for (const char* ref : {"ANC-GUI-02", "ANC-GUI-03", "ANC-GUI-04"}) article(ref, "K", 1234567.89);
    openInvoice();
    w->resize(1366, 700);
    settle();
    for (const char* ref : {"anc-gui-01", "anc-gui-02", "anc-gui-03", "anc-gui-04"}) {
        click(w, "cmdajout_l");
        settle();
        type_into(w, "txtref", QString::fromLatin1(ref));
        type_into(w, "Txtqtel", "12");
        enter_and_leave(w, "Txtpx");
        click(w, "cmdvalide_l");
        settle();
    }
    ASSERT_EQ(msgs.texts(), QStringList());
    const QRect area = w->rect();
    const auto placed = [this](QWidget* c) { return QRect(c->mapTo(w.data(), QPoint(0, 0)), c->size()); };
    auto* g4 = grid("DBGrid4");
    ASSERT_EQ(g4->rowCountShown(), 4);
    EXPECT_TRUE(area.contains(placed(g4)));
    // The grid holds the height the tab leaves: more than half the window, a dozen rows at least.
    EXPECT_GT(g4->height(), area.height() / 2);
    EXPECT_GE(g4->height(), 12 * g4->verticalHeader()->defaultSectionSize());
    for (const char* name : {"Label_lblht", "lblht"}) {
        auto* label = find<QLabel>(w, QString::fromLatin1(name));
        EXPECT_TRUE(label->isVisible()) << name;
        EXPECT_TRUE(area.contains(placed(label))) << name;
        EXPECT_GE(label->width(), label->sizeHint().width()) << name;
    }
    EXPECT_EQ(find<QLabel>(w, "lblht")->text(), "44 445 643,92");
    if (const QByteArray dir = qgetenv("KV_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/lignes-1366x768.png"));

    click(w, "cmdajout_l");
    settle();
    auto* cancel = find<QPushButton>(w, "cmdannul_l");
    const QPoint before = placed(cancel).topLeft();
    type_into(w, "txtref", "anc-gui-01");
    type_into(w, "Txtqtel", "1");
    enter_and_leave(w, "Txtpx");
    ASSERT_TRUE(shown("cmdvalide_l"));
    settle();
    EXPECT_EQ(placed(cancel).topLeft(), before);
    EXPECT_FALSE(placed(find<QPushButton>(w, "cmdvalide_l")).intersects(placed(cancel)));
    EXPECT_TRUE(area.contains(placed(cancel)));
    if (const QByteArray dir = qgetenv("KV_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/ligne-saisie-1366x768.png"));
}

}  // namespace
}  // namespace kv::test::header
