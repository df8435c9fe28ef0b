// The purchase catalogue window: the catalogue print, the discount recomputation with its
// detail and recap editions, the CSV export.
#include "master/QV_catedt.h"
#include "master/artges_store.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "shell/QV_variable.h"
#include "tests/editions/pdf_words.h"

#include <QRegularExpression>
#include <cmath>
#include "tests/support/support.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPointer>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <tuple>

namespace kv::test {
namespace {

// Checks the discount formula alone, then drives the purchase catalogue window over six supplier
// quotes chosen for their edge cases. The quotes live in fouach.mdb while articles, families and
// suppliers live in mondrel.mdb, and a discount run joins them and writes family, rate and sale
// price back to the quotes. Tests choose options, script the print dialog, click cmdval_sel or
// cmdexcel, then compare the stored rows, the recorded print, the PDF text or the CSV file. The
// dialog must be scripted before the click that opens it.
TEST(CatalogueDiscount, RateOfPurchaseAgainstSale) {
    // The rate is the gap between sale and purchase price as a percentage of the sale price: 80
    // against 100 gives 20, and 125 gives -25. The pair 99 and 100 is expected at 0 while 99.01
    // keeps 0.99 and 101 keeps -1, so the bare formula would not pass.
    const std::tuple<double, double, double> cases[] = {
        {80, 100, 20}, {99, 100, 0}, {99.01, 100, 0.99}, {0, 100, 100}, {125, 100, -25}, {101, 100, -1}};
    for (auto [pa, pv, rate] : cases) EXPECT_DOUBLE_EQ(master::catedt::discount_rate(pa, pv), rate) << pa;
}

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override { company(QStringLiteral("QX"), QStringLiteral("VELDRIN")); }
    void TearDown() override {
        delete w_.data();
        // Qt holds back deleteLater until control returns to the event loop, so pending deletions
        // are forced here, before the messages and the installation go away.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        messages_.reset();
    }
    // Can be called again inside a test to change company: window, context, messages and data are
    // all renewed, and the quotes start again without family, rate or sale price.
    void company(const QString& code, const QString& name) {
        delete w_.data();
        reset_context();
        messages_.reset();
        messages_.emplace();
        inst_ = std::make_unique<Installation>(code, name);
        const auto m = mondrel();
        m.execute("insert into strparam (cod_par, num_par, lib_par) values ('A', 'HAN', 'Hanche')");
        // The comma in the first name is there for the CSV export, which has to quote it.
        for (auto [code_, name_] : {std::pair{"000001", "ORTHO, SUD"}, {"000002", "ARTICULA"}})
            m.execute("insert into strfournis (fou_cod, fou_nom) values (?, ?)",
                      {QString::fromLatin1(code_), QString::fromLatin1(name_)});
        // Articles: a family in small letters, one without a family, one without a sale price.
        for (auto [ref, fam, pv] : {std::tuple{"A-80", QVariant("han"), QVariant(100.0)},
                                    {"B-NOFAM", QVariant(), QVariant(100.0)},
                                    {"D-NOPV", QVariant("HAN"), QVariant(0.0)},
                                    {"E-125", QVariant("HAN"), QVariant(100.0)}})
            m.execute("insert into strarticle (art_ref, art_li1, art_fam, art_pv1, art_aig) values (?, ?, ?, ?, 'O')",
                      {QString::fromLatin1(ref), QStringLiteral("LIB ") + QString::fromLatin1(ref), fam, pv});
        // Five quotes for 000001 and one for 000002. C-NOART has no article behind it, and A-80 is
        // quoted by both suppliers, so a run on one supplier can be seen to spare the other's row.
        quote("A-80", "000001", 80);
        quote("B-NOFAM", "000001", 50);
        quote("C-NOART", "000001", 30);
        quote("D-NOPV", "000001", 40);
        quote("E-125", "000001", 125);
        quote("A-80", "000002", 12.5);
        inst_->signIn();
    }
    // Any code other than 000001 is given the name ARTICULA, so a test with a third supplier has
    // to call add_supplier_quote itself.
    void quote(const char* ref, const char* fou, double pa) {
        master::artges::add_supplier_quote(
            fouach(), {QString::fromLatin1(ref), QString::fromLatin1(fou),
                       QString::fromLatin1(fou) == "000001" ? QStringLiteral("ORTHO, SUD") : QStringLiteral("ARTICULA"),
                       QStringLiteral("F-") + QString::fromLatin1(ref), pa, QString()});
    }
    db::Database mondrel() const { return inst_->open(QStringLiteral("mondrel.mdb")); }
    db::Database fouach() const { return inst_->open(QStringLiteral("fouach.mdb")); }
    // "fam|rate|sale" of a row.
    QString stored(const char* ref, const char* fou = "000001") const {
        auto rs = fouach().openRecordset("select * from strfouach where fouach_ref = ? and fouach_fou = ?",
                                         {QString::fromLatin1(ref), QString::fromLatin1(fou)});
        // A null shows as a dash, which keeps a row never computed, -|-|-, apart from one computed
        // to nothing, such as INC|0|0.
        auto v = [&](const char* f) {
            const QVariant x = rs.value(QString::fromLatin1(f));
            return x.isNull() ? QStringLiteral("-") : x.toString();
        };
        return v("fouach_fam") + "|" + v("fouach_taux") + "|" + v("fouach_pv");
    }
    void open_window() {
        w_ = new master::QV_catedt;
        w_->show();
    }
    // An entry has the form name # code, as the combo box lists it.
    void one_supplier(const QString& entry) {
        click(w_, "Option1_1");
        choose_entry(w_, "Combo1", entry);
    }
    ScriptedMessages& messages() { return *messages_; }

    std::unique_ptr<Installation> inst_;
    // Optional so that company() can start an empty list in the middle of a test and TearDown can
    // end it before the installation.
    std::optional<ScriptedMessages> messages_;
    // Becomes null by itself when the window is destroyed, which is how the tests tell a closed
    // window from one left open.
    QPointer<master::QV_catedt> w_;
};

TEST_F(CatalogueTest, CataloguePrintBySupplierWithGroupLines) {
    company(QStringLiteral("KJ"), QStringLiteral("ORTHO SUD"));
    open_window();
    EXPECT_TRUE(find<QGroupBox>(w_, "Frame3")->isHidden()) << "the catalogue only";
    EXPECT_TRUE(find<QComboBox>(w_, "Combo1")->isHidden());
    // The order by code would put 000001 first, so this entry tells the two orders apart.
    EXPECT_EQ(find<QComboBox>(w_, "Combo1")->itemText(0), "ARTICULA # 000002") << "sorted by name";
    print::RecordingScope printer;
    print::ScriptedPrintDialog dialog;
    dialog.confirm("KORVALIS TEST");
    click(w_, "cmdval_sel");
    settle();
    const auto& rec = printer.recording();
    ASSERT_NE(rec.findText("EDITION DU CATALOGUE  "), nullptr);
    EXPECT_NE(rec.findText("   Page : 1"), nullptr);
    // Five rows of 000001 from 1400, a blank line, then the row of 000002.
    EXPECT_EQ(rec.findText("A-80")->y, 1400);
    // Fourth row after A-80: 1400 + 4 x 300 = 2600. The blank line takes 2900, which puts the next
    // supplier at 3200.
    EXPECT_EQ(rec.findText("E-125")->y, 2600);
    const print::PrintOp* other = rec.findText("000002 - ARTICULA");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->y, 3200);
    EXPECT_EQ(other->x, 500);
    EXPECT_NE(rec.findText("inconnu"), nullptr) << "a reference without article";
    const print::PrintOp* price = rec.findText("12,50");
    ASSERT_NE(price, nullptr);
    EXPECT_LT(price->x, 11000);
    EXPECT_TRUE(w_.isNull()) << "the window closes after the edition";
}

// By reference, the supplier's code and name stand from 8000 before the price right-aligned
// on 11000: the demo's longest name is drawn smaller or cut at the price, which stays whole.
TEST_F(CatalogueTest, ByReferenceTheSupplierEndsBeforeThePrice) {
    mondrel().execute("insert into strfournis (fou_cod, fou_nom) values ('000003', 'GENUFLEX MEDICAL GMBH')");
    // One price is a digit longer than the other, so a name cut to fit each row's own price would
    // differ between the two rows.
    for (const auto& [ref, pa] : {std::pair{"A-80", 10895.5}, {"E-125", 1234.56}})
        master::artges::add_supplier_quote(fouach(), {QString::fromLatin1(ref), QStringLiteral("000003"),
                                                      QStringLiteral("GENUFLEX MEDICAL GMBH"),
                                                      QStringLiteral("G-") + QString::fromLatin1(ref), pa, QString()});
    open_window();
    click(w_, "Option2_1");
    // Printed to a real PDF, because overlaps and cuts are judged on the boxes of the words drawn.
    const QString pdf = QDir(inst_->users()).filePath("catalogue.pdf");
    print::ScriptedPrintDialog dialog;
    dialog.confirmFile(pdf);
    click(w_, "cmdval_sel");
    settle();
    const std::vector<PdfPage> pages = pdf_pages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pdf_layout_faults(pages), QStringList());
    const QString text = pages.front().text();
    // Both spellings are accepted, as the blank between thousands may or may not survive the
    // reading of the PDF.
    EXPECT_TRUE(text.contains("10 895,50") || text.contains("10895,50")) << text.toStdString();
    EXPECT_TRUE(text.contains("1 234,56") || text.contains("1234,56")) << text.toStdString();
    EXPECT_TRUE(text.contains("000003 - GENUFLEX")) << text.toStdString();
    // The same supplier's name cut at the same length on each of its rows, whatever the
    // width of the row's price.
    QStringList names;
    // For each row bearing the code, gathers the words on the same line to its right, each with
    // its right edge to one decimal. Equal strings then mean the same letters ending at the same
    // place.
    for (const PdfWord& code : pages.front().words) {
        if (code.text != QLatin1String("000003")) continue;
        QStringList row;
        // Leaves out the price, including its two halves when the blank between thousands splits
        // it, as 10 and 895,50.
        static const QRegularExpression figures(QStringLiteral("^[0-9,]+$"));
        for (const PdfWord& w : pages.front().words)
            if (std::abs(w.box.top() - code.box.top()) < 1 && w.box.left() > code.box.right() &&
                !figures.match(w.text).hasMatch())
                row << QStringLiteral("%1@%2").arg(w.text).arg(w.box.right(), 0, 'f', 1);
        names << row.join(u' ');
    }
    ASSERT_EQ(names.size(), 2) << text.toStdString();
    EXPECT_EQ(names[0], names[1]);
    // Keeps the PDF for a look by eye when the variable names a target path. QFile::copy does not
    // overwrite, so an existing file there stays as it is.
    if (qEnvironmentVariableIsSet("KV_KEEP_PDF")) QFile::copy(pdf, qEnvironmentVariable("KV_KEEP_PDF"));
}

TEST_F(CatalogueTest, EmptySelectionAndCancelledDialog) {
    open_window();
    print::RecordingScope printer;
    print::ScriptedPrintDialog dialog;
    // No quote belongs to this typed supplier, so the edition ends on the message before anything
    // is printed.
    find<QComboBox>(w_, "Combo1")->setEditText("NOBODY # 999999");
    click(w_, "Option1_1");
    click(w_, "cmdval_sel");
    EXPECT_EQ(messages().last(), "edition vide");
    one_supplier("ORTHO, SUD # 000001");
    click(w_, "Option3_1");
    EXPECT_TRUE(find<QGroupBox>(w_, "Frame2")->isHidden());
    EXPECT_FALSE(find<QGroupBox>(w_, "Frame4")->isHidden());
    dialog.cancel();
    click(w_, "cmdval_sel");
    EXPECT_TRUE(printer.recording().ops().empty());
    // The recomputation must wait for the dialog's answer: a cancelled run leaves the quotes
    // untouched.
    EXPECT_EQ(stored("A-80"), "-|-|-") << "nothing recomputed";
    EXPECT_FALSE(w_.isNull());
}

TEST_F(CatalogueTest, DiscountRecomputationAndDetailEdition) {
    open_window();
    ASSERT_FALSE(find<QGroupBox>(w_, "Frame3")->isHidden());
    one_supplier("ORTHO, SUD # 000001");
    click(w_, "Option3_1");
    // Asks for the detail; the recap test leaves this group alone and gets the totals only.
    click(w_, "Option4_0");
    print::RecordingScope printer;
    print::ScriptedPrintDialog dialog;
    dialog.confirm("KORVALIS TEST");
    click(w_, "cmdval_sel");
    settle();
    // The article's family is written in small letters, and the quote receives it in capitals. The
    // rate is (100 - 80) / 100, that is 20.
    EXPECT_EQ(stored("A-80"), "HAN|20|100");
    EXPECT_EQ(stored("B-NOFAM"), "INC|50|100") << "an article without family counts as INC";
    EXPECT_EQ(stored("C-NOART"), "INC|0|0");
    // With a sale price of 0 there is nothing to divide by, and the rate is stored as 0.
    EXPECT_EQ(stored("D-NOPV"), "HAN|0|0");
    EXPECT_EQ(stored("E-125"), "HAN|-25|100");
    EXPECT_EQ(stored("A-80", "000002"), "-|-|-") << "another supplier's row is not selected";
    const auto& rec = printer.recording();
    EXPECT_EQ(rec.pageCount(), 1) << "one supplier: the INC rows are left out";
    EXPECT_NE(rec.findText("EDITION DES REMISES Famille : HANHanche"), nullptr);
    EXPECT_EQ(rec.findText("B-NOFAM"), nullptr);
    EXPECT_NE(rec.findText("D-NOPV"), nullptr);
    // Totals over the rows with a rate: PA 80 + 125, PV 100 + 100.
    const print::PrintOp* total = rec.findText("Total Famille HAN");
    ASSERT_NE(total, nullptr);
    EXPECT_NE(rec.findText("205,00"), nullptr);
    // (200 - 205) / 200 gives -2,50 %. D-NOPV is printed, but its purchase price of 40 stays out
    // of the sum, which would otherwise be 245.
    EXPECT_NE(rec.findText("-2,50 %"), nullptr);
    EXPECT_EQ(total->y, rec.findText("E-125")->y + 600);
    EXPECT_TRUE(w_.isNull());
}

TEST_F(CatalogueTest, RecapOfAllSuppliersAndPdf) {
    open_window();
    click(w_, "Option3_1");
    const QString pdf = QDir(inst_->users()).filePath("remises.pdf");
    print::ScriptedPrintDialog dialog;
    dialog.confirmFile(pdf);
    click(w_, "cmdval_sel");
    settle();
    const QString text = pdf_text(pdf).simplified();
    EXPECT_TRUE(text.contains("EDITION DES REMISES")) << text.toStdString();
    // pdftotext folds the double blanks of the line.
    EXPECT_TRUE(text.contains("Total Famille : HAN - Hanche 217,50 300,00 27,50 %")) << text.toStdString();
    // With all suppliers the INC family is printed too. C-NOART has no sale price, so its 30 is
    // not added to the 50 of B-NOFAM.
    EXPECT_TRUE(text.contains("Total Famille : INC - inconnue 50,00 100,00 50,00 %"));
}

TEST_F(CatalogueTest, RecomputationFailureIsReported) {
    // Another workstation holds the catalogue's write lock past the wait.
    const int wait = db::busy_timeout();
    // Shortened so that the run gives up quickly. The setting is shared by the whole process,
    // hence the saved value put back below.
    db::set_busy_timeout(100);
    open_window();
    const db::Database other = fouach();
    other.beginTrans();
    click(w_, "Option3_1");
    print::RecordingScope printer;
    print::ScriptedPrintDialog dialog;
    dialog.confirm("KORVALIS TEST");
    click(w_, "cmdval_sel");
    // The lock is released before the quotes are read again, so the check sees what was really
    // committed.
    other.rollback();
    db::set_busy_timeout(wait);
    EXPECT_TRUE(messages().last().contains("L'erreur suivante s'est produite")) << messages().last().toStdString();
    EXPECT_EQ(stored("A-80"), "-|-|-");
    EXPECT_TRUE(printer.recording().ops().empty());
    EXPECT_FALSE(w_.isNull());
}

TEST_F(CatalogueTest, CsvExportWritesWhatIsStored) {
    open_window();
    const QString path = QDir(inst_->data()).filePath("PA_REM_" + QDate::currentDate().toString("yyyyMMdd") + ".csv");
    click(w_, "cmdexcel");
    EXPECT_EQ(messages().texts().first(), "FICHIER " + path + "TERMINE");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    // The header and the six quotes; the empty piece after the last line end is skipped by the
    // split.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "ref_article,code_fournisseur,nom_fournisseur,ref_fournisseur,famille,prix_achat,remise,"
                        "prix_vente,libelle_article");
    // The supplier name holds a comma: quoted, so the columns stay in place.
    EXPECT_TRUE(lines.contains("A-80,000001,\"ORTHO, SUD\",F-A-80,,80,,,LIB A-80")) << lines.join("\n").toStdString();
    // The export does not compute anything: family, rate and sale price are still null and give
    // empty columns, and a quote without article gets inconnu as its label.
    EXPECT_TRUE(lines.contains("C-NOART,000001,\"ORTHO, SUD\",F-C-NOART,,30,,,inconnu"));
    EXPECT_TRUE(lines.contains("A-80,000002,ARTICULA,F-A-80,,12.5,,,LIB A-80"));

    // One supplier without rows: the header alone, no message.
    messages().clear();
    find<QComboBox>(w_, "Combo1")->setEditText("NOBODY # 999999");
    click(w_, "Option1_1");
    click(w_, "cmdexcel");
    EXPECT_TRUE(messages().texts().isEmpty());
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // A single line end means that only the header is left: the second export replaced the first
    // file under the same name.
    EXPECT_EQ(QString::fromLatin1(again.readAll()).count("\r\n"), 1);
}

}  // namespace
}  // namespace kv::test
