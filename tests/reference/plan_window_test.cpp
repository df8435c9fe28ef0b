// The chart of accounts window, driven as the operator uses it.
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/typed_text.h"
#include "reference/QV_plan.h"
#include "reference/plan_rules.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

using kv::reference::QV_plan;
using kv::test::click;
using kv::test::find;
using kv::test::type_into;
using kv::ui::Answer;
using kv::ui::DataGrid;

namespace {

// Shared by the window tests and, through PlanPrint, by the print tests. Each test stores accounts
// directly in compta.mdb, opens a window that lists them, drives it by widget name, then compares
// both the widgets and the table with what is expected.
class PlanWindow : public ::testing::Test {
protected:
    void SetUp() override {
        kv::test::reset_context();
        inst.signIn();
        db = inst.open(QStringLiteral("compta.mdb"));
    }

    // Writes straight to the table, past the rules of the window, so a test can also store numbers
    // the window would refuse. The label is a QVariant to allow NULL, and the edition is "D"
    // unless given.
    void add(const QString& number, const QVariant& label, const QString& edition = QStringLiteral("D")) {
        db.execute(QStringLiteral("insert into strplan (cpt_aff, cpt_lib, cpt_edt) values (?, ?, ?)"),
                   {number, label, edition});
    }
    int count(const QString& number) const {
        return db.scalar(QStringLiteral("select count(*) from strplan where cpt_aff = ?"), {number}).toInt();
    }
    // Returns an empty string both for a NULL label and for an account that does not exist. Use
    // count() where the difference matters.
    QString label(const QString& number) const {
        return db.scalar(QStringLiteral("select cpt_lib from strplan where cpt_aff = ?"), {number}).toString();
    }
    // The window reads accounts stored beforehand. Rows added later through add() call for a new
    // window or an action that reloads the list.
    std::unique_ptr<QV_plan> open() {
        auto w = std::make_unique<QV_plan>();
        w->show();
        return w;
    }
    // Gives the displayed row of an account, or -1 when it is not listed. Rows are looked up by
    // number so that tests need not know the order of the list.
    static int rowOf(QWidget* w, const QString& number) {
        auto* grid = find<DataGrid>(w, QStringLiteral("DBGrid1"));
        for (int r = 0; r < grid->rowCountShown(); ++r)
            if (grid->valueAt(r, QStringLiteral("cpt_aff")).toString() == number) return r;
        return -1;
    }
    // Only makes the row current, as a single click would. Opening the card takes activateRow().
    static void selectRow(QWidget* w, const QString& number) {
        find<DataGrid>(w, QStringLiteral("DBGrid1"))->setCurrentRecord(rowOf(w, number));
    }
    static QString text(QWidget* w, const char* name) {
        return find<QLineEdit>(w, QString::fromLatin1(name))->text();
    }
    static bool visible(QWidget* w, const char* name) {
        return find<QWidget>(w, QString::fromLatin1(name))->isVisible();
    }

    kv::test::Installation inst;
    kv::test::ScriptedMessages msgs;
    kv::db::Database db;
};

TEST_F(PlanWindow, EmptyChartDisablesBrowsingModifyAndDelete) {
    auto w = open();
    // These six buttons need an account to act on. The name is added to the failure text because
    // one loop checks them all.
    for (const char* name : {"cmdFirst", "CmdPrecede", "CmdSuivant", "cmdLast", "CmdModifier", "CmdSupprime"})
        EXPECT_FALSE(find<QPushButton>(w.get(), QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(find<QPushButton>(w.get(), QStringLiteral("CmdAjout"))->isEnabled());
    EXPECT_FALSE(visible(w.get(), "Frmcarte"));
    EXPECT_FALSE(visible(w.get(), "Frmmaj"));
    EXPECT_FALSE(visible(w.get(), "Frame5"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Le Plan Comptable"));
}

TEST_F(PlanWindow, AddWritesTheCardAndReturnsToTheList) {
    auto w = open();
    click(w.get(), QStringLiteral("CmdAjout"));
    // -1 means that an addition is in progress. The flag is global to the application, hence the
    // check below that it returns to 0.
    EXPECT_EQ(kv::gv().aig_ajout, -1);
    // Starting an entry swaps the frames: the card and its validation buttons appear and the main
    // options go away. Validation swaps them back.
    EXPECT_TRUE(visible(w.get(), "Frmcarte"));
    EXPECT_TRUE(visible(w.get(), "Frmmaj"));
    EXPECT_FALSE(visible(w.get(), "Frmopt"));
    // A new account starts as detail, which is stored as "D"; choosing optcentral below stores
    // "C".
    EXPECT_TRUE(find<QRadioButton>(w.get(), QStringLiteral("optdetail"))->isChecked());
    type_into(w.get(), QStringLiteral("txtcode"), QStringLiteral("411000"));
    type_into(w.get(), QStringLiteral("txtlib"), QStringLiteral("Clients"));
    find<QRadioButton>(w.get(), QStringLiteral("optcentral"))->setChecked(true);
    click(w.get(), QStringLiteral("cmdValide"));

    EXPECT_TRUE(msgs.texts().isEmpty());
    EXPECT_EQ(db.scalar(QStringLiteral("select cpt_edt from strplan where cpt_aff = '411000'")).toString(),
              QStringLiteral("C"));
    EXPECT_EQ(label(QStringLiteral("411000")), QStringLiteral("Clients"));
    EXPECT_EQ(kv::gv().aig_ajout, 0);
    EXPECT_FALSE(visible(w.get(), "Frmcarte"));
    EXPECT_TRUE(visible(w.get(), "Frmopt"));
    // The new account is listed without reopening the window, so the list was read again after the
    // write.
    EXPECT_EQ(find<DataGrid>(w.get(), QStringLiteral("DBGrid1"))->rowCountShown(), 1);
}

TEST_F(PlanWindow, ValidateRefusals) {
    add(QStringLiteral("411000"), QStringLiteral("Clients"));
    // A missing code or label keeps the entry open for correction, while an existing number closes
    // it. The last case carries another label, so an overwrite of 411000 would be noticed.
    struct Case {
        const char* code;
        const char* label;
        QString message;
        bool entryStaysOpen;
    } cases[] = {
        {"", "Divers", QStringLiteral(" Code obligatoire"), true},
        {"512000", "", QStringLiteral(" Libellé obligatoire"), true},
        {"411000", "Autres clients", QStringLiteral("Ce code existe déjà"), false},
    };
    for (const Case& c : cases) {
        auto w = open();
        // The messages belong to the fixture and would otherwise pile up from one case to the
        // next.
        msgs.clear();
        click(w.get(), QStringLiteral("CmdAjout"));
        type_into(w.get(), QStringLiteral("txtcode"), QString::fromUtf8(c.code));
        type_into(w.get(), QStringLiteral("txtlib"), QString::fromUtf8(c.label));
        click(w.get(), QStringLiteral("cmdValide"));
        EXPECT_EQ(msgs.texts(), QStringList{c.message}) << c.code;
        EXPECT_EQ(visible(w.get(), "Frmmaj"), c.entryStaysOpen) << c.code;
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from strplan")).toInt(), 1) << c.code;
        EXPECT_EQ(label(QStringLiteral("411000")), QStringLiteral("Clients"));
    }
}

TEST_F(PlanWindow, ModifyTakesTheListRowAndWritesByTheTypedNumber) {
    add(QStringLiteral("411000"), QStringLiteral("Clients"));
    add(QStringLiteral("401000"), QStringLiteral("Fournisseurs"));
    add(QStringLiteral("707000"), QVariant());  // no label

    auto w = open();
    selectRow(w.get(), QStringLiteral("707000"));
    click(w.get(), QStringLiteral("CmdModifier"));
    EXPECT_EQ(kv::gv().aig_modif, -1);
    EXPECT_EQ(text(w.get(), "txtcode"), QStringLiteral("707000"));
    // A NULL label is shown as an empty box.
    EXPECT_EQ(text(w.get(), "txtlib"), QString());
    type_into(w.get(), QStringLiteral("txtlib"), QStringLiteral("Ventes de marchandises"));
    click(w.get(), QStringLiteral("cmdValide"));
    EXPECT_EQ(label(QStringLiteral("707000")), QStringLiteral("Ventes de marchandises"));

    // A number changed to one that does not exist: refused, nothing written.
    selectRow(w.get(), QStringLiteral("411000"));
    click(w.get(), QStringLiteral("CmdModifier"));
    // The card writes to the account whose number is in the box, not to the one it was opened on.
    // With 419000 typed there is no such account, so nothing is changed or created.
    type_into(w.get(), QStringLiteral("txtcode"), QStringLiteral("419000"));
    click(w.get(), QStringLiteral("cmdValide"));
    EXPECT_EQ(msgs.last(), QStringLiteral("Ce code n'existe pas"));
    EXPECT_EQ(count(QStringLiteral("419000")), 0);
    // This refusal ends the modification: the main options are back, unlike after a missing code.
    EXPECT_TRUE(visible(w.get(), "Frmopt"));

    // A number changed to another account's: that account takes the card.
    selectRow(w.get(), QStringLiteral("411000"));
    click(w.get(), QStringLiteral("CmdModifier"));
    type_into(w.get(), QStringLiteral("txtcode"), QStringLiteral("401000"));
    find<QRadioButton>(w.get(), QStringLiteral("optcentral"))->setChecked(true);
    click(w.get(), QStringLiteral("cmdValide"));
    // 401000 loses "Fournisseurs" and takes the label of the card, which was opened on 411000.
    // 411000 itself keeps its row, so the card never renumbers an account here.
    EXPECT_EQ(label(QStringLiteral("401000")), QStringLiteral("Clients"));
    EXPECT_EQ(label(QStringLiteral("411000")), QStringLiteral("Clients"));
}

TEST_F(PlanWindow, DeleteAsksAndRemovesOnlyOnYes) {
    add(QStringLiteral("411000"), QStringLiteral("Clients"));
    add(QStringLiteral("512000"), QStringLiteral("Banque"));
    auto w = open();

    selectRow(w.get(), QStringLiteral("512000"));
    // Set before the click, since the question is answered while the click is being handled.
    msgs.answer(Answer::No);
    click(w.get(), QStringLiteral("CmdSupprime"));
    EXPECT_EQ(msgs.last(), QStringLiteral("Etes-vous sûr de vouloir supprimer le compte 512000? "));
    EXPECT_EQ(count(QStringLiteral("512000")), 1);
    EXPECT_TRUE(visible(w.get(), "Frmopt"));

    // Selected again so that the second attempt does not rely on the list keeping its current row
    // after the refusal.
    selectRow(w.get(), QStringLiteral("512000"));
    msgs.answer(Answer::Yes);
    click(w.get(), QStringLiteral("CmdSupprime"));
    EXPECT_EQ(count(QStringLiteral("512000")), 0);
    EXPECT_EQ(count(QStringLiteral("411000")), 1);
}

// After a double click the card shows one account and the browse buttons move it; "&Modifier"
// and "&Supprimer" act on that account, not on the hidden list's current row.
TEST_F(PlanWindow, CardViewActsOnTheAccountShown) {
    // The accounts are stored out of order, so neither the first row inserted nor the row left
    // current in the list can be mistaken for the one on the card.
    add(QStringLiteral("707000"), QStringLiteral("Ventes de marchandises"));
    add(QStringLiteral("411000"), QStringLiteral("Clients"));
    add(QStringLiteral("512000"), QStringLiteral("Banque"));
    auto w = open();

    find<DataGrid>(w.get(), QStringLiteral("DBGrid1"))->activateRow(rowOf(w.get(), QStringLiteral("411000")));
    EXPECT_FALSE(visible(w.get(), "DBGrid1"));
    EXPECT_TRUE(visible(w.get(), "Frmcarte"));
    // The options stay visible because this is only a view. The flag below stays 0 for the same
    // reason: it becomes -1 when "Modifier" is clicked.
    EXPECT_TRUE(visible(w.get(), "Frmopt"));
    EXPECT_EQ(text(w.get(), "txtcode"), QStringLiteral("411000"));
    EXPECT_EQ(kv::gv().aig_modif, 0);

    click(w.get(), QStringLiteral("CmdSuivant"));  // stored order: 512000 follows 411000
    EXPECT_EQ(text(w.get(), "txtcode"), QStringLiteral("512000"));
    // The list was left on 411000 and browsing moved the card to 512000. The button has to take
    // the latter.
    click(w.get(), QStringLiteral("CmdModifier"));
    EXPECT_EQ(text(w.get(), "txtcode"), QStringLiteral("512000"));
    EXPECT_EQ(text(w.get(), "txtlib"), QStringLiteral("Banque"));
    type_into(w.get(), QStringLiteral("txtlib"), QStringLiteral("Banque Populaire"));
    click(w.get(), QStringLiteral("cmdValide"));
    EXPECT_EQ(label(QStringLiteral("512000")), QStringLiteral("Banque Populaire"));
    EXPECT_EQ(label(QStringLiteral("707000")), QStringLiteral("Ventes de marchandises"));

    // The list is usable again after the validation, which ended the card view. The second round
    // checks deletion from the card.
    find<DataGrid>(w.get(), QStringLiteral("DBGrid1"))->activateRow(rowOf(w.get(), QStringLiteral("411000")));
    msgs.answer(Answer::Yes);
    click(w.get(), QStringLiteral("CmdSupprime"));
    EXPECT_EQ(msgs.last(), QStringLiteral("Etes-vous sûr de vouloir supprimer le compte 411000? "));
    EXPECT_EQ(count(QStringLiteral("411000")), 0);
    EXPECT_EQ(count(QStringLiteral("707000")), 1);
    // With its account gone, the card gives way to the list.
    EXPECT_TRUE(visible(w.get(), "DBGrid1"));
}

TEST_F(PlanWindow, BrowsingStopsAtBothEnds) {
    add(QStringLiteral("411000"), QStringLiteral("Clients"));
    add(QStringLiteral("512000"), QStringLiteral("Banque"));
    auto w = open();
    find<DataGrid>(w.get(), QStringLiteral("DBGrid1"))->activateRow(rowOf(w.get(), QStringLiteral("411000")));
    click(w.get(), QStringLiteral("CmdPrecede"));  // before the first row: the card stays
    EXPECT_EQ(text(w.get(), "txtcode"), QStringLiteral("411000"));
    click(w.get(), QStringLiteral("CmdSuivant"));
    // With two accounts, the step forward already reached the last one, so this click has to leave
    // the card where it is.
    click(w.get(), QStringLiteral("cmdLast"));
    EXPECT_EQ(text(w.get(), "txtcode"), QStringLiteral("512000"));
    click(w.get(), QStringLiteral("CmdSuivant"));
    EXPECT_EQ(text(w.get(), "txtcode"), QStringLiteral("512000"));
    // Reaching either end is silent: the buttons simply have no effect.
    EXPECT_TRUE(msgs.texts().isEmpty());
}

// Numbers reach SQL as values, whatever they hold.
TEST_F(PlanWindow, NumbersAreBoundValues) {
    add(QStringLiteral("411000"), QStringLiteral("Clients"));
    auto w = open();
    const QString odd = QStringLiteral("4' OR '1");
    click(w.get(), QStringLiteral("CmdAjout"));
    type_into(w.get(), QStringLiteral("txtcode"), odd);
    type_into(w.get(), QStringLiteral("txtlib"), QStringLiteral("Essai"));
    click(w.get(), QStringLiteral("cmdValide"));
    // No account number: refused before any query, nothing written.
    EXPECT_EQ(msgs.last(), QStringLiteral("« Code » : le code doit comporter de 1 à 9 chiffres, sans autre caractère"));
    EXPECT_EQ(count(odd), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from strplan")).toInt(), 1);
    // Leaves the refused entry, which is still open, before the window is replaced.
    click(w.get(), QStringLiteral("cmdAnnule"));

    // A number stored before that rule is still looked up and deleted as a value.
    add(odd, QStringLiteral("Essai"));
    // The new window reads the row just stored. It is built before the assignment destroys the old
    // one, so both exist for a moment.
    w = open();
    selectRow(w.get(), odd);
    msgs.answer(Answer::Yes);
    click(w.get(), QStringLiteral("CmdSupprime"));
    EXPECT_EQ(count(odd), 0);
    // Were the number pasted into the statement, the condition would read cpt_aff = '4' OR '1' and
    // could match other rows. 411000 still being there shows that the number was bound as a value.
    EXPECT_EQ(count(QStringLiteral("411000")), 1);
}

TEST_F(PlanWindow, ATooLongLabelIsReportedAndTheEntryStaysOpen) {
    auto w = open();
    click(w.get(), QStringLiteral("CmdAjout"));
    type_into(w.get(), QStringLiteral("txtcode"), QStringLiteral("411000"));
    // Lifts the limit of the box itself; otherwise typing would stop early and the 31 characters
    // would never reach the database.
    find<QLineEdit>(w.get(), QStringLiteral("txtlib"))->setMaxLength(100);
    type_into(w.get(), QStringLiteral("txtlib"), QString(31, QLatin1Char('x')));
    click(w.get(), QStringLiteral("cmdValide"));
    ASSERT_EQ(msgs.texts().size(), 1);
    // Only the fixed opening is compared, since what follows describes the particular error.
    EXPECT_TRUE(msgs.last().startsWith(QStringLiteral("L'erreur suivante s'est produite:")));
    EXPECT_EQ(count(QStringLiteral("411000")), 0);
    // The entry stays open so that the label can be shortened without typing the card again.
    EXPECT_TRUE(visible(w.get(), "Frmmaj"));
}

// Another workstation deleted the account after the list was read.
TEST_F(PlanWindow, AnAccountDeletedMeanwhileIsReportedMissing) {
    add(QStringLiteral("411000"), QStringLiteral("Clients"));
    add(QStringLiteral("512000"), QStringLiteral("Banque"));
    auto w = open();
    // Taken before the delete, while the account exists. The open list still shows it afterwards,
    // because the delete does not go through the window.
    const int row = rowOf(w.get(), QStringLiteral("512000"));
    db.execute(QStringLiteral("delete from strplan where cpt_aff = '512000'"));
    find<DataGrid>(w.get(), QStringLiteral("DBGrid1"))->activateRow(row);
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Ce code n'existe pas")});
    EXPECT_TRUE(visible(w.get(), "DBGrid1"));
    // The refusal also reloads the list: the deleted account is gone and 411000 remains.
    EXPECT_EQ(find<DataGrid>(w.get(), QStringLiteral("DBGrid1"))->rowCountShown(), 1);

    // The list still shows 411000, so the button finds a current row whose account no longer
    // exists.
    db.execute(QStringLiteral("delete from strplan"));
    msgs.clear();
    click(w.get(), QStringLiteral("CmdModifier"));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Ce code n'existe pas")});
    // The flag must not stay at -1 after a modification that could not start.
    EXPECT_EQ(kv::gv().aig_modif, 0);
    EXPECT_TRUE(visible(w.get(), "Frmopt"));
}

TEST_F(PlanWindow, InPlaceEditsAreWrittenBackAndQuitCloses) {
    add(QStringLiteral("411000"), QStringLiteral("Clients"));
    auto w = open();
    find<DataGrid>(w.get(), QStringLiteral("DBGrid1"))->editCell(0, QStringLiteral("cpt_lib"), QStringLiteral("Clients France"));
    // The table already holds the new label, with no validation button pressed: an edit in the
    // grid is written as soon as the cell is done.
    EXPECT_EQ(label(QStringLiteral("411000")), QStringLiteral("Clients France"));
    click(w.get(), QStringLiteral("CmdQuitte"));
    // Quitting must close the window without destroying it, because w still owns the object and
    // reads it here.
    EXPECT_FALSE(w->isVisible());
}

// A number or a label changed in its cell takes the card's rules: the refusal names the column,
// nothing is written, and a well-formed number is taken.
TEST_F(PlanWindow, ACellOfTheGridTakesTheRulesOfTheCard) {
    add(QStringLiteral("411000"), QStringLiteral("Clients"));
    auto w = open();
    auto* grid = find<DataGrid>(w.get(), QStringLiteral("DBGrid1"));
    // "1e308", "-0" and "NaN" are texts that a conversion to a floating-point number would accept,
    // yet none consists of digits only. U+202E, the right-to-left override, changes the direction
    // of text without being visible itself.
    const struct {
        const char* field;
        QString typed;
        QString said;
    } refused[] = {
        {"cpt_aff", QStringLiteral("NaN"), QStringLiteral("« N° Compte » : le code doit comporter de 1 à 9 chiffres, sans autre caractère")},
        {"cpt_aff", QStringLiteral("1e308"), QStringLiteral("« N° Compte » : le code doit comporter de 1 à 9 chiffres, sans autre caractère")},
        {"cpt_aff", QStringLiteral("-0"), QStringLiteral("« N° Compte » : le code doit comporter de 1 à 9 chiffres, sans autre caractère")},
        {"cpt_lib", QStringLiteral("Clients") + QChar(0x202E),
         QStringLiteral("« Intitulé du Compte » : le caractère invisible %1 n'est pas accepté.").arg(kv::ui::character_code(QChar(0x202E)))},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed.toStdString());
        msgs.clear();
        grid->editCell(0, QString::fromLatin1(c.field), c.typed);
        ASSERT_FALSE(msgs.texts().isEmpty());
        // The expected sentence is searched for in all the messages joined together, so text
        // around it does not matter.
        EXPECT_TRUE(msgs.texts().join('|').contains(c.said)) << msgs.texts().join('|').toStdString();
        // The label is looked up by the old number, so this also shows that 411000 was not
        // renumbered.
        EXPECT_EQ(label(QStringLiteral("411000")), QStringLiteral("Clients"));
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from strplan")).toInt(), 1);
    }
    msgs.clear();
    grid->editCell(0, QStringLiteral("cpt_aff"), QStringLiteral("411100"));
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join('|').toStdString();
    // Unlike the card, a cell does renumber: the same row, label included, is now found under
    // 411100.
    EXPECT_EQ(label(QStringLiteral("411100")), QStringLiteral("Clients"));
}

// ---- The printed chart ----------------------------------------------------------------

class PlanPrint : public PlanWindow {
protected:
    // Script the dialog with confirm() or cancel() before calling this, because the printer is
    // asked for during the second click. The window is expected to close in every outcome:
    // printed, cancelled or nothing to print.
    void print() {
        auto w = open();
        click(w.get(), QStringLiteral("Cmdvisu"));
        EXPECT_TRUE(visible(w.get(), "Frame5"));
        EXPECT_FALSE(visible(w.get(), "Frmopt"));
        click(w.get(), QStringLiteral("Cmdimp"));
        EXPECT_FALSE(w->isVisible());
    }
    // Collects the drawing operations of the run, so that pages, positions and fonts can be
    // compared without a real printer.
    kv::print::RecordingScope rec;
    kv::print::ScriptedPrintDialog dialog;
};

TEST_F(PlanPrint, FiftySevenAccountsAPageTheNextStartsANewPageWithItsHead) {
    // The inserts form one transaction, which must be committed before print() opens the window
    // that reads them.
    db.beginTrans();
    // The counter is padded to five digits behind a 6: 58 gives 600058 and 1 gives 600001. Only
    // account 2 has edition "C", so an edition printed on the wrong line would show.
    for (int i = 58; i >= 1; --i)  // stored out of order: printed by number
        add(QStringLiteral("6%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Compte %1").arg(i),
            i == 2 ? QStringLiteral("C") : QStringLiteral("D"));
    db.commitTrans();
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    print();
    EXPECT_TRUE(msgs.texts().isEmpty());

    const kv::print::Recording& r = rec.recording();
    ASSERT_EQ(r.pageCount(), 2);
    // One page break for two pages: the first page starts without one.
    ASSERT_EQ(r.opsOf(kv::print::OpKind::NewPage).size(), 1u);
    const QString title = QStringLiteral("LISTE DU PLAN COMPTABLE ");
    kv::print::Printer& p = rec.printer();
    // The width of the title depends on the font, so the font of the heading is set before
    // measuring. For a centred title, x is half of what the text leaves free.
    p.setFontName(QStringLiteral("Courier New"));
    p.setFontSize(12);
    const double titleX = (p.scaleWidth() - p.textWidth(title)) / 2;

    // Each page opens with the same two texts, the title at 0 and a line of 150 underscores at
    // 250, before any account.
    for (int page = 1; page <= 2; ++page) {
        const auto texts = r.opsOf(kv::print::OpKind::Text, page);
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, title);
        EXPECT_DOUBLE_EQ(texts[0].y, 0);
        EXPECT_NEAR(texts[0].x, titleX, 0.5);
        EXPECT_EQ(texts[0].font.size, 12);
        EXPECT_EQ(texts[1].text, QString(150, QLatin1Char('_')));
        EXPECT_DOUBLE_EQ(texts[1].x, 0);
        EXPECT_DOUBLE_EQ(texts[1].y, 250);
    }
    const auto page1 = r.opsOf(kv::print::OpKind::Text, 1);
    // Two heading texts, then two texts for each of the 57 accounts: 116 in all.
    ASSERT_EQ(page1.size(), 2u + 57 * 2);
    for (int n = 0; n < 57; ++n) {
        // Account n takes places 2+2n and 3+2n: the first uses 2 and 3, the last, with n = 56,
        // uses 114 and 115.
        const kv::print::PrintOp& account = page1[2 + 2 * n];
        const kv::print::PrintOp& edition = page1[3 + 2 * n];
        EXPECT_EQ(account.text, QStringLiteral("6%1 Compte %2").arg(n + 1, 5, 10, QLatin1Char('0')).arg(n + 1));
        EXPECT_DOUBLE_EQ(account.x, 0);
        // Lines are 200 apart starting at 900, so the 57th stands at 900 + 200 * 56 = 12100.
        EXPECT_DOUBLE_EQ(account.y, 900 + 200 * n);
        EXPECT_EQ(account.font.name, QStringLiteral("Courier New"));
        EXPECT_EQ(account.font.size, 9);
        EXPECT_EQ(edition.text, n == 1 ? QStringLiteral("C") : QStringLiteral("D"));
        EXPECT_DOUBLE_EQ(edition.x, 6500);
        EXPECT_DOUBLE_EQ(edition.y, account.y);
    }
    EXPECT_DOUBLE_EQ(page1.back().y, 12100);
    const auto page2 = r.opsOf(kv::print::OpKind::Text, 2);
    // Heading (2), the remaining account (2) and the closing line (1). The closing line is absent
    // from page 1, so it ends the document and not each page.
    ASSERT_EQ(page2.size(), 2u + 2 + 1);
    EXPECT_EQ(page2[2].text, QStringLiteral("600058 Compte 58"));
    EXPECT_DOUBLE_EQ(page2[2].y, 900);
    EXPECT_EQ(page2[4].text, QString(170, QLatin1Char('_')));
    // The closing line is 250 below the last account: 900 + 250 = 1150.
    EXPECT_DOUBLE_EQ(page2[4].y, 1150);
    EXPECT_EQ(page2[4].font.size, 9);
    EXPECT_EQ(r.opsOf(kv::print::OpKind::EndDoc).size(), 1u);
}

// The boundary case: an exactly full page must not start a second one. The closing line still goes
// below the last account, at 12100 + 250 = 12350.
TEST_F(PlanPrint, FiftySevenAccountsFitOnOnePage) {
    db.beginTrans();
    for (int i = 1; i <= 57; ++i) add(QStringLiteral("7%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("V"));
    db.commitTrans();
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    print();
    const kv::print::Recording& r = rec.recording();
    EXPECT_EQ(r.pageCount(), 1);
    EXPECT_TRUE(r.opsOf(kv::print::OpKind::NewPage).empty());
    const auto texts = r.opsOf(kv::print::OpKind::Text, 1);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text, QString(170, QLatin1Char('_')));
    EXPECT_DOUBLE_EQ(texts.back().y, 12100 + 250);
}

TEST_F(PlanPrint, CancelInThePrinterDialogPrintsNothingAndSaysNothing) {
    add(QStringLiteral("411000"), QStringLiteral("Clients"));
    dialog.cancel();
    print();
    // The dialog did appear, so the absence of output comes from the cancel and not from the
    // printing never being reached.
    EXPECT_EQ(dialog.shown(), 1);
    EXPECT_TRUE(rec.recording().ops().empty());
    EXPECT_TRUE(msgs.texts().isEmpty());
}

TEST_F(PlanPrint, AnEmptyChartPrintsNothing) {
    dialog.confirm(QStringLiteral("KORVALIS TEST"));
    print();
    // No document is even begun, although the dialog is set to confirm.
    EXPECT_EQ(rec.recording().documentCount(), 0);
    EXPECT_TRUE(msgs.texts().isEmpty());
}

}  // namespace

namespace {

// The operator types account numbers that are no account: each is refused naming the box, the
// card stays open with the focus on the box, and nothing is written; a label with an invisible
// character (reached by a paste the box let through, or any other path) is refused by the
// same check. An account kept from before the rule is still changed as it is.
TEST_F(PlanWindow, AnAccountNumberIsDigitsAndNoBoxTakesAnInvisibleCharacter) {
    const QString form = QStringLiteral("« Code » : le code doit comporter de 1 à 9 chiffres, sans autre caractère");
    auto w = open();
    // Each text breaks the digits rule in its own way: letters, a sign, a space, a comma or a
    // symbol. The same window serves every case, so each round ends by cancelling the open entry.
    for (const QString& number : {QStringLiteral("1e308"), QStringLiteral("-0"), QStringLiteral("NaN"),
                                  QStringLiteral("411 CL"), QStringLiteral("4,5"), QString::fromUtf8("41\xE2\x82\xAC")}) {
        SCOPED_TRACE(number.toStdString());
        msgs.clear();
        click(w.get(), QStringLiteral("CmdAjout"));
        type_into(w.get(), QStringLiteral("txtcode"), number);
        type_into(w.get(), QStringLiteral("txtlib"), QStringLiteral("Compte"));
        click(w.get(), QStringLiteral("cmdValide"));
        EXPECT_EQ(msgs.texts(), QStringList{form});
        EXPECT_TRUE(visible(w.get(), "Frmmaj"));
        // Asks the application and not the window, so the box must really hold the keyboard focus.
        EXPECT_EQ(QApplication::focusWidget(), find<QWidget>(w.get(), QStringLiteral("txtcode")));
        EXPECT_EQ(db.scalar(QStringLiteral("select count(*) from strplan")).toInt(), 0);
        click(w.get(), QStringLiteral("cmdAnnule"));
    }
    // The write rule itself, for the characters no typed box lets in.
    using kv::reference::plan_refusal;
    // U+202E, the null character and the zero-width space do not show on screen, which is why the
    // trace prints their numeric value.
    for (const QChar c : {QChar(0x202E), QChar(0), QChar(0x200B)}) {
        SCOPED_TRACE(static_cast<int>(c.unicode()));
        // The other characters are digits, and the message is about the invisible one: that check
        // comes before the digits rule.
        const auto code = plan_refusal(db, {QStringLiteral("4110") + c, QStringLiteral("Clients"), QStringLiteral("D")});
        // The label member of the result tells which box was refused: false for the code, true for
        // the label.
        EXPECT_FALSE(code.label);
        EXPECT_EQ(code.message, QStringLiteral("« Code » : le caractère invisible %1 n'est pas accepté.")
                                    .arg(kv::ui::character_code(c)));
        const auto label = plan_refusal(db, {QStringLiteral("411000"), QStringLiteral("Clients") + c, QStringLiteral("D")});
        EXPECT_TRUE(label.label);
        EXPECT_EQ(label.message, QStringLiteral("« Libellé » : le caractère invisible %1 n'est pas accepté.")
                                     .arg(kv::ui::character_code(c)));
    }
    // A symbol no keyboard types one key at a time (an emoji, pasted): no account either.
    EXPECT_EQ(plan_refusal(db, {QString::fromUtf8("41\xF0\x9F\x98\x80"), QStringLiteral("Clients"), QStringLiteral("D")}).message,
              form);
    msgs.clear();
    click(w.get(), QStringLiteral("CmdAjout"));
    type_into(w.get(), QStringLiteral("txtcode"), QStringLiteral("411000"));
    type_into(w.get(), QStringLiteral("txtlib"), QStringLiteral("Clients"));
    click(w.get(), QStringLiteral("cmdValide"));
    EXPECT_TRUE(msgs.texts().isEmpty()) << msgs.texts().join('|').toStdString();
    // The same window that refused the earlier numbers accepts a valid one: no refusal leaves it
    // blocked.
    EXPECT_EQ(label(QStringLiteral("411000")), QStringLiteral("Clients"));
    // The middle character is the letter O, so the digits rule would refuse this number in a new
    // entry. It is stored directly to stand for an older account.
    add(QStringLiteral("4O1"), QStringLiteral("Ancien"));
    // An empty message means accepted. plan_refusal is given the database and lets a number that
    // is already stored keep its form, so the label of such an account can still be changed.
    EXPECT_TRUE(plan_refusal(db, {QStringLiteral("4O1"), QStringLiteral("Ancien compte"), QStringLiteral("D")}).message.isEmpty());
}

}  // namespace
