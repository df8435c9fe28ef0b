// The payment-mode window, driven as the operator does, and the lookups of its readers.
#include "platform/ui/datagrid.h"
#include "reference/QV_parrgt.h"
#include "shell/QV_variable.h"
#include "tests/support/support.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QValidator>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using kv::reference::QV_parrgt;
using kv::ui::DataGrid;
namespace r = kv::reference;
namespace t = kv::test;

namespace {

// Rows added through master_ before open() are the ones the window lists, and what the window
// writes is read back through master_. Tests therefore check the stored data as well as the grid.
class ParrgtWindow : public ::testing::Test {
protected:
    void SetUp() override {
        t::reset_context();
        inst_.signIn();
        master_ = inst_.open(QStringLiteral("mondrel.mdb"));
    }
    void TearDown() override {
        // w_ is a QPointer: data() is null when no window was opened or it is already gone, and
        // deleting null does nothing.
        delete w_.data();
        // No event loop runs between tests, so objects waiting on deleteLater() are destroyed
        // here, while inst_ and master_ still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QV_parrgt* open() {
        // Call this once per test. A second call would replace the pointer in w_, and TearDown
        // would then delete only the newer window.
        w_ = new QV_parrgt;
        w_->show();
        return w_;
    }
    DataGrid* grid() { return t::find<DataGrid>(w_, QStringLiteral("DBGrid1")); }
    // The three numbers are QVariants so that a test can store NULL by passing QVariant(). The
    // label is read as UTF-8 to allow accents.
    void add(const char* code, const char* label, const QVariant& a, const QVariant& b, const QVariant& c) {
        master_.execute("insert into strparrgt (cde_rglt, lib_rglt, A, B, C) values (?, ?, ?, ?, ?)",
                        {QString::fromLatin1(code), QString::fromUtf8(label), a, b, c});
    }
    // Lists the codes from top to bottom as displayed. The empty last line is left out, because
    // rowCountShown() does not count it.
    QStringList codes() {
        QStringList out;
        for (int row = 0; row < grid()->rowCountShown(); ++row) out << grid()->valueAt(row, "cde_rglt").toString();
        return out;
    }

    t::ScriptedMessages messages_;
    t::Installation inst_;
    kv::db::Database master_;
    QPointer<QV_parrgt> w_;
};

TEST_F(ParrgtWindow, AnEmptyTableOpensAsAGridWithItsEmptyLastLine) {
    open();
    EXPECT_EQ(w_->windowTitle(), "Les modes de Règlement");
    EXPECT_EQ(grid()->rowCountShown(), 0);
    EXPECT_EQ(grid()->model()->rowCount(), 1);  // the line for a new mode
    const QStringList captions = {"Code", "Mode de Règlement", "A", "B", "C"};
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(grid()->model()->headerData(i, Qt::Horizontal).toString(), captions[i]);
    EXPECT_TRUE(messages_.texts().isEmpty());
    // The help panel, texts as written.
    QStringList help;
    for (QLabel* l : w_->findChildren<QLabel*>()) help << l->text();
    // contains() compares whole label texts, so the leading space is part of what is checked.
    EXPECT_TRUE(help.contains(" B=8, si +10 jours, =9, si +45 jours"));
    EXPECT_TRUE(help.contains(" A=1, si Fin de Mois, sinon A= 0"));
}

TEST_F(ParrgtWindow, ANewModeTypedOnTheLastLineIsStoredAsTyped) {
    open();
    // All four edits address row 0. The line must stay there once it becomes a stored row, or the
    // later edits would start other rows and the count below would exceed 1.
    grid()->editCell(0, "cde_rglt", "30");
    grid()->editCell(0, "lib_rglt", "30 jours fin de mois");
    grid()->editCell(0, "A", "1");
    grid()->editCell(0, "B", "1");
    EXPECT_EQ(grid()->rowCountShown(), 1);
    EXPECT_EQ(master_.scalar("select count(*) from strparrgt").toInt(), 1);
    const auto mode = r::find_payment_mode(master_, "30");
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->label, "30 jours fin de mois");
    EXPECT_EQ(mode->a, 1);
    EXPECT_EQ(mode->b, 1);
    EXPECT_EQ(mode->c, 0);  // left empty: counts as 0
    // The column really holds NULL; the 0 above is supplied on reading and is not written.
    EXPECT_TRUE(master_.scalar("select C from strparrgt").isNull());
    // A second mode on the new empty line, a duplicate code included: no check of the window.
    grid()->editCell(1, "cde_rglt", "30");
    EXPECT_EQ(master_.scalar("select count(*) from strparrgt").toInt(), 2);
    EXPECT_EQ(r::find_payment_mode(master_, "30")->label, "30 jours fin de mois");  // the first stored
}

TEST_F(ParrgtWindow, CellsAreChangedInPlace) {
    add("45", "45 jours", 1, 9, 0);
    open();
    grid()->editCell(0, "lib_rglt", "45 jours fin de mois le 10");
    grid()->editCell(0, "C", "10");
    const auto mode = r::find_payment_mode(master_, "45");
    EXPECT_EQ(mode->label, "45 jours fin de mois le 10");
    EXPECT_EQ(mode->c, 10);
    // 10 January plus 45 days (B=9) is 24 February; the end of that month (A=1) is 29 February
    // 2024; the next 10th (C=10) is 10 March.
    EXPECT_EQ(r::payment_due_date(*mode, QDate(2024, 1, 10)), QDate(2024, 3, 10));
}

TEST_F(ParrgtWindow, TheNumbersTakeWholeNumbersOnly) {
    add("30", "30 jours fin de mois", 1, 1, 0);
    open();
    // The editor of A, B and C accepts digits only.
    const QModelIndex a = grid()->model()->index(0, 2);
    // The delegate is called directly, so the view does not manage this editor and the test
    // deletes it itself below.
    QWidget* editor = grid()->itemDelegateForColumn(2)->createEditor(grid()->viewport(), QStyleOptionViewItem(), a);
    auto* line = qobject_cast<QLineEdit*>(editor);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(line->validator(), nullptr);
    QString typed = QStringLiteral("x");
    int pos = 0;
    // Invalid, unlike Intermediate, means that no further typing could make the text acceptable,
    // so the line edit drops the key.
    EXPECT_EQ(line->validator()->validate(typed, pos), QValidator::Invalid);
    delete editor;
    // A value that is not a number is refused with a message; the row keeps its value.
    grid()->editCell(0, "A", "x");
    EXPECT_EQ(messages_.texts().size(), 1);
    EXPECT_EQ(r::find_payment_mode(master_, "30")->a, 1);
}

// A cell editor takes at most what its field holds: the operator's typing stops there.
TEST_F(ParrgtWindow, TheCellsTakeAtMostTheirFieldsSizes) {
    add("30", "30 jours fin de mois", 1, 1, 0);
    open();
    for (const auto& [column, size] : {std::pair{0, 2}, std::pair{1, 50}}) {
        SCOPED_TRACE(column);
        grid()->setFocus();
        grid()->edit(grid()->model()->index(0, column));
        auto* editor = grid()->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // The code "30" already fills its two characters. Without the selection no typed key would
        // fit.
        editor->selectAll();
        QTest::keyClicks(editor, QString(80, u'Z'));
        EXPECT_EQ(editor->text(), QString(size, u'Z'));
        // Escape abandons the edit, so the typed Z's must not reach the table; the label is
        // checked after the loop.
        QTest::keyClick(editor, Qt::Key_Escape);
        // Without this, findChild() in the next round could return the editor that is closing.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the editor goes
    }
    EXPECT_EQ(r::find_payment_mode(master_, "30")->label, "30 jours fin de mois");
}

TEST_F(ParrgtWindow, AHeaderClickListsByThatColumnAscending) {
    // The values 15, 5 and 10 tell numeric order from text order: as text they would sort 10, 15,
    // 5 and give CC, AA, BB.
    add("AA", "a", 0, 0, 15);
    add("BB", "b", 0, 0, 5);
    add("CC", "c", 0, 0, 10);
    open();
    EXPECT_EQ(codes(), QStringList({"AA", "BB", "CC"}));  // stored order
    grid()->clickHeader(4);
    EXPECT_EQ(codes(), QStringList({"BB", "CC", "AA"}));
    grid()->clickHeader(4);
    EXPECT_EQ(codes(), QStringList({"BB", "CC", "AA"}));  // the same again
    grid()->clickHeader(1);
    EXPECT_EQ(codes(), QStringList({"AA", "BB", "CC"}));
}

TEST_F(ParrgtWindow, ReadersTakeWholeNumbersAndEmptyAsZero) {
    EXPECT_EQ(r::payment_number(QVariant()), 0);
    EXPECT_EQ(r::payment_number(QString()), 0);
    EXPECT_EQ(r::payment_number(QString("x")), 0);
    EXPECT_EQ(r::payment_number(2.0), 2);
    EXPECT_EQ(r::payment_number(QString("15")), 15);
    EXPECT_FALSE(r::find_payment_mode(master_, "ZZ"));
    add("cp", "Comptant", QVariant(), QVariant(), QVariant());
    // Stored as "cp" and asked for as "CP": the lookup ignores case.
    const auto mode = r::find_payment_mode(master_, "CP");
    ASSERT_TRUE(mode);
    // Three NULLs count as zeros, so nothing is added and the due date is the starting date.
    EXPECT_EQ(r::payment_due_date(*mode, QDate(2024, 6, 8)), QDate(2024, 6, 8));
}

TEST_F(ParrgtWindow, TheDemoModes) {
    r::fill_demo_parrgt(inst_.paths());
    const auto mode = r::find_payment_mode(master_, "4F");
    ASSERT_TRUE(mode);
    // The date follows from the numbers the demo fill stores for 4F; changing that demo row
    // changes it.
    EXPECT_EQ(r::payment_due_date(*mode, QDate(2024, 1, 10)), QDate(2024, 3, 15));
}

}  // namespace
