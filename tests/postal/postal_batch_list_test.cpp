// The postal batch list: the invoice files of "FACTURE" listed with their envelopes' running
// count, the operator's order and recalculation, and the check before the batch PDF.
#include "postal/QV_MailevaPdf.h"
#include "postal/batch_list.h"
#include "postal/postal_files.h"
#include "platform/ui/datagrid.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"
#include "tests/support/support.h"

#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

class PostalBatchList : public ::testing::Test {
protected:
    void SetUp() override {
        reset_context();
        inst.signIn();
        folder = postal::invoice_folder(inst.program());
        WindowRegistry::instance().add("QV_Mailevageneration", [] {
            auto* w = new QWidget;
            w->setObjectName("QV_Mailevageneration");
            return w;
        });
    }
    void TearDown() override {
        if (window) delete window.data();
        WindowRegistry::instance().closeAll();
        WindowRegistry::instance().clearFactories();
    }
    void file(const QString& client, const QString& invoice, int sheets) {
        touch(postal::invoice_file_name(client, invoice, sheets));
    }
    void touch(const QString& name) {
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write("%PDF");
    }
    postal::QV_MailevaPdf* open() {
        auto* w = new postal::QV_MailevaPdf;
        window = w;
        w->show();
        settle();
        return w;
    }
    ui::DataGrid* grid() const { return find<ui::DataGrid>(window, "DBGrid1"); }
    bool gridShown() const { return find<QGroupBox>(window, "Frame1")->isVisibleTo(window); }
    // The list as the table holds it, in "Ordre": order, client, invoice, sheets, count, flag.
    QStringList rows() const {
        db::Database d = db::Database::open(QDir(inst.program()).filePath("maileva.mdb"));
        QStringList out;
        db::Recordset rs = d.openRecordset("select * from strmaileva order by maileva_rang");
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(rs.text("maileva_rang"), rs.text("maileva_client"), rs.text("maileva_facture"),
                            rs.text("maileva_page"), QString::number(rs.number("maileva_cumul")), rs.text("maileva_erreur"))
                       .trimmed();
        return out;
    }

    Installation inst;
    ScriptedMessages messages;
    QString folder;
    QPointer<QWidget> window;
};

TEST_F(PostalBatchList, AnEmptyFolderSaysSoAndShowsNoGrid) {
    touch("Maileva.pdf");  // the batch file of an earlier run and a leftover work file are no invoices
    touch("myfile.pdf");
    open();
    EXPECT_EQ(messages.texts(), (QStringList{"il y a : 0 à expédier", "aucune facture à expédier"}));
    EXPECT_FALSE(gridShown());
    EXPECT_TRUE(rows().isEmpty());
    // Where the grid would stand, the window says what it holds; it fits a laptop screen.
    auto* state = find<QLabel>(window, "lblEtat");
    EXPECT_TRUE(state->isVisibleTo(window));
    EXPECT_EQ(state->text(), "aucune facture à expédier");
    EXPECT_LE(window->frameGeometry().width(), 1366);
    EXPECT_LE(window->frameGeometry().height(), 768 - 40);
    if (const QString shots = qEnvironmentVariable("KV_SCREENSHOTS"); !shots.isEmpty())
        window->grab().save(QDir(shots).filePath("QV_MailevaPdf_vide.png"));
    // The check says the same, and starts nothing.
    messages.clear();
    click(window, "cmdvalide2");
    EXPECT_EQ(messages.texts(), QStringList{"aucune facture à expédier"});
    EXPECT_EQ(WindowRegistry::instance().loaded("QV_Mailevageneration"), nullptr);
}

TEST_F(PostalBatchList, EnvelopesAreCountedPerClientAndFlaggedPastThirtySheets) {
    file("000002", "000210", 10);
    file("000002", "000211", 15);
    file("000002", "000212", 8);
    file("000001", "000100", 30);   // exactly 30: passes
    file("000003", "000300", 105);  // more than 99 sheets count whole
    touch("Maileva.pdf");
    touch("notes.pdf");
    open();
    EXPECT_EQ(messages.texts().value(0), "il y a : 5 à expédier");
    EXPECT_TRUE(gridShown());
    EXPECT_FALSE(find<QLabel>(window, "lblEtat")->isVisibleTo(window));
    EXPECT_EQ(grid()->rowCountShown(), 5);
    EXPECT_EQ(rows(), (QStringList{"001 000001 000100 30 30", "002 000002 000210 10 10", "003 000002 000211 15 25",
                                   "004 000002 000212 08 33 ERREUR", "005 000003 000300 105 105 ERREUR"}));
    // Every column is headed, the flag of a too thick envelope too.
    QStringList headings;
    for (int c = 0; c < grid()->model()->columnCount(); ++c)
        headings << grid()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headings, (QStringList{"Ordre", "N° Client", "N° Facture", "nbre pages", "cumul pages", "Erreur",
                                     "nom du fichier PDF"}));
    if (!qEnvironmentVariable("KV_KEEP_POSTAL_SHOT").isEmpty())
        window->grab().save(qEnvironmentVariable("KV_KEEP_POSTAL_SHOT"));
    messages.clear();
    click(window, "cmdvalide2");
    EXPECT_EQ(messages.texts(), (QStringList{"Impossible, des enveloppes contiendront plus de 30 feuilles...",
                                             "recalculer les pages"}));
    EXPECT_FALSE(gridShown());
    EXPECT_EQ(WindowRegistry::instance().loaded("QV_Mailevageneration"), nullptr);
}

TEST_F(PostalBatchList, AnotherOrderSplitsTheEnvelopeAndTheGenerationStarts) {
    file("000001", "000100", 20);
    file("000001", "000101", 20);
    file("000002", "000200", 20);
    open();
    EXPECT_EQ(rows(), (QStringList{"001 000001 000100 20 20", "002 000001 000101 20 40 ERREUR", "003 000002 000200 20 20"}));
    // The operator puts the second invoice of client 000001 after client 000002.
    grid()->editCell(1, "maileva_rang", "009");
    messages.clear();
    click(window, "cmdcalcul");
    EXPECT_TRUE(gridShown());
    EXPECT_EQ(rows(), (QStringList{"001 000001 000100 20 20", "002 000002 000200 20 20", "003 000001 000101 20 20"}));
    click(window, "cmdvalide1");
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    EXPECT_NE(WindowRegistry::instance().loaded("QV_Mailevageneration"), nullptr);
    EXPECT_FALSE(gridShown());
}

TEST_F(PostalBatchList, TheCheckCountsAgainWhatWasEditedWithoutRecalculating) {
    file("000001", "000100", 10);
    file("000001", "000101", 10);
    open();
    grid()->editCell(1, "maileva_page", "25");  // an envelope of 35 sheets, not recalculated
    messages.clear();
    click(window, "cmdvalide2");
    EXPECT_EQ(messages.texts().value(0), "Impossible, des enveloppes contiendront plus de 30 feuilles...");
    EXPECT_EQ(WindowRegistry::instance().loaded("QV_Mailevageneration"), nullptr);
}

// An order longer than its field is said when its row is written, stays on screen as typed
// and changes nothing stored; the cell's own editor takes no more than the field holds.
TEST_F(PostalBatchList, AnOrderTooLongForItsFieldIsSaidAndKeptAsTyped) {
    file("000001", "000100", 10);
    file("000002", "000200", 10);
    open();
    const QStringList before = rows();
    messages.clear();
    grid()->editCell(0, "maileva_rang", "0009");
    ASSERT_FALSE(messages.texts().isEmpty());
    EXPECT_TRUE(messages.texts().front().contains("maileva_rang")) << messages.texts().front().toStdString();
    EXPECT_EQ(grid()->valueAt(0, "maileva_rang").toString(), "0009");
    EXPECT_EQ(rows(), before);
    grid()->setFocus();
    grid()->setCurrentIndex(grid()->model()->index(0, 0));
    press_key(grid(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(grid()->indexWidget(grid()->currentIndex()));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->maxLength(), 3);
}

TEST_F(PostalBatchList, AMissingListDatabaseIsReportedAndNothingIsListed) {
    file("000001", "000100", 3);
    ASSERT_TRUE(QFile::remove(QDir(inst.program()).filePath("maileva.mdb")));
    open();
    ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(" | ").toStdString();
    // Named as every lost database is, without the machine's path.
    EXPECT_EQ(messages.last(), "La base « maileva.mdb » est absente du dossier du programme : la liste des factures à "
                               "expédier ne peut pas être faite. Remettez-la en place depuis une sauvegarde.");
    EXPECT_FALSE(gridShown());
    messages.clear();
    click(window, "cmdcalcul");
    click(window, "cmdvalide2");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(inst.program()).filePath("maileva.mdb")));  // never created here
}

TEST(PostalSheets, ACellIsReadFromItsLeadingDigits) {
    const std::pair<const char*, int> cases[] = {{"03", 3}, {" 12", 12}, {"105", 105}, {"", 0}, {"ab", 0}, {"7x", 7}, {"-4", 0}};
    for (const auto& [text, sheets] : cases) EXPECT_EQ(postal::sheets_of(QString::fromUtf8(text)), sheets) << text;
}

TEST_F(PostalBatchList, TwoRowsOfTheSameOrderFollowClientThenInvoice) {
    file("000002", "000200", 5);
    file("000001", "000101", 5);
    file("000001", "000100", 5);
    open();
    for (int r = 0; r < 3; ++r) grid()->editCell(r, "maileva_rang", "001");
    click(window, "Picture1");
    EXPECT_EQ(rows(), (QStringList{"001 000001 000100 05 5", "002 000001 000101 05 10", "003 000002 000200 05 5"}));
}

// "Ordre" is the number the operator types: "1" goes to the first place, beside "001".
TEST_F(PostalBatchList, AnOrderTypedWithoutItsZerosSortsAsItsNumber) {
    file("000001", "000100", 5);
    file("000002", "000200", 5);
    file("000003", "000300", 5);
    open();
    grid()->editCell(2, "maileva_rang", "1");
    click(window, "cmdcalcul");
    EXPECT_EQ(rows(), (QStringList{"001 000001 000100 05 5", "002 000003 000300 05 5", "003 000002 000200 05 5"}));
}

// Two files of one invoice (a reprint with other copies before the old file was removed) would
// send it twice: both rows are flagged and the generation is refused, naming the invoice.
TEST_F(PostalBatchList, TwoFilesOfOneInvoiceAreFlaggedAndRefused) {
    file("000001", "000100", 3);
    file("000001", "000100", 1);
    file("000001", "000101", 2);
    open();
    EXPECT_EQ(rows(), (QStringList{"001 000001 000100 01 1 DOUBLE", "002 000001 000100 03 4 DOUBLE",
                                   "003 000001 000101 02 6"}));
    messages.clear();
    click(window, "cmdvalide2");
    ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(" | ").toStdString();
    EXPECT_TRUE(messages.last().contains("000100")) << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains("FACTURE"));
    EXPECT_FALSE(messages.last().contains("000101"));
    EXPECT_EQ(WindowRegistry::instance().loaded("QV_Mailevageneration"), nullptr);
    EXPECT_EQ(grid()->rowCountShown(), 2);  // the flagged rows
}

TEST_F(PostalBatchList, AMissingInvoiceFolderIsNamed) {
    QDir(folder).removeRecursively();
    open();
    EXPECT_EQ(messages.texts(), (QStringList{"il y a : 0 à expédier",
                                             "aucune facture à expédier : le dossier FACTURE n'existe pas dans le "
                                             "dossier du programme"}));
    EXPECT_FALSE(gridShown());
}

}  // namespace
}  // namespace kv::test
