// The reprint of a range of invoices for the postal-sending service: one PDF per document in
// the "FACTURE" folder, named with its client, number and sheets, read back with poppler.
#include "tests/editions/barcode_fixture.h"
#include "tests/editions/edition_fixture.h"
#include "tests/editions/pdf_layout.h"
#include "postal/QV_MailevaDoc.h"
#include "postal/QV_MailevaPdf.h"
#include "postal/QV_Mailevageneration.h"
#include "platform/ui/datagrid.h"
#include "postal/postal_files.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace kv::test {
namespace {

int pdf_page_count(const QString& file) {
    const auto m = QRegularExpression(R"(Pages:\s+(\d+))").match(run_tool("pdfinfo", {file}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

class PostalExport : public EditionFixture {
protected:
    explicit PostalExport(const QString& code = QStringLiteral("QX")) : EditionFixture(code, QStringLiteral("SOCIETE TEST")) {}
    void SetUp() override {
        EditionFixture::SetUp();
        stub_caller_windows();
        folder = postal::invoice_folder(inst.program());
    }
    void TearDown() override {
        if (batchList) delete batchList.data();
        close_edition_windows(window);
    }

    // The window as the menu entry opens it: invoices, reprint of a range.
    postal::QV_MailevaDoc* open() {
        gv().typ_doc = QStringLiteral("FAC");
        gv().mode_edt = QStringLiteral("RED");
        gv().num_choix = QStringLiteral("R");
        return show_edition<postal::QV_MailevaDoc>(window);
    }
    // The operator types the range and validates it.
    void range(QWidget* w, const QString& deb, const QString& fin) {
        type_into(w, "txtfirstfac", deb);
        type_into(w, "txtlastfac", fin);
        click(w, "cmdvalide");
        settle();
    }
    // The operator exports a range with the copies proposed.
    void exportRange(const QString& deb, const QString& fin) {
        QWidget* w = open();
        range(w, deb, fin);
        click(w, "Cmdok");
        settle();
    }
    QStringList files() const {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
    // An invoice of n lines of one unit each.
    void invoice(const QString& no, int n, const QString& client = QStringLiteral("000001")) {
        std::vector<QVariantMap> lines;
        for (int i = 1; i <= n; ++i)
            lines.push_back(edition_line(no, i, QStringLiteral("R%1").arg(i), 1, 10.0, "2", 20.0, {{"fac_clt", client}}));
        document("vente.mdb", edition_header(no, {{"fac_clt", client}}), lines);
    }

    // The batch list as its menu entry opens it, with the real generation window behind it.
    QWidget* openList() {
        WindowRegistry::instance().add("QV_Mailevageneration", [] { return new postal::QV_Mailevageneration; });
        auto* list = new postal::QV_MailevaPdf;
        batchList = list;
        list->show();
        settle();
        return list;
    }
    void touch_name(const QString& name) const {
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF");
    }

    QString folder;
    QPointer<QWidget> window;
    QPointer<QWidget> batchList;
};

TEST_F(PostalExport, ARangeBecomesOneFilePerDocumentNamedWithItsSheets) {
    invoice("000400", 1);
    document("vente.mdb", edition_header("000401", {{"fac_ht", -50.0}}), {edition_line("000401", 1, "R", -1, 50.00)});
    invoice("000402", 40);  // more lines than one page holds
    invoice("000403", 1);   // outside the range
    auto* w = open();
    EXPECT_EQ(w->windowTitle(), "Edition des Factures/Avoirs Maileva");
    type_into(w, "txtfirstfac", "400");
    EXPECT_EQ(find<QLineEdit>(w, "txtfirstfac")->text(), "000400");
    range(w, "400", "402");
    EXPECT_EQ(find<QLineEdit>(w, "txtexpfa")->text(), "3");
    click(w, "Cmdok");
    settle();

    const QStringList names = files();
    ASSERT_EQ(names.size(), 3) << names.join(", ").toStdString();
    EXPECT_EQ(names[0], QString::fromUtf8("Client_00000001_FN°_000400_Page_03.pdf"));
    EXPECT_EQ(names[1], QString::fromUtf8("Client_00000001_FN°_000401_Page_03.pdf"));
    EXPECT_TRUE(names[2].startsWith(QString::fromUtf8("Client_00000001_FN°_000402_Page_")));
    // The sheets of every name are the pages of its file: three copies of each document.
    for (const QString& n : names) {
        const auto f = postal::parse_invoice_file_name(n);
        ASSERT_TRUE(f.has_value()) << n.toStdString();
        EXPECT_EQ(pdf_page_count(QDir(folder).filePath(n)), f->sheets) << n.toStdString();
        EXPECT_EQ(f->sheets % 3, 0) << n.toStdString();
    }
    EXPECT_GT(postal::parse_invoice_file_name(names[2])->sheets, 3);
    // Each file holds its own document only.
    const QString credit = pdf_text(QDir(folder).filePath(names[1]));
    EXPECT_TRUE(credit.contains("AVOIR N° 000401")) << credit.toStdString();
    EXPECT_FALSE(credit.contains("000400"));
    EXPECT_FALSE(pdf_text(QDir(folder).filePath(names[0])).contains("AVOIR"));
    keep_pdf(QDir(folder).filePath(names[0]), "KV_KEEP_POSTAL_PDF");
    EXPECT_TRUE(window.isNull() || !window->isVisible());  // the window closes after its run
}

TEST_F(PostalExport, AStoredCodeThatIsNoPlainNumberNamesNoFileAndTheRunGoesOn) {
    invoice("000410", 1, "../x/y");
    invoice("000411", 1);
    exportRange("410", "411");
    EXPECT_EQ(files(), QStringList{QString::fromUtf8("Client_00000001_FN°_000411_Page_03.pdf")});
    EXPECT_TRUE(messages.last().contains("000410")) << messages.last().toStdString();
    EXPECT_EQ(QDir(inst.program()).entryList({"*.pdf"}, QDir::Files), QStringList{});
}

TEST_F(PostalExport, NoCopiesOrAReversedRangePrintNothing) {
    invoice("000420", 1);
    auto* w = open();
    range(w, "420", "419");
    EXPECT_EQ(messages.last(), "N° FIN > N° DEBUT ??? ");
    range(w, "420", "420");
    type_into(w, "txtexpfa", "0");
    click(w, "Cmdok");
    settle();
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(messages.last().contains("Aucun exemplaire")) << messages.last().toStdString();
}

TEST_F(PostalExport, ALeftoverWorkFileIsRemovedAndAFileOfTheSameInvoiceReplaced) {
    invoice("000430", 1);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& n : {postal::work_file_name(), QString::fromUtf8("Client_00000001_FN°_000430_Page_03.pdf")}) {
        QFile f(QDir(folder).filePath(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    exportRange("430", "430");
    EXPECT_EQ(files(), QStringList{QString::fromUtf8("Client_00000001_FN°_000430_Page_03.pdf")});
    EXPECT_EQ(pdf_page_count(QDir(folder).filePath(files().value(0))), 3);
}

// From the invoices to the batch: the export writes the files, the list counts them, the
// generation prints them in the list's order into "Maileva.pdf".
TEST_F(PostalExport, TheExportedInvoicesMakeOneBatchFileInTheListsOrder) {
    invoice("000500", 1);
    invoice("000501", 1, "000002");
    invoice("000502", 1);
    exportRange("500", "502");
    ASSERT_EQ(files().size(), 3);
    messages.clear();
    QWidget* list = openList();
    EXPECT_EQ(messages.texts().value(0), "il y a : 3 à expédier");
    // Client 000001's envelope: 000500 then 000502 (6 sheets); then 000501. The operator puts
    // 000501 first.
    auto* grid = find<ui::DataGrid>(list, "DBGrid1");
    ASSERT_EQ(grid->rowCountShown(), 3);
    EXPECT_EQ(grid->valueAt(2, "maileva_facture").toString(), "000501");
    grid->editCell(2, "maileva_rang", "000");
    click(list, "cmdcalcul");
    messages.clear();
    click(list, "cmdvalide2");
    settle();
    QWidget* gen = WindowRegistry::instance().loaded("QV_Mailevageneration");
    ASSERT_NE(gen, nullptr);
    EXPECT_EQ(gen->windowTitle(), QString::fromUtf8("Korvalis - Généartion du PDF pour envoi par  Maileva"));
    // The end says where the batch went, from the installation folder on.
    EXPECT_EQ(find<QLabel>(gen, "Label8")->text(),
              "Traitement terminé : le fichier Maileva.pdf est dans le dossier FACTURE");
    // The window is wide enough for its caption.
    EXPECT_GT(gen->width(), gen->fontMetrics().horizontalAdvance(gen->windowTitle()));
    const QString batch = QDir(folder).filePath("Maileva.pdf");
    ASSERT_TRUE(QFile::exists(batch));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("myfile.pdf")));
    EXPECT_EQ(pdf_page_count(batch), 9);  // three invoices, three copies each
    const QString text = pdf_text(batch);
    const qsizetype first = text.indexOf("FACTURE N° 000501"), second = text.indexOf("FACTURE N° 000500"),
                    third = text.indexOf("FACTURE N° 000502");
    EXPECT_GE(first, 0);
    EXPECT_GT(second, first);
    EXPECT_GT(third, second);
    EXPECT_EQ(text.count("FACTURE N° 000501"), 3);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(" | ").toStdString();
    keep_pdf(batch, "KV_KEEP_POSTAL_BATCH");
}

TEST_F(PostalExport, ABatchOfInvoicesThatCannotBeFoundWritesNoFileAndSaysSo) {
    ASSERT_TRUE(QDir().mkpath(folder));
    touch_name(QString::fromUtf8("Client_00000001_FN°_999999_Page_03.pdf"));
    QWidget* list = openList();
    messages.clear();
    click(list, "cmdvalide2");
    settle();
    EXPECT_EQ(messages.texts().size(), 2) << messages.texts().join(" | ").toStdString();
    EXPECT_TRUE(messages.texts().value(0).contains("999999"));
    EXPECT_TRUE(messages.texts().value(1).contains("Maileva.pdf"));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("Maileva.pdf")));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("myfile.pdf")));
    QWidget* gen = WindowRegistry::instance().loaded("QV_Mailevageneration");
    ASSERT_NE(gen, nullptr);
    EXPECT_EQ(find<QLabel>(gen, "Label8")->text(), "Veuillez patienter...");
}

TEST_F(PostalExport, TheBarcodesOfAnExportedPageScanToTheirCodes) {
    barcode_lpp_labels(mondrel);  // a label of two rows under the first symbol
    std::vector<QVariantMap> lines;
    int lg = 0;
    for (const char* tip : {"3155555", "31123453183410"})
        lines.push_back(edition_line("000600", ++lg, "IMPLANT", 1, 100.0, "2", 20.0,
                                     {{"fac_imm", QStringLiteral("%1").arg(lg, 4, 10, QChar(u'0'))}, {"fac_tip", tip},
                                      {"fac_typ", "L"}, {"fac_id1", "LOT1"}, {"fac_id2", "P1"}}));
    document("vente.mdb", edition_header("000600"), lines);
    auto* w = open();
    range(w, "600", "600");
    type_into(w, "txtexpfa", "1");
    click(w, "Cmdok");
    settle();
    ASSERT_EQ(files().size(), 1);
    const QString pdf = QDir(folder).filePath(files().front());
    EXPECT_TRUE(files().front().endsWith("_Page_01.pdf"));
    keep_pdf(pdf, "KV_KEEP_POSTAL_BARCODES");
    EXPECT_EQ(pdf_overlaps(pdf_pages(pdf)), QStringList{});
    // The long label's second row ends before the rule of the expiry column.
    EXPECT_EQ(pdf_rule_crossings(pdf_pages(pdf)), QStringList{});
    EXPECT_EQ(pdf_rules_outside(pdf_pages(pdf)), QStringList{});
    const QString png = QDir(inst.program()).filePath("postal_page");
    run_tool("pdftoppm", {"-r", "300", "-png", "-f", "1", "-l", "1", pdf, png});
    QStringList found;
    for (const QString& f : QDir(inst.program()).entryList({"postal_page*.png"}))
        found << run_tool("zbarimg", {"-q", "--raw", "-Sdisable", "-Scode128.enable", QDir(inst.program()).filePath(f)})
                     .split('\n', Qt::SkipEmptyParts);
    found.sort();
    EXPECT_EQ(found, (QStringList{"3112345", "3155555", "3183410"}));
}

class PostalExportZK : public PostalExport {
protected:
    PostalExportZK() : PostalExport(QStringLiteral("ZK")) {}
};

TEST_F(PostalExportZK, CompanyZKIsAskedTheFactoringQuestionOthersAreNot) {
    invoice("000440", 1);
    auto* w = open();
    range(w, "440", "440");
    auto* box = find<QLineEdit>(w, "txtdureraro");
    EXPECT_TRUE(box->isVisibleTo(w));
    EXPECT_EQ(box->text(), "O");
}

// Company ZK: the subrogation notice is in the invoice's file when the answer is "O", and not
// when it is "N"; the answer goes to the invoice's fac_clm.
TEST_F(PostalExportZK, TheFactoringNoticeFollowsTheAnswer) {
    set_factoring_settings(inst.program());
    const std::pair<const char*, bool> answers[] = {{"O", true}, {"N", false}};
    int no = 460;
    for (const auto& [answer, notice] : answers) {
        const QString number = QStringLiteral("000%1").arg(no++);
        invoice(number, 1);
        QWidget* w = open();
        range(w, number, number);
        type_into(w, "txtdureraro", QString::fromLatin1(answer));
        click(w, "Cmdok");
        settle();
        const QString name = postal::invoice_file_name("000001", number, 3);
        ASSERT_TRUE(QFile::exists(QDir(folder).filePath(name))) << answer << " " << files().join(", ").toStdString();
        const QString text = pdf_text(QDir(folder).filePath(name));
        EXPECT_EQ(text.contains(QString::fromUtf8("Pour être libératoire")), notice) << answer;
        EXPECT_EQ(text.contains("DURERARO AFFACTURAGE"), notice) << answer;
        EXPECT_EQ(headerField("vente.mdb", number, "fac_clm").toString(), QString::fromLatin1(answer));
    }
}

TEST_F(PostalExport, OtherCompaniesAreNotAskedTheFactoringQuestion) {
    invoice("000450", 1);
    auto* w = open();
    range(w, "450", "450");
    EXPECT_FALSE(find<QLineEdit>(w, "txtdureraro")->isVisibleTo(w));
}

// A client of family "001" is exported with its lines as text: the codes written out, no
// barcode on its pages.
TEST_F(PostalExport, ADistributorsInvoiceIsExportedWithItsCodesAsText) {
    mondrel.execute("insert into strclient (clt_cod, clt_nom, clt_fam, clt_zone) values "
                    "('000003', 'DISTRIBUTION MEDICALE', '001', '000')");
    document("vente.mdb", edition_header("000610", {{"fac_clt", "000003"}}),
             {edition_line("000610", 3, "IMPLANT", 2, 100.0, "2", 20.0, {{"fac_tip", "3183410"}, {"fac_clt", "000003"}}),
              edition_line("000610", 6, "TIGE", 1, 300.0, "2", 20.0,
                           {{"fac_tip", "31123453183410"}, {"fac_imm", "00000042"}, {"fac_typ", "L"}, {"fac_id1", "LOT7"},
                            {"fac_id2", "P2"}, {"fac_dpr", "2028/06"}, {"fac_li2", "Stérile"}, {"fac_clt", "000003"}})});
    auto* w = open();
    range(w, "610", "610");
    type_into(w, "txtexpfa", "1");
    click(w, "Cmdok");
    settle();
    ASSERT_EQ(files(), QStringList{QString::fromUtf8("Client_00000003_FN°_000610_Page_01.pdf")});
    const QString pdf = QDir(folder).filePath(files().front());
    keep_pdf(pdf, "KV_KEEP_POSTAL_DISTRIBUTOR");
    const QString text = pdf_text(pdf);
    EXPECT_TRUE(text.contains("Identification")) << text.toStdString();
    EXPECT_TRUE(text.contains("LPP : 3183410"));
    EXPECT_FALSE(text.contains("Codification TIPS"));
    EXPECT_TRUE(text.contains("LPP : 3112345/3183410"));
    EXPECT_TRUE(text.contains(QString::fromUtf8("Pièce : P2")));
    const auto pages = pdf_pages(pdf);
    EXPECT_EQ(pdf_overlaps(pages), QStringList{});
    EXPECT_EQ(pdf_outside(pages), QStringList{});
    EXPECT_EQ(pdf_rule_crossings(pages), QStringList{});
    const QString png = QDir(inst.program()).filePath("distri_page");
    run_tool("pdftoppm", {"-r", "200", "-png", "-f", "1", "-l", "1", pdf, png});
    const QStringList pngs = QDir(inst.program()).entryList({"distri_page*.png"});
    ASSERT_EQ(pngs.size(), 1);
    EXPECT_TRUE(run_tool("zbarimg", {"-q", "--raw", QDir(inst.program()).filePath(pngs.front())}).trimmed().isEmpty());
}

// The road of a batch: the export of a range, an envelope of one client over 30 sheets
// refused, another order that separates its invoices accepted after the recalculation, and
// the batch file of every sheet in that order.
TEST_F(PostalExport, AnEnvelopeOverThirtySheetsIsRefusedUntilAnotherOrderSplitsIt) {
    invoice("000800", 90);
    invoice("000801", 90);
    invoice("000802", 1, "000002");
    exportRange("800", "802");
    ASSERT_EQ(files().size(), 3) << files().join(", ").toStdString();
    int sheets = 0, big = 0;
    for (const QString& n : files()) {
        const auto f = postal::parse_invoice_file_name(n);
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(pdf_page_count(QDir(folder).filePath(n)), f->sheets);
        sheets += f->sheets;
        if (f->client == "000001") big += f->sheets;
    }
    ASSERT_GT(big, 30);
    ASSERT_LE(big / 2, 30);

    QWidget* list = openList();
    auto* grid = find<ui::DataGrid>(list, "DBGrid1");
    ASSERT_EQ(grid->rowCountShown(), 3);
    EXPECT_EQ(grid->valueAt(1, "maileva_erreur").toString(), "ERREUR");
    messages.clear();
    click(list, "cmdvalide2");
    settle();
    EXPECT_EQ(messages.texts(), (QStringList{"Impossible, des enveloppes contiendront plus de 30 feuilles...",
                                             "recalculer les pages"}));
    EXPECT_EQ(WindowRegistry::instance().loaded("QV_Mailevageneration"), nullptr);
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath("Maileva.pdf")));

    // Client 000002's invoice between the two of client 000001: two envelopes.
    click(list, "cmdcalcul");
    ASSERT_EQ(grid->rowCountShown(), 3);
    ASSERT_EQ(grid->valueAt(1, "maileva_facture").toString(), "000801");
    grid->editCell(1, "maileva_rang", "003");
    grid->editCell(2, "maileva_rang", "002");
    click(list, "cmdcalcul");
    EXPECT_EQ(grid->valueAt(1, "maileva_facture").toString(), "000802");
    for (int r = 0; r < 3; ++r) EXPECT_EQ(grid->valueAt(r, "maileva_erreur").toString(), "") << r;
    messages.clear();
    click(list, "cmdvalide2");
    settle();
    QWidget* gen = WindowRegistry::instance().loaded("QV_Mailevageneration");
    ASSERT_NE(gen, nullptr);
    EXPECT_TRUE(find<QLabel>(gen, "Label8")->text().startsWith("Traitement terminé : le fichier Maileva.pdf"));
    const QString batch = QDir(folder).filePath("Maileva.pdf");
    EXPECT_EQ(pdf_page_count(batch), sheets);
    const QString text = pdf_text(batch);
    const qsizetype a = text.indexOf("FACTURE N° 000800"), b = text.indexOf("FACTURE N° 000802"),
                    c = text.indexOf("FACTURE N° 000801");
    EXPECT_GE(a, 0);
    EXPECT_GT(b, a);
    EXPECT_GT(c, b);
}

// The batch of company ZK prints no factoring notice and leaves each invoice's recorded answer
// as the export stored it; the bank references of client 030003 are in its invoice's file.
TEST_F(PostalExportZK, TheBatchPrintsNoNoticeAndKeepsTheAnswersRecorded) {
    set_factoring_settings(inst.program());
    mondrel.execute("insert into strclient (clt_cod, clt_nom, clt_zone) values ('030003', 'CLIENT BANQUE', '000')");
    invoice("000470", 1);
    invoice("000471", 1, "030003");
    messages.answer(ui::Answer::Yes);  // "Edition avec Entete ? "
    QWidget* w = open();
    range(w, "470", "471");
    EXPECT_EQ(find<QLineEdit>(w, "txtdureraro")->text(), "O");
    click(w, "Cmdok");
    settle();
    ASSERT_EQ(files().size(), 2) << files().join(", ").toStdString();
    const QString first = pdf_text(QDir(folder).filePath(postal::invoice_file_name("000001", "000470", 3)));
    const QString bank = pdf_text(QDir(folder).filePath(postal::invoice_file_name("030003", "000471", 3)));
    EXPECT_TRUE(first.contains(QString::fromUtf8("Pour être libératoire")));
    EXPECT_FALSE(first.contains(QString::fromUtf8("Références bancaires")));
    EXPECT_TRUE(bank.contains(QString::fromUtf8("Références bancaires : IBAN FR76 3000 7999 9900 0123 4567 842"))) << bank.toStdString();
    EXPECT_EQ(headerField("vente.mdb", "000470", "fac_clm").toString(), "O");

    QWidget* list = openList();
    messages.clear();
    click(list, "cmdvalide2");
    settle();
    const QString batch = QDir(folder).filePath("Maileva.pdf");
    ASSERT_TRUE(QFile::exists(batch)) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(pdf_page_count(batch), 6);
    const QString text = pdf_text(batch);
    EXPECT_FALSE(text.contains(QString::fromUtf8("Pour être libératoire")));
    EXPECT_EQ(headerField("vente.mdb", "000470", "fac_clm").toString(), "O");
    EXPECT_EQ(headerField("vente.mdb", "000471", "fac_clm").toString(), "O");
}

// A reprint with another copy count names its file otherwise: the earlier file of the same
// invoice goes, so that the list and the batch hold the invoice once.
TEST_F(PostalExport, AReprintWithOtherCopiesLeavesOneFileAndOneBatchRow) {
    invoice("000700", 1);
    invoice("000701", 1);
    exportRange("700", "701");
    ASSERT_EQ(files().size(), 2);
    QWidget* w = open();
    range(w, "700", "700");
    type_into(w, "txtexpfa", "1");
    click(w, "Cmdok");
    settle();
    EXPECT_EQ(files(), (QStringList{QString::fromUtf8("Client_00000001_FN°_000700_Page_01.pdf"),
                                    QString::fromUtf8("Client_00000001_FN°_000701_Page_03.pdf")}));
    messages.clear();
    QWidget* list = openList();
    EXPECT_EQ(messages.texts().value(0), "il y a : 2 à expédier");
    messages.clear();
    click(list, "cmdvalide2");
    settle();
    const QString batch = QDir(folder).filePath("Maileva.pdf");
    ASSERT_TRUE(QFile::exists(batch)) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(pdf_page_count(batch), 6);  // each invoice three times
    EXPECT_EQ(pdf_text(batch).count(QString::fromUtf8("FACTURE N° 000700")), 3);
}

// The list counts the sheets the batch prints, three copies of each invoice, whatever copies
// the export put in the file: an invoice of several pages exported once is named for one copy,
// its envelope counts three; the batch file holds exactly the sheets the list counts.
TEST_F(PostalExport, TheListCountsTheSheetsTheBatchPrints) {
    invoice("000720", 30);
    invoice("000721", 1);
    QWidget* w = open();
    range(w, "720", "721");
    type_into(w, "txtexpfa", "1");
    click(w, "Cmdok");
    settle();
    ASSERT_EQ(files().size(), 2) << files().join(", ").toStdString();
    const auto big = postal::parse_invoice_file_name(files().front());
    ASSERT_TRUE(big.has_value());
    ASSERT_EQ(big->invoice, "000720");
    ASSERT_GE(big->sheets, 2);  // one copy of several pages
    QWidget* list = openList();
    auto* grid = find<ui::DataGrid>(list, "DBGrid1");
    ASSERT_EQ(grid->rowCountShown(), 2);
    EXPECT_EQ(grid->valueAt(0, "maileva_page").toString(), QStringLiteral("%1").arg(big->sheets * 3, 2, 10, QChar('0')));
    EXPECT_EQ(grid->valueAt(1, "maileva_page").toString(), "03");
    const int counted = grid->valueAt(1, "maileva_cumul").toInt();
    EXPECT_EQ(counted, big->sheets * 3 + 3);
    messages.clear();
    click(list, "cmdvalide2");
    settle();
    const QString batch = QDir(folder).filePath("Maileva.pdf");
    ASSERT_TRUE(QFile::exists(batch)) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(pdf_page_count(batch), counted);
}

// A run stopped between two documents (the program killed) leaves the files made so far, and
// each of their invoices carries its totals: they are committed as each file is put in place,
// before the next document is printed (read here from another connection at that moment).
TEST_F(PostalExport, EachFilesTotalsAreCommittedBeforeTheNextDocumentPrints) {
    invoice("000710", 1);
    invoice("000711", 2);
    invoice("000712", 3);
    QStringList filesThen;
    QList<double> totalsThen;
    ui::set_progress_observer([&](const QString& title, int done, int) {
        if (title != QString::fromUtf8("Édition des documents") || done != 2 || !filesThen.isEmpty()) return;
        filesThen = files();
        for (const char* no : {"000710", "000711", "000712"})
            totalsThen << headerField("vente.mdb", QString::fromLatin1(no), "fac_ttc").toDouble();
    });
    exportRange("710", "712");
    ui::set_progress_observer({});
    EXPECT_EQ(filesThen, (QStringList{QString::fromUtf8("Client_00000001_FN°_000710_Page_03.pdf"),
                                      QString::fromUtf8("Client_00000001_FN°_000711_Page_03.pdf")}));
    EXPECT_EQ(totalsThen, (QList<double>{12.0, 24.0, 0.0}));  // the third not printed yet
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000712", "fac_ttc").toDouble(), 36.0);
}

}  // namespace
}  // namespace kv::test
