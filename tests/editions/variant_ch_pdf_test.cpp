// End to end: a Swiss invoice printed from its window to a PDF file, read back with pdftotext,
// and its page rendered with pdftoppm: the warranty notice is red, the lines around it black.
#include "variant_fixture.h"
#include "pdf_words.h"
#include "editions/QV_docCH.h"
#include "platform/pdf/pdf_driver.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QRadioButton>

namespace kv::test {
namespace {

// Red and black pixels of a band of the page rendered at 100 dpi (twips from the top-left of
// the printable area, 1/8 inch inside the sheet).
std::pair<int, int> swiss_ink(const QImage& page, double top, double bottom) {
    int red = 0, black = 0;
    const double k = 100.0 / 1440.0, margin = 12.5;
    for (int y = int(margin + top * k); y <= int(margin + bottom * k); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 90 && c.blue() < 90) ++red;
            else if (c.red() < 90 && c.green() < 90 && c.blue() < 90) ++black;
        }
    return {red, black};
}

class SwissPdf : public VariantFixture {
protected:
    SwissPdf() : VariantFixture(QStringLiteral("CH"), QStringLiteral("PLENTAR SA")) { documentCurrency = QStringLiteral("CHF"); }
};

TEST_F(SwissPdf, InvoiceFromTheWindowReadsBackWithItsRedWarranty) {
    document("vente.mdb", edition_header("000600", {{"fac_mon", "CHF"}, {"fac_eur", 6777.0}}),
             {edition_line("000600", 1, "A", 2, 10.00, "2", 20.0, {{"fac_tip", "1234567"}}),
              edition_line("000600", 2, "B", 1, 30.00)});
    const QString file = inst.program() + "/facture-ch.pdf";
    pdf::PdfDriver driver;
    driver.setValue("Output", file);
    driver.writeSettings();

    auto* w = open<editions::QV_docCH>("FAC", "EDT", "000600", "000600");
    EXPECT_EQ(find<QLineEdit>(w, "txtexpfa")->text(), "1");
    click(w, "Option5_0");  // the euro total, at the rate typed
    type_into(w, "txtchange", QLocale().toString(0.95));
    dialog.confirm(pdf::PdfDriver::printerName());
    click(w, "Cmdok");
    settle();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();
    EXPECT_TRUE(window.isNull());  // closed after the run
    EXPECT_EQ(driver.pageCount(), 1);

    const QString text = pdf_text(file);
    for (const char* part : {"CLIENT N° : 000001", "FACTURE N° 000600 du 15/03/2026", "Immat/Référ.", "LPP : 1234567",
                             "L'EXPORTATEUR DES PRODUITS COUVERTS", "CES PRODUITS ONT L'ORIGINE FRANCE.",
                             "ATTENTION : La GARANTIE des machines ZID", "NET A PAYER", "60,00 CHF", "Soit :", "57,00 Euros",
                             "Mode de Règlement : Virement à 30 jours"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
    // Recorded as units of the currency for one euro, times 100000.
    EXPECT_NEAR(headerField("vente.mdb", "000600", "fac_eur").toDouble(), 100000 / 0.95, 1e-6);

    // The lines end at 7100: the origin line at 11950, the warranty at 12250 and 12450.
    run_tool("pdftoppm", {"-r", "100", "-png", "-singlefile", file, inst.program() + "/facture-ch"}, 30000);
    const QImage page(inst.program() + "/facture-ch.png");
    ASSERT_FALSE(page.isNull());
    const auto [warrantyRed, warrantyBlack] = swiss_ink(page, 12250, 12600);
    const auto [originRed, originBlack] = swiss_ink(page, 11950, 12100);
    EXPECT_GT(warrantyRed, 100);
    EXPECT_EQ(warrantyBlack, 0);
    EXPECT_GT(originBlack, 100);
    EXPECT_EQ(originRed, 0);
    keep_pdf(file, "KORVALIS_KEEP_SWISS_PDF");
}

// The company invoices in francs: a document entered in euros still reads its net to pay in
// francs, and its euro total is not asked for.
TEST_F(SwissPdf, NetToPayReadsInFrancsWhateverTheDocumentsCurrency) {
    documentCurrency = QStringLiteral("EUR");
    document("vente.mdb", edition_header("000610", {{"fac_mon", "EUR"}, {"fac_eur", 6777.0}}),
             {edition_line("000610", 1, "A", 1, 437.33)});
    const QString file = inst.program() + "/facture-ch-eur.pdf";
    pdf::PdfDriver driver;
    driver.setValue("Output", file);
    driver.writeSettings();

    auto* w = open<editions::QV_docCH>("FAC", "EDT", "000610", "000610");
    ASSERT_FALSE(find<QRadioButton>(w, "Option5_0")->isChecked());
    dialog.confirm(pdf::PdfDriver::printerName());
    click(w, "Cmdok");
    settle();
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();
    ASSERT_EQ(driver.pageCount(), 1);

    const std::vector<PdfPage> pages = pdf_pages(file);
    ASSERT_EQ(pages.size(), 1u);
    const QString text = pages.front().text();
    EXPECT_TRUE(text.contains("NET A PAYER")) << text.toStdString();
    EXPECT_TRUE(text.contains("524,80 CHF")) << text.toStdString();
    EXPECT_FALSE(text.contains("524,80 EUR")) << text.toStdString();
    EXPECT_EQ(pdf_overlaps(pages), QStringList());
    EXPECT_EQ(pdf_rule_crossings(pages), QStringList());
    EXPECT_EQ(pdf_outside(pages), QStringList());
    keep_pdf(file, "KORVALIS_KEEP_SWISS_EUR_PDF");
}

}  // namespace
}  // namespace kv::test
