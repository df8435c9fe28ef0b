// The printed statistics on the recorded page operations, the CSV file and the two text files
// byte for byte, over the company worked by hand.
#include "data/settings.h"
#include "platform/db/db.h"
#include "platform/print/printer.h"
#include "shell/QV_variable.h"
#include "statistics/staedt_build.h"
#include "statistics/staedt_csv.h"
#include "statistics/staedt_files.h"
#include "statistics/staedt_print.h"
#include "statistics/staedt_select.h"
#include "tests/statistics/stat_fixture.h"
#include "tests/editions/pdf_words.h"
#include "tests/support/support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using kv::gv;
namespace st = kv::statistics;
namespace fx = kv::test::stat;
using kv::print::OpKind;

namespace {

// Builds a small worked company, regenerates its work table and compares each output made from it
// with literal expected values. A test picks a statistic kind through select or print, which
// reopen the rows and hand a fresh cursor to the code under test. Printed pages are recorded as
// operations and searched by text and position, CSV and text files are compared as bytes or lines,
// and PDF files are read back from disk. The expected figures are tied together: the same rows
// give the net total 289,70 in the print by client, the print by account and the text listing.
class StatisticsOutputs : public ::testing::Test {
protected:
    // SetUp calls this for JX, and a test may call it again to change company. The work database,
    // the labels and the table are then all replaced together with the installation, so nothing
    // opened for the former company is used. The table is built with kind "1"; a test that needs
    // another build calls regenerate itself.
    void company(const QString& code) {
        inst = std::make_unique<kv::test::Installation>(code, "SOCIETE " + code);
        inst->signIn();
        fx::fill_company(*inst);
        tri = st::open_work_database(gv().chemin_user);
        labels = st::Labels(inst->open("mondrel.mdb"), inst->open("compta.mdb"));
        st::BuildRequest r;
        r.company = code;
        r.kind = "1";
        r.deb = "20240101";
        r.fin = "20250131";
        r.dataFolder = gv().chemin_data;
        st::regenerate(tri, r);
    }
    void SetUp() override { company("JX"); }
    void TearDown() override { kv::test::reset_context(); }

    // Runs the query again on each call, so a statement executed on tri beforehand shows in the
    // rows, while a cursor opened earlier must not be counted on to show it. The cursor is given
    // the address of the member rs, which therefore has to live as long as the cursor does.
    void select(const QString& kind) {
        const st::SelectionQuery q = st::selection_query({}, kind, gv().cod_ste);
        rs = tri.openRecordset(q.sql, q.params);
        cursor = st::StatCursor(&rs);
    }
    // Selects first, so each print starts on a new cursor, then records into a new scope. The
    // returned reference points into that scope: the next call to print replaces the scope and
    // leaves earlier references dangling. An empty title gives the title of the kind, as in
    // "Statistiques par Client Du 01/01/2024 au 31/01/2025".
    const kv::print::Recording& print(const QString& kind, int format = 0, const QString& title = {}) {
        select(kind);
        scope = std::make_unique<kv::print::RecordingScope>();
        st::PrintRequest r{kind, gv().cod_ste, "01/01/2024", "31/01/2025", title, format};
        st::print_statistics(scope->printer(), cursor, labels, r);
        return scope->recording();
    }
    // A text printed at (x, y), or right-aligned on `edge` when edge > 0.
    ::testing::AssertionResult printed(const QString& text, double x, double y, double edge = 0, int page = 0) {
        // Pages count from 1; the default page 0 leaves the page open. The y must match exactly,
        // and x is ignored once an edge is given.
        const auto& rec = scope->recording();
        for (const kv::print::PrintOp& op : rec.opsOf(OpKind::Text, page)) {
            if (op.text != text || op.y != y) continue;
            if (edge == 0 && op.x == x) return ::testing::AssertionSuccess();
            if (edge > 0) {
                // An operation keeps only its left x, so the right end is found by measuring the
                // text again. The printer must first take the font of that very operation, since a
                // figure may be printed smaller than its neighbours and would otherwise measure
                // too wide. The half unit of tolerance absorbs rounding.
                scope->printer().setFontName(op.font.name);
                scope->printer().setFontSize(op.font.size);
                scope->printer().setFontBold(op.font.bold);
                if (std::abs(op.x + scope->printer().textWidth(text) - edge) < 0.5) return ::testing::AssertionSuccess();
            }
        }
        return ::testing::AssertionFailure() << text.toStdString() << " not printed at y " << y;
    }
    static QByteArray bytes(const QString& path) {
        QFile f(path);
        // The marker makes an unreadable file differ from an empty one, and it shows in the
        // failure message. The file is opened without text mode, so its line ends arrive
        // unchanged.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Each line gets its CRLF, the last one included. Latin-1 and Windows-1252 agree on the
    // accented letters used here, but not on characters such as the euro sign, which toLatin1
    // can't encode; an expected line with one would need another conversion.
    static QByteArray w1252(const QStringList& lines) {
        QByteArray out;
        for (const QString& l : lines) out += l.toLatin1() + "\r\n";
        return out;
    }

    // Members are destroyed in reverse order, so the recording, the cursor, the recordset and the
    // database go before the installation they were opened from.
    std::unique_ptr<kv::test::Installation> inst;
    kv::db::Database tri;
    kv::db::Recordset rs;
    st::StatCursor cursor;
    st::Labels labels;
    std::unique_ptr<kv::print::RecordingScope> scope;
};

TEST_F(StatisticsOutputs, PrintByClientHeadingDetailsAndClosingTotal) {
    const auto& rec = print("1");
    EXPECT_EQ(rec.pageCount(), 1);
    EXPECT_TRUE(printed("Statistiques par Client Du 01/01/2024 au 31/01/2025", 20, 0));
    EXPECT_TRUE(printed("Page : ", 10000, 0));
    EXPECT_TRUE(printed("1", 11000, 0));
    EXPECT_TRUE(printed(QString(120, ' '), 0, 300));
    EXPECT_TRUE(printed(QString("Code et Nom du Client").leftJustified(32), 0, 800));
    for (const auto& [h, x] : std::vector<std::pair<QString, double>>{
             {"MT BRUT", 5300}, {"MT NET", 6500}, {"MT ACHAT", 7600}, {"MARGE", 9100}, {" % ", 9900}, {"QTE", 10600}})
        EXPECT_TRUE(printed(h, x, 800)) << h.toStdString();
    EXPECT_TRUE(printed("000101  CLINIQUE DU PARC", 50, 1300));
    EXPECT_TRUE(printed("199,67", 0, 1300, 6000));
    EXPECT_TRUE(printed("169,70", 0, 1300, 7200));
    EXPECT_TRUE(printed("110,00", 0, 1300, 8400));
    EXPECT_TRUE(printed("59,70", 0, 1300, 9600));
    // The percentage is the margin over the net amount: 59,70 / 169,70 = 35,18 %.
    EXPECT_TRUE(printed("35,18", 0, 1300, 10300));
    EXPECT_TRUE(printed("2,00", 0, 1300, 11100));
    // The archived line without purchase price counts 0.
    EXPECT_TRUE(printed("000103  CENTRE SUD", 50, 1900));
    EXPECT_TRUE(printed("0,00", 0, 1900, 8400));
    EXPECT_TRUE(printed("000999  ", 50, 2200));
    // Closing total: box, then the sums of every line.
    const auto boxes = rec.opsOf(OpKind::Box);
    // Stops the test here if boxes are missing, because back() on an empty list is undefined.
    ASSERT_GE(boxes.size(), 3u);
    EXPECT_EQ(boxes.back().y, 2400);
    EXPECT_EQ(boxes.back().y2, 3100);
    // Lines stand 300 apart from y 1300, and the closing total comes 500 under the last one: four
    // clients end at 2200, so the total is at 2700.
    EXPECT_TRUE(printed("TOTAL : ", 50, 2700));
    EXPECT_TRUE(printed("319,67", 0, 2700, 6000));
    EXPECT_TRUE(printed("289,70", 0, 2700, 7200));
    EXPECT_TRUE(printed("132,00", 0, 2700, 8400));
    // The margins are summed line by line: 59,70 + 18,00 + 0,00 + 30,00 = 107,70. Total net less
    // total purchase would give 157,70, because client 000103 has 50,00 net but no purchase price,
    // and its margin counts 0.
    EXPECT_TRUE(printed("107,70", 0, 2700, 9600));
    // Worked from the totals, 107,70 / 289,70, and not as an average of the percentages above.
    EXPECT_TRUE(printed("37,18", 0, 2700, 10300));
    EXPECT_TRUE(printed("7,00", 0, 2700, 11100));
    EXPECT_EQ(rec.opsOf(OpKind::EndDoc).size(), 1u);
}

TEST_F(StatisticsOutputs, PrintOfTwoLevelKindsOneGroupPerPage) {
    const auto& rec = print("10");
    EXPECT_EQ(rec.pageCount(), 2);
    // Clients without a representative form a group of their own under code 000, which sorts
    // before R01. In two-level kinds the 120-character cell at y 300, blank in the print by
    // client, holds the group's heading.
    EXPECT_TRUE(printed(QString("représentant : 000  Inconnu").leftJustified(120), 0, 300, 0, 1));
    EXPECT_TRUE(printed("000102  HOPITAL NORD", 50, 1300, 0, 1));
    EXPECT_TRUE(printed("TOTAL : ", 50, 2100, 0, 1));
    // Each page totals its own group: 30,00 + 40,00 = 70,00 here and 169,70 + 50,00 = 219,70 on
    // page 2, together the 289,70 of the whole selection.
    EXPECT_TRUE(printed("70,00", 0, 2100, 7200, 1));
    EXPECT_TRUE(printed(QString("représentant : R01  DUPONT").leftJustified(120), 0, 300, 0, 2));
    EXPECT_TRUE(printed("219,70", 0, 2100, 7200, 2));
    EXPECT_TRUE(printed("2", 11000, 0, 0, 2));  // the printer's page number runs on
}

TEST_F(StatisticsOutputs, PrintByAccountShowsTheRateOfEachCode) {
    print("98");
    EXPECT_TRUE(printed("Montant", 6500, 800));
    EXPECT_TRUE(printed("000000000 - VENTES A IMPUTER - tva : 5.5 %", 50, 1300));
    EXPECT_TRUE(printed("30,00", 0, 1300, 7200));
    EXPECT_TRUE(printed("000000000 - VENTES A IMPUTER - tva : 20 %", 50, 1600));
    // Code 2 alone: 180,00 - 100,00 + 50,00 = 130,00. One account gives a line per tva code, so
    // the next line can carry the same text and rate and still be a separate line, for code 3.
    EXPECT_TRUE(printed("130,00", 0, 1600, 7200));
    EXPECT_TRUE(printed("000000000 - VENTES A IMPUTER - tva : 20 %", 50, 1900));  // code 3, no row: 2024
    EXPECT_TRUE(printed("706100000 - Compte inconnu - tva : 20 %", 50, 2200));
    EXPECT_TRUE(printed("289,70", 0, 2700, 7200));
}

TEST_F(StatisticsOutputs, PrintClientFamilyInvoiceAndCompanyColumns) {
    // SetUp has already prepared JX; this replaces it, since the columns and decimals checked here
    // depend on the company code.
    company("QX");
    print("52", 0);
    EXPECT_TRUE(printed("GEN   GENOU", 50, 1400));
    EXPECT_TRUE(printed("000001", 4000, 1600));
    EXPECT_TRUE(printed("99,67", 0, 1600, 6000));  // the invoice line shows the gross for QX
    EXPECT_TRUE(printed("GEN   GENOU", 50, 1900));  // family total in its box
    EXPECT_EQ(scope->recording().findText("MT BRUT"), nullptr);
    EXPECT_EQ(scope->recording().findText("199,67"), nullptr);  // no gross on detail or total lines
    company("CH");
    print("1", 1);
    EXPECT_TRUE(printed("110,000", 0, 1300, 8400));  // three decimals for CH
    EXPECT_TRUE(printed("PU/NET", 11700, 800));
    EXPECT_TRUE(printed("84,85", 0, 1300, 12500));  // 169.70 / 2
    EXPECT_EQ(scope->recording().opsOf(OpKind::Line).size(), 8u);
}

TEST_F(StatisticsOutputs, PrintOfTheLppFormat) {
    company("JX");
    st::BuildRequest r{"JX", "5", "20240101", "20250131", gv().chemin_data, {}};
    // The table from company() was built for kind "1", so it is made again with the kind that is
    // printed next.
    st::regenerate(tri, r);
    print("5", 2);
    EXPECT_TRUE(printed("A100  LIB A100", 50, 1300));
    EXPECT_TRUE(printed("3101234", 0, 1300, 12500));
    EXPECT_TRUE(printed("263,75", 0, 1300, 13500));
    EXPECT_TRUE(printed("PVTTC LPP", 12800, 800));
}

TEST_F(StatisticsOutputs, CsvFileByteForByte) {
    select("1");
    const QString path = st::csv_path(gv().chemin_user, QDate(2026, 3, 15));
    EXPECT_TRUE(path.endsWith("/Statistiques_20260315.csv"));
    ASSERT_TRUE(st::write_statistics_csv(path, cursor, labels, "1"));
    // Writing walks the selection to its end; a caller that wants the rows again has to rewind or
    // select anew.
    EXPECT_TRUE(cursor.eof());
    const QString blank40 = QString(40, ' ');
    // One line per row of the table, without grouping, so the invoice and the credit note of
    // article A100 stay apart. Texts are padded to fixed widths, and figures drop trailing zeros
    // (89,7 and not 89,70). The credit note's percentage is positive, -40 / -100 = 40. The
    // archived row without purchase price leaves purchase, margin and percentage empty, where the
    // print shows 0,00.
    const QStringList lines = {
        st::csv_header("1"),
        "2024;03;000001;A100         ;000000000;2;HAN;" + QString("LIB A100").leftJustified(40) + ";;         2;       120;"
        "       200;;180       ;;60        ;;" + QString("CLINIQUE DU PARC").leftJustified(30) + ";" +
            QString("PARIS").leftJustified(25) + ";002;H01; DR MARTIN;33,33     ;R01; DUPONT;000000;Inconnu;75;",
        "2024;03;000001;B200         ;000000000;3;GEN;" + QString("LIB B200").leftJustified(40) + ";;         1;        50;"
        "     99,67;;89,7      ;;39,7      ;;" + QString("CLINIQUE DU PARC").leftJustified(30) + ";" +
            QString("PARIS").leftJustified(25) + ";002;H01; DR MARTIN;44,26     ;R01; DUPONT;000000;Inconnu;75;",
        "2025;01;000001;A100         ;000000000;2;HAN;" + QString("LIB A100").leftJustified(40) + ";;        -1;       -60;"
        "      -100;;-100      ;;-40       ;;" + QString("CLINIQUE DU PARC").leftJustified(30) + ";" +
            QString("PARIS").leftJustified(25) + ";002;H01; DR MARTIN;40        ;R01; DUPONT;000000;Inconnu;75;",
        "2024;03;000002;C300         ;000000000;1;000;" + QString("LIB C300").leftJustified(40) + ";;         3;        12;"
        "        30;;30        ;;18        ;;" + QString("HOPITAL NORD").leftJustified(30) + ";" +
            QString("LYON").leftJustified(25) + ";001;000; Inconnu;60        ;000; Inconnu;000012;ORTHO IMPLANTS SA;69;",
        "2023;01;000040;B200         ;000000000;2;GEN;" + QString("LIB B200").leftJustified(40) + ";;         1;;"
        "        50;;50        ;;;;" + QString("CENTRE SUD").leftJustified(30) + ";" +
            QString("MARSEILLE").leftJustified(25) + ";002;000; Inconnu;;R01; DUPONT;000000;Inconnu;13;",
        "2024;01;000003;ZZZ          ;706100000;2;000;" + QString("LIB ZZZ").leftJustified(40) + ";;         1;        10;"
        "        40;;40        ;;30        ;;" + QString().leftJustified(30) + ";" + QString().leftJustified(25) +
            ";000;000; Inconnu;75        ;000; Inconnu;000000;Inconnu;00;",
    };
    (void)blank40;
    EXPECT_EQ(bytes(path), w1252(lines));
    // Repeats the comparison line by line so that a failure names the line that differs. The split
    // yields one extra empty element after the last CRLF, hence the bound on both sizes.
    const QStringList got = QString::fromLatin1(bytes(path)).split("\r\n");
    for (int i = 0; i < lines.size() && i < got.size(); ++i) EXPECT_EQ(got[i], lines[i]) << i;
    EXPECT_TRUE(st::csv_header("1").startsWith("Annee;mois;NumFact;Reference;Imputation;tva;"));
    EXPECT_TRUE(st::csv_header("5").endsWith("Nom fournisseur;dept;lpp;pv lpp;"));
}

TEST_F(StatisticsOutputs, CsvQuotesASeparatorAndDisarmsAFormula) {
    // Changes the built table before select opens it, so that the cursor reads the new
    // designations.
    tri.execute("UPDATE statd SET sta_li1 = 'VIS; 4,5 MM', sta_li2 = '=SOMME(A1)' WHERE sta_ref = 'ZZZ'");
    select("2");
    cursor.first();
    while (!cursor.eof() && cursor.text(kv::statistics::F::ref) != "ZZZ") cursor.next();
    const QString line = st::csv_line(cursor, labels, "2");
    // The quotes go round the field after it is padded to 40, so the blanks stand inside them.
    // Unquoted, the semicolon in the text would start a new column and shift the rest of the line.
    EXPECT_TRUE(line.contains(";\"" + QString("VIS; 4,5 MM").leftJustified(40) + "\";")) << line.toStdString();
    // The apostrophe comes in front of the padded text, which makes the field 41 characters long;
    // with it a spreadsheet does not take the leading equals sign as the start of a formula.
    EXPECT_TRUE(line.contains(";'" + QString("=SOMME(A1)").leftJustified(40) + ";")) << line.toStdString();
}

TEST_F(StatisticsOutputs, TextFilesByClientByteForByte) {
    select("1");
    const QString folder = gv().chemin_app;
    st::write_text_files(cursor, labels, {"1", "01/01/2024", "31/01/2025", folder});
    const QString sep(112, '_');
    const QString heading = QString("Code et Nom du Client").leftJustified(50) +
                            ",   MT BRUT,      MT NET,    MT ACHAT,       MARGE,    %   ,   QTE    ,";
    // Figures in these files use a decimal point, unlike the print and the CSV file, because here
    // the comma separates the fields.
    auto detail = [](const QString& label, const char* values) { return label.leftJustified(50) + "," + values; };
    const QStringList d = {
        detail("000101  CLINIQUE DU PARC", "    199.67,      169.70,      110.00,       59.70,   35.18,      2.00,"),
        detail("000102  HOPITAL NORD", "     30.00,       30.00,       12.00,       18.00,   60.00,      3.00,"),
        detail("000103  CENTRE SUD", "     50.00,       50.00,        0.00,        0.00,    0.00,      1.00,"),
        detail("000999", "     40.00,       40.00,       10.00,       30.00,   75.00,      1.00,"),
    };
    // CASTAT.TXT is the listing to read, with title, period, rules and total, and it ends with a
    // line holding one blank. CADATA.TXT has the same heading and detail lines and nothing else.
    QStringList castat = {"   ,Statistiques par Client", "   , Du 01/01/2024 au 31/01/2025", sep, heading, sep};
    castat << d << sep
           << detail("TOTAL : ", "    319.67,      289.70,      132.00,      107.70,   37.18,      7.00,") << sep << " ";
    EXPECT_EQ(bytes(folder + "/CASTAT.TXT"), w1252(castat));
    EXPECT_EQ(bytes(folder + "/CADATA.TXT"), w1252(QStringList{heading} + d));
}

TEST_F(StatisticsOutputs, TextFilesByClientAndArticle) {
    select("5");
    const st::TextFiles f = st::compose_text_files(cursor, labels, {"5", "01/01/2024", "31/01/2025", "."});
    const QStringList castat = f.castat.split("\r\n");
    EXPECT_EQ(castat[0], "      ,Statistiques par Client/Articles");
    EXPECT_EQ(castat[3], "    , Client : 000101 CLINIQUE DU PARC");
    EXPECT_EQ(castat[5], "Client       ," + QString("Code et Libellé Article").leftJustified(50) +
                             ",   MT BRUT,      MT NET,    MT ACHAT,       MARGE,    %   ,   QTE    ,");
    // The invoice and the credit note of A100 merge into one line: gross 200 - 100 = 100, net 180
    // - 100 = 80, purchase 120 - 60 = 60, so the margin is 20, or 25 % of net, and the quantity 2
    // - 1 = 1.
    EXPECT_EQ(castat[7], "000101," + QString("A100  LIB A100").leftJustified(50) +
                             ",    100.00,       80.00,       60.00,       20.00,   25.00,      1.00,");
    EXPECT_EQ(castat[10], "000101," + QString("TOTAL : ").leftJustified(50) +
                              ",    199.67,      169.70,      110.00,       59.70,   35.18,      2.00,");
    const QStringList cadata = f.cadata.split("\r\n");
    EXPECT_EQ(cadata[0], "Client,Nom du client ," + QString("Code et Libellé Article").leftJustified(50) +
                             ",   MT BRUT,      MT NET,    MT ACHAT,       MARGE,    %   ,   QTE    ,");
    // Every data line repeats the client's code and name, so it can be read without the group
    // heading that the listing relies on.
    EXPECT_EQ(cadata[1], "000101," + QString("CLINIQUE DU PARC").leftJustified(40) + "," +
                             QString("A100  LIB A100").leftJustified(50) +
                             ",    100.00,       80.00,       60.00,       20.00,   25.00,      1.00,");
    EXPECT_EQ(cadata.size(), 1 + 5 + 1);  // heading once, five details, the last line end
}

TEST_F(StatisticsOutputs, TextFileFieldTooNarrowFails) {
    // With two decimals this net amount takes 15 characters, while the net column holds 12.
    // Composing must throw rather than cut the figure or push the later columns aside.
    tri.execute("UPDATE statd SET sta_net = 123456789012 WHERE sta_ref = 'ZZZ'");
    select("1");
    EXPECT_THROW(st::compose_text_files(cursor, labels, {"1", "", "", "."}), st::TextFileError);
}

}  // namespace

namespace {

TEST_F(StatisticsOutputs, PrintToAPdfFile) {
    for (const auto& [kind, format] : std::vector<std::pair<QString, int>>{{"10", 0}, {"52", 0}, {"1", 1}}) {
        select(kind);
        const QString path = QDir::tempPath() + "/korvalis-statistiques-" + kind + ".pdf";
        auto pdf = kv::print::Printer::makePdf(path);
        // Orientation is set by the caller and has to suit the format: portrait (1) for format 0,
        // landscape (2) for format 1.
        pdf->setOrientation(format == 0 ? 1 : 2);
        st::print_statistics(*pdf, cursor, labels, {kind, "JX", "01/01/2024", "31/01/2025", {}, format});
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << kind.toStdString();
        EXPECT_TRUE(f.read(5) == "%PDF-");
    }
}

}  // namespace

namespace {

TEST_F(StatisticsOutputs, PrintPagesBreakAfterTheirLastDetailLine) {
    // Replaces the worked rows with fifty clients of one row each, so that page breaks depend on
    // the line count alone.
    tri.execute("DELETE FROM statd");
    for (int c = 1; c <= 50; ++c)
        fx::insert(tri, "statd", {{"sta_clt", QString("%1").arg(c, 6, 10, QChar('0'))}, {"sta_nom", "C"},
                                  {"sta_ref", "R"}, {"sta_net", 10.0}, {"sta_brut", 12.0}, {"sta_qte", 1.0}});
    const auto& rec = print("1", 0);
    EXPECT_EQ(rec.pageCount(), 2);
    // 1300 + 44 × 300 = 14500 is the 45th line. In landscape the 31st and last line falls at 1300
    // + 30 × 300 = 10300.
    EXPECT_TRUE(printed("000045  C", 50, 14500, 0, 1));  // 45 lines on a portrait page
    EXPECT_TRUE(printed("000046  C", 50, 1300, 0, 2));
    EXPECT_TRUE(printed("Page : ", 10000, 0, 0, 2));
    // Page 2 holds clients 46 to 50, the last at y 2500, so the total stands at 3000. It sums both
    // pages: 50 × 10,00.
    EXPECT_TRUE(printed("500,00", 0, 3000, 7200, 2));  // closing total after the 5th line
    // This call frees the recording behind rec, which must not be read from here on.
    print("1", 1);
    EXPECT_TRUE(printed("000031  C", 50, 10300, 0, 1));  // 31 lines on a landscape page
    EXPECT_TRUE(printed("000032  C", 50, 1300, 0, 2));
    // Two levels: a group that fills a page goes on under its heading again.
    const auto& two = print("5", 1);
    // A new group starts a new page, so fifty clients with one article each take fifty pages,
    // although each page has a single line.
    EXPECT_EQ(two.pageCount(), 50);
    EXPECT_TRUE(printed(QString("Client : 000050 C").leftJustified(120), 0, 300, 0, 50));
}

}  // namespace

namespace {

// A figure too wide for its column prints smaller, still right on its edge, never across the
// rule before it; the usual figures keep their size.
TEST_F(StatisticsOutputs, WideFiguresStayBetweenTheColumnRules) {
    // The row ZZZ is the only one of client 000999, so both amounts appear unchanged on its line.
    // They differ from the column totals, which keeps the search by text from finding the wrong
    // place.
    tri.execute("UPDATE statd SET sta_brut = 98765432.10, sta_net = 12.5 WHERE sta_ref = 'ZZZ'");
    const auto& rec = print("1", 1);
    // The rule is the x of the vertical line left of the column, and the edge is where its figures
    // end on the right.
    struct Case {
        const char* text;
        double rule, edge;
        bool smaller;
    };
    for (const Case& c : {Case{"98765432,10", 5000, 6000, true}, Case{"12,50", 6200, 7200, false}}) {
        const kv::print::PrintOp* op = rec.findText(c.text);
        ASSERT_NE(op, nullptr) << c.text;
        EXPECT_GT(op->x, c.rule) << c.text;
        // The operation's own y is passed back, so this checks the right edge alone. A shrunk
        // figure has to meet the same edge as one in the usual size 8.
        EXPECT_TRUE(printed(c.text, op->x, op->y, c.edge)) << c.text;
        EXPECT_EQ(op->font.size < 8, c.smaller) << c.text;
    }
    // The next text of the line is printed in the line's own size.
    const kv::print::PrintOp* next = rec.findTextContaining("000999");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->font.size, 8);
}

}  // namespace

namespace {

// A reference, a designation and a client's name of wide capitals, beside a line of short
// texts, printed to a PDF file by reference, by client and by client and reference: each text
// whole before the first figure's rule, no word over another, the next line under its last row.
TEST_F(StatisticsOutputs, WideCapitalsStayBeforeTheFirstFigureRule) {
    // The lengths 13, 40 and 30 are the widths to which the CSV file pads the reference, the
    // designation and the client's name, so these texts fill their fields.
    const QString ref(13, u'W'), li1(40, u'W'), nom(30, u'W');
    fx::insert(tri, "statd", {{"sta_clt", "000998"}, {"sta_nom", nom}, {"sta_ref", ref}, {"sta_li1", li1},
                              {"sta_net", 10.0}, {"sta_brut", 12.0}, {"sta_qte", 1.0}});
    // Both keys sort after the wide ones, 000999 after 000998 and WX0002 after the run of W, so
    // this row comes next in the prints by client and by reference.
    fx::insert(tri, "statd", {{"sta_clt", "000999"}, {"sta_nom", "CLINIQUE DU LAC"}, {"sta_ref", "WX0002"},
                              {"sta_li1", "CUPULE"}, {"sta_net", 20.0}, {"sta_brut", 22.0}, {"sta_qte", 2.0}});
    struct Case {
        const char* kind;
        QString wide;   // the wide text of the line
        QString next;   // the first word of the line under it
    };
    for (const Case& c : {Case{"2", li1, "WX0002"}, Case{"1", nom, "000999"}, Case{"5", li1, "WX0002"}}) {
        SCOPED_TRACE(c.kind);
        select(c.kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("statistiques.pdf");
        {
            // The inner block destroys the printer before the file is parsed below.
            auto pdf = kv::print::Printer::makePdf(path);
            pdf->setOrientation(1);
            st::print_statistics(*pdf, cursor, labels, {c.kind, "JX", "01/01/2024", "31/01/2025", {}, 0});
        }
        const std::vector<kv::test::PdfPage> pages = kv::test::pdf_pages(path);
        ASSERT_FALSE(pages.empty());
        // The helpers return the offending words, so comparing with an empty list puts them in the
        // failure message.
        EXPECT_EQ(kv::test::pdf_overlaps(pages), QStringList());
        EXPECT_EQ(kv::test::pdf_outside(pages), QStringList());
        EXPECT_TRUE(kv::test::pdf_whole(pages, c.wide)) << c.wide.toStdString();
        // The first figure's rule, from the table's top down (1/8 inch in).
        const double rule = 5000 / 20.0 + 9, top = 500 / 20.0 + 9;
        for (const kv::test::PdfPage& page : pages) {
            double lastWide = 0, next = 0;
            for (const kv::test::PdfWord& w : page.words) {
                // Words above the table, such as the title, may cross this x, so only those below
                // its top are held to it.
                if (w.box.top() > top) EXPECT_FALSE(w.box.left() < rule && w.box.right() > rule) << w.text.toStdString();
                // A wide text may be broken over several rows. Any run of more than three W counts
                // as a piece of it, and the lowest bottom marks its last row.
                if (w.text.size() > 3 && w.text == QString(w.text.size(), u'W')) lastWide = std::max(lastWide, w.box.bottom());
                if (w.text == c.next) next = w.box.top();
            }
            // Both values are reset for each page, so the check applies only where the wide text
            // and the following line share one. In kind "5" the two clients have separate pages.
            // One point of overlap between the boxes is tolerated.
            if (lastWide > 0 && next > 0) EXPECT_GT(next, lastWide - 1);
        }
    }
}

}  // namespace
