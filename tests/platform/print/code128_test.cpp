// Code 128: the encoder against hand-worked symbols, round trips through the bar widths, and
// symbols printed into a PDF file, rasterised and decoded by a scanner program.
#include "platform/barcode/code128.h"
#include "platform/print/printer.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::barcode;

namespace {

// Reads the bar widths back into symbol values, checks start, check character and stop, and
// gives the text: what a scanner does, written from the published tables.
QString code128_read_back(const std::vector<int>& modules) {
    std::vector<int> values;
    size_t i = 0;
    while (i < modules.size()) {
        const size_t len = modules.size() - i == 7 ? 7 : 6;
        QString pattern;
        for (size_t k = 0; k < len; ++k) pattern += QChar('0' + modules[i + k]);
        int value = -1;
        for (int v = 0; v <= code128::Stop; ++v)
            if (pattern == QLatin1String(code128_pattern(v))) value = v;
        if (value < 0) return QStringLiteral("<bad pattern>");
        values.push_back(value);
        i += len;
    }
    if (values.size() < 3 || values.back() != code128::Stop) return QStringLiteral("<no stop>");
    std::vector<int> body(values.begin(), values.end() - 2);
    if (code128_check(body) != values[values.size() - 2]) return QStringLiteral("<bad check>");
    int set = body.front() - code128::StartA;  // 0 A, 1 B, 2 C
    if (set < 0 || set > 2) return QStringLiteral("<no start>");
    QString text;
    for (size_t k = 1; k < body.size(); ++k) {
        const int v = body[k];
        if (v == code128::CodeC && set != 2) { set = 2; continue; }
        if (v == code128::CodeB && set != 1) { set = 1; continue; }
        if (v == code128::CodeA && set != 0) { set = 0; continue; }
        if (set == 2) text += QString::asprintf("%02d", v);
        else if (set == 1) text += QChar(v + 32);
        else text += QChar(v < 64 ? v + 32 : v - 64);
    }
    return text;
}

TEST(Code128, EveryPatternHasElevenModulesAndTheStopThirteen) {
    for (int v = 0; v < code128::Stop; ++v) {
        int sum = 0;
        for (const char* p = code128_pattern(v); *p; ++p) sum += *p - '0';
        EXPECT_EQ(sum, 11) << v;
        EXPECT_EQ(std::strlen(code128_pattern(v)), 6u) << v;
    }
    EXPECT_STREQ(code128_pattern(code128::Stop), "2331112");
}

// Worked by hand from the tables: values of the characters, the switches, and the check
// character (start + sum of position x value, modulo 103).
TEST(Code128, HandWorkedSymbols) {
    struct Case {
        const char* text;
        std::vector<int> values;
    } cases[] = {
        // Seven digits: three pairs in set C, then set B for the last digit.
        // 105 + 12 + 34*2 + 56*3 + 100*4 + 23*5 = 868 = 8*103 + 44.
        {"1234567", {105, 12, 34, 56, 100, 23, 44, 106}},
        // Fourteen digits: all in set C. 105 + 11 + 24*2 + 58*3 + 0 + 1*5 + 23*6 + 45*7 = 796 = 7*103 + 75.
        {"11245800012345", {105, 11, 24, 58, 0, 1, 23, 45, 75, 106}},
        // Letters in set B: "PJJ123C": 104 + 48 + 42*2 + 42*3 + 17*4 + 18*5 + 19*6 + 35*7 = 879 = 8*103 + 55.
        {"PJJ123C", {104, 48, 42, 42, 17, 18, 19, 35, 55, 106}},
        // Letters then a run of six digits: B, then C for the digits.
        // 104 + 52 + 41*2 + 48*3 + 51*4 + 99*5 + 12*6 + 34*7 + 56*8 = 1839 = 17*103 + 88.
        {"TIPS123456", {104, 52, 41, 48, 51, 99, 12, 34, 56, 88, 106}},
        // Four digits between letters: switching to set C and back costs as much as it saves
        // (six data values either way), so the symbol stays in set B.
        // 104 + 33 + 17*2 + 18*3 + 19*4 + 20*5 + 34*6 = 605 = 5*103 + 90.
        {"A1234B", {104, 33, 17, 18, 19, 20, 34, 90, 106}},
        // A control character needs set A. 103 + 33 + 73*2 = 282 = 2*103 + 76 ("A" then tab).
        {"A\t", {103, 33, 73, 76, 106}},
    };
    for (const Case& c : cases) {
        const std::vector<int> got = encode_code128(QString::fromLatin1(c.text));
        EXPECT_EQ(got, c.values) << c.text;
    }
}

TEST(Code128, DigitRunsGiveTheShortestSymbol) {
    // 13 digits: six pairs and one digit in B (8 data values) instead of 13 in set B.
    EXPECT_EQ(encode_code128(QStringLiteral("1234567890123")).size(), 2u + 8u + 1u);
    // Digits inside a word of letters: set C for a run of six or more.
    const std::vector<int> v = encode_code128(QStringLiteral("AB123456CD"));
    EXPECT_EQ(v.size(), 1u + 2u + 1u + 3u + 1u + 2u + 2u);
    EXPECT_EQ(v[3], code128::CodeC);
}

TEST(Code128, RoundTripsThroughTheBarWidths) {
    const char* texts[] = {"1234567", "3183410", "11245800012345", "1234567890123", "0000000", "TIPS 12-A",
                           "MULTI", "x", "9", "12", "A1B2C3D4", "hello World 2026", "a\tb", "ZZ99999999zz"};
    for (const char* t : texts) {
        const QString text = QString::fromLatin1(t);
        EXPECT_EQ(code128_read_back(code128_modules(encode_code128(text))), text) << t;
    }
}

TEST(Code128, RefusesWhatItCannotEncode) {
    EXPECT_FALSE(can_encode_code128(QString()));
    EXPECT_FALSE(can_encode_code128(QStringLiteral("Prothèse")));
    EXPECT_TRUE(can_encode_code128(QStringLiteral("1234567")));
    EXPECT_THROW(encode_code128(QString()), Code128Error);
    EXPECT_THROW(encode_code128(QStringLiteral("é")), Code128Error);
}

TEST(Code128, DrawsFilledBarsWithQuietZonesOnTheRecording) {
    print::RecordingScope scope;
    print::Printer& p = scope.printer();
    p.setFontName("Arial");
    p.setFontSize(10);
    const double w = draw_code128(p, 5800, 1000, "1234567", {});
    const std::vector<int> modules = code128_modules(encode_code128("1234567"));
    int total = 0;
    for (int m : modules) total += m;
    EXPECT_DOUBLE_EQ(w, (total + 20) * 15.0);
    const auto bars = scope.recording().opsOf(print::OpKind::FilledBox);
    ASSERT_EQ(bars.size(), (modules.size() + 1) / 2);
    // The first bar starts after the ten-module quiet zone; the last one ends ten modules
    // before the symbol's right edge; every bar is as high as asked.
    const double pen = 1440.0 / 600;
    EXPECT_NEAR(bars.front().x, 5800 + 150 + pen / 2, 1e-9);
    EXPECT_NEAR(bars.back().x2, 5800 + w - 150 - pen / 2, 1e-9);
    for (const auto& b : bars) {
        EXPECT_NEAR(b.y, 1000 + pen / 2, 1e-9);
        EXPECT_NEAR(b.y2, 1300 - pen / 2, 1e-9);
    }
    // The font is given back.
    EXPECT_EQ(p.fontName(), "Arial");
    EXPECT_EQ(p.fontSize(), 10);
    EXPECT_TRUE(scope.recording().texts().isEmpty());
}

QString code128_run(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    if (exitCode) *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEST(Code128, PrintedSymbolsScanFromThePdf) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pdf = dir.filePath("codes.pdf");
    const QStringList codes{"3183410", "1234567890123", "11245800012345", "TIPS-AB12x"};
    {
        auto printer = print::Printer::makePdf(pdf);
        double y = 1000;
        for (const QString& c : codes) {
            draw_code128(*printer, 5800, y, c, {15, 300, true, 6});
            y += 1500;
        }
        printer->endDoc();
    }
    code128_run("pdftoppm", {"-r", "300", "-png", pdf, dir.filePath("page")});
    const QStringList pngs = QDir(dir.path()).entryList({"page*.png"});
    ASSERT_EQ(pngs.size(), 1);
    int rc = -1;
    const QString out = code128_run("zbarimg", {"-q", "--raw", "-Sdisable", "-Scode128.enable",
                                                dir.filePath(pngs.front())}, &rc);
    QStringList found = out.split('\n', Qt::SkipEmptyParts);
    found.sort();
    QStringList want = codes;
    want.sort();
    EXPECT_EQ(found, want) << out.toStdString();
}

}  // namespace
