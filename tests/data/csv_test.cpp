// The shared CSV writer: safe fields, Windows-1252 bytes, CR LF lines.
#include "data/csv.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace csv = kv::data::csv;

namespace {

// The cell is a csv::Cell rather than a string because the kind of value decides the result: the
// text "-12" gets an apostrophe, the number -12.5 does not.
struct FieldCase {
    csv::Cell cell;
    QString expected;
};

TEST(CsvField, TextAndNumbersAreMadeSafe) {
    // The apostrophe goes in before the quoting, so "=A1,B1" becomes "'=A1,B1" inside one pair of
    // quotes, and only a leading sign triggers it: "a=b" stays bare. The double nearest 2.675 lies
    // just below it, so rounding its exact binary value would give 2.67; the expected 2.68 and
    // -2.68 hold the writer to rounding the decimal figure, half away from zero.
    const FieldCase cases[] = {
        {QStringLiteral("Titane"), QStringLiteral("Titane")},
        {QStringLiteral(" 5 "), QStringLiteral(" 5 ")},  // written as stored
        {QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("Vis, plaques"), QStringLiteral("\"Vis, plaques\"")},
        {QStringLiteral("Vis \"spéciale\""), QStringLiteral("\"Vis \"\"spéciale\"\"\"")},
        {QStringLiteral("ligne\nsuite"), QStringLiteral("\"ligne\nsuite\"")},
        {QStringLiteral("a\rb"), QStringLiteral("\"a\rb\"")},
        {QStringLiteral("=SOMME(A1)"), QStringLiteral("'=SOMME(A1)")},
        {QStringLiteral("+33 4 72"), QStringLiteral("'+33 4 72")},
        {QStringLiteral("-12"), QStringLiteral("'-12")},
        {QStringLiteral("@cmd"), QStringLiteral("'@cmd")},
        {QStringLiteral("=A1,B1"), QStringLiteral("\"'=A1,B1\"")},
        {QStringLiteral("a=b"), QStringLiteral("a=b")},
        {csv::Cell::number(-12.5), QStringLiteral("-12.5")},
        {csv::Cell::number(1234.5, 2), QStringLiteral("1234.50")},
        {csv::Cell::number(2.675, 2), QStringLiteral("2.68")},
        {csv::Cell::number(-2.675, 2), QStringLiteral("-2.68")},
        {csv::Cell::number(0), QStringLiteral("0")},
    };
    // EXPECT, not ASSERT, so one failing case does not hide those after it.
    for (const FieldCase& c : cases)
        EXPECT_EQ(csv::format_field(c.cell), c.expected) << c.cell.text.toStdString();
}

TEST(CsvField, SemicolonFormatQuotesOnItsOwnSeparator) {
    const csv::Format f = csv::semicolon_format();
    // With ";" between fields the comma is an ordinary character, which also lets numbers take a
    // decimal comma without quotes.
    EXPECT_EQ(csv::format_field(QStringLiteral("a,b"), f), QStringLiteral("a,b"));
    EXPECT_EQ(csv::format_field(QStringLiteral("a;b"), f), QStringLiteral("\"a;b\""));
    EXPECT_EQ(csv::format_field(csv::Cell::number(2.75, 2), f), QStringLiteral("2,75"));
    // A formatted line carries no line end; CR LF is added when the file is written.
    EXPECT_EQ(csv::format_line({QStringLiteral("x"), csv::Cell::number(1.5, 1)}, f), QStringLiteral("x;1,5"));
}

TEST(CsvEncoding, Windows1252) {
    EXPECT_EQ(csv::encode_windows1252(QStringLiteral("Représentant")), QByteArray("Repr\xE9sentant"));
    // These characters take bytes 0x80 to 0x9F, where Windows-1252 departs from Latin-1, so a
    // plain Latin-1 conversion would fail here. In the expected bytes, a \x escape swallows every
    // hex digit after it: the spaces end each one.
    EXPECT_EQ(csv::encode_windows1252(QStringLiteral("€ œ Œ ’ “ ” … – — ™ Ÿ")),
              QByteArray("\x80 \x9C \x8C \x92 \x93 \x94 \x85 \x96 \x97 \x99 \x9F"));
    EXPECT_EQ(csv::encode_windows1252(QStringLiteral("ÿ à ç ° ²")), QByteArray("\xFF \xE0 \xE7 \xB0 \xB2"));
    // Not in the code page, and the unassigned control codes: "?".
    EXPECT_EQ(csv::encode_windows1252(QStringLiteral("Ω ✓ ") + QChar(0x81)), QByteArray("? ? ?"));
}

TEST(CsvFile, WritesHeaderRowsBytesAndReplaces) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    // Puts a file in place first, so the second write has to replace it, not append to it.
    ASSERT_TRUE(csv::write_file(path, {QStringLiteral("old")}, {}));
    QString error;
    ASSERT_TRUE(csv::write_file(path, {QStringLiteral("code"), QStringLiteral("libelle")},
                                {{QStringLiteral("001"), QStringLiteral("Dépôt, Lyon")},
                                 {QStringLiteral("002"), QString()}},
                                {}, &error));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The null QString of the second row comes out as an empty field, hence "002," with its
    // separator kept. The file is opened without the Text flag so that CR LF is compared as
    // written.
    EXPECT_EQ(f.readAll(), QByteArray("code,libelle\r\n001,\"D\xE9p\xF4t, Lyon\"\r\n002,\r\n"));
}

// An export of many rows: every row in order, its bytes those of its line, the file there only
// once committed; a writer given up after writing leaves the file it would replace as it was.
TEST(CsvFile, ManyRowsAreWrittenWholeAndOnlyAtCommit) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    const csv::Row header{QStringLiteral("code"), QStringLiteral("libellé")};
    QByteArray expected = "code,libell\xE9\r\n";
    std::vector<csv::Row> rows;
    for (int i = 0; i < 20000; ++i) {
        // Quarters are exact in binary, so two decimals involve no rounding: row 1 gives 1,"Plaque
        // n° 1, 12 €",0.25, quoted for its comma.
        rows.push_back({QString::number(i), QStringLiteral("Plaque n° %1, 12 €").arg(i), csv::Cell::number(i / 4.0, 2)});
        // Built from format_line itself, so this checks order, completeness and line ends; the
        // field rules are checked by the tests above.
        expected += csv::encode_windows1252(csv::format_line(rows.back())) + "\r\n";
    }
    {
        csv::FileWriter file(path, header);
        for (const csv::Row& r : rows) file.put(r);
        EXPECT_FALSE(QFile::exists(path));
        QString error;
        ASSERT_TRUE(file.commit(&error)) << error.toStdString();
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), expected);
    // A QFile that is still open cannot be opened again, and the second read must start from the
    // first byte.
    f.close();
    {
        // Leaves its scope without commit; the different header would show in the comparison if
        // any of it reached the file.
        csv::FileWriter abandoned(path, {QStringLiteral("autre")});
        for (const csv::Row& r : rows) abandoned.put(r);
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), expected);
}

TEST(CsvFile, UnwritableFolderIsReportedAndLeavesNothing) {
    QTemporaryDir dir;
    // The folder "absent" is never created, and the writer is expected to fail rather than make
    // it.
    const QString path = dir.filePath(QStringLiteral("absent/out.csv"));
    QString error;
    EXPECT_FALSE(csv::write_file(path, {QStringLiteral("code")}, {}, {}, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("out.csv")));
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
