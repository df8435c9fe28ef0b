// The commission-rate window, driven as the operator uses it.
#include "platform/ui/datagrid.h"
#include "reference/QV_partxrep.h"
#include "reference/partxrep_rules.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <gtest/gtest.h>
#include <memory>

using kv::reference::QV_partxrep;
using kv::test::click;
using kv::test::find;
using kv::test::type_into;
using kv::ui::Answer;
using kv::ui::DataGrid;

namespace {

const QString kRateMessage =
    QStringLiteral("Le taux de commission est incorrect : saisissez un nombre, par exemple 2,5");

// Every test starts with four codes in strparam and no row in strtauxrep. A rate is identified by
// c_rep, taken from list "R", together with c_ref, taken from list "A" or the code "ZZZ", which is
// accepted without being listed.
class PartxrepWindow : public ::testing::Test {
protected:
    void SetUp() override {
        kv::test::reset_context();
        inst.signIn();
        db = inst.open(QStringLiteral("mondrel.mdb"));
        // The letter goes to cod_par and decides which pick list shows the code: two entries for
        // "R" and two for "A".
        for (const auto& [letter, code, label] :
             {std::tuple{"R", "001", "Marc Lemoine"}, std::tuple{"R", "002", "Sophie Garnier"},
              std::tuple{"A", "IMP", "Implants"}, std::tuple{"A", "ANC", "Ancillaires"}})
            db.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values (?, ?, ?)"),
                       {QString::fromLatin1(letter), QString::fromLatin1(code), QString::fromUtf8(label)});
    }
    // The names are fixed fillers, since the tests that use these rows identify them by c_rep and
    // c_ref. The insert goes straight to the table, past the checks of the window.
    void add(const QString& rep, const QString& fam, double rate) {
        db.execute(QStringLiteral("insert into strtauxrep (c_rep, c_nom, c_ref, c_fam, c_tau) values (?, 'n', ?, 'f', ?)"),
                   {rep, fam, rate});
    }
    int count(const QString& rep, const QString& fam) const {
        return db.scalar(QStringLiteral("select count(*) from strtauxrep where c_rep = ? and c_ref = ?"), {rep, fam})
            .toInt();
    }
    int total() const { return db.scalar(QStringLiteral("select count(*) from strtauxrep")).toInt(); }
    // The caller owns the window. It is destroyed at the end of its scope, before the fixture's
    // database handle, and the loops below get a fresh window for each case.
    std::unique_ptr<QV_partxrep> open() {
        auto w = std::make_unique<QV_partxrep>();
        w->show();
        return w;
    }
    static DataGrid* grid(QWidget* w, const char* name) { return find<DataGrid>(w, QString::fromLatin1(name)); }
    // Finds the displayed row by both codes, because the list is not in insertion order. Returns
    // -1 when the pair is not shown.
    static int rowOf(QWidget* w, const QString& rep, const QString& fam) {
        DataGrid* g = grid(w, "DBGrid1");
        for (int r = 0; r < g->rowCountShown(); ++r)
            if (g->valueAt(r, QStringLiteral("c_rep")).toString() == rep &&
                g->valueAt(r, QStringLiteral("c_ref")).toString() == fam)
                return r;
        return -1;
    }
    static QString text(QWidget* w, const char* name) { return find<QLineEdit>(w, QString::fromLatin1(name))->text(); }
    // isVisible() is also false when a parent is hidden, so hiding a frame makes everything inside
    // it report false.
    static bool visible(QWidget* w, const char* name) { return find<QWidget>(w, QString::fromLatin1(name))->isVisible(); }

    kv::test::Installation inst;
    kv::test::ScriptedMessages msgs;
    kv::db::Database db;
};

TEST_F(PartxrepWindow, AddWithPickListsAndTypedCodes) {
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Les Taux de Commissions représentants"));
    EXPECT_FALSE(find<QPushButton>(w.get(), QStringLiteral("CmdModifier"))->isEnabled());
    click(w.get(), QStringLiteral("CmdAjout"));
    EXPECT_EQ(text(w.get(), "txttaux"), QStringLiteral("0"));

    click(w.get(), QStringLiteral("cmdrep"));
    EXPECT_TRUE(visible(w.get(), "DBGrid2"));
    EXPECT_FALSE(visible(w.get(), "DBGrid3"));
    ASSERT_EQ(grid(w.get(), "DBGrid2")->rowCountShown(), 2);  // list "R" only
    // Row 1 is the second "R" entry. Activating it fills both the code and the name, then closes
    // the pick list.
    grid(w.get(), "DBGrid2")->activateRow(1);
    EXPECT_EQ(text(w.get(), "txtrep"), QStringLiteral("002"));
    EXPECT_EQ(text(w.get(), "txtnom"), QStringLiteral("Sophie Garnier"));
    EXPECT_FALSE(visible(w.get(), "DBGrid2"));

    type_into(w.get(), QStringLiteral("txtfam"), QStringLiteral("imp"));  // lower case: still found
    EXPECT_EQ(text(w.get(), "txtlibfam"), QStringLiteral("Implants"));
    type_into(w.get(), QStringLiteral("txttaux"), QStringLiteral("4,75"));
    click(w.get(), QStringLiteral("cmdValide"));

    EXPECT_TRUE(msgs.texts().isEmpty());
    const kv::db::Recordset rs = db.openRecordset(QStringLiteral("select * from strtauxrep"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("c_rep")), QStringLiteral("002"));
    EXPECT_EQ(rs.text(QStringLiteral("c_nom")), QStringLiteral("Sophie Garnier"));
    // The box received "imp", but the stored code has the spelling of the list.
    EXPECT_EQ(rs.text(QStringLiteral("c_ref")), QStringLiteral("IMP"));
    EXPECT_EQ(rs.text(QStringLiteral("c_fam")), QStringLiteral("Implants"));
    EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("c_tau")), 4.75);
    EXPECT_FALSE(visible(w.get(), "Frmcarte"));
    // This flag lives in kv::gv(), outside the window. Left set, it would outlast the entry that
    // has just been stored.
    EXPECT_EQ(kv::gv().aig_ajout, 0);
}

TEST_F(PartxrepWindow, PickListHeaderClickHidesIt) {
    auto w = open();
    click(w.get(), QStringLiteral("CmdAjout"));
    click(w.get(), QStringLiteral("cmdfam"));
    ASSERT_TRUE(visible(w.get(), "DBGrid3"));
    EXPECT_EQ(grid(w.get(), "DBGrid3")->rowCountShown(), 2);
    // No row is chosen here: a click on the header of this grid closes the list, whereas elsewhere
    // a header click sorts.
    grid(w.get(), "DBGrid3")->clickHeader(0);
    EXPECT_FALSE(visible(w.get(), "DBGrid3"));
}

TEST_F(PartxrepWindow, AnUnknownCodeIsRefusedWhenLeavingTheBox) {
    auto w = open();
    click(w.get(), QStringLiteral("CmdAjout"));
    auto* box = find<QLineEdit>(w.get(), QStringLiteral("txtrep"));
    type_into(w.get(), QStringLiteral("txtrep"), QStringLiteral("009"));
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Ce code n'existe pas")});
    EXPECT_EQ(text(w.get(), "txtrep"), QStringLiteral("009"));
    // The window's own focusWidget() is asked, which names the box holding the focus inside the
    // window even if the window is not the active one.
    EXPECT_EQ(w->focusWidget(), box);
    // Leaving it again, unchanged, refuses it again.
    kv::test::focus_on(find<QLineEdit>(w.get(), QStringLiteral("txtnom")));
    EXPECT_EQ(msgs.texts(), (QStringList{QStringLiteral("Ce code n'existe pas"), QStringLiteral("Ce code n'existe pas")}));
    // A known code is needed before going on, or leaving txtrep would add its own refusal to the
    // messages checked below.
    type_into(w.get(), QStringLiteral("txtrep"), QStringLiteral("001"));
    msgs.clear();
    type_into(w.get(), QStringLiteral("txtfam"), QStringLiteral("R"));  // a code of another list
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("Ce code n'existe pas")});
}

TEST_F(PartxrepWindow, ValidateRefusesACodeRefusedWhenItsBoxWasLeft) {
    // 009 is in no list and XYZ is no family code, so both are refused. ANC is listed, and ZZZ is
    // accepted although strparam does not hold it. The two accepted cases use different codes, so
    // the row left by one does not collide with the other.
    struct Case {
        const char* rep;
        const char* fam;
        bool stored;
    } cases[] = {{"009", "IMP", false}, {"001", "XYZ", false}, {"001", "ZZZ", true}, {"001", "ANC", true}};
    for (const Case& c : cases) {
        auto w = open();
        click(w.get(), QStringLiteral("CmdAjout"));
        // The rate first: a code refused when its box is left keeps the focus there, and the
        // operator goes straight to the button.
        type_into(w.get(), QStringLiteral("txttaux"), QStringLiteral("2"));
        type_into(w.get(), QStringLiteral("txtrep"), QString::fromLatin1(c.rep));
        // With 009 the focus is held in txtrep. The family is then filled by setText(), which
        // moves no focus and so provokes no further refusal while the case is prepared.
        if (QString::fromLatin1(c.rep) != QLatin1String("009"))
            type_into(w.get(), QStringLiteral("txtfam"), QString::fromLatin1(c.fam));
        else
            find<QLineEdit>(w.get(), QStringLiteral("txtfam"))->setText(QString::fromLatin1(c.fam));
        // Drops the refusals already given while the boxes were filled, so what is found below was
        // said from the click onwards.
        msgs.clear();
        click(w.get(), QStringLiteral("cmdValide"));
        EXPECT_EQ(count(QString::fromLatin1(c.rep), QString::fromLatin1(c.fam)), c.stored ? 1 : 0) << c.rep << c.fam;
        if (!c.stored) {
            // The test asks only that the refusal is among the messages, not how many times it was
            // said.
            EXPECT_TRUE(msgs.texts().contains(QStringLiteral("Ce code n'existe pas"))) << c.rep << c.fam;
            EXPECT_TRUE(visible(w.get(), "Frmmaj")) << c.rep << c.fam;
        }
    }
}

TEST_F(PartxrepWindow, ValidateRefusals) {
    add(QStringLiteral("001"), QStringLiteral("IMP"), 4);
    // entryStaysOpen separates two outcomes: a missing code or a bad rate leaves the entry open
    // for correction, while a pair that already exists closes it. "1.234,5" shows that a thousands
    // separator is not understood.
    struct Case {
        const char* rep;
        const char* rate;
        QString message;
        bool entryStaysOpen;
    } cases[] = {
        {"", "2", QStringLiteral(" Code obligatoire"), true},
        {"002", "2,5%", kRateMessage, true},
        {"002", "", kRateMessage, true},
        {"002", "1.234,5", kRateMessage, true},
        {"001", "3", QStringLiteral("Ce code existe déjà"), false},
    };
    for (const Case& c : cases) {
        auto w = open();
        click(w.get(), QStringLiteral("CmdAjout"));
        type_into(w.get(), QStringLiteral("txtrep"), QString::fromLatin1(c.rep));
        type_into(w.get(), QStringLiteral("txtfam"), QStringLiteral("IMP"));
        type_into(w.get(), QStringLiteral("txttaux"), QString::fromLatin1(c.rate));
        msgs.clear();
        click(w.get(), QStringLiteral("cmdValide"));
        // Comparing the whole list requires exactly one message, so validation must stop at its
        // first refusal.
        EXPECT_EQ(msgs.texts(), QStringList{c.message}) << c.rep << " " << c.rate;
        EXPECT_EQ(visible(w.get(), "Frmmaj"), c.entryStaysOpen) << c.rate;
        EXPECT_EQ(total(), 1);
        // The duplicate case types 3 where 4 is stored. An unchanged 4 shows that the existing
        // rate was not overwritten, just as the total shows that no row was added.
        EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("select c_tau from strtauxrep")).toDouble(), 4);
    }
}

TEST_F(PartxrepWindow, ModifyRightAfterOpeningOpensTheLastRateInOrder) {
    // Inserted out of order on purpose. Sorted by both codes the list is 001/ZZZ, 002/ANC,
    // 002/IMP, so the last row is 002/IMP, while the last one inserted is 001/ZZZ.
    add(QStringLiteral("002"), QStringLiteral("ANC"), 2);
    add(QStringLiteral("002"), QStringLiteral("IMP"), 5);
    add(QStringLiteral("001"), QStringLiteral("ZZZ"), 1.5);
    auto w = open();
    EXPECT_EQ(grid(w.get(), "DBGrid1")->valueAt(0, QStringLiteral("c_rep")).toString(), QStringLiteral("001"));
    click(w.get(), QStringLiteral("CmdModifier"));
    // -1 marks a modification in progress; the value at rest is 0.
    EXPECT_EQ(kv::gv().aig_modif, -1);
    EXPECT_EQ(text(w.get(), "txtrep"), QStringLiteral("002"));
    EXPECT_EQ(text(w.get(), "txtfam"), QStringLiteral("IMP"));
    EXPECT_EQ(text(w.get(), "txttaux"), QStringLiteral("5,00"));
    type_into(w.get(), QStringLiteral("txttaux"), QStringLiteral("5,5"));
    click(w.get(), QStringLiteral("cmdValide"));
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("select c_tau from strtauxrep where c_ref = 'IMP'")).toDouble(), 5.5);
    // Still three rows: the changed rate replaced the old one instead of being inserted beside it.
    EXPECT_EQ(total(), 3);
}

TEST_F(PartxrepWindow, DoubleClickOpensThatRateForModification) {
    add(QStringLiteral("002"), QStringLiteral("IMP"), 5);
    add(QStringLiteral("001"), QStringLiteral("ANC"), 3);
    add(QStringLiteral("001"), QStringLiteral("IMP"), 4);
    auto w = open();
    // The sorted list is 001/ANC, 001/IMP, 002/IMP, so this pair stands on row 1 although it was
    // inserted last.
    grid(w.get(), "DBGrid1")->activateRow(rowOf(w.get(), QStringLiteral("001"), QStringLiteral("IMP")));
    EXPECT_EQ(kv::gv().aig_modif, -1);
    EXPECT_TRUE(visible(w.get(), "Frmmaj"));
    EXPECT_FALSE(visible(w.get(), "DBGrid1"));
    EXPECT_EQ(text(w.get(), "txttaux"), QStringLiteral("4,00"));
    type_into(w.get(), QStringLiteral("txttaux"), QStringLiteral("4,25"));
    click(w.get(), QStringLiteral("cmdValide"));
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("select c_tau from strtauxrep where c_rep = '001' and c_ref = 'IMP'")).toDouble(),
                     4.25);
    // ANC belongs to the same representative. A write keyed by c_rep alone would have set it to
    // 4.25 too.
    EXPECT_DOUBLE_EQ(db.scalar(QStringLiteral("select c_tau from strtauxrep where c_rep = '001' and c_ref = 'ANC'")).toDouble(),
                     3);
    EXPECT_TRUE(visible(w.get(), "DBGrid1"));
}

TEST_F(PartxrepWindow, DeleteTakesTheListRowOnYesOnly) {
    add(QStringLiteral("001"), QStringLiteral("IMP"), 4);
    add(QStringLiteral("002"), QStringLiteral("IMP"), 5);
    auto w = open();
    const int row = rowOf(w.get(), QStringLiteral("002"), QStringLiteral("IMP"));
    // setCurrentRecord() only moves the current row; activateRow() would open the rate for
    // modification.
    grid(w.get(), "DBGrid1")->setCurrentRecord(row);
    // The answer must be set before the click, because the question is put and answered while the
    // click is handled.
    msgs.answer(Answer::No);
    click(w.get(), QStringLiteral("CmdSupprime"));
    EXPECT_EQ(msgs.last(), QStringLiteral("Etes-vous sûr de vouloir supprimer cette fiche ? "));
    EXPECT_EQ(total(), 2);
    EXPECT_TRUE(visible(w.get(), "Frmopt"));

    // The row is looked up and selected again, so the second attempt does not depend on the
    // selection surviving the first.
    grid(w.get(), "DBGrid1")->setCurrentRecord(rowOf(w.get(), QStringLiteral("002"), QStringLiteral("IMP")));
    msgs.answer(Answer::Yes);
    click(w.get(), QStringLiteral("CmdSupprime"));
    EXPECT_EQ(count(QStringLiteral("002"), QStringLiteral("IMP")), 0);
    // Both rows hold IMP, so a delete keyed by the family alone would have removed this one as
    // well.
    EXPECT_EQ(count(QStringLiteral("001"), QStringLiteral("IMP")), 1);
}

TEST_F(PartxrepWindow, TheRateColumnShowsTwoDecimals) {
    add(QStringLiteral("001"), QStringLiteral("IMP"), 2.5);
    auto w = open();
    DataGrid* g = grid(w.get(), "DBGrid1");
    // Column 4, counted from 0, is the rate.
    const QModelIndex cell = g->model()->index(0, 4);
    auto* delegate = qobject_cast<QStyledItemDelegate*>(g->itemDelegateForIndex(cell));
    ASSERT_NE(delegate, nullptr);
    // The two decimals come from the delegate's displayText(), so the number held by the model
    // keeps its own form. Reading the model alone would not show "2,50".
    EXPECT_EQ(delegate->displayText(g->model()->data(cell), QLocale()), QStringLiteral("2,50"));
}

TEST(PartxrepRules, RateBoxReadsTheDecimalComma) {
    // The optional keeps a typed zero apart from a refusal: "0" gives 0.0, while an empty box
    // gives no value. Comma and point are both read as the decimal sign, and surrounding spaces
    // are ignored.
    struct Case {
        const char* typed;
        std::optional<double> rate;
    } cases[] = {{"2,5", 2.5}, {"2.5", 2.5}, {" 3 ", 3.0}, {"0", 0.0}, {"2,5%", std::nullopt},
                 {"", std::nullopt}, {"abc", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(kv::reference::parse_rate(QString::fromLatin1(c.typed)), c.rate) << c.typed;
    // The double nearest to 4.755 lies slightly below it, so plain formatting to two decimals
    // would give 4,75. The expected 4,76 needs rounding that makes up for this.
    EXPECT_EQ(kv::reference::format_rate(4.755), QStringLiteral("4,76"));
}

}  // namespace
