// The one reader of the integration files: the line split, the trimming, the character sets
// and the refusal of a file that is empty, cut short or holds a byte that is no character.
#include "integration/integration_file.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

using namespace kv::integration;

TEST(IntegrationSplit, TheClosingFieldAlwaysTakesTheLastPiece) {
    struct Case {
        const char* line;
        QStringList fields;
    };
    const Case cases[] = {
        {"a;b;c", {"a", "b", "", "", "", "", "c"}},
        {"1;2;3;4;5;6;7;8;9", {"1", "2", "3", "4", "5", "6", "9"}},
        {"a;b;c;d;e;f;", {"a", "b", "c", "d", "e", "f", ""}},
        {"a;;c", {"a", "", "", "", "", "", "c"}},
        {"a ; b;c", {"a ", " b", "", "", "", "", "c"}},
        {"tout seul", {"", "", "", "", "", "", "tout seul"}},
        {"\"x;y\";z", {"\"x", "y\"", "", "", "", "", "z"}},
    };
    for (const Case& c : cases) EXPECT_EQ(split_fields(QString::fromUtf8(c.line), 7), c.fields) << c.line;
    // A closing field before the last: kind "C" reads nine fields and its price is field 7.
    EXPECT_EQ(split_fields("r;d;x;l;e;q;p1;p2;p3", 9, 7), (QStringList{"r", "d", "x", "l", "e", "q", "p3", "p2", ""}));
}

TEST(IntegrationSplit, NumbersOfTheFiles) {
    EXPECT_EQ(file_amount("12,5"), 12.5);
    EXPECT_EQ(file_amount("12.50"), 12.5);
    EXPECT_EQ(file_amount("1 234,50"), 1234.5);
    EXPECT_EQ(file_amount(""), 0.0);
    EXPECT_EQ(file_amount("   "), 0.0);
    EXPECT_FALSE(file_amount("12 euros").has_value());
    EXPECT_EQ(pad_code("7", 3), "007");
    EXPECT_EQ(pad_code("000123", 3), "123");
    EXPECT_EQ(pad_code("12345", 3), "12345");
    EXPECT_EQ(pad_code("A7", 3), "A7");
    EXPECT_EQ(pad_code("241", 6), "000241");
}

TEST(IntegrationReader, LinesTrimmedHeaderSkippedEveryLineEnd) {
    const IntegrationFile f = read_integration_bytes("entete;x\r\n  a;b  \rc;d\nlast;e\n", "f.csv", true);
    ASSERT_TRUE(f.ok()) << f.error.toStdString();
    EXPECT_EQ(f.header, "entete;x");
    ASSERT_EQ(f.lines.size(), 3);
    EXPECT_EQ(f.lines[0].text, "a;b");
    EXPECT_EQ(f.lines[0].number, 2);
    EXPECT_EQ(f.lines[1].text, "c;d");
    EXPECT_EQ(f.lines[2].text, "last;e");
    EXPECT_EQ(f.lines[2].number, 4);
    // Without skipping, the first line is a line like the others (the price-grid file).
    EXPECT_EQ(read_integration_bytes("h;1\nx;2\n", "g.csv", false).lines.size(), 2);
}

TEST(IntegrationReader, Windows1252AndUtf8) {
    const IntegrationFile ansi = read_integration_bytes("h\nPROTH\xC8SE \x80;1\n", "a.csv", true);
    ASSERT_TRUE(ansi.ok());
    EXPECT_EQ(ansi.lines[0].text, QString::fromUtf8("PROTHÈSE €;1"));
    const IntegrationFile utf8 = read_integration_bytes("h\nPROTH\xC3\x88SE;1\n", "u.csv", true);
    ASSERT_TRUE(utf8.ok());
    EXPECT_EQ(utf8.lines[0].text, QString::fromUtf8("PROTHÈSE;1"));
}

TEST(IntegrationReader, MalformedFilesAreRefusedNamingTheLine) {
    EXPECT_NE(read_integration_bytes("", "vide.csv", true).error.indexOf("est vide"), -1);
    const IntegrationFile cut = read_integration_bytes("h;a;b\nx;1;2\ny;1", "cut.csv", true);
    EXPECT_NE(cut.error.indexOf("Ligne 3 du fichier « cut.csv »"), -1) << cut.error.toStdString();
    EXPECT_NE(cut.error.indexOf("tronqué"), -1);
    // A last line complete but without its line end may be cut inside its last field: the
    // operator says whether the file is whole; "Non", the default, takes nothing of it.
    {
        kv::test::ScriptedMessages messages;
        const IntegrationFile refused = read_integration_bytes("h;a;b\nx;1;2\ny;1;3", "ok.csv", true);
        EXPECT_FALSE(refused.ok());
        EXPECT_TRUE(refused.lines.isEmpty());
        EXPECT_EQ(messages.texts().size(), 1);
        messages.answer(kv::ui::Answer::Yes);
        const IntegrationFile taken = read_integration_bytes("h;a;b\nx;1;2\ny;1;3", "ok.csv", true);
        EXPECT_TRUE(taken.ok()) << taken.error.toStdString();
        EXPECT_EQ(taken.lines.size(), 2);
    }
    const IntegrationFile bad = read_integration_bytes("h\nabc\x81;1\n", "bad.csv", true);
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.error.indexOf("2"), -1) << bad.error.toStdString();
}
