/*
 * Checks the daily article extraction by writing a real file from temporary databases and
 * comparing its bytes. Tests insert rows with the fixture helpers, then extract() opens a
 * recordset, hands it to write_article_extraction and cuts the result into lines, while written
 * and bytes keep the row count and raw content for further checks. The company name picks the
 * shape: TAMBRIX gives 32 columns with codes looked up in other tables, SOCIETE TEST gives 12
 * price columns. Rows have to be in place before extract() runs, since it reads the tables at that
 * moment.
 */
#include "master/artlist_extract.h"
#include "data/schema.h"
#include "tests/master/artlist_fixture.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kv::master;
namespace fx = kv::test::artlist;

namespace {

// Turns expected text into the one-byte-per-character form found in the file, so that literals
// with accents can be compared with raw lines.
QByteArray cp1252(const QString& s) {
    return kv::data::csv::encode_windows1252(s);
}

class ArticleExtraction : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
        // folder.
        ASSERT_TRUE(dir.isValid());
        mondrel = kv::data::create_database(dir.filePath("mondrel.mdb"),
                                            *kv::data::registry().database("mondrel.mdb"));
        fouach = kv::data::create_database(dir.filePath("fouach.mdb"),
                                           *kv::data::registry().database("fouach.mdb"));
        // The date is fixed, so the file is Extraction_Article_20260305.csv whatever day the tests
        // run.
        path = extraction_file_path(dir.path(), QDate(2026, 3, 5));
    }

    // Writes the file from every article by reference and returns its lines (CR LF removed).
    QList<QByteArray> extract(const QString& company) {
        // The order by reference decides which article lands on which line, and the tests pick
        // lines by index.
        auto rs = mondrel.openRecordset("SELECT * FROM strarticle ORDER BY art_ref");
        // The writer receives the recordset on its last row, so all the articles come out only if
        // it goes back to the first one itself.
        rs.moveLast();
        QString error;
        written = write_article_extraction(rs, company, mondrel, fouach, path, &error);
        // EXPECT rather than ASSERT, because the fatal macros can't be used in a function that
        // returns a value.
        EXPECT_GE(written, 0) << error.toStdString();
        QFile f(path);
        // Opened without the Text flag, so CR LF reaches the checks unconverted on every platform.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
        // The loop below keeps only what ends in CR LF and would silently drop an unfinished tail,
        // so the ending is checked first.
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QList<QByteArray> lines;
        // Cuts on the CR LF pair alone, so a lone LF inside a quoted field stays in its line. With
        // "ab", CR LF, "cd", CR LF, the cuts fall at 2 and 6, and the search from 8 returns -1 and
        // ends the loop.
        for (qsizetype from = 0, end; (end = bytes.indexOf("\r\n", from)) >= 0; from = end + 2)
            lines << bytes.mid(from, end - from);
        return lines;
    }

    // Declared before the databases because members are destroyed in reverse order: the databases
    // go first, then the folder holding their files is deleted.
    QTemporaryDir dir;
    kv::db::Database mondrel, fouach;
    QString path;
    QByteArray bytes;
    int written = 0;
};

TEST(ArticleExtractionRules, PathShapeAndDates) {
    // The folder is given once with a final slash and once without; both have to give exactly one
    // separator before the file name.
    EXPECT_EQ(extraction_file_path("/home/u/admin/", QDate(2026, 3, 5)),
              "/home/u/admin/Extraction_Article_20260305.csv");
    EXPECT_EQ(extraction_file_path("/home/u/admin", QDate(2026, 12, 31)),
              "/home/u/admin/Extraction_Article_20261231.csv");
    EXPECT_TRUE(uses_regulatory_extraction("TAMBRIX"));
    // The company name is compared exactly: another case or one extra space on either side falls
    // back to the price shape.
    for (const char* other : {"tambrix", "TAMBRIX ", " TAMBRIX", "SOCIETE"})
        EXPECT_FALSE(uses_regulatory_extraction(other)) << other;
    // Day/month/year becomes year/month/day. An untouched input mask, an empty text and a date
    // without leading zeros all give an empty column instead of a partly converted date.
    const std::pair<const char*, const char*> dates[] = {{"05/03/2024", "2024/03/05"},
                                                         {"31/12/1999", "1999/12/31"},
                                                         {"__/__/____", ""},
                                                         {"", ""},
                                                         {"5/3/2024", ""}};
    for (const auto& [in, out] : dates) EXPECT_EQ(extraction_date(in), out) << in;
    EXPECT_EQ(price_extraction_header().size(), 12u);
    EXPECT_EQ(regulatory_extraction_header().size(), 32u);
}

TEST_F(ArticleExtraction, PriceShapeBytes) {
    // 2.675 has no exact binary form and is stored slightly below that value, so plain two-decimal
    // formatting would give 2.67. The expected 2.68 holds the writer to rounding the decimal value
    // as typed.
    fx::add_article(mondrel, "A1",
                    {{"art_lpp", "3101234"},
                     {"art_pv1", 12.5},
                     {"art_tva", "1"},
                     {"art_ttc", 2.675},
                     {"art_fam", "HAN"},
                     {"art_sfam", "W01"},
                     {"art_cpt", "70700550"},
                     {"art_cpte", "70701000"},
                     {"art_cptm", "70700800"},
                     {"art_li1", "TIGE, FEMORALE"},
                     {"art_li2", "=1+1"}});
    // A stored zero price has to print as 0.00, unlike the missing prices of C3, which leave their
    // columns empty.
    fx::add_article(mondrel, "B2", {{"art_pv1", 1234.567}, {"art_ttc", 0.0}, {"art_li1", "CUPULE \"DM\""}});
    fx::add_article(mondrel, "C3", {{"art_li1", "NE\nUF"}});  // no prices stored
    const auto lines = extract("SOCIETE TEST");
    ASSERT_EQ(lines.size(), 4);
    // The line break inside the label is kept and the field is quoted. The 1 and the 000 come from
    // the defaults of add_article, not from this test's fields.
    EXPECT_EQ(lines[3], "C3,,,1,,000,,,,,\"NE\nUF\",");
    EXPECT_EQ(lines[0],
              cp1252("Reference,Code LPP,Prix HT,TVA,Prix TTC,Famille,sous-famille,vente,export,monaco,"
                     "Désignation,Libellé 2"));
    // A comma in a value forces quotes around it, and a leading equals sign gets an apostrophe in
    // front, so a spreadsheet reads text and not a formula.
    EXPECT_EQ(lines[1],
              "A1,3101234,12.50,1,2.68,HAN,W01,70700550,70701000,70700800,\"TIGE, FEMORALE\",'=1+1");
    // Quotes inside a value are doubled and the whole field is quoted, while 1234.567 is rounded
    // to two decimals with no thousands separator.
    EXPECT_EQ(lines[2], "B2,,1234.57,1,0.00,000,,,,,\"CUPULE \"\"DM\"\"\",");
    // The count covers articles only; the header makes the fourth line.
    EXPECT_EQ(written, 3);
    // No byte-order mark; "é" is one byte.
    EXPECT_TRUE(bytes.startsWith("Reference,"));
    // In UTF-8 the accent would take two bytes, C3 A9. The hex escape ends before the s, which is
    // not a hexadecimal digit.
    EXPECT_TRUE(bytes.contains("D\xE9signation"));
}

TEST_F(ArticleExtraction, RegulatoryShapeWithoutManufacturingRecord) {
    // No strfabrique, strfournis or strparam row is added, so this shows the fallbacks: both
    // states become O, and the codes 000099, 000 and 0 are written as they stand. The distributor
    // 000000 leaves its column empty.
    fx::add_article(mondrel, "N1",
                    {{"art_li1", "VIS"},
                     {"art_fou", "000099"},
                     {"art_distri", "000000"},
                     {"art_fab", "000"},
                     {"art_typste", "0"},
                     {"art_res", 120.5},
                     {"art_aig", "K"}});
    const auto lines = extract("TAMBRIX");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("Reference,Etat achat,Etat vente,FR_libelle_1,"));
    EXPECT_TRUE(lines[0].contains("Arret reference,Distributeur,Equivalent,Mat\xE9riaux_1"));
    EXPECT_TRUE(lines[0].endsWith("N\xB0 CDC,P.Achat,Prix LPP,Famille, Suivi O/N,type sterilisation"));
    // A plain split on commas works only because no value in these rows contains one; a quoted
    // field would be cut in two.
    const QList<QByteArray> cols = lines[1].split(',');
    // Stops on a wrong column count, before the whole-row comparison that would then show shifted
    // values.
    ASSERT_EQ(cols.size(), 32);
    const QList<QByteArray> expected = {"N1", "O", "O",   "VIS",    "", "",  "",      "",    "",  "", "0",
                                        "",   "",  "",    "",       "", "",  "",      "",    "",  "", "",
                                        "",   "",  "000", "000099", "", "0", "120.5", "000", "K", "0"};
    EXPECT_EQ(cols, expected);
}

TEST_F(ArticleExtraction, RegulatoryShapeLooksEverythingUp) {
    fx::add_article(mondrel, "F1",
                    {{"art_li1", "TIGE"},
                     {"art_li2", "L2"},
                     {"art_li3", "L3"},
                     {"art_li1a", "STEM"},
                     {"art_li2a", "E2"},
                     {"art_li3a", "E3"},
                     {"art_nho", "CE0123"},
                     {"art_distri", "000007"},
                     {"art_refeq", "EQ1"},
                     {"art_fab", "Q01"},
                     {"art_fou", "000012"},
                     {"art_res", 99.0},
                     {"art_fam", "HAN"},
                     {"art_aig", "O"},
                     {"art_typste", "E"}});
    // With this row the states come from it, N for purchase and R for sale, instead of the O used
    // without one. The unfilled stop date becomes an empty column, while the single space for N°
    // CDC is kept as a space.
    fx::insert(mondrel, "strfabrique",
               {{"fab_art", "F1"},
                {"fab_gmdn", "12345"},
                {"fab_datansm", "01/02/2023"},
                {"fab_datarret", "__/__/____"},
                {"fab_memospec", " "},
                {"fab_memocarto", " "},
                {"fab_memoexi", " "},
                {"fab_refcdc", " "},
                {"fab_refcontrat", " "},
                {"fab_datce", "05/03/2024"},
                {"fab_datexpce", "31/12/2028"},
                {"fab_noce", "CE99"},
                {"fab_vente", "R"},
                {"fab_achat", "N"},
                {"fab_cdm", "2B"}});
    // Only five material columns exist, filled in insertion order: the sixth and seventh codes are
    // dropped. ZZZ has no label and is written as a code, and the empty code still takes its
    // column, so CO lands in the fourth.
    const char* codes[] = {"TI", "ZZZ", "", "CO", "PE", "TI", "CO"};  // seven materials
    for (const char* c : codes) fx::insert(mondrel, "strmateriaux", {{"mat_ref", "F1"}, {"mat_code", c}});
    // A label is found by list letter and code together: J with TI gives TITANE, for example, and
    // M with 2B gives Classe IIb.
    const std::tuple<const char*, const char*, const char*> labels[] = {
        {"M", "2B", "Classe IIb"},     {"J", "TI", "TITANE"},        {"J", "CO", "CHROME COBALT"},
        {"J", "PE", "POLYETHYLENE"},   {"Q", "Q01", "FABRICANT UN"}, {"A", "HAN", "HANCHE"},
        {"T", "E", "OXYDE D'ETHYLENE"}};
    for (const auto& [list, code, label] : labels)
        fx::insert(mondrel, "strparam", {{"cod_par", list}, {"num_par", code}, {"lib_par", label}});
    fx::insert(mondrel, "strclient",
               {{"clt_cod", "000007"}, {"clt_nom", "CLINIQUE DU PARC"}, {"clt_zone", "000"}});
    fx::insert(mondrel, "strfournis", {{"fou_cod", "000012"}, {"fou_nom", "ORTHO IMPLANTS SA"}});
    // Two purchase prices exist for F1. The expected 45.25 is that of the article's own supplier
    // 000012, not the lower 40 of 000013.
    fx::insert(fouach, "strfouach", {{"fouach_ref", "F1"}, {"fouach_fou", "000012"}, {"fouach_pa", 45.25}});
    fx::insert(fouach, "strfouach", {{"fouach_ref", "F1"}, {"fouach_fou", "000013"}, {"fouach_pa", 40.0}});

    const auto lines = extract("TAMBRIX");
    ASSERT_EQ(lines.size(), 2);
    const QList<QByteArray> cols = lines[1].split(',');
    ASSERT_EQ(cols.size(), 32);
    // Numbers here take no fixed decimals, so 99.0 is written as 99, where the price shape would
    // give 99.00.
    const QList<QByteArray> expected = {"F1",
                                        "N",
                                        "R",
                                        "TIGE",
                                        "L2",
                                        "L3",
                                        "STEM",
                                        "E2",
                                        "E3",
                                        "CE99",
                                        "Classe IIb",
                                        "CE0123",
                                        "2028/12/31",
                                        "12345",
                                        "2024/03/05",
                                        "2023/02/01",
                                        "",
                                        "CLINIQUE DU PARC",
                                        "EQ1",
                                        "TITANE",
                                        "ZZZ",
                                        "",
                                        "CHROME COBALT",
                                        "POLYETHYLENE",
                                        "FABRICANT UN",
                                        "ORTHO IMPLANTS SA",
                                        " ",
                                        "45.25",
                                        "99",
                                        "HANCHE",
                                        "O",
                                        "OXYDE D'ETHYLENE"};
    EXPECT_EQ(cols, expected);
}

// Both runs share one path. The second has to replace the content: appending would leave 3 + 2 = 5
// lines instead of 2.
TEST_F(ArticleExtraction, SecondRunOfTheDayReplacesTheFile) {
    fx::add_article(mondrel, "A1");
    fx::add_article(mondrel, "A2");
    EXPECT_EQ(extract("SOCIETE").size(), 3);
    mondrel.execute("DELETE FROM strarticle WHERE art_ref = 'A2'");
    EXPECT_EQ(extract("SOCIETE").size(), 2);
}

TEST_F(ArticleExtraction, MissingFolderWritesNothing) {
    fx::add_article(mondrel, "A1");
    auto rs = mondrel.openRecordset("SELECT * FROM strarticle");
    // The absent folder is never created, so opening the file has to fail. The writer reports this
    // with -1 and an error text and must not create the folder itself.
    const QString bad = QDir(dir.path()).filePath("absent/Extraction_Article_20260305.csv");
    QString error;
    EXPECT_EQ(write_article_extraction(rs, "SOCIETE", mondrel, fouach, bad, &error), -1);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(bad));
}

}  // namespace
