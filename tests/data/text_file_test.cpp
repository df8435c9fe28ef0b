// The one reader of outside text files: Windows-1252 unless the file is UTF-8, lines by CR LF
// or LF, an unreadable line named with its file and number; lines counted without reading.
#include "data/csv.h"
#include "data/text_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace data = kv::data;

namespace {

TEST(TextFile, DecodedAsTheFileIsWritten) {
    struct Case {
        const char* what;
        QByteArray bytes;
        bool utf8;
        QStringList lines;
    };
    const Case cases[] = {
        {"Windows-1252 quotes, ligature, euro", "a\r\nL\x92\x8CIL \x80\r\n", false,
         {QStringLiteral("a"), QString::fromUtf8("L’ŒIL €")}},
        {"Latin-1 letters are Windows-1252 too", "caf\xE9\nna\xEFve", false,
         {QString::fromUtf8("café"), QString::fromUtf8("naïve")}},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" "caf\xC3\xA9\r\n", true, {QString::fromUtf8("café")}},
        {"valid UTF-8 without a mark", "L\xE2\x80\x99\xC5\x92IL\n", true, {QString::fromUtf8("L’ŒIL")}},
        {"plain ASCII, blank lines kept", "a\r\n\r\nb", false, {"a", "", "b"}},
        {"nothing", "", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const data::TextLines t = data::decode_text_lines(c.bytes, QStringLiteral("/tmp/x/MVTBL000001.csv"));
        EXPECT_EQ(t.error, QString());
        EXPECT_EQ(t.utf8, c.utf8);
        EXPECT_EQ(t.lines, c.lines);
    }
}

TEST(TextFile, AnUnreadableLineIsNamedWithItsFile) {
    const data::TextLines cp = data::decode_text_lines("ok\r\nbad \x81 byte\r\n", QStringLiteral("/in/MVTBL000002.csv"));
    EXPECT_EQ(cp.error, QString::fromUtf8("Fichier MVTBL000002.csv, ligne 2 illisible : octet 0x81 sans caractère en "
                                          "Windows-1252"));
    EXPECT_TRUE(cp.lines.isEmpty());
    // A file that says it is UTF-8 and is not, on its third line.
    const data::TextLines u = data::decode_text_lines("\xEF\xBB\xBF" "a\nb\nc\xC3(\n", QStringLiteral("f.csv"));
    EXPECT_EQ(u.error, QString::fromUtf8("Fichier f.csv, ligne 3 illisible : suite d'octets UTF-8 incorrecte"));
}

// A file of UTF-8 lines with one Windows-1252 byte further down is refused at that line, not
// read whole as Windows-1252 (which would garble every accented label above it); a file wholly
// in Windows-1252, whose letters may by chance look like UTF-8 nowhere, stays read as such.
TEST(TextFile, AFileMixingUtf8AndWindows1252IsRefusedAtItsFirstForeignLine) {
    const QByteArray mixed = "HAN-CUP-52;CUPULE R\xC3\x89VIS\xC3\x89" "E;PREMI\xC3\x88RE\r\n"
                             "HAN-VIS-01;VIS;TROISIEME\r\n"
                             "HAN-TIG-12;TIGE 10\x80;SECONDE\r\n";
    const data::TextLines t = data::decode_text_lines(mixed, QStringLiteral("/in/ARTICLES.csv"));
    EXPECT_TRUE(t.lines.isEmpty());
    EXPECT_TRUE(t.error.startsWith(QString::fromUtf8("Fichier ARTICLES.csv, ligne 3 illisible : le fichier mêle des "
                                                     "caractères UTF-8")))
        << t.error.toStdString();
    // The same byte in a line that holds UTF-8 itself.
    const data::TextLines one = data::decode_text_lines("a\nR\xC3\x89VIS\xC3\x89" "E 10\x80\n", QStringLiteral("f.csv"));
    EXPECT_TRUE(one.error.contains("ligne 2 illisible")) << one.error.toStdString();
    // Through the reader every run takes its files with.
    const data::TakenFile taken = data::read_taken_bytes(mixed, QStringLiteral("ARTICLES.csv"), 3);
    EXPECT_FALSE(taken.ok());
    EXPECT_TRUE(taken.lines.isEmpty());
    // Wholly Windows-1252: read as it is.
    const data::TextLines cp = data::decode_text_lines("CUPULE R\xC9VIS\xC9" "E\r\nTIGE 10\x80\r\n", QStringLiteral("f.csv"));
    EXPECT_EQ(cp.error, QString());
    EXPECT_EQ(cp.lines, (QStringList{QString::fromUtf8("CUPULE RÉVISÉE"), QString::fromUtf8("TIGE 10€")}));
}

// Capitals and typographic signs of Windows-1252 next to each other make byte pairs that read as
// UTF-8 by chance ("É»" is C9 BB, "É…" C9 85, "Ô«" D4 AB): they stand for no character of
// French text, so the file is read as Windows-1252. A French letter in UTF-8 beside a byte that
// is no UTF-8 is still refused.
TEST(TextFile, AFileWhollyInWindows1252IsReadSoWhateverItsBytePairs) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"guillemets after capitals", "REF-1;\xABPRIM\xC9\xBB;10\r\nREF-2;R\xC9VIS\xC9\x85;12\r\n",
         {QString::fromUtf8("REF-1;«PRIMÉ»;10"), QString::fromUtf8("REF-2;RÉVISÉ…;12")}},
        {"capital before an opening guillemet", "C\xD4\xABT\xC9\x96\r\n", {QString::fromUtf8("CÔ«TÉ–")}},
        {"dash and quote after a capital", "\xC0\x93X\x94\r\n\xCA\x80\r\n", {QString::fromUtf8("À“X”"), QString::fromUtf8("Ê€")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const data::TextLines t = data::decode_text_lines(c.bytes, QStringLiteral("f.csv"));
        EXPECT_EQ(t.error, QString());
        EXPECT_FALSE(t.utf8);
        EXPECT_EQ(t.lines, c.lines);
    }
    const data::TakenFile taken =
        data::read_taken_bytes("REF-1;\xABPRIM\xC9\xBB;10\r\nREF-2;R\xC9VIS\xC9\x85;12\r\n", QStringLiteral("f.csv"), 3);
    EXPECT_TRUE(taken.ok()) << taken.error.toStdString();
    // "É" written in UTF-8 (C3 89) is a French letter: beside a byte that is no UTF-8, refused.
    EXPECT_TRUE(data::decode_text_lines("R\xC3\x89VIS\xC3\x89\n\xABX\xBB\n", QStringLiteral("f.csv")).error.contains("mêle"));
}

TEST(TextFile, EveryCharacterOfTheCodePageComesBackAsWritten) {
    QString all;
    for (int b = 0x20; b <= 0xFF; ++b)
        if (const auto ch = data::windows1252_char(static_cast<unsigned char>(b))) all.append(*ch);
    EXPECT_EQ(all.size(), 224 - 5);  // five bytes of 0x80-0x9F have no character
    const data::TextLines back = data::decode_text_lines(data::csv::encode_windows1252(all), QStringLiteral("f.csv"));
    ASSERT_EQ(back.lines.size(), 1);
    EXPECT_EQ(back.lines.first(), all);
}

TEST(TextFile, FilledLinesAreCountedWithoutReadingTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("f.csv");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("header\r\n \r\n");
    for (int i = 0; i < 70000; ++i) f.write("a,b,c\r\n");
    f.write("\r\nlast without a break");
    f.close();
    EXPECT_EQ(data::count_filled_lines(path).value_or(-1), 70002);
    EXPECT_FALSE(data::count_filled_lines(dir.filePath("none.csv")));
}

// A file cut at ";" that holds none, but "," or tabs, was saved with another list separator:
// said with its separator and first line. Any ";" anywhere, or neither separator (a header
// alone, blank lines), is no such file.
TEST(TextFile, AFileWithAnotherSeparatorIsToldApart) {
    const QString head = QStringLiteral("Le fichier « prix.csv » n'est pas séparé par des « ; » (ses colonnes sont séparées par ");
    struct Case {
        QStringList lines;
        QString said;
    } cases[] = {
        {{"ref,prix", "P1,12.5"}, head + "des « , ») ; sa première ligne est « ref,prix »"},
        {{"", "  ", " ref,prix ", "P1,12"}, head + "des « , ») ; sa première ligne est « ref,prix »"},
        {{"ref\tprix", "P1\t12"}, head + "des tabulations) ; sa première ligne est « ref prix »"},
        {{QString(100, 'a') + ",b"}, head + "des « , ») ; sa première ligne est « " + QString(80, 'a') + "… »"},
        {{"ref,prix", "P1;12,5"}, {}},
        {{"titres"}, {}},
        {{"", ""}, {}},
        {{}, {}},
        {{"P1;libellé, avec virgule"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.join('|').toStdString());
        EXPECT_EQ(data::semicolon_file_refusal(c.lines, QStringLiteral("/un/dossier/prix.csv")), c.said);
    }
    EXPECT_EQ(data::header_line_passed(QStringLiteral("/d/stock.csv"), QStringLiteral(" ref;lot;qte ")),
              QStringLiteral("Ligne 1 du fichier « stock.csv » : ligne de titres passée « ref;lot;qte »"));
}

}  // namespace
