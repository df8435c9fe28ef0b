// End to end: an invoice of 40 lines printed to a PDF file through the PDF printer, read back
// with pdfinfo and pdftotext.
#include "edition_fixture.h"
#include "master/cltges_records.h"
#include "platform/pdf/pdf_driver.h"

#include <QProcess>

namespace kv::test {
namespace {

using EditionPdf = EditionFixture;

TEST_F(EditionPdf, FortyLineInvoiceReadsBackFromThePdf) {
    std::vector<QVariantMap> lines;
    double ht = 0;
    for (int i = 1; i <= 40; ++i) {
        lines.push_back(edition_line("000200", i, QStringLiteral("REF%1").arg(i, 3, 10, QChar(u'0')), i % 3 + 1, 12.5 * i));
        ht += lines.back().value("fac_ht").toDouble();
    }
    document("vente.mdb", edition_header("000200"), lines);
    const QString file = inst.program() + "/facture.pdf";
    pdf::PdfDriver driver;
    driver.setValue("Output", file);
    driver.writeSettings();
    gv().cod_ste = QStringLiteral("AB");  // no printer dialog: the PDF printer stays current
    auto e = engine("FAC", "000200", "000200");
    EXPECT_EQ(e->lance_edition(nullptr, {}), 1);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.last().toStdString();
    EXPECT_EQ(driver.pageCount(), 4);  // 12 lines a page, the totals under the last four

    const QString info = run_tool("pdfinfo", {file}, 30000);
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+4\\b"))) << info.toStdString();
    EXPECT_TRUE(info.contains("A4") || info.contains("595")) << info.toStdString();
    const QString text = pdf_text(file);
    EXPECT_TRUE(text.contains("FACTURE N° 000200 du 15/03/2026"));
    EXPECT_TRUE(text.contains("Article REF001"));
    EXPECT_TRUE(text.contains("Article REF040"));
    for (int page = 1; page <= 4; ++page) EXPECT_TRUE(text.contains(QStringLiteral("Page : %1").arg(page))) << page;
    EXPECT_TRUE(text.contains("Report : "));
    const QString net = editions::fmt_amount(editions::to_cent(ht * 1.2));
    EXPECT_TRUE(text.contains(QRegularExpression(QRegularExpression::escape(net) + "\\s+EUR"))) << net.toStdString();
    EXPECT_TRUE(text.contains("NET A PAYER"));
    EXPECT_TRUE(text.contains("Escompte pour paiement anticipé : néant."));
    EXPECT_DOUBLE_EQ(headerField("vente.mdb", "000200", "fac_ht").toDouble(), editions::to_cent(ht));
    // The pages read in order: the last line and the totals on the last page.
    const QStringList pages = text.split(u'\f');
    ASSERT_GE(pages.size(), 4);
    EXPECT_TRUE(pages[3].contains("Article REF040"));
    EXPECT_TRUE(pages[3].contains("NET A PAYER"));
    EXPECT_FALSE(pages[0].contains("NET A PAYER"));
    // Kept for a look at the pages when asked for.
    keep_pdf(file, "KORVALIS_KEEP_EDITION_PDF");
}

// The values a run reads from the company's lists are those of the clients it prints, each
// its own in a run of several, and those of the moment it starts: a client's intra-EU number
// changed on its card between two runs of the same edition (the edition window keeps its
// engine from one print to the next) prints in the second.
TEST_F(EditionPdf, EachRunPrintsTheClientsNumbersAsTheyAreWhenItStarts) {
    const QStringList clients{"000001", "000002", "000001"};
    for (int d = 0; d < clients.size(); ++d) {
        const QString no = QStringLiteral("00030%1").arg(d);
        document("vente.mdb", edition_header(no, {{"fac_clt", clients[d]}}), {edition_line(no, 1, "A", 1, 10.0)});
    }
    gv().cod_ste = QStringLiteral("AB");  // no printer dialog: the PDF printer stays current
    pdf::PdfDriver driver;
    auto e = engine("FAC", "000300", "000302");
    const auto printed = [&](const QString& name) {
        driver.setValue("Output", inst.program() + "/" + name);
        driver.writeSettings();
        EXPECT_GT(e->lance_edition(nullptr, {}), 0);
        return pdf_text(inst.program() + "/" + name).split(u'\f');
    };
    const QStringList first = printed("avant.pdf");
    ASSERT_GE(first.size(), 3);
    EXPECT_TRUE(first[0].contains("FR40123456789"));
    EXPECT_FALSE(first[1].contains("Intracommunautaire"));
    EXPECT_TRUE(first[2].contains("FR40123456789"));

    // The card's write path: every field as read, the number changed.
    master::ClientRow row;
    mondrel.forEachRow("select * from strclient where clt_cod = '000001'", {},
                       [&](const QStringList& columns, const QVariantList& values) {
                           for (const QString& f : master::client_fields())
                               row[f] = db::row_value(columns, values, f).toString();
                       });
    row["clt_nic"] = "FR99888777666";
    master::update_client(mondrel, row);

    const QStringList second = printed("apres.pdf");
    ASSERT_GE(second.size(), 3);
    for (int page : {0, 2}) {
        EXPECT_TRUE(second[page].contains("FR99888777666")) << page;
        EXPECT_FALSE(second[page].contains("FR40123456789")) << page;
    }
    EXPECT_FALSE(second[1].contains("Intracommunautaire"));
}

}  // namespace
}  // namespace kv::test
