// The article listing window driven as a user does: criteria, pickers, validation, print and
// extraction.
#include "master/artlist_window.h"
#include "master/artlist_extract.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "platform/spreadsheet/spreadsheet.h"
#include "platform/ui/datagrid.h"
#include "shell/QV_variable.h"
#include "tests/master/artlist_fixture.h"
#include "tests/support/support.h"

#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <memory>

using kv::master::QV_artedt;
using kv::test::click;
using kv::test::find;
using kv::test::type_into;
using kv::ui::DataGrid;
namespace fx = kv::test::artlist;

namespace {

// Builds a small installation with three articles, one supplier and one family, then clicks the
// window's controls by name and checks what comes out. A test goes from criteria to cmdvalide,
// which fills both the grid and the record selection, and from there to cmdimp or cmdexcel, which
// work on that selection. Results are read back through the helpers, the recorded messages, the
// print recording or the bytes of the extracted file. company() must run before open(), since it
// deletes the window and replaces the installation and the database handle that the tests share.
class ArticleListing : public ::testing::Test {
protected:
    void SetUp() override { company("QX", "SOCIETE TEST"); }
    void TearDown() override {
        // The window goes before the context it runs in is reset. The pointer is null when a test
        // never opened a window, and deleting null does nothing.
        delete w.data();
        kv::test::reset_context();
    }

    // SetUp has already run this once, so a test that calls it again gets a second, fresh
    // installation with the same rows. Anything a test changed through db before such a call is
    // lost to the window.
    void company(const QString& code, const QString& name) {
        delete w.data();
        inst = std::make_unique<kv::test::Installation>(code, name);
        inst->signIn();
        db = inst->open("mondrel.mdb");
        // Added first although it sorts last, so a listing that reads A100, B200, C300 proves an
        // order by reference and not by insertion. It is also the one article with art_hom N and
        // art_anc X, which lets a single criterion isolate it.
        fx::add_article(db, "C300", {{"art_li1", "ANCILLAIRE"}, {"art_anc", "X"}, {"art_hom", "N"}});
        fx::add_article(db, "A100",
                        {{"art_li1", "TIGE FEMORALE"},
                         {"art_fou", "000012"},
                         {"art_anc", "A"},
                         {"art_hom", "O"},
                         {"art_pv1", 250.0},
                         {"art_ttc", 263.75}});
        fx::add_article(db, "B200",
                        {{"art_li1", "CUPULE"}, {"art_lpp", "3101234"}, {"art_anc", "A"}, {"art_hom", "O"}});
        fx::insert(db, "strfournis", {{"fou_cod", "000012"}, {"fou_nom", "ORTHO IMPLANTS SA"}});
        fx::insert(db, "strparam", {{"cod_par", "A"}, {"num_par", "HAN"}, {"lib_par", "HANCHE"}});
    }

    QV_artedt* open() {
        w = new QV_artedt;
        w->show();
        return w;
    }
    // Tests the widget's own hidden flag, not whether it is on screen: a child that was never
    // hidden itself counts as shown even inside a hidden frame.
    bool shown(const char* name) { return !find<QWidget>(w, name)->isHidden(); }
    QString label(const char* name) { return find<QLabel>(w, name)->text(); }
    QString text(const char* name) { return find<QLineEdit>(w, name)->text(); }
    QStringList listed() {
        auto* g = find<DataGrid>(w, "DBGrid1");
        QStringList out;
        for (int i = 0; i < g->rowCountShown(); ++i) out << g->valueAt(i, "art_ref").toString();
        return out;
    }
    // Walks the window's own recordset through a reference, so the cursor is left at the end. The
    // moveFirst makes repeated calls give the same list.
    QStringList selected() {
        QStringList out;
        auto& rs = w->selection();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << rs.text("art_ref");
        return out;
    }

    std::unique_ptr<kv::test::Installation> inst;
    kv::db::Database db;
    // Not renewed by company(), so it holds the messages of the whole test: an empty texts() means
    // that nothing was reported since the start.
    kv::test::ScriptedMessages messages;
    QPointer<QV_artedt> w;
};

TEST_F(ArticleListing, OpensOnTheDefaultsAndSelectsEverything) {
    open();
    EXPECT_EQ(w->windowTitle(), "Visualisation / Edition des articles");
    for (const char* on :
         {"Option1_1", "Option2_1", "Option3_3", "Option4_2", "Option5_2", "Option6_4", "Option7_3",
          "Option8_1", "Option9_10", "Option10_1", "Option14_3", "Option16_2", "Option12_0", "Option13_0"})
        EXPECT_TRUE(find<QRadioButton>(w, on)->isChecked()) << on;
    // This pair opens with neither button checked, unlike the groups above, so both have to be
    // tested.
    EXPECT_FALSE(find<QRadioButton>(w, "Option15_0")->isChecked());
    EXPECT_FALSE(find<QRadioButton>(w, "Option15_1")->isChecked());
    for (const char* hidden :
         {"Frame2", "Frame3", "Frame5", "Frame11", "Frame13", "Frame16", "Frame20", "Frame23", "Frame24",
          "DBGrid1", "DBGrid1b", "DBGrid2", "DBGrid3", "DBGrid4", "DBGrid8"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_EQ(label("Label11"), "");

    click(w, "cmdvalide");
    EXPECT_EQ(listed(), (QStringList{"A100", "B200", "C300"}));
    // The grid and the recordset are read separately here, because print and extraction depend on
    // the second and the user sees the first.
    EXPECT_EQ(selected(), listed());
    EXPECT_EQ(w->summary(), "Sélection :");
    EXPECT_EQ(label("Label11"), "Nbre sélection : 3");
    EXPECT_TRUE(shown("Frame20"));
    EXPECT_TRUE(shown("DBGrid1"));
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(ArticleListing, OneReferenceOverridesTheOtherCriteria) {
    open();
    click(w, "Option1_0");
    EXPECT_TRUE(shown("Frame2"));
    type_into(w, "txtref", "B200");
    click(w, "Option4_1");  // homologation "Non" would exclude it
    click(w, "cmdvalide");
    EXPECT_EQ(listed(), QStringList{"B200"});
    EXPECT_EQ(w->summary(), "Sélection : référence = 'B200' ");
    // "Toutes les références" empties the box: the other criteria apply again.
    click(w, "Option1_1");
    EXPECT_EQ(text("txtref"), "");
    click(w, "cmdvalide");
    // Option4_1 is still checked from before, so once the reference is gone only C300, the article
    // with art_hom N, is left.
    EXPECT_EQ(listed(), QStringList{"C300"});
    // Option12_1 turns the order round, and Option4_2 lifts the homologation criterion so that all
    // three rows are there to show it.
    click(w, "Option12_1");
    click(w, "Option4_2");
    click(w, "cmdvalide");
    EXPECT_EQ(listed(), (QStringList{"C300", "B200", "A100"}));
}

TEST_F(ArticleListing, TypedCodesAreCheckedAndAnEmptySelectionHidesTheOutputs) {
    open();
    click(w, "Option8_0");
    // Typing 12 is completed with zeros to the six characters of the stored code, and the
    // supplier's name is then found under 000012.
    type_into(w, "txtfou", "12");
    EXPECT_EQ(text("txtfou"), "000012");
    EXPECT_EQ(label("Label9"), "ORTHO IMPLANTS SA");
    click(w, "cmdvalide");
    EXPECT_EQ(listed(), QStringList{"A100"});
    EXPECT_TRUE(shown("Frame20"));

    click(w, "Option2_0");
    type_into(w, "txtfam", "ZZZ");
    EXPECT_EQ(label("Label5"), "Ce code n'existe pas");
    EXPECT_EQ(text("txtfam"), "ZZZ");
    // An unknown code does not block validation: the selection runs with ZZZ and comes back empty,
    // which is what brings the message.
    click(w, "cmdvalide");
    EXPECT_EQ(messages.last(), "edition vide");
    EXPECT_TRUE(selected().isEmpty());
    EXPECT_FALSE(shown("Frame20"));  // nothing left to print or extract
    // The count is still that of the supplier validation above, as an empty result leaves the
    // label as it was.
    EXPECT_EQ(label("Label11"), "Nbre sélection : 1");

    type_into(w, "txtfam", "HAN");
    EXPECT_EQ(label("Label5"), "HANCHE");
    click(w, "Option2_1");
    EXPECT_EQ(text("txtfam"), "");
    EXPECT_EQ(label("Label5"), "");
}

TEST_F(ArticleListing, AllLppEmptiesTheCodeBox) {
    open();
    click(w, "Option7_2");
    EXPECT_TRUE(shown("Frame11"));
    EXPECT_TRUE(shown("txtlpp"));
    EXPECT_FALSE(shown("txttip"));
    type_into(w, "txtlpp", "3101234");
    // The fixture holds no LPP record for this code, only an article that carries it. The label
    // reports the missing record, yet the criterion is matched against the article itself and
    // finds B200.
    EXPECT_EQ(label("Label7"), "Ce code n'existe pas");
    click(w, "cmdvalide");
    EXPECT_EQ(listed(), QStringList{"B200"});
    click(w, "Option7_3");
    EXPECT_FALSE(shown("Frame11"));
    EXPECT_EQ(text("txtlpp"), "");
    click(w, "cmdvalide");
    EXPECT_EQ(listed().size(), 3);
}

TEST_F(ArticleListing, ArticlePickerFillsTheBoxAndLeavesTheSelectionAlone) {
    open();
    click(w, "Option4_0");
    click(w, "cmdvalide");
    EXPECT_EQ(selected(), (QStringList{"A100", "B200"}));
    click(w, "Option1_2");
    click(w, "cmdreffin");
    auto* picker = find<DataGrid>(w, "DBGrid1b");
    EXPECT_TRUE(shown("DBGrid1b"));
    // The picker offers all three articles, although the validated selection holds two.
    EXPECT_EQ(picker->rowCountShown(), 3);
    // Rows count from 0, so row 1 of A100, B200, C300 is B200.
    picker->activateRow(1);
    EXPECT_EQ(text("txtreffin"), "B200");
    EXPECT_FALSE(shown("DBGrid1b"));
    // Print and extraction still read the validated selection, not every article.
    EXPECT_EQ(selected(), (QStringList{"A100", "B200"}));
    // Only the upper bound was filled, so the summary shows a single comparison, followed by the
    // homologation criterion still in force.
    click(w, "cmdvalide");
    EXPECT_EQ(w->summary(), "Sélection : référence <= 'B200' et Soumis à homologation ");

    click(w, "Option2_0");
    click(w, "cmdfam");
    find<DataGrid>(w, "DBGrid2")->activateRow(0);
    EXPECT_EQ(text("txtfam"), "HAN");
    EXPECT_EQ(label("Label5"), "HANCHE");
}

TEST_F(ArticleListing, AncillaryChoiceOfJvStaysAfterItsFrameIsHidden) {
    company("JV", "SOCIETE JV");
    open();
    EXPECT_TRUE(shown("Frame24"));
    click(w, "Option16_1");
    click(w, "cmdvalide");
    EXPECT_FALSE(shown("Frame24"));
    EXPECT_EQ(listed(), QStringList{"C300"});
    EXPECT_EQ(w->summary(), "Sélection : Ancillaires");
    // Validated a second time with the frame hidden: the criterion follows the checked button and
    // not the visibility of its frame.
    click(w, "cmdvalide");
    EXPECT_EQ(listed(), QStringList{"C300"});
}

TEST_F(ArticleListing, BarcodeFrameOnlyForJxManufactured) {
    company("JX", "SOCIETE JX");
    open();
    click(w, "Option3_0");
    EXPECT_TRUE(shown("Frame23"));
    click(w, "Option3_1");
    EXPECT_FALSE(shown("Frame23"));
}

TEST_F(ArticleListing, PrintRunPrintsTheSelectionAndCloses) {
    kv::print::RecordingScope scope;
    kv::print::ScriptedPrintDialog dialog;
    dialog.confirm("KORVALIS TEST", 3, 1, 1);  // portrait and three copies asked: ignored
    open();
    click(w, "Option13_1");
    click(w, "cmdvalide");
    click(w, "cmdimp");
    EXPECT_EQ(dialog.shown(), 1);
    EXPECT_EQ(dialog.presets()[0].flags, 0);
    // The label can still be read because the print run hides the window without destroying it;
    // the page count is added after the selection count.
    EXPECT_EQ(label("Label11"), "Nbre sélection : 3 / nbre de pages : 1");
    EXPECT_TRUE(w->isHidden());
    const auto& r = scope.recording();
    EXPECT_EQ(r.pageCount(), 1);
    EXPECT_NE(r.findText(QStringLiteral("Edition du ") + QDate::currentDate().toString("dd/MM/yyyy") +
                         "   Page : 1/1"),
              nullptr);
    EXPECT_NE(r.findText(QString(130, '_') + "SOCIETE TEST"), nullptr);
    EXPECT_NE(r.findText("Sélection :"), nullptr);
    // The tax-included price of A100, 263.75 in the database, is printed with a decimal comma.
    EXPECT_NE(r.findText("263,75"), nullptr);
    EXPECT_EQ(scope.printer().copies(), 1);
    EXPECT_EQ(scope.printer().orientation(), 1);
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(ArticleListing, CancelledPrintEndsQuietly) {
    kv::print::RecordingScope scope;
    kv::print::ScriptedPrintDialog dialog;
    dialog.cancel();
    open();
    click(w, "cmdvalide");
    click(w, "cmdimp");
    EXPECT_TRUE(w->isHidden());
    EXPECT_TRUE(scope.recording().ops().empty());
    EXPECT_TRUE(messages.texts().isEmpty());
}

TEST_F(ArticleListing, PrinterErrorIsReportedAndCloses) {
    kv::print::RecordingScope scope;  // puts the printer back afterwards
    // Must follow the recording scope, which sets its own printer; in the other order the scope
    // would replace the missing printer and no error would arise.
    kv::print::set_current_printer(kv::print::Printer::makeNone());
    kv::print::ScriptedPrintDialog dialog;
    dialog.confirm("KORVALIS TEST");
    open();
    click(w, "cmdvalide");
    click(w, "cmdimp");
    EXPECT_TRUE(w->isHidden());
    // Stops the test here when nothing was reported, so that last() is not read on an empty list.
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.last().startsWith("L'erreur suivante s'est produite:"));
}

TEST_F(ArticleListing, ReorderListIsPortrait) {
    // Stock 1 under a minimum of 2 makes B200 the one article to reorder; the others have no such
    // figures and must stay off the list.
    db.execute("UPDATE strarticle SET art_stk = 1, art_min = 2 WHERE art_ref = 'B200'");
    kv::print::RecordingScope scope;
    kv::print::ScriptedPrintDialog dialog;
    dialog.confirm("KORVALIS TEST", 1, 1, 2);  // landscape asked: the reorder list stays portrait
    open();
    click(w, "Option13_2");
    click(w, "cmdvalide");
    click(w, "cmdimp");
    const auto& r = scope.recording();
    EXPECT_NE(r.findText("LES REAPPROVISIONNEMENTS"), nullptr);
    const auto* line = r.findText("B200");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->y, 1200);
    EXPECT_EQ(r.findText("A100"), nullptr);
    EXPECT_EQ(scope.printer().orientation(), 1);
}

TEST_F(ArticleListing, ExtractionWritesTheFileAndLeavesTheCriteriaAlone) {
    // The list of requested paths outlives a test, so it is emptied before the exact comparison
    // below.
    kv::spreadsheet::clear_requested_paths();
    open();
    click(w, "Option4_0");
    click(w, "cmdvalide");
    click(w, "cmdexcel");
    const QString path = kv::master::extraction_file_path(kv::gv().chemin_user, QDate::currentDate());
    EXPECT_EQ(messages.last(), "FICHIER " + path + "TERMINE");
    EXPECT_EQ(kv::spreadsheet::requested_paths(), QStringList{path});
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("Reference,Code LPP,Prix HT,"));
    // Compared as raw bytes to pin the line ends and the decimal point. A missing value leaves its
    // column empty: A100 has no LPP code, hence the two commas after the reference.
    EXPECT_TRUE(bytes.contains("\r\nA100,,250.00,1,263.75,000,,,,,TIGE FEMORALE,\r\n"));
    // B200 closes the file, which shows that C300, left out by Option4_0, was not extracted and
    // that the last line is ended too.
    EXPECT_TRUE(bytes.endsWith("\r\nB200,3101234,,1,,000,,,,,CUPULE,\r\n"));

    // The reference box was not used to walk the rows: the next selection is the same one.
    EXPECT_EQ(text("txtref"), "");
    click(w, "cmdvalide");
    EXPECT_EQ(listed(), (QStringList{"A100", "B200"}));
}

TEST_F(ArticleListing, UnwritableFolderIsReportedAndNothingOpens) {
    kv::spreadsheet::clear_requested_paths();
    open();
    click(w, "cmdvalide");
    // Changed after the validation, so the selection is good and the failure comes from the folder
    // alone.
    kv::gv().chemin_user = inst->users() + "absent/";
    click(w, "cmdexcel");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.last().contains("Impossible de créer le fichier"));
    EXPECT_TRUE(kv::spreadsheet::requested_paths().isEmpty());
    // The busy pointer has to be put back on the failure path as well.
    EXPECT_FALSE(kv::ui::pointer_busy());
}

TEST_F(ArticleListing, TambrixGetsTheRegulatoryShape) {
    // The company code stays QX and only the name differs, so the name decides the columns of the
    // extraction.
    company("QX", "TAMBRIX");
    open();
    click(w, "cmdvalide");
    click(w, "cmdexcel");
    QFile f(kv::master::extraction_file_path(kv::gv().chemin_user, QDate::currentDate()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("Reference,Etat achat,Etat vente,"));
    EXPECT_TRUE(bytes.contains("\r\nA100,O,O,TIGE FEMORALE,"));
}

}  // namespace
