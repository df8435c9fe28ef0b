// Every edition printed to PDF as a distributor sends its documents: a document with the four
// VAT codes, carriage, franco, exempt carriage and a deposit; a document of three pages; a
// mixed invoice; a two-sided run with its back pages. The PDF is read back word by word: no
// two texts over each other, nothing past the edge of the sheet, the company footer whole on
// every page, each document of a two-sided run on the front of a sheet.
#include "barcode_fixture.h"
#include "pdf_layout.h"

#include "editions/barcode_profiles.h"
#include "editions/demo_letterheads.h"

#include <QImage>
#include <set>

namespace kv::test {
namespace {

const QString kLongFooter = QStringLiteral(
    "SOCIETE TEST - SAS au capital de 150 000 EUR - RCS Lyon 812 345 678 - TVA FR12812345678 - "
    "12 rue des Tanneurs 69007 LYON - Tél. 04 78 00 00 00");

struct SheetEdition {
    const char* name;
    const editions::EditionProfile& (*profile)();
    bool footerText;  // the edition prints pied_ste
};

class Sheets : public EditionFixture {
protected:
    explicit Sheets(const QString& code = QStringLiteral("AB"), const QString& name = QStringLiteral("SOCIETE TEST"))
        : EditionFixture(code, name) {}
    void SetUp() override {
        EditionFixture::SetUp();
        gv().pied_ste = kLongFooter;
        barcode_lpp_labels(mondrel);
        set_factoring_settings(inst.program());
    }
    // The header of a document with every amount the VAT box shows.
    static QVariantMap fullHeader(const QString& no) {
        return edition_header(no, {{"fac_port", 25.0}, {"fac_fco", "O"}, {"fac_exo", 12.0}, {"fac_acpt", 100.0},
                                   {"fac_refc", "CDE-4471"}, {"fac_datc", "10/03/2026"}, {"fac_trs", "COL"},
                                   {"fac_btr", "B-77"}});
    }
    static std::vector<QVariantMap> fourCodes(const QString& no) {
        return {edition_line(no, 1, "REF0", 2, 40.0, "0", 0.0), edition_line(no, 2, "REF1", 1, 80.0, "1", 5.5),
                edition_line(no, 3, "REF2", 3, 25.0, "2", 20.0), edition_line(no, 4, "REF3", 1, 60.0, "3", 2.1)};
    }
    static std::vector<QVariantMap> manyLines(const QString& no, int n) {
        std::vector<QVariantMap> lines;
        for (int i = 1; i <= n; ++i)
            lines.push_back(edition_line(no, i, QStringLiteral("R%1").arg(i, 3, 10, QChar(u'0')), 1, 10.0 + i,
                                         QString::number(i % 4), i % 4 == 0 ? 0.0 : 20.0));
        return lines;
    }
    // The edition shows the printer dialog to this company.
    static bool hasDialog(const SheetEdition& e) {
        const editions::EditionProfile& profile = e.profile();
        return profile.printerDialog && profile.printerDialog(editions::Company{gv().cod_ste, gv().nom_ste});
    }
    // A range printed to a PDF file by the edition, read back.
    std::vector<PdfPage> printPdf(const SheetEdition& e, const QString& kind, const QString& no, const QString& last,
                                  editions::EditionChoices c = {}) {
        const QString file = inst.program() + QStringLiteral("/%1-%2.pdf").arg(QString::fromLatin1(e.name), no);
        QFile::remove(file);
        const std::shared_ptr<print::Printer> recorder = print::current_printer_handle();
        print::set_current_printer(std::shared_ptr<print::Printer>(print::Printer::makePdf(file)));
        // The editions that show the printer dialog print to the file chosen there.
        if (hasDialog(e)) dialog.confirmFile(file);
        auto engine_ = engine(kind, no, last, e.profile());
        engine_->lance_edition(nullptr, c);
        for (const QString& t : messages.texts())
            EXPECT_FALSE(t.contains("rreur") || t.contains("affacturage")) << e.name << ": " << t.toStdString();
        messages.clear();
        print::set_current_printer(recorder);
        render_pages(file, QStringLiteral("%1-%2").arg(QString::fromLatin1(e.name), no));
        return pdf_pages(file);
    }
    void checkPages(const SheetEdition& e, const std::vector<PdfPage>& pages, int count) {
        SCOPED_TRACE(e.name);
        ASSERT_EQ(static_cast<int>(pages.size()), count);
        EXPECT_EQ(pdf_overlaps(pages), QStringList());
        EXPECT_EQ(pdf_outside(pages), QStringList());
        EXPECT_EQ(pdf_rule_crossings(pages), QStringList());
        EXPECT_EQ(pdf_rules_outside(pages), QStringList());
        if (!e.footerText) return;
        std::vector<int> every;
        for (int i = 1; i <= static_cast<int>(pages.size()); ++i) every.push_back(i);
        EXPECT_EQ(pdf_pages_with(pages, kLongFooter), every);
        // The company line within 12 mm (34 points) of the paper's edges.
        EXPECT_EQ(pdf_row_near_edges(pages, "FR12812345678", 34.0), QStringList());
    }
    // The company's documents: every amount of the VAT box (base + 1), 40 lines (base + 2),
    // a mixed invoice that stays an invoice (base + 3).
    // fullPages and manyPages: the sheets of the first two, exactly.
    void printsEveryDocument(const SheetEdition& e, int base, int fullPages, int manyPages) {
        const auto no = [base](int k) { return QStringLiteral("%1").arg(base + k, 6, 10, QChar(u'0')); };
        document("vente.mdb", fullHeader(no(1)), fourCodes(no(1)));
        checkPages(e, printPdf(e, "FAC", no(1), no(1)), fullPages);
        document("vente.mdb", fullHeader(no(2)), manyLines(no(2), 40));
        checkPages(e, printPdf(e, "FAC", no(2), no(2)), manyPages);
        document("vente.mdb", edition_header(no(3)), {edition_line(no(3), 1, "A", 3, 100.0), edition_line(no(3), 2, "B", -1, 50.0)});
        clearRecording();
        print("FAC", no(3), no(3), {}, e.profile());
        EXPECT_TRUE(rec().findTextContaining("FACTURE N° " + no(3), 0)) << e.name;
    }
};

const SheetEdition kStandardFamily[] = {
    {"QV_docedt", editions::standard_profile, true},
    {"ZRB_docedt", editions::older_profile, true},
    {"QV_docedtKstr", editions::kstr_profile, true},
};
const SheetEdition kBarcodeFamily[] = {
    {"QV_docbarre", editions::barcode_profile, true},
    {"QV_docbarreKstr", editions::company_barcode_profile, true},
    {"ZRB_docbarre", editions::older_barcode_profile, true},
};

std::vector<SheetEdition> both_families() {
    std::vector<SheetEdition> all(std::begin(kStandardFamily), std::end(kStandardFamily));
    all.insert(all.end(), std::begin(kBarcodeFamily), std::end(kBarcodeFamily));
    return all;
}

TEST_F(Sheets, EveryVatCodeCarriageFrancoAndDepositUnderTheBox) {
    int n = 0;
    for (const SheetEdition& e : both_families()) {
        const QString no = QStringLiteral("0001%1").arg(++n, 2, 10, QChar(u'0'));
        document("vente.mdb", fullHeader(no), fourCodes(no));
        const std::vector<PdfPage> pages = printPdf(e, "FAC", no, no);
        checkPages(e, pages, 1);
        const QString text = pages.empty() ? QString() : pages.back().text();
        for (const char* s : {"PORT:", "FRANCO", "Acompte", "Mode de Règlement", "Mode Expédition"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << e.name << " " << s;
    }
}

TEST_F(Sheets, ThreePagesEachWithTheWholeFooter) {
    int n = 0;
    for (const SheetEdition& e : both_families()) {
        const QString no = QStringLiteral("0002%1").arg(++n, 2, 10, QChar(u'0'));
        document("vente.mdb", fullHeader(no), manyLines(no, 40));
        // One size on every page, the closed ones and the last.
        clearRecording();
        if (hasDialog(e)) dialog.confirm(QStringLiteral("KORVALIS TEST"));
        engine("FAC", no, no, e.profile())->lance_edition(nullptr, {});
        std::set<int> pagesWithFooter;
        for (const print::PrintOp& op : rec().ops())
            if (op.kind == print::OpKind::Text && kLongFooter.startsWith(op.text.left(20)) && op.text.size() > 20) {
                EXPECT_EQ(op.font.size, 9) << e.name << " page " << op.page;
                EXPECT_TRUE(op.font.bold) << e.name << " page " << op.page;
                pagesWithFooter.insert(op.page);
            }
        const int pages = rec().pageCount(rec().documentCount());
        EXPECT_EQ(static_cast<int>(pagesWithFooter.size()), pages) << e.name;
        // Twelve lines a page in the standard editions: the summary with the last four.
        if (std::any_of(std::begin(kStandardFamily), std::end(kStandardFamily),
                        [&](const SheetEdition& s) { return QLatin1String(s.name) == QLatin1String(e.name); }))
            EXPECT_EQ(pages, 4) << e.name;
        EXPECT_GE(pages, 3) << e.name;
        // The file holds the pages the run printed, each checked.
        checkPages(e, printPdf(e, "FAC", no, no), pages);
    }
}

// A credit note is a document whose total excluding tax is negative: one returned article on
// an invoice of a larger amount leaves it an invoice, in every edition.
TEST_F(Sheets, MixedInvoiceIsAnInvoice) {
    int n = 0;
    for (const SheetEdition& e : both_families()) {
        const QString no = QStringLiteral("0003%1").arg(++n, 2, 10, QChar(u'0'));
        const QString credit = QStringLiteral("0004%1").arg(n, 2, 10, QChar(u'0'));
        document("vente.mdb", edition_header(no), {edition_line(no, 1, "A", 3, 100.0), edition_line(no, 2, "B", -1, 50.0)});
        document("vente.mdb", edition_header(credit), {edition_line(credit, 1, "A", 1, 20.0), edition_line(credit, 2, "B", -1, 50.0)});
        clearRecording();
        print("FAC", no, credit, {}, e.profile());
        EXPECT_TRUE(rec().findTextContaining("FACTURE N° " + no, 0)) << e.name;
        EXPECT_FALSE(rec().findTextContaining("AVOIR N° " + no, 0)) << e.name;
        EXPECT_TRUE(rec().findTextContaining("AVOIR N° " + credit, 0)) << e.name;
    }
}

class SwissSheets : public Sheets {
protected:
    SwissSheets() : Sheets(QStringLiteral("CH")) {}
};

TEST_F(SwissSheets, FullDocumentThreePagesAndMixedInvoice) {
    printsEveryDocument({"QV_docCH", editions::swiss_profile, false}, 500, 1, 4);
}

// A reprint converts the net with the rate the document records for its currency (units of
// the currency for one euro, times 100000), and the net keeps the document's currency.
TEST_F(SwissSheets, ReprintConvertsWithTheDocumentsOwnRate) {
    struct Case {
        const char* no;
        QVariant eur;
        const char* euroLine;  // "" for none
        const char* mon = "CHF";
    } cases[] = {
        {"000511", 108500.0, "Soit :     110,60 Euros"},  // 120,00 CHF at 1,085 CHF for one euro
        {"000512", 6777.0, ""},                          // no rate recorded
        {"000513", QVariant(), ""},
        {"000514", 655957.0, "", "EUR"},  // a document in euros: no counter-value
    };
    gv().mode_edt = QStringLiteral("RED");
    for (const Case& c : cases) {
        document("vente.mdb", edition_header(c.no, {{"fac_mon", c.mon}, {"fac_eur", c.eur}}),
                 {edition_line(c.no, 1, "A", 1, 100.0)});
        clearRecording();
        print("FAC", c.no, c.no, {}, editions::swiss_profile());
        const print::PrintOp* euro = rec().findTextContaining("Soit :", 0);
        if (*c.euroLine) {
            ASSERT_TRUE(euro) << c.no;
            EXPECT_EQ(euro->text, QString::fromUtf8(c.euroLine));
        } else {
            EXPECT_FALSE(euro) << c.no;
        }
        // The net reads in francs, for the document in euros too.
        EXPECT_TRUE(rec().findText(QStringLiteral("120,00 CHF"), 0)) << c.no;
    }
    // Printed at a typed rate, a document in euros has none either.
    editions::EditionChoices typed;
    typed.euroTotal = true;
    typed.euroRate = 0.65;
    gv().mode_edt = QStringLiteral("EDT");
    clearRecording();
    print("FAC", "000514", "000514", typed, editions::swiss_profile());
    EXPECT_FALSE(rec().findTextContaining("Soit :", 0));
    EXPECT_TRUE(rec().findText("120,00 CHF", 0));
}

// The Swiss payment terms keep with the box down to the footer picture: an invoice of eight
// lines (six units and two articles) under the fullest box prints on one sheet, its terms row
// between the box and the picture; eight units end the box so low that the terms row would
// reach the picture, and the terms go to a sheet of their own.
TEST_F(SwissSheets, PaymentTermsKeepWithTheBoxWhenTheyFit) {
    for (const char* name : {"pln_ent.bmp", "pln_pied.bmp"}) {
        QImage img(600, 60, QImage::Format_RGB32);
        img.fill(Qt::darkBlue);
        ASSERT_TRUE(img.save(inst.program() + "/" + name, "BMP"));
    }
    const SheetEdition swiss{"QV_docCH", editions::swiss_profile, false};
    struct Case {
        const char* no;
        int units, articles;
        int sheets;
    } cases[] = {{"000531", 6, 2, 1}, {"000532", 8, 0, 2}, {"000533", 0, 11, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.no);
        const QString no = QString::fromLatin1(c.no);
        std::vector<QVariantMap> lines;
        for (int i = 1; i <= c.units + c.articles; ++i) {
            const int code = (i - 1) % 4;
            const double rates[] = {0.0, 5.5, 20.0, 2.1};
            QVariantMap more;
            if (i <= c.units) more = {{"fac_imm", QStringLiteral("%1").arg(i, 8, 10, QChar(u'0'))}, {"fac_id1", "L1"}};
            lines.push_back(edition_line(no, i, QStringLiteral("REF%1").arg(i), 1, 10.0 * i, QString::number(code),
                                         rates[code], more));
        }
        document("vente.mdb", fullHeader(no), lines);
        clearRecording();
        print("FAC", no, no, {}, swiss.profile());
        EXPECT_EQ(rec().pageCount(rec().documentCount()), c.sheets);
        EXPECT_EQ(recorded_crossings(rec()), QStringList());
        const print::PrintOp* terms = rec().findTextContaining("Mode de Règlement", 0);
        ASSERT_TRUE(terms);
        EXPECT_EQ(terms->page, c.sheets);
        const std::vector<PdfPage> pages = printPdf(swiss, "FAC", no, no);
        checkPages(swiss, pages, c.sheets);
        if (!pages.empty()) EXPECT_TRUE(pages.front().text().contains("NET A PAYER"));
    }
}

// The rate typed for the run ("1 CHF = 0,65 EUR") is recorded as every document records its
// rate, so that a reprint prints the same counter-value.
TEST_F(SwissSheets, TypedRateRecordedForTheReprint) {
    document("vente.mdb", edition_header("000521", {{"fac_mon", "CHF"}, {"fac_eur", 6777.0}}),
             {edition_line("000521", 1, "A", 10, 100.0)});
    editions::EditionChoices c;
    c.euroTotal = true;
    c.euroRate = 0.65;
    gv().mode_edt = QStringLiteral("EDT");
    print("FAC", "000521", "000521", c, editions::swiss_profile());
    ASSERT_TRUE(rec().findTextContaining("Soit :", 0));
    const QString typed = rec().findTextContaining("Soit :", 0)->text;
    EXPECT_EQ(typed, "Soit :     780,00 Euros");
    EXPECT_NEAR(headerField("vente.mdb", "000521", "fac_eur").toDouble(), 100000 / 0.65, 1e-6);
    clearRecording();
    gv().mode_edt = QStringLiteral("RED");
    print("FAC", "000521", "000521", {}, editions::swiss_profile());
    ASSERT_TRUE(rec().findTextContaining("Soit :", 0));
    EXPECT_EQ(rec().findTextContaining("Soit :", 0)->text, typed);
}

class FactoringSheets : public Sheets {
protected:
    FactoringSheets() : Sheets(QStringLiteral("ZK")) {}
};

TEST_F(FactoringSheets, FullDocumentThreePagesAndMixedInvoice) {
    const SheetEdition zk{"QV_docZK", editions::factoring_profile, true};
    // Six rows raise the low box, which still fits under the lines: one sheet, and no page of
    // a summary alone after forty lines.
    printsEveryDocument(zk, 600, 1, 4);
    // A mixed invoice records the factoring answer as any invoice.
    EXPECT_EQ(headerField("vente.mdb", "000603", "fac_clm").toString(), "O");
    // The bank references of the one client account that pays by them: the terms go to a
    // page of their own rather than over the footer.
    document("vente.mdb", edition_header("000604", {{"fac_clt", "030003"}}), fourCodes("000604"));
    checkPages(zk, printPdf(zk, "FAC", "000604", "000604"), 2);
}

// The factor's settings print in the notice; one left empty is said once for the whole run,
// and the run still prints.
TEST_F(FactoringSheets, EmptyFactoringSettingSaidOncePerRun) {
    data::set_setting(inst.program(), QLatin1String(editions::kFactorBankSetting), QString());
    data::set_setting(inst.program(), QLatin1String(editions::kFactorPhoneSetting), QString());
    for (const char* no : {"000611", "000612"}) document("vente.mdb", edition_header(no), {edition_line(no, 1, "A", 1, 10.0)});
    EXPECT_EQ(print("FAC", "000611", "000612", {}, editions::factoring_profile()), 2);
    int said = 0;
    for (const QString& t : messages.texts())
        if (t.contains("affacturage") && t.contains("domiciliation") && t.contains(QString::fromUtf8("téléphone"))) ++said;
    EXPECT_EQ(said, 1);
    // The labels of the empty settings are left out, the others print with their values.
    EXPECT_EQ(rec().findTextContaining(QString::fromUtf8("Tél :"), 0), nullptr);
    EXPECT_EQ(rec().findTextContaining("Domiciliation", 0), nullptr);
    ASSERT_NE(rec().findTextContaining("RIB : ", 0), nullptr);
    EXPECT_EQ(rec().findTextContaining("RIB : ", 0)->text, "RIB : 30007  99999  00012345678  42");
    // Set, nothing is said.
    set_factoring_settings(inst.program());
    messages.clear();
    print("FAC", "000611", "000611", {}, editions::factoring_profile());
    for (const QString& t : messages.texts()) EXPECT_FALSE(t.contains("affacturage")) << t.toStdString();
}

// Two-sided, each document starts on the front of a sheet: a first invoice of two pages and
// its terms page leave the back of the second sheet blank. The terms page, made at 144 dpi,
// fills the printable page.
TEST_F(Sheets, TwoSidedRunStartsEachDocumentOnAFront) {
    QImage terms(1100, 1560, QImage::Format_RGB32);  // A4 at 144 dpi, less the margins
    terms.fill(Qt::white);
    terms.setDotsPerMeterX(5669);
    terms.setDotsPerMeterY(5669);
    ASSERT_TRUE(terms.save(inst.program() + "/cgv_AB.BMP", "BMP"));
    document("vente.mdb", fullHeader("000701"), manyLines("000701", 30));
    document("vente.mdb", fullHeader("000702"), fourCodes("000702"));
    const SheetEdition older{"ZRB_docbarre", editions::older_barcode_profile, true};

    clearRecording();
    print("FAC", "000701", "000702", {}, editions::older_barcode_profile());
    std::vector<int> starts;
    for (const char* no : {"000701", "000702"}) {
        const print::PrintOp* t = rec().findTextContaining(QStringLiteral("FACTURE N° ") + no, 0);
        ASSERT_TRUE(t) << no;
        starts.push_back(t->page);
    }
    EXPECT_EQ(starts, (std::vector<int>{1, 5}));
    const std::vector<print::PrintOp> pictures = rec().opsOf(print::OpKind::Picture, 0, 0);
    int backs = 0;
    for (const print::PrintOp& op : pictures)
        if (op.y == 0 && op.y2 > 15000) {
            ++backs;
            EXPECT_NEAR(op.x2, print::current_printer().scaleWidth(), 600);  // fits the page, proportions kept
            EXPECT_LE(op.y2, print::current_printer().scaleHeight() + 1);
        }
    EXPECT_EQ(backs, 2);

    const std::vector<PdfPage> pages = printPdf(older, "FAC", "000701", "000702");
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_EQ(pdf_first_pages(pages, {"FACTURE N° 000701", "FACTURE N° 000702"}), (std::vector<int>{1, 5}));
    EXPECT_EQ(pdf_overlaps(pages), QStringList());
    EXPECT_TRUE(pages[3].words.empty());  // the blank back
    for (int page : {1, 2, 5}) EXPECT_FALSE(pdf_pages_with({pages[size_t(page - 1)]}, kLongFooter).empty()) << page;
}

// The words of the pages one after another, the rules and column marks left out.
QString words_without_rules(const std::vector<PdfPage>& pages) {
    QStringList words;
    for (const PdfPage& page : pages)
        for (const PdfWord& w : page.words)
            if (!pdf_rule(w.text)) words << w.text;
    return words.join(u' ');
}

// A carrier code stored with a trailing blank ("FP ", as the delivery notes keep it) is the code
// "FP" of list "E": its label follows the heading, in the sub-header and under the totals.
TEST_F(Sheets, ACarrierCodeStoredWithATrailingBlankPrintsItsLabel) {
    mondrel.execute(QStringLiteral("insert into strparam (cod_par, num_par, lib_par) values ('E', 'FP', 'Franco de port')"));
    const SheetEdition e = both_families().front();
    const QString no = QStringLiteral("000981");
    document("vente.mdb", edition_header(no, {{"fac_trs", "FP "}}),
             {edition_line(no, 1, "A", 2, 10.00, "2", 20.0, {{"fac_nbl", "000501"}})});
    subHeader("vente.mdb", edition_header(no, {{"fac_lg", "F01"}, {"fac_blv", "000501"}, {"fac_datf", "02/03/2026"},
                                               {"fac_trs", "FP "}, {"fac_btr", "B56"}}));
    const std::vector<PdfPage> pages = printPdf(e, "FAC", no, no);
    const QString text = words_without_rules(pages);
    EXPECT_TRUE(text.contains(QString::fromUtf8("Mode Expédition : Franco de port N° Bon : B56"))) << text.toStdString();
    EXPECT_EQ(text.count(QString::fromUtf8("Mode Expédition : Franco de port")), 2) << text.toStdString();
}

// A carrier code that list "E" does not know keeps its heading, in a taken-over note's
// sub-header as on the shipping line under the totals; a code it knows is followed by its
// label after one more blank. Every edition that prints the sub-headers.
TEST_F(Sheets, ShippingHeadingStaysWithoutItsLabel) {
    std::vector<SheetEdition> all = both_families();
    all.push_back({"QV_docCH", editions::swiss_profile, false});
    all.push_back({"QV_docZK", editions::factoring_profile, true});
    int n = 0;
    for (const SheetEdition& e : all) {
        SCOPED_TRACE(e.name);
        const QString no = QStringLiteral("0009%1").arg(++n, 2, 10, QChar(u'0'));
        document("vente.mdb", edition_header(no, {{"fac_trs", "ZZZ"}}),
                 {edition_line(no, 1, "A", 2, 10.00, "2", 20.0, {{"fac_nbl", "000501"}}),
                  edition_line(no, 2, "B", 1, 30.00, "2", 20.0, {{"fac_nbl", "000602"}})});
        subHeader("vente.mdb", edition_header(no, {{"fac_lg", "F01"}, {"fac_blv", "000501"}, {"fac_datf", "02/03/2026"},
                                                   {"fac_trs", "ZZZ"}, {"fac_btr", "B12"}}));
        subHeader("vente.mdb", edition_header(no, {{"fac_lg", "F02"}, {"fac_blv", "000602"}, {"fac_datf", "05/03/2026"},
                                                   {"fac_trs", "COL"}, {"fac_btr", "B34"}}));
        const std::vector<PdfPage> pages = printPdf(e, "FAC", no, no);
        checkPages(e, pages, 1);
        const QString text = words_without_rules(pages);
        EXPECT_TRUE(text.contains(QString::fromUtf8("Mode Expédition : N° Bon : B12"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8("Mode Expédition : Colissimo N° Bon : B34"))) << text.toStdString();
        // The two sub-headers and the shipping line of the totals.
        EXPECT_EQ(text.count(QString::fromUtf8("Mode Expédition :")), 3) << text.toStdString();
    }
    // The blanks of each text, as printed. After the files: the printer answer a recorded
    // print scripts stays queued when its edition shows no printer dialog.
    n = 0;
    for (const SheetEdition& e : all) {
        SCOPED_TRACE(e.name);
        const QString no = QStringLiteral("0009%1").arg(++n, 2, 10, QChar(u'0'));
        clearRecording();
        print("FAC", no, no, {}, e.profile());
        const print::PrintOp* unknown = rec().findTextContaining("N° Bon : B12", 0);
        const print::PrintOp* known = rec().findTextContaining("N° Bon : B34", 0);
        ASSERT_TRUE(unknown && known);
        EXPECT_EQ(unknown->text, "Mode Expédition :      N° Bon : B12");
        EXPECT_EQ(known->text, "Mode Expédition :  Colissimo     N° Bon : B34");
        EXPECT_NE(printed("Mode Expédition : "), nullptr);
    }
}

// Labels printed alone are left out when their value is empty: the program's empty date, an
// intra-EU number that is blank, an order without reference or date. The shipping heading is
// not one of them: a carrier code stands behind it even when list "E" has no label for it.
TEST_F(Sheets, EmptyValuesPrintNoLabel) {
    mondrel.execute("update strclient set clt_nic = '' where clt_cod = '000001'");
    for (const SheetEdition& e : kStandardFamily) {
        document("vente.mdb", edition_header("000801", {{"fac_ech", "__/__/____"}, {"fac_datc", "__/__/____"}, {"fac_trs", "ZZZ"}, {"fac_btr", ""}}),
                 {edition_line("000801", 1, "A", 1, 10.0)});
        clearRecording();
        print("FAC", "000801", "000801", {}, e.profile());
        EXPECT_TRUE(rec().findTextContaining("Mode de Règlement", 0)) << e.name;
        EXPECT_FALSE(rec().findTextContaining("Echéance", 0)) << e.name;
        EXPECT_FALSE(rec().findTextContaining("Intracommunautaire", 0)) << e.name;
        EXPECT_FALSE(rec().findTextContaining("Commande", 0)) << e.name;
        // A shipping code without its label keeps its heading alone.
        const print::PrintOp* ship = rec().findTextContaining("Mode Expédition", 0);
        ASSERT_TRUE(ship) << e.name;
        EXPECT_EQ(ship->text, "Mode Expédition : ") << e.name;
        inst.open("vente.mdb").execute("delete from strface");
        inst.open("vente.mdb").execute("delete from strfacl");
    }
    for (const SheetEdition& e : kBarcodeFamily) {
        document("vente.mdb", edition_header("000802", {{"fac_ech", "__/__/____"}}), {edition_line("000802", 1, "A", 1, 10.0)});
        clearRecording();
        print("FAC", "000802", "000802", {}, e.profile());
        EXPECT_FALSE(rec().findTextContaining("Echéance", 0)) << e.name;
        EXPECT_FALSE(rec().findTextContaining("Intracommunautaire", 0)) << e.name;
        EXPECT_FALSE(rec().findTextContaining("Commande", 0)) << e.name;
        inst.open("vente.mdb").execute("delete from strface");
        inst.open("vente.mdb").execute("delete from strfacl");
    }
}

// The factoring edition's company layouts with their pictures: ZJ's recap rows with the
// amount including tax, KJ's footer picture under its rule, ZK's notice beside a letterhead
// as wide as the page.
TEST_F(Sheets, FactoringCompanyLayoutsWithTheirPictures) {
    auto picture = [&](const QString& name, int w, int h) {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::darkBlue);
        ASSERT_TRUE(img.save(inst.program() + "/" + name, "BMP"));
    };
    const SheetEdition zk{"QV_docZK", editions::factoring_profile, true};
    struct Case {
        const char* code;
        const char* no;
    } cases[] = {{"ZJ", "000901"}, {"KJ", "000902"}, {"ZK", "000903"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        gv().cod_ste = QString::fromLatin1(c.code);
        picture(QStringLiteral("ent_%1.bmp").arg(c.code), 760, 200);
        picture(QStringLiteral("pied_%1.bmp").arg(c.code), 700, 60);
        std::vector<QVariantMap> lines;
        for (int i = 1; i <= 6; ++i)
            lines.push_back(edition_line(c.no, i, "U", 1, 50.0, "2", 20.0,
                                         {{"fac_imm", QStringLiteral("%1").arg(i, 8, 10, QChar(u'0'))}, {"fac_id1", i < 4 ? "L1" : "L2"}}));
        document("vente.mdb", fullHeader(c.no), lines);
        editions::EditionChoices ch;
        ch.option3 = 1;  // recap by reference
        messages.answer(ui::Answer::Yes);  // "Edition avec Entete ? "
        const std::vector<PdfPage> pages = printPdf(zk, "FAC", c.no, c.no, ch);
        checkPages(zk, pages, 1);
    }
    // ZK: the letterhead stays left of the notice.
    clearRecording();
    messages.answer(ui::Answer::Yes);
    print("FAC", "000903", "000903", {}, editions::factoring_profile());
    const std::vector<print::PrintOp> pictures = rec().opsOf(print::OpKind::Picture, 1, 0);
    ASSERT_FALSE(pictures.empty());
    const print::PrintOp* notice = rec().findTextContaining("Pour être libératoire", 0);
    ASSERT_TRUE(notice);
    EXPECT_LE(pictures.front().x + pictures.front().x2, notice->x - 100);
}

// The recap row of twelve units at 276,36 shows their base, 3316,32, for company QX as for
// every company, in the standard edition and its older copy.
TEST_F(Sheets, RecapRowShowsTheGroupsBase) {
    gv().cod_ste = QStringLiteral("QX");
    std::vector<QVariantMap> units;
    for (int i = 1; i <= 12; ++i)
        units.push_back(edition_line("000950", i, "PTH", 1, 276.36, "2", 20.0,
                                     {{"fac_imm", QStringLiteral("%1").arg(i, 8, 10, QChar(u'0'))}, {"fac_id1", "L1"}}));
    document("vente.mdb", edition_header("000950"), units);
    editions::EditionChoices c;
    c.option3 = 1;
    for (const SheetEdition& e : {kStandardFamily[0], kStandardFamily[1]}) {
        clearRecording();
        print("FAC", "000950", "000950", c, e.profile());
        QStringList rows;
        for (const print::PrintOp& op : rec().ops())
            if (op.kind == print::OpKind::Text && op.text == "PTH" && op.y > 6100) rows << at(9950, op.y);
        EXPECT_EQ(rows, QStringList{"3316,32"}) << e.name;
    }
}

// A unit's " -- Imm : " suffix of company KJ only with the number it introduces.
TEST_F(Sheets, ImmSuffixOnlyWithItsValue) {
    gv().cod_ste = QStringLiteral("KJ");
    document("vente.mdb", edition_header("000960"),
             {edition_line("000960", 1, "U", 1, 50.0, "2", 20.0, {{"fac_imm", "00000001"}, {"fac_id1", "L1"}, {"fac_fref", "77"}}),
              edition_line("000960", 2, "V", 1, 50.0, "2", 20.0, {{"fac_imm", "00000002"}, {"fac_id1", "L2"}, {"fac_fref", ""}})});
    for (const SheetEdition& e : {SheetEdition{"QV_docZK", editions::factoring_profile, true}, kBarcodeFamily[0]}) {
        clearRecording();
        print("FAC", "000960", "000960", {}, e.profile());
        EXPECT_TRUE(rec().findTextContaining("Lot : L1 -- Imm : 77", 0)) << e.name;
        const print::PrintOp* second = rec().findTextContaining("Lot : L2", 0);
        ASSERT_TRUE(second) << e.name;
        EXPECT_FALSE(second->text.contains("Imm")) << e.name;
    }
}

// The barcode editions' column of codes: a label stays inside the column up to its rule at
// 7900, centred there and wrapped when it is long; the next symbol starts at least 100 twips
// under a label's last row. A delivery note's sub-header is not crossed by the column rules.
TEST_F(Sheets, CodeLabelsInsideTheirColumnAndSubHeadersOpen) {
    mondrel.execute("update strlpp set lpp_lib = ? where lpp_code = '3155555'",
                    {QStringLiteral("IMPLANT-DE-RECONSTRUCTION-ARTICULAIRE-DU-GENOU-POUR-REPRISE-DE-PROTHESE-TOTALE")});
    document("vente.mdb", edition_header("000970"),
             {barcode_unit("000970", 1, "A", "0001", "31555553183410", {{"fac_nbl", "000501"}}),
              barcode_unit("000970", 2, "B", "0002", "3155555", {{"fac_nbl", "000602"}})});
    subHeader("vente.mdb", edition_header("000970", {{"fac_lg", "F01"}, {"fac_blv", "000501"}, {"fac_datf", "02/03/2026"},
                                                     {"fac_refc", "CDE-7"}, {"fac_trs", "COL"}, {"fac_btr", "B12"}}));
    subHeader("vente.mdb", edition_header("000970", {{"fac_lg", "F02"}, {"fac_blv", "000602"}, {"fac_datf", "05/03/2026"}}));
    for (const SheetEdition& e : kBarcodeFamily) {
        SCOPED_TRACE(e.name);
        clearRecording();
        print("FAC", "000970", "000970", {}, e.profile());
        print::Printer& out = print::current_printer();
        const auto symbols = barcode_symbols(rec());
        ASSERT_GE(symbols.size(), 3u);
        const QStringList known{QStringLiteral("Prothèse totale de hanche, cotyle"),
                                QStringLiteral("IMPLANT-DE-RECONSTRUCTION-ARTICULAIRE-DU-GENOU-POUR-REPRISE-DE-PROTHESE-TOTALE")};
        int labels = 0;
        for (const print::PrintOp& op : rec().ops()) {
            if (op.kind != print::OpKind::Text || op.font.size > 7 || op.text.size() < 8) continue;
            if (std::none_of(known.begin(), known.end(), [&](const QString& k) { return k.contains(op.text); })) continue;
            ++labels;
            out.setFontName(op.font.name);
            out.setFontSize(op.font.size);
            out.setFontBold(op.font.bold);
            EXPECT_GE(op.x, 5000) << op.text.toStdString();
            EXPECT_LE(op.x + out.textWidth(op.text), 7900) << op.text.toStdString();
            for (const print::PrintOp& s : symbols)
                if (s.page == op.page && s.y > op.y) {
                    EXPECT_GE(s.y - (op.y + out.textHeight()), 100 - 1e-6) << op.text.toStdString();
                    break;
                }
        }
        EXPECT_EQ(labels, 5);  // the long label, without a blank, cut onto two rows each time
        // The rule of the first column leaves the sub-headers' rows open.
        for (const char* title : {"Bon de Livraison N° 000501", "Bon de Livraison N° 000602"}) {
            const print::PrintOp* t = rec().findTextContaining(QString::fromUtf8(title), 0);
            ASSERT_TRUE(t) << title;
            for (const print::PrintOp& l : rec().opsOf(print::OpKind::Line, t->page, 0))
                if (l.x == l.x2 && l.x > t->x && l.x < t->x + 3000) {
                    EXPECT_FALSE(std::min(l.y, l.y2) < t->y + 100 && std::max(l.y, l.y2) > t->y + 100)
                        << title << " crossed at " << l.x;
                }
        }
    }
}

// A delivery note of the company barcode edition with an order reference: the frame of the
// lines starts under the order line, not across it.
TEST_F(Sheets, OrderLineOfADeliveryNoteAboveTheFrame) {
    document("bonliv.mdb", edition_header("000980", {{"fac_refc", "CDE-90"}}), {barcode_unit("000980", 1, "A", "0001", "3183410")});
    editions::EditionChoices c;
    c.nbBl = 1;
    c.nbFa = 0;
    print("LIV", "000980", "000980", c, editions::company_barcode_profile());
    const print::PrintOp* order = rec().findTextContaining("Commande : CDE-90", 0);
    ASSERT_TRUE(order);
    const auto boxes = rec().opsOf(print::OpKind::Box, 1, 0);
    ASSERT_FALSE(boxes.empty());
    EXPECT_GE(std::min(boxes.front().y, boxes.front().y2), order->y + 200);
    const print::PrintOp* first = rec().findTextContaining("Article A", 0);
    ASSERT_TRUE(first);
    EXPECT_GT(first->y, std::min(boxes.front().y, boxes.front().y2) + 500);  // under the heads
}

// The companies whose pages end higher or carry pictures of their own, with their letterhead
// and footer pictures: a full page of lines, a document of three pages, four VAT rows with
// carriage, a recap by reference. Nothing printed lies under a rule, a frame or a picture, on
// the pages a break closes as on the last, and the company line stays whole on one row of
// every page.
struct CompanyCase {
    const char* code;
    const char* name;
    const char* label;
};
class CompanySheets : public Sheets, public ::testing::WithParamInterface<CompanyCase> {
protected:
    CompanySheets() : Sheets(QString::fromLatin1(GetParam().code), QString::fromLatin1(GetParam().name)) {}
    bool isFactoring() const { return gv().cod_ste == QLatin1String("ZK") || gv().cod_ste == QLatin1String("ZJ"); }
    // The document editions the company prints with.
    std::vector<SheetEdition> companyEditions() const {
        if (isFactoring()) return {{"QV_docZK", editions::factoring_profile, true}};
        if (gv().cod_ste == QLatin1String("CH")) return {{"QV_docCH", editions::swiss_profile, false}};
        return both_families();
    }
    // Whether the edition asks "Edition avec Entete ? " for this company.
    bool asksHeading(const SheetEdition& e) const {
        return (e.profile().headingQuestionZK && gv().cod_ste == QLatin1String("ZK")) || e.profile().headingQuestionEvery;
    }
    // The pictures of the company, sized for the places its editions give them: TAMBRIX's are
    // printed at their own size from (50, 600) and (0, 14500).
    void companyPictures() {
        const bool tambrix = gv().nom_ste == QLatin1String("TAMBRIX");
        ASSERT_TRUE(editions::make_demo_letterheads(
            inst.program(), {gv().cod_ste, gv().nom_ste, QStringLiteral("Dispositifs médicaux"),
                             QStringLiteral("12 rue des Tanneurs 69007 LYON"), QStringLiteral("SAS - RCS Lyon 812 345 678")}));
        for (const auto& [name, height] : {std::pair{QStringLiteral("ent_%1"), 140}, {QStringLiteral("pied_%1"), 44}}) {
            const QString file = inst.program() + "/" + name.arg(gv().cod_ste);
            QImage image(file + ".jpg");
            ASSERT_FALSE(image.isNull());
            if (tambrix) {
                image = image.scaledToHeight(height);
                ASSERT_TRUE(image.save(file + ".jpg", "JPG"));
            }
            // The older barcode edition takes the same pictures as BMP files.
            ASSERT_TRUE(image.save(file + ".bmp", "BMP"));
        }
    }
};

TEST_P(CompanySheets, NoTextUnderARuleOrAPictureOnAnyPage) {
    companyPictures();
    const bool factoring = isFactoring();
    const std::vector<SheetEdition> editions = companyEditions();
    int n = 0;
    for (const SheetEdition& e : editions) {
        SCOPED_TRACE(e.name);
        ++n;
        const auto no = [n](int k) { return QStringLiteral("00%1%2").arg(10 + k).arg(n, 2, 10, QChar(u'0')); };
        const QVariantMap carriage{{"fac_port", 25.0}, {"fac_trs", "COL"}, {"fac_btr", "B-77"}, {"fac_refc", "CDE-4471"}};
        // The fullest footer: four VAT rows, carriage, franco, exempt carriage and a deposit.
        document("vente.mdb", fullHeader(no(1)), fourCodes(no(1)));
        document("vente.mdb", edition_header(no(2), carriage), manyLines(no(2), 40));
        std::vector<QVariantMap> units;
        for (int i = 1; i <= 9; ++i)
            units.push_back(edition_line(no(3), i, i % 3 ? "PTH" : "VIS", 1, 276.36, "2", 20.0,
                                         {{"fac_imm", QStringLiteral("%1").arg(i, 8, 10, QChar(u'0'))}, {"fac_id1", "L1"}}));
        document("vente.mdb", edition_header(no(3), carriage), units);
        // A one-line invoice with its payment terms and shipping line, as a company sends most.
        document("vente.mdb", edition_header(no(4), {{"fac_trs", "COL"}}), {edition_line(no(4), 1, "A", 1, 10.0)});
        // A line with a discount of ten per cent, the widest rate its column holds, beside a
        // line of a larger amount.
        document("vente.mdb", edition_header(no(5)),
                 {edition_line(no(5), 1, "ANC-RAP-12", 1, 120.0, "2", 20.0, {{"fac_remx", 10.0}}),
                  edition_line(no(5), 2, "PTH-COT-54", 12, 1276.36, "2", 20.0, {{"fac_remx", 5.5}})});
        // An invoice taking over a delivery note ordered under a reference and a date: the
        // note's sub-header row with the order's date.
        document("vente.mdb", edition_header(no(6)),
                 {edition_line(no(6), 1, "A", 1, 80.0, "2", 20.0, {{"fac_nbl", "000501"}}),
                  edition_line(no(6), 2, "B", 2, 35.5, "2", 20.0, {{"fac_nbl", "000501"}})});
        subHeader("vente.mdb", edition_header(no(6), {{"fac_lg", "F01"}, {"fac_blv", "000501"}, {"fac_datf", "12/03/2026"},
                                                     {"fac_refc", "BC 88412"}, {"fac_datc", "13/02/2026"},
                                                     {"fac_trs", "COL"}, {"fac_btr", "B-77"}}));
        // Every document on the sheets its lines need: the summary and the terms stay on the
        // last page of lines when they fit (12 lines a page), on a page of their own under the
        // document's number when they do not: TAMBRIX's footer picture and the factoring
        // edition's low box leave no room for the fullest footer, nor does the barcode edition's
        // box of five or six rows for its terms and their three mentions. The barcode editions'
        // units, with their symbols, need a second page for nine.
        const bool tambrix = gv().nom_ste == QLatin1String("TAMBRIX");
        const bool standard = std::any_of(std::begin(kStandardFamily), std::end(kStandardFamily),
                                          [&](const SheetEdition& s) { return QLatin1String(s.name) == QLatin1String(e.name); });
        // The factoring edition's box, risen by its six rows, still fits under four lines.
        const bool ownTerms = (tambrix && QLatin1String(e.name) == QLatin1String("QV_docedt")) ||
                              QLatin1String(e.name) == QLatin1String("QV_docbarre");
        const int sheets[] = {0, ownTerms ? 2 : 1, ownTerms ? 5 : 4, standard || factoring ? 1 : 2, 1, 1, 1};

        const bool asks = asksHeading(e);
        for (int k = 1; k <= 6; ++k) {
            SCOPED_TRACE(no(k).toStdString());
            editions::EditionChoices c;
            if (k == 3) c.option3 = 1;  // recap by reference
            if (asks) messages.answer(ui::Answer::Yes);  // "Edition avec Entete ? "
            clearRecording();
            print("FAC", no(k), no(k), c, e.profile());
            const int pages = rec().pageCount(rec().documentCount());
            ASSERT_GT(pages, 0);
            EXPECT_EQ(recorded_crossings(rec()), QStringList());
            // The company line on one row, the same on every page.
            std::set<int> onPages;
            for (const print::PrintOp& op : rec().ops())
                if (op.kind == print::OpKind::Text && op.text == kLongFooter) onPages.insert(op.page);
            if (e.footerText) EXPECT_EQ(static_cast<int>(onPages.size()), pages);
            if (asks) messages.answer(ui::Answer::Yes);
            EXPECT_EQ(pages, sheets[k]);
            const std::vector<PdfPage> printed = printPdf(e, "FAC", no(k), no(k), c);
            checkPages(e, printed, pages);
            // A page of terms of its own names the document and its client.
            if (k == 1 && ownTerms && !printed.empty()) {
                const QString last = printed.back().text();
                EXPECT_TRUE(last.contains("Mode de Règlement")) << last.toStdString();
                EXPECT_TRUE(last.contains("FACTURE N° " + no(k) + " du")) << last.toStdString();
                EXPECT_TRUE(last.contains("CLIENT N° : 000001")) << last.toStdString();
            }
        }
    }
}

// The texts of a line at their fields' full length: a reference of 13 characters with its
// suffix, designations of 40, a lot and a serial of 30 (and of 20, the GS1 maximum), a
// conformity code and a sampling date of 30, a reimbursement code of 21 digits.
const QString kFullRef = QStringLiteral("PTH-COT-54-MW");
const QString kFullLi1 = QStringLiteral("TIGE FEMORALE CIMENTEE MODULAIRE MWX 125");
const QString kFullLi2 = QStringLiteral("COL LONG ANTEVERSION 12 DEGRES TAILLE XL");
const QString kGs1Lot = QStringLiteral("L2026045871200AB0001"), kGs1Serial = QStringLiteral("SN000458712365491202");
const QString kFullLot = QStringLiteral("LOT2026045871200AB0001XYZ98765");
const QString kFullSerial = QStringLiteral("SN000458712365491202ABCDEFGHIJ");
// The widest letters at the fields' full length: no type of their columns holds them on a row.
const QString kWideLot(30, u'W'), kWideRef(13, u'W'), kWideLi1(40, u'W'), kWideLi2(40, u'M');

std::vector<QVariantMap> full_field_lines(const QString& no) {
    const auto unit = [&](int lg, const char* typ, const QString& id1, const QString& id2, QVariantMap more = {}) {
        QVariantMap m{{"fac_imm", QStringLiteral("%1").arg(lg, 8, 10, QChar(u'0'))},
                      {"fac_typ", typ},
                      {"fac_id1", id1},
                      {"fac_id2", id2},
                      {"fac_dpr", "2030/11"},
                      {"fac_li1", kFullLi1},
                      {"fac_li2", kFullLi2},
                      {"fac_fref", "CR"},
                      {"fac_tip", "123456712345671234567"},
                      {"fac_nho", "CE0123-HOMOLOGATION-456789-XYZ"}};
        for (auto it = more.cbegin(); it != more.cend(); ++it) m[it.key()] = it.value();
        return edition_line(no, lg, kFullRef, 1, 1276.36, "2", 20.0, m);
    };
    return {unit(1, "N", kGs1Lot, kGs1Serial),
            // A lot of 20 as the program writes it on a unit of kind "N": cut after ten characters.
            unit(7, "N", kGs1Lot.left(10), kGs1Lot.mid(10)),
            unit(2, "N", kFullLot, kFullSerial),
            unit(3, "L", kFullLot, kFullSerial),
            unit(4, "G", kFullLot, kFullSerial, {{"fac_pvt", "PRELEVE LE 12/03/2026 BLOC 4 B"}}),
            // A lot of kind "F" as the program writes it: cut after ten characters, whole in
            // the line's lot field; a unit of kind "F" keeping its own piece number.
            unit(8, "F", kGs1Lot.left(10), kGs1Lot.mid(10), {{"fac_lot", kGs1Lot}}),
            unit(11, "F", kFullLot, kFullSerial),
            // Wide capitals in every column a line holds, beside a line of each kind.
            unit(9, "N", kWideLot, QString(), {{"fac_li1", kWideLi1}, {"fac_li2", kWideLi2}, {"fac_ref", kWideRef}, {"fac_fref", ""}}),
            unit(10, "F", kWideLot.left(10), kWideLot.mid(10),
                 {{"fac_lot", kWideLot}, {"fac_li1", kWideLi1}, {"fac_li2", kWideLi2}, {"fac_ref", kWideRef}, {"fac_fref", ""}}),
            edition_line(no, 5, kFullRef, 12, 1276.36, "2", 20.0,
                         {{"fac_fref", "CR"}, {"fac_li1", kFullLi1}, {"fac_li2", kFullLi2}, {"fac_id1", kFullLot},
                          {"fac_id2", kFullSerial}, {"fac_tip", "123456712345671234567"},
                          {"fac_nho", "CE0123-HOMOLOGATION-456789-XYZ"}}),
            edition_line(no, 6, "TX", 0, 0, "0", 0, {{"fac_id1", kFullLot}, {"fac_li1", kFullLi1}, {"fac_li2", kFullLi2}})};
}

// Every document edition of the company, an invoice, a valued delivery note and a recap by
// reference with lines whose texts fill their fields: nothing over anything else or under a
// mark, everything inside the page, each lot, serial and expiry printed whole, the lot and its
// serial as two words.
TEST_P(CompanySheets, FullLengthLineTextsStayInTheirColumns) {
    gv().cns_ste = QStringLiteral("O");  // the conformity code printed beside the designation
    const std::vector<SheetEdition> editions = companyEditions();
    int n = 0;
    for (const SheetEdition& e : editions) {
        SCOPED_TRACE(e.name);
        ++n;
        const QString invoice = QStringLiteral("0031%1").arg(n, 2, 10, QChar(u'0'));
        const QString note = QStringLiteral("0032%1").arg(n, 2, 10, QChar(u'0'));
        document("vente.mdb", edition_header(invoice), full_field_lines(invoice));
        document("bonliv.mdb", edition_header(note), full_field_lines(note));
        const bool asks = asksHeading(e);
        struct Run {
            const char* kind;
            QString no;
            int option3;
        } runs[] = {{"FAC", invoice, 0}, {"LIV", note, 0}, {"FAC", invoice, 1}};
        for (const Run& r : runs) {
            SCOPED_TRACE(std::string(r.kind) + " option " + std::to_string(r.option3));
            editions::EditionChoices c;
            c.option3 = r.option3;
            if (QLatin1String(r.kind) == QLatin1String("LIV")) {
                c.nbBl = 1;
                c.nbFa = 0;
            }
            if (asks) messages.answer(ui::Answer::No);
            clearRecording();
            print(r.kind, r.no, r.no, c, e.profile());
            EXPECT_EQ(recorded_crossings(rec()), QStringList());
            if (asks) messages.answer(ui::Answer::No);
            const std::vector<PdfPage> pages = printPdf(e, r.kind, r.no, r.no, c);
            ASSERT_FALSE(pages.empty());
            EXPECT_EQ(pdf_layout_faults(pages), QStringList());
            QStringList words;
            for (const PdfPage& page : pages)
                for (const PdfWord& w : page.words) words << w.text;
            // The reference and designations of wide capitals whole, each inside its column.
            for (const QString& whole : {kWideRef, kWideLi1, kWideLi2})
                EXPECT_TRUE(pdf_whole(pages, whole)) << whole.toStdString();
            const bool units = !e.profile().recapMode(r.option3) || e.profile().recapByLot;
            if (units) {
                // Each lot and serial whole, the serial apart from its lot (never glued to it),
                // and the lot a unit of kind "N" keeps cut over its two fields whole again.
                for (const QString& whole : {kFullLot, kFullSerial, kGs1Lot, kGs1Serial, kWideLot})
                    EXPECT_TRUE(pdf_whole(pages, whole)) << whole.toStdString();
                // A lot cut over the two fields is no piece number of the unit's own: the
                // only piece printed is the one unit "F" keeps.
                EXPECT_FALSE(words.contains(kGs1Lot.mid(10))) << words.join(u' ').toStdString();
                EXPECT_FALSE(words.contains(kWideLot.mid(10))) << words.join(u' ').toStdString();
                for (const QString& lot : {kFullLot, kGs1Lot}) EXPECT_EQ(pdf_glued(pages, lot), QStringList()) << lot.toStdString();
                if (!e.profile().recapMode(r.option3)) {
                    EXPECT_TRUE(words.contains(QStringLiteral("2030/11")) || words.contains(QStringLiteral("11/2030")));
                }
            }
        }
    }
}

// The factoring edition's fullest footer (every VAT code the lines carry, carriage, franco,
// exempt carriage and a deposit) under one to twelve lines of one row, and under one to eight
// units of two rows (as many as the lines' area holds): the lines' sheet holds the box and its
// terms whatever the number of lines, as a postal envelope counts its sheets.
TEST_P(CompanySheets, FactoringFullestFooterOnTheLinesSheet) {
    if (gv().cod_ste != QLatin1String("ZK") && gv().cod_ste != QLatin1String("ZJ")) GTEST_SKIP();
    companyPictures();
    const SheetEdition zk{"QV_docZK", editions::factoring_profile, true};
    for (const bool units : {false, true}) {
        for (int n = 1; n <= (units ? 8 : 12); ++n) {
            SCOPED_TRACE((units ? "units: " : "articles: ") + std::to_string(n));
            const QString no = QStringLiteral("00%1%2").arg(units ? 41 : 40).arg(n, 2, 10, QChar(u'0'));
            std::vector<QVariantMap> lines;
            for (int i = 1; i <= n; ++i) {
                const int code = (i - 1) % 4;
                const double rates[] = {0.0, 5.5, 20.0, 2.1};
                QVariantMap more;
                if (units) more = {{"fac_imm", QStringLiteral("%1").arg(i, 8, 10, QChar(u'0'))}, {"fac_id1", "L1"}};
                lines.push_back(edition_line(no, i, QStringLiteral("REF%1").arg(i), units ? 1 : i % 3 + 1, 10.0 * i,
                                             QString::number(code), rates[code], more));
            }
            document("vente.mdb", fullHeader(no), lines);
            messages.answer(ui::Answer::Yes);  // "Edition avec Entete ? "
            clearRecording();
            print("FAC", no, no, {}, zk.profile());
            EXPECT_EQ(rec().pageCount(rec().documentCount()), 1);
            EXPECT_EQ(recorded_crossings(rec()), QStringList());
            messages.answer(ui::Answer::Yes);
            const std::vector<PdfPage> pages = printPdf(zk, "FAC", no, no);
            checkPages(zk, pages, 1);
            if (pages.empty()) continue;
            for (const char* s : {"NET A PAYER", "Mode de Règlement", "Acompte", "FRANCO", "PORT:"})
                EXPECT_TRUE(pages.back().text().contains(QString::fromUtf8(s))) << s;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Companies, CompanySheets,
                         ::testing::Values(CompanyCase{"QX", "SOCIETE TEST", "QX"}, CompanyCase{"QX", "TAMBRIX", "TAMBRIX"},
                                           CompanyCase{"ZK", "SOCIETE TEST", "ZK"}, CompanyCase{"ZJ", "SOCIETE TEST", "ZJ"},
                                           CompanyCase{"CH", "SOCIETE TEST", "CH"}),
                         [](const ::testing::TestParamInfo<CompanyCase>& info) {
                             return std::string(info.param.label);
                         });

}  // namespace
}  // namespace kv::test
