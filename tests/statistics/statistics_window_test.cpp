// The statistics window driven as a user does: the table it covers, the rebuild question and
// the period, the selection boxes, the pages, the print, the CSV file and the text files.
#include "platform/db/db.h"
#include "platform/print/print_dialog.h"
#include "platform/print/printer.h"
#include "shell/QV_variable.h"
#include "statistics/QV_staedt.h"
#include "tests/statistics/stat_fixture.h"
#include "tests/support/support.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using kv::gv;
using kv::statistics::QV_staedt;
using kv::test::click;
using kv::test::find;
using kv::test::type_into;
using kv::ui::Answer;
namespace fx = kv::test::stat;

namespace {

class StatisticsWindow : public ::testing::Test {
protected:
    void company(const QString& code) {
        delete w.data();
        inst = std::make_unique<kv::test::Installation>(code, "SOCIETE " + code);
        inst->signIn();
        fx::fill_company(*inst);
    }
    void SetUp() override { company("JX"); }
    void TearDown() override {
        delete w.data();
        kv::test::settle();
        kv::test::reset_context();
    }
    QV_staedt* open(const QString& kind) {
        gv().num_choix = kind;
        w = new QV_staedt;
        w->show();
        kv::test::settle();
        return w;
    }
    bool shown(const char* name) { return find<QWidget>(w, name)->isVisible(); }
    QString text(const char* name) { return find<QLineEdit>(w, name)->text(); }
    // Opens on an empty table, rebuilds it for the fixture's period and comes to the selection.
    void rebuild(const QString& kind, const QString& deb = "01012024", const QString& fin = "31012025") {
        messages.answer(Answer::Yes);
        open(kind);
        type_into(w, "Mskdeb", deb);
        type_into(w, "Mskfin", fin);
        click(w, "cmdvalide");
    }
    bool closed() {
        kv::test::settle();
        return w.isNull();
    }

    kv::test::ScriptedMessages messages;
    std::unique_ptr<kv::test::Installation> inst;
    QPointer<QV_staedt> w;
};

TEST_F(StatisticsWindow, EmptyTableAsksAtOnceAndNoFindsNothing) {
    messages.answer(Answer::No);
    open("1");
    EXPECT_EQ(messages.texts(), QStringList{"Voulez-vous regénérer le fichiers des statistiques ? "});
    EXPECT_EQ(w->windowTitle(), "Edition des Statistiques");
    EXPECT_TRUE(shown("Frame3"));
    EXPECT_TRUE(shown("Frame8"));
    EXPECT_FALSE(shown("Frame30"));
    EXPECT_FALSE(shown("Frame2"));
    click(w, "cmdval");
    EXPECT_EQ(messages.last(), "Edition vide");
    EXPECT_TRUE(closed());
}

TEST_F(StatisticsWindow, PeriodChecksInOrderThenAbandon) {
    struct Case {
        const char* deb;
        const char* fin;
        QStringList messages;
    };
    const Case cases[] = {
        {"", "", {"date obligatoire", "Opération abandonnée"}},
        {"", "31012025", {"date obligatoire", "date fin < date début", "Opération abandonnée"}},
        {"01012024", "", {"date obligatoire", "Opération abandonnée"}},
        {"30022021", "31012025", {"date début non valide", "Opération abandonnée"}},
        {"31012025", "01012024", {"date fin < date début", "Opération abandonnée"}},
        {"31121899", "31012025",
         {"Date invalide (Date début) : l'année 1899 est antérieure à 1900.", "date début non valide",
          "Opération abandonnée"}},
    };
    for (const Case& c : cases) {
        messages.clear();
        rebuild("1", c.deb, c.fin);
        QStringList got = messages.texts();
        got.removeFirst();  // the question
        EXPECT_EQ(got, c.messages) << c.deb << " " << c.fin;
        EXPECT_TRUE(closed());
    }
    kv::db::Database tri = kv::db::Database::open(gv().chemin_user + "tri.mdb");
    EXPECT_EQ(tri.scalar("SELECT count(*) FROM statd").toInt(), 0);
}

// A period reaches the whole history: "c.a. par Clients" from 2005 (or 1900) is built, not refused.
TEST_F(StatisticsWindow, APeriodFromLongAgoIsTaken) {
    for (const char* deb : {"01012005", "01011900"}) {
        SCOPED_TRACE(deb);
        messages.clear();
        rebuild("1", deb, "31012025");
        const QStringList got = messages.texts();
        EXPECT_FALSE(got.contains("date début non valide")) << got.join(" | ").toStdString();
        EXPECT_FALSE(got.contains("Opération abandonnée")) << got.join(" | ").toStdString();
        ASSERT_FALSE(closed());
        EXPECT_TRUE(shown("Frame3"));
        delete w.data();
    }
}

// The period is typed with the keyboard alone: Return in "Date début" validates nothing,
// Return in "Date fin" validates the period as "Valider" does and the selection follows.
TEST_F(StatisticsWindow, ReturnInTheLastDateValidatesThePeriod) {
    messages.answer(Answer::Yes);
    open("1");
    auto* deb = find<QLineEdit>(w, "Mskdeb");
    kv::test::focus_on(deb);
    QTest::keyClicks(deb, "01012024");
    kv::test::press_key(deb, Qt::Key_Return);
    kv::test::settle();
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(shown("Frame1"));
    EXPECT_EQ(messages.texts().size(), 1) << messages.texts().join('|').toStdString();  // the question only
    auto* fin = find<QLineEdit>(w, "Mskfin");
    kv::test::focus_on(fin);
    QTest::keyClicks(fin, "31012025");
    kv::test::press_key(fin, Qt::Key_Return);
    kv::test::settle();
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(messages.texts().size(), 1) << messages.texts().join('|').toStdString();
    EXPECT_FALSE(shown("Frame1"));
    EXPECT_TRUE(shown("Frame3"));
    kv::db::Database tri = kv::db::Database::open(gv().chemin_user + "tri.mdb");
    EXPECT_GT(tri.scalar("SELECT count(*) FROM statd").toInt(), 0);
}

TEST_F(StatisticsWindow, RebuildSelectAndPageThrough) {
    rebuild("10");
    EXPECT_FALSE(shown("Frame1"));
    EXPECT_TRUE(shown("Frame3"));
    EXPECT_FALSE(shown("Frame10"));
    click(w, "Option1_1");
    EXPECT_TRUE(shown("Frame10"));
    type_into(w, "txtselcltdeb", "101");
    EXPECT_EQ(text("txtselcltdeb"), "000101");
    type_into(w, "Txtselcltfin", "102");
    messages.clear();
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    click(w, "cmdval");
    // The file named from the installation folder on, not by the installation's path.
    const QString fromInstallation = QDir(gv().chemin_app).relativeFilePath(gv().chemin_user);
    ASSERT_TRUE(fromInstallation.startsWith("utilisateurs")) << fromInstallation.toStdString();
    EXPECT_EQ(messages.texts(), QStringList({"le fichier des statistiques est la table STATD dans " + fromInstallation +
                                                 "/tri.mdb",
                                             "Voulez-vous générer un fichier EXECL ? "}));
    EXPECT_TRUE(w->query().contains("where sta_clt >= ?"));
    EXPECT_TRUE(shown("FrmVisu"));
    EXPECT_FALSE(shown("Frame3"));
    ASSERT_NE(w->page().find("Représentant : 000 Inconnu"), nullptr);
    EXPECT_EQ(w->page().find("000999"), nullptr);  // beyond the last client of the range
    // Both number columns are headed: the amounts in the heading line, the quantities at their
    // right edge.
    const auto* amounts = w->page().find("Code et nom Client                                C.A. réalisé");
    ASSERT_NE(amounts, nullptr);
    const auto* quantities = w->page().find("QTE");
    ASSERT_NE(quantities, nullptr);
    EXPECT_EQ(quantities->y, amounts->y);
    EXPECT_EQ(quantities->x, 8000);
    EXPECT_TRUE(quantities->rightAligned);
    click(w, "Cmdsuite");
    ASSERT_NE(w->page().find("Représentant : R01 DUPONT"), nullptr);
    ASSERT_NE(w->page().find("CA TOTAL REALISE "), nullptr);
    EXPECT_TRUE(w->grab().save(QDir::tempPath() + "/korvalis-staedt-page.png"));
    EXPECT_DOUBLE_EQ(w->totals().totgene, 199.70);
    click(w, "CmdDébut");
    ASSERT_NE(w->page().find("Représentant : 000 Inconnu"), nullptr);
    EXPECT_DOUBLE_EQ(w->totals().totgene, 30);
    click(w, "Cmdfin");
    EXPECT_TRUE(closed());
}

TEST_F(StatisticsWindow, ReopenedWindowNamesTheFirstAndLastInvoices) {
    rebuild("1");
    delete w.data();
    open("2");
    EXPECT_TRUE(messages.unanswered() == 0);
    EXPECT_TRUE(shown("Frame2"));
    EXPECT_EQ(find<QLabel>(w, "Label4")->text(), "Facture n° 000003 du 01/01/2024");
    EXPECT_EQ(find<QLabel>(w, "Label5")->text(), "Facture n° 000001 du 10/01/2025");
    EXPECT_EQ(text("Mskdeb"), "01/01/2024");
    messages.answer(Answer::No);
    click(w, "cmdsuit");
    EXPECT_TRUE(shown("Frame3"));
}

TEST_F(StatisticsWindow, OptionButtonsShowHideAndEmptyTheirBoxes) {
    rebuild("97");
    EXPECT_TRUE(shown("Frame30"));
    click(w, "Option1_3");
    type_into(w, "txtselfam", "002");
    click(w, "Option1_12");
    type_into(w, "txtselmon", "eur");
    EXPECT_EQ(text("txtselmon"), "EUR");
    click(w, "Option1_16");
    EXPECT_TRUE(shown("Frame31"));
    type_into(w, "txtselfrs", "12");
    EXPECT_EQ(text("txtselfrs"), "000012");
    // "Tous" empties its box, the suppliers' too.
    click(w, "Option1_2");
    EXPECT_FALSE(shown("Frame5"));
    EXPECT_EQ(text("txtselfam"), "");
    EXPECT_EQ(text("txtselmon"), "EUR");
    click(w, "Option1_17");
    EXPECT_FALSE(shown("Frame31"));
    EXPECT_EQ(text("txtselfrs"), "");
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    click(w, "cmdval");
    EXPECT_TRUE(w->query().endsWith("where sta_mon = ? order by sta_fou,rowid"));
    ASSERT_NE(w->page().find("000012  ORTHO IMPLANTS SA"), nullptr);
}

TEST_F(StatisticsWindow, PurchaseOptionsForCatalogueCompanies) {
    company("CH");
    messages.answer(Answer::Yes);
    open("1");
    EXPECT_TRUE(shown("Frame24"));
    EXPECT_TRUE(find<QRadioButton>(w, "Option2_0")->isChecked());
    EXPECT_FALSE(find<QRadioButton>(w, "Option2_1")->isEnabled());
    click(w, "Option4_0");
    EXPECT_FALSE(shown("Frame25"));
    EXPECT_FALSE(shown("Frame27"));
    click(w, "Option4_1");
    EXPECT_TRUE(shown("Frame25"));
    company("JX");
    messages.answer(Answer::Yes);
    open("1");
    EXPECT_FALSE(shown("Frame24"));
}

TEST_F(StatisticsWindow, CsvThenTheFirstPage) {
    rebuild("5");
    messages.clear();
    messages.answer(Answer::Ok);
    messages.answer(Answer::Yes);
    click(w, "cmdval");
    const QString path = gv().chemin_user + "Statistiques_" + QDate::currentDate().toString("yyyyMMdd") + ".csv";
    EXPECT_EQ(messages.last(), "le fichier des statistiques EXcel est " + QDir(gv().chemin_app).relativeFilePath(path));
    EXPECT_FALSE(messages.last().contains(gv().chemin_app));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readLine().endsWith("dept;lpp;pv lpp;\r\n"));
    // The LPP price with the decimal comma of every other amount of the file.
    EXPECT_TRUE(f.readLine().endsWith(";75;3101234;263,75;\r\n"));
    click(w, "Cmdsuite");
    ASSERT_NE(w->page().find("Client 000101 CLINIQUE DU PARC"), nullptr);
}

TEST_F(StatisticsWindow, PrintRunThenTheFirstPageAgain) {
    kv::print::RecordingScope scope;
    kv::print::ScriptedPrintDialog dialog;
    dialog.confirm("KORVALIS TEST");
    rebuild("1");
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    click(w, "cmdval");
    click(w, "Cmdsuite");  // the pages have reached the end: the print starts from the first row
    click(w, "cmdimp");
    EXPECT_TRUE(shown("Frame28"));
    EXPECT_FALSE(find<QRadioButton>(w, "Option5_2")->isVisible());
    click(w, "Option5_1");
    click(w, "cmdchxedt");
    EXPECT_EQ(dialog.shown(), 1);
    EXPECT_EQ(dialog.presets()[0].orientation, 2);
    EXPECT_NE(scope.recording().findText("000101  CLINIQUE DU PARC"), nullptr);
    EXPECT_NE(scope.recording().findText("PU/NET"), nullptr);
    EXPECT_TRUE(shown("FrmVisu"));
    EXPECT_FALSE(shown("Frame28"));
    ASSERT_NE(w->page().find("000101  CLINIQUE DU PARC"), nullptr);
}

TEST_F(StatisticsWindow, CancelledPrinterDialogClosesQuietly) {
    kv::print::RecordingScope scope;
    kv::print::ScriptedPrintDialog dialog;
    dialog.cancel();
    rebuild("97");
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    click(w, "cmdval");
    click(w, "cmdimp");
    EXPECT_TRUE(shown("Frame29"));
    EXPECT_FALSE(shown("Frame28"));
    type_into(w, "lbltitre", "FOURNISSEURS 2024");
    click(w, "cmdval_titre");
    EXPECT_TRUE(shown("Frame28"));
    messages.clear();
    click(w, "cmdchxedt");
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(scope.recording().pageCount(), 0);  // the job ended with nothing printed
    EXPECT_TRUE(scope.recording().opsOf(kv::print::OpKind::Text).empty());
    EXPECT_TRUE(closed());
}

TEST_F(StatisticsWindow, TextFilesFromTheButton) {
    company("KJ");
    rebuild("2");
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    click(w, "cmdval");
    messages.clear();
    click(w, "cmdfic");
    EXPECT_EQ(messages.texts(), QStringList{"FICHIERS CASTAT.TXT CADATA.TXT TERMINES"});
    QFile castat(gv().chemin_app + "/CASTAT.TXT");
    ASSERT_TRUE(castat.open(QIODevice::ReadOnly));
    EXPECT_EQ(castat.readLine(), "   ,Statistiques par Articles\r\n");
    EXPECT_TRUE(QFile::exists(gv().chemin_app + "/CADATA.TXT"));
    EXPECT_TRUE(shown("FrmVisu"));
    ASSERT_NE(w->page().find("Statistiques par Article"), nullptr);
}

// A total wider than its fixed field refuses the export with the figure named, before any file
// is written; the window stays at its output step.
TEST_F(StatisticsWindow, TextFilesRefuseAFigureWiderThanItsFieldAndSayWhich) {
    company("KJ");
    rebuild("2");
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    click(w, "cmdval");
    QFile::remove(gv().chemin_app + "/CASTAT.TXT");
    QFile::remove(gv().chemin_app + "/CADATA.TXT");
    kv::db::Database tri = kv::db::Database::open(gv().chemin_user + "tri.mdb");
    // Each article's figure fits its field; their total reaches 10,000,000.00, which does not.
    tri.execute("UPDATE statd SET sta_brut = 4999999.99 WHERE sta_ref = 'A100'");
    messages.clear();
    click(w, "cmdfic");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(messages.last().contains("MT BRUT")) << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains("TOTAL")) << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains("ses 10 caractères")) << messages.last().toStdString();
    EXPECT_FALSE(QFile::exists(gv().chemin_app + "/CASTAT.TXT"));
    EXPECT_FALSE(QFile::exists(gv().chemin_app + "/CADATA.TXT"));
    EXPECT_FALSE(closed());
    EXPECT_TRUE(shown("FrmVisu"));
}

TEST_F(StatisticsWindow, TextFilesRefusedForOtherKinds) {
    rebuild("51");
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    click(w, "cmdval");
    messages.clear();
    click(w, "cmdfic");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_FALSE(QFile::exists(gv().chemin_app + "/CASTAT.TXT"));
    EXPECT_FALSE(closed());
}

}  // namespace

namespace {

// The printer dialog of a workstation without a printer, confirmed as it opens: the PDF file
// it offers, with the orientation it was preset with, as the standard dialog returns it.
class PdfFileAsOffered : public kv::print::PrintDialogSeam {
public:
    explicit PdfFileAsOffered(QString file) : file_(std::move(file)) { kv::print::set_print_dialog_seam(this); }
    ~PdfFileAsOffered() override { kv::print::set_print_dialog_seam(nullptr); }
    std::optional<kv::print::DialogChoice> show(QWidget*, const kv::print::DialogPreset& preset) override {
        kv::print::DialogChoice c;
        c.device_name = "PDF";
        c.output_file = file_;
        c.orientation = preset.orientation;
        return c;
    }

private:
    QString file_;
};

QString run_tool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A landscape format printed to a PDF file without any printer: landscape pages, every
// column inside them.
TEST_F(StatisticsWindow, ALandscapeFormatPrintsOnLandscapePagesToAPdfFileWithoutAPrinter) {
    kv::print::FixedPrinters none({});
    const auto previous = kv::print::current_printer_handle();
    kv::print::set_current_printer(nullptr);
    const QString pdf = QDir(gv().chemin_user).filePath("statistiques.pdf");
    {
        PdfFileAsOffered dialog(pdf);
        rebuild("1");
        messages.answer(Answer::Ok);
        messages.answer(Answer::No);
        click(w, "cmdval");
        click(w, "cmdimp");
        click(w, "Option5_1");
        click(w, "cmdchxedt");
        kv::print::current_printer().endDoc();
    }
    kv::print::set_current_printer(previous);
    if (qEnvironmentVariableIsSet("KV_KEEP_PDF")) QFile::copy(pdf, qEnvironmentVariable("KV_KEEP_PDF"));
    const QString info = run_tool("pdfinfo", {pdf});
    ASSERT_TRUE(info.contains("Page size:")) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+84[12](\\.\\d+)? x 595(\\.\\d+)? pts"))) << info.toStdString();
    // Every word inside the page, the last column of the figures included.
    const QString bbox = run_tool("pdftotext", {"-bbox", pdf, "-"});
    const QRegularExpression page("<page width=\"([0-9.]+)\"");
    const QRegularExpression word("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
    const auto pm = page.match(bbox);
    ASSERT_TRUE(pm.hasMatch()) << bbox.left(400).toStdString();
    const double width = pm.captured(1).toDouble();
    EXPECT_GT(width, 800.0);
    double right = 0;
    int words = 0;
    for (auto it = word.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        ++words;
        right = std::max(right, m.captured(2).toDouble());
        EXPECT_LE(m.captured(2).toDouble(), width) << m.captured(3).toStdString();
    }
    EXPECT_GT(words, 20);
    EXPECT_GT(right, 595.0);  // the columns reach beyond a portrait page's width
    EXPECT_TRUE(bbox.contains(">PU/NET<")) << "last column heading";
}

}  // namespace

namespace {

// Two sign-ins of one user: desk 1 rebuilds its period and comes to its output; desk 2, another
// process on the same user folder, rebuilds January 2024 alone. Desk 1's next read of its lines
// (a page, the text files, a new selection) is refused with the desk that rebuilt them named,
// and nothing is written; never the other desk's lines under desk 1's period. The same steps at
// one desk write the whole period.
TEST_F(StatisticsWindow, AnotherDesksRebuildIsNeverReadAsThisDesksLines) {
    const QString helper = QCoreApplication::applicationDirPath() + "/kv_stat_desk";
    ASSERT_TRUE(QFileInfo::exists(helper)) << helper.toStdString();
    company("KJ");
    const QString castat = gv().chemin_app + "/CASTAT.TXT";
    const auto castat_text = [&] {
        QFile f(castat);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    };
    const auto other_desk = [&] {
        QProcess desk2;
        desk2.start(helper, {gv().chemin_data, gv().chemin_user, "KJ", "1", "period", "20240101", "20240131"});
        EXPECT_TRUE(desk2.waitForFinished(120000));
        EXPECT_EQ(desk2.exitCode(), 0) << desk2.readAllStandardError().toStdString();
        // January 2024: the invoices of 000999 and, in the archive, of 000103.
        EXPECT_EQ(desk2.readAllStandardOutput().trimmed(), "2");
    };
    const QRegularExpression refusal("^La table STATD a été reconstruite entre-temps par le poste " +
                                     QRegularExpression::escape(kv::db::this_host()) + " \\(" +
                                     QRegularExpression::escape(QDir(gv().chemin_user).dirName()) +
                                     ", processus [0-9]+\\), le [0-9/]+ [0-9:]+ : ");
    const char* steps[] = {"cmdfic", "Cmdsuite", "cmdval"};
    for (const char* step : steps) {
        SCOPED_TRACE(step);
        QFile::remove(castat);
        delete w.data();
        messages.clear();
        rebuild("1");
        if (QByteArray(step) != "cmdval") {
            messages.answer(Answer::Ok);
            messages.answer(Answer::No);
            click(w, "cmdval");
            ASSERT_TRUE(shown("FrmVisu"));
        }
        other_desk();
        messages.clear();
        messages.answer(Answer::Ok);
        click(w, step);
        ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(" | ").toStdString();
        EXPECT_TRUE(refusal.match(messages.texts().front()).hasMatch()) << messages.texts().front().toStdString();
        EXPECT_FALSE(QFile::exists(castat));
        EXPECT_TRUE(closed());
    }

    // At one desk: the whole period in the files, every client of it.
    messages.clear();
    rebuild("1");
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    click(w, "cmdval");
    click(w, "Cmdsuite");
    click(w, "cmdfic");
    const QString written = castat_text();
    EXPECT_TRUE(written.contains(" Du 01/01/2024 au 31/01/2025")) << written.toStdString();
    for (const char* client : {"000101", "000102", "000103"}) EXPECT_TRUE(written.contains(client)) << client;

    // A window opened afterwards at this desk takes up the last build, its own; so it does of a
    // desk that has closed since.
    delete w.data();
    messages.clear();
    open("1");
    EXPECT_EQ(text("Mskdeb"), "01/01/2024");
    EXPECT_EQ(text("Mskfin"), "10/01/2025");
    EXPECT_EQ(messages.texts(), QStringList());
    delete w.data();
    other_desk();
    open("1");
    EXPECT_EQ(text("Mskfin"), "02/01/2024");
    EXPECT_EQ(messages.texts(), QStringList());
    // The build of a desk that may still be at work (the same login on another workstation):
    // taken up, its desk named.
    delete w.data();
    kv::db::Database::open(gv().chemin_user + "tri.mdb")
        .execute("update strtravail set trv_poste = 'POSTE-2' where trv_table = 'statd'");
    messages.answer(Answer::Ok);
    open("1");
    EXPECT_EQ(text("Mskfin"), "02/01/2024");
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_TRUE(QRegularExpression("^La table STATD en place a été construite par le poste POSTE-2 \\(" +
                                   QRegularExpression::escape(QDir(gv().chemin_user).dirName()) +
                                   ", processus [0-9]+\\), le [0-9/]+ [0-9:]+ : ses lignes sont reprises telles quelles\\.$")
                    .match(messages.texts().front())
                    .hasMatch())
        << messages.texts().front().toStdString();
}

}  // namespace
