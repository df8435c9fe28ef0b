// The supplier window's printed list button, the name search of the card and the demo rows.
#include "master/QV_fouges.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "platform/ui/datagrid.h"
#include "tests/master/suppliers_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using kv::master::QV_fouges;
using kv::test::click;
using kv::test::find;
using kv::ui::Answer;

namespace {

class SupplierOutputs : public kv::test::suppliers::SupplierCompany {
protected:
    // The window is deleted before the base class closes the database. If it has already deleted
    // itself, the QPointer is null and the delete does nothing.
    void TearDown() override {
        delete w.data();
        SupplierCompany::TearDown();
    }
    // Codes are padded to six digits and names are not: 9 gives "000009" and "FOURNISSEUR 9".
    void addMany(int n) {
        for (int i = 1; i <= n; ++i) addSupplier(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')),
                                                 QStringLiteral("FOURNISSEUR %1").arg(i));
    }
    QV_fouges* open() {
        w = new QV_fouges;
        w->show();
        return w;
    }
    // An object released with deleteLater lives on until its deferred-delete event is handled, and
    // no event loop runs between the lines of a test. Without this call, w could still be set
    // after the window has closed.
    static void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QPointer<QV_fouges> w;
};

// Nine suppliers spill onto a second page, so finding the ninth shows that the list goes on past
// the first one.
TEST_F(SupplierOutputs, PrintedListClosesTheWindowWhenComplete) {
    addMany(9);
    kv::print::RecordingScope printer;
    kv::print::ScriptedPrintDialog dialog;
    dialog.confirm("KORVALIS TEST");
    open();
    click(w, "Cmdimp");
    flush();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(printer.recording().pageCount(), 2);
    EXPECT_NE(printer.recording().findText("LISTE DES FOURNISSEURS"), nullptr);
    EXPECT_NE(printer.recording().findTextContaining("000009 FOURNISSEUR 9"), nullptr);
}

// Cancelling is not an error: no message appears and no document is started. The label still gives
// the selection, 17 suppliers on 3 pages, so that line does not depend on the printing going
// ahead.
TEST_F(SupplierOutputs, PrintCancelledKeepsTheWindowOpen) {
    addMany(17);
    kv::print::RecordingScope printer;
    kv::print::ScriptedPrintDialog dialog;
    dialog.cancel();
    open();
    click(w, "Cmdimp");
    flush();
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(find<QLabel>(w, "Label9")->text(), "Nbre sélection : 17 / nbre de pages : 3");
    EXPECT_EQ(printer.recording().documentCount(), 0);
    EXPECT_TRUE(messages->texts().isEmpty());
}

// With nothing to print, the dialog is not even shown and the label stays empty.
TEST_F(SupplierOutputs, EmptyListPrintsNothing) {
    kv::print::RecordingScope printer;
    kv::print::ScriptedPrintDialog dialog;
    open();
    click(w, "Cmdimp");
    EXPECT_EQ(dialog.shown(), 0);
    EXPECT_EQ(find<QLabel>(w, "Label9")->text(), "");
    EXPECT_FALSE(w.isNull());
}

// With the code left at zeros, leaving the name box starts a search and closes the card. "  du "
// is trimmed and matched at the beginning of the name without regard to case, so ZETA DUPONT is
// left out.
TEST_F(SupplierOutputs, NameSearchFromACardLeftAtZeros) {
    addSupplier("000001", "ZETA DUPONT");
    addSupplier("000002", "DUVAL");
    addSupplier("000003", "DUBOIS");
    open();
    click(w, "cmdajout");
    find<QLineEdit>(w, "Txtcod")->setText("000000");
    find<QLineEdit>(w, "Txtnom")->setText("  du ");
    kv::test::suppliers::leave(w, "Txtnom");
    EXPECT_TRUE(find<QWidget>(w, "fracard")->isHidden());
    auto* grid = find<kv::ui::DataGrid>(w, "DBGrid1");
    ASSERT_EQ(grid->rowCountShown(), 2);
    // The result is sorted by name, not by code: DUBOIS is 000003 and comes before DUVAL, 000002.
    EXPECT_EQ(grid->valueAt(0, "fou_nom").toString(), "DUBOIS");
    EXPECT_EQ(grid->valueAt(1, "fou_nom").toString(), "DUVAL");
    messages->answer(Answer::Yes);
    grid->activateRow(1);
    EXPECT_EQ(find<QLineEdit>(w, "Txtcod")->text(), "000002");
    EXPECT_EQ(kv::gv().aig_modif_fou, -1);
}

// Saving a card whose row has vanished must not insert the supplier again: the operator is told,
// the table stays empty and the card closes.
TEST_F(SupplierOutputs, ModifiedSupplierDeletedElsewhere) {
    addSupplier("000001", "ALPHA");
    open();
    messages->answer(Answer::Yes);
    find<kv::ui::DataGrid>(w, "DBGrid1")->activateRow(0);
    db.execute("delete from strfournis");  // another workstation
    click(w, "cmdValide");
    EXPECT_EQ(messages->last(), "Ce code n'existe pas");
    EXPECT_TRUE(codes().isEmpty());
    EXPECT_TRUE(find<QWidget>(w, "fracard")->isHidden());
}

TEST_F(SupplierOutputs, DemoSuppliersThroughTheWritePath) {
    kv::master::fill_demo_suppliers(inst->paths());
    const QStringList first = codes();
    EXPECT_GE(first.size(), 5);
    EXPECT_EQ(field("000001", "fou_rglt").size(), 2);
    EXPECT_EQ(field("000001", "fou_abr"), "OG");  // the fixture company is QX
    // A second fill must add nothing and remove nothing; the list of codes is compared whole.
    kv::master::fill_demo_suppliers(inst->paths());
    EXPECT_EQ(codes(), first);
}

}  // namespace
