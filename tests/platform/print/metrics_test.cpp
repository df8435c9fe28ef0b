#include "platform/print/printer.h"

#include <QFontInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv::print;

namespace {

TEST(Fonts, NamedFontsMapToInstalledMetricCompatibleFaces) {
    const struct {
        const char* asked;
        const char* family;
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"ARIAL NARROW", "Liberation Sans Narrow"},
        {"Arial Narrow", "Liberation Sans Narrow"},
        {"Courier New", "Liberation Mono"},
        {"times new roman", "Liberation Serif"},
        {"VERDANA", "VERDANA"},  // left to the font configuration
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mapped_font_family(c.asked), c.family) << c.asked;
        if (QString(c.family).startsWith("Liberation")) {
            // The face is really there: the font resolves to it, not to a substitute.
            EXPECT_EQ(QFontInfo(make_font({c.asked, 10})).family(), c.family) << c.asked;
        }
    }
}

// Advance widths of the named faces (font units of 2048 to the em): ten digits "0" at 12 points
// measure 10 x 12 x advance / 2048 points, 20 twips a point. (12 and 9 points are whole
// numbers of dots at 1200 dots an inch; other sizes are drawn, and so measured, at the nearest
// whole pixel size, as on any printer.)
TEST(Fonts, TextWidthIsTheRealWidthOfTheNamedFace) {
    const struct {
        const char* font;
        double advance;
    } cases[] = {{"Arial", 1139}, {"Courier New", 1229}, {"Times New Roman", 1024}};
    RecordingScope scope;
    Printer& p = current_printer();
    p.setFontSize(12);
    for (const auto& c : cases) {
        p.setFontName(c.font);
        EXPECT_NEAR(p.textWidth("0000000000"), 10 * 12 * c.advance / 2048 * 20, 0.5) << c.font;
    }
    p.setFontName("Arial");
    const double arial = p.textWidth("Liste des articles");
    p.setFontName("Arial Narrow");
    EXPECT_NEAR(p.textWidth("Liste des articles") / arial, 0.82, 0.01);
    p.setFontBold(true);
    EXPECT_GT(p.textWidth("Liste des articles") / arial, 0.82);
    // Twice the size, twice the width: unhinted, the same shapes at every size.
    p.setFontName("Arial");
    p.setFontBold(false);
    p.setFontSize(9);
    const double at9 = p.textWidth("Montant HT");
    p.setFontSize(18);
    EXPECT_NEAR(p.textWidth("Montant HT"), 2 * at9, 0.05);
    EXPECT_NEAR(p.textHeight() / p.textHeight("\n"), 0.5, 1e-9);
}

TEST(Fonts, ThePdfPrinterMeasuresAsTheRecordingPrinter) {
    QTemporaryDir dir;
    auto pdf = Printer::makePdf(dir.filePath("mesure.pdf"));
    RecordingScope scope;
    Printer& rec = current_printer();
    const struct {
        const char* font;
        double size;
        bool bold;
        const char* text;
    } cases[] = {
        {"Arial Narrow", 8, false, "Référence article 0123456789"},
        {"Arial Narrow", 12, true, "NET A PAYER"},
        {"Courier New", 12, false, "LISTE DES ECRITURES NON EQUILIBREES"},
        {"Times New Roman", 13, true, "Répertoire des clients"},
        {"Arial", 9, false, "____________________________________________"},
    };
    for (const auto& c : cases) {
        for (Printer* p : {pdf.get(), &rec}) {
            p->setFontName(c.font);
            p->setFontSize(c.size);
            p->setFontBold(c.bold);
        }
        EXPECT_NEAR(pdf->textWidth(c.text), rec.textWidth(c.text), 0.05) << c.text;
        EXPECT_NEAR(pdf->textHeight(c.text), rec.textHeight(c.text), 0.05) << c.text;
    }
    EXPECT_NEAR(pdf->scaleWidth(), rec.scaleWidth(), 0.01);
    EXPECT_NEAR(pdf->scaleHeight(), rec.scaleHeight(), 0.01);
    pdf->setOrientation(2);
    rec.setOrientation(2);
    EXPECT_NEAR(pdf->scaleWidth(), rec.scaleWidth(), 0.01);
}

}  // namespace
