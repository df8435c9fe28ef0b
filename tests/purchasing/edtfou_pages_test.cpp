// Supplier-order pages as they come out of the print window: the letterhead of each company,
// the footer pictures of a page that continues and of the last page, the page break with its
// carried-forward total, a number stored in two years, the footer's discount, escompte and
// carriage, and one order with its letterhead to a PDF file read back and rendered.
#include "tests/purchasing/edtfou_fixture.h"

#include "platform/print/printer.h"

#include <QDir>
#include <QImage>
#include <QPainter>

namespace kv::test::deliveries {
namespace {


// Twips of a picture's own size: 15 a pixel.
constexpr double kPx = 15;

class SupplierPages : public SupplierPrintWindow {
protected:
    void SetUp() override {
        SupplierPrintWindow::SetUp();
        gv().pied_ste = "SOCIETE TEST - 69000 LYON";
        order("000800", {{"T100", 3}, {"U300", 2}});
        cdefou.execute("update strcdel set fac_tva = '2', fac_ttc = fac_ht * 1.055 where fac_no = '000800'");
    }
    // A picture file of the program folder, of the given size in pixels.
    void picture(const QString& name, int w, int h, const char* format = "BMP") {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::darkBlue);
        QPainter painter(&img);
        painter.setPen(Qt::white);
        painter.setFont(QFont("Liberation Sans", h / 4));
        painter.drawText(img.rect(), Qt::AlignCenter, name);
        painter.end();
        ASSERT_TRUE(img.save(QDir(inst->program()).filePath(name), format));
    }
    void company(const QString& code, const QString& name) {
        gv().cod_ste = code;
        gv().nom_ste = name;
    }
    // The print window opened from an entry window on one number, printed on the recorder.
    void printOrder(const QString& number, const QString& copies = "1") {
        dialog.confirm("KORVALIS TEST");
        openOnNumber("CDE", number);
        type_into(pw, "txtexpfa", copies);
        click(pw, "Cmdok");
        settle();
        ASSERT_TRUE(pw.isNull()) << messages->texts().join("|").toStdString();
    }
    std::vector<print::PrintOp> pictures(const print::RecordingScope& r, int page = 0) {
        return r.recording().opsOf(print::OpKind::Picture, page);
    }
};

struct Placement {
    double x, y, w, h;
};

void expect_placements(const std::vector<print::PrintOp>& ops, const std::vector<Placement>& want, const char* what) {
    ASSERT_EQ(ops.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_DOUBLE_EQ(ops[i].x, want[i].x) << what << " #" << i;
        EXPECT_DOUBLE_EQ(ops[i].y, want[i].y) << what << " #" << i;
        EXPECT_NEAR(ops[i].x2, want[i].w, 0.01) << what << " #" << i;
        EXPECT_NEAR(ops[i].y2, want[i].h, 0.01) << what << " #" << i;
    }
}

// Header picture 400 x 100 pixels, footer picture 700 x 60 pixels.
TEST_F(SupplierPages, EachCompanyGetsItsLetterhead) {
    const double ew = 400 * kPx, eh = 100 * kPx, fw = 700 * kPx, fh = 60 * kPx;
    struct Case {
        const char* code;
        const char* name;
        bool header, footer;
        std::vector<Placement> drawn;  // on the one page of the order
    } cases[] = {
        // Both pictures take the footer picture's size, a tenth smaller.
        {"QX", "VELDRIN", true, true, {{0, 0, fw / 1.1, fh / 1.1}, {0, 14200, fw / 1.1, fh / 1.1}}},
        {"QX", "VELDRIN", false, true, {{0, 14200, fw / 1.1, fh / 1.1}}},
        {"QX", "TAMBRIX", true, true, {{50, 600, ew, eh}, {0, 14500, fw, fh}}},
        {"QX", "SOCIETE TEST", true, true, {{4000, 500, ew / 3.4, eh / 3.4}, {20, 14300, fw / 3.3, fh / 3.3}}},
        {"CH", "SOCIETE TEST", true, true, {}},  // its own pictures give way to the chosen letterhead
        {"ZK", "SOCIETE TEST", true, true, {{0, 0, ew, eh}, {300, 15100, fw / 3, fh / 3}}},
        {"KJ", "SOCIETE TEST", true, true, {{200, 200, ew / 2, eh / 2}, {2000, 15100, fw / 2, fh / 2}}},
        {"AB", "SOCIETE TEST", true, true, {}},  // a company without a letterhead layout
    };
    for (const Case& c : cases) {
        const QDir app(inst->program());
        for (const QString& f : app.entryList({"ent_*", "pied_*"}, QDir::Files)) QFile::remove(app.filePath(f));
        if (c.header) picture(QStringLiteral("ent_%1.BMP").arg(c.code), 400, 100);
        if (c.footer) picture(QStringLiteral("pied_%1.BMP").arg(c.code), 700, 60);
        company(c.code, c.name);
        print::RecordingScope printer;
        printOrder("000800");
        const std::string what = std::string(c.code) + " " + c.name + (c.header ? "" : " without header");
        EXPECT_EQ(printer.recording().pageCount(), 1) << what;
        expect_placements(pictures(printer), c.drawn, what.c_str());
    }
}

TEST_F(SupplierPages, AJpgReplacesTheBmpOfItsRole) {
    picture("ent_QX.BMP", 400, 100);
    picture("ent_QX.JPG", 200, 100, "JPG");
    print::RecordingScope printer;
    printOrder("000800");
    expect_placements(pictures(printer), {{4000, 500, 200 * kPx / 3.4, 100 * kPx / 3.4}}, "QX JPG");
}

TEST_F(SupplierPages, CompanyChPrintsTheLetterheadChosenInTheWindow) {
    company("CH", "SOCIETE TEST");
    picture("ent_CH.BMP", 400, 100);
    picture("pln_ent.BMP", 310, 62);
    picture("pln_pied.BMP", 620, 31);
    for (const bool second : {false, true}) {
        print::RecordingScope printer;
        dialog.confirm("KORVALIS TEST");
        openOnNumber("CDE", "000800");
        ASSERT_TRUE(find<QWidget>(pw, "Frame9")->isVisible());
        if (second) click(pw, "Option4_1");  // "ZID": no such files here
        click(pw, "Cmdok");
        settle();
        if (second) {
            EXPECT_TRUE(pictures(printer).empty());  // not even the company's own "ent_CH"
        } else {
            expect_placements(pictures(printer), {{600, 200, 310 * kPx / 3.1, 62 * kPx / 3.1},
                                                  {600, 14800, 620 * kPx / 3.1, 31 * kPx / 3.1}},
                              "CH Plentar");
        }
    }
}

// Ten lines: eight on the first page, two on the next.
class LongOrder : public SupplierPages {
protected:
    void SetUp() override {
        SupplierPages::SetUp();
        std::vector<std::pair<QString, double>> lines(10, {"U300", 2});
        order("000810", lines);
        cdefou.execute("update strcdel set fac_tva = '2', fac_ttc = fac_ht where fac_no = '000810'");
        picture("ent_ZK.BMP", 400, 100);
        picture("pied_ZK.BMP", 600, 90);
        picture("ent_KJ.BMP", 400, 100);
        picture("pied_KJ.BMP", 600, 90);
    }
};

TEST_F(LongOrder, AContinuedPageEndsWithItsNumberAndTheTotalCarriedForward) {
    company("ZK", "SOCIETE TEST");
    print::RecordingScope printer;
    printOrder("000810");
    const auto& rec = printer.recording();
    ASSERT_EQ(rec.pageCount(), 2);
    // The first line of a page at 6350, the next ones 750 apart; the ninth follows a line that
    // ended below the line area and goes over.
    std::vector<double> rows;
    for (const auto& op : rec.opsOf(print::OpKind::Text))
        if (op.text == "20,00" && op.x == 10300) rows.push_back(op.y);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], 6350);
    EXPECT_EQ(rows[7], 6350 + 7 * 750);
    EXPECT_EQ(rows[8], 6350);
    const print::PrintOp* report = rec.findText("Report : 160,00 EUR");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->page, 1);
    EXPECT_EQ(report->x, 9500);
    // The eighth line's second row stands at 11850: the page is closed below it.
    EXPECT_EQ(report->y, 11850 + 1000);
    EXPECT_EQ(rec.findText("Page : 1")->y, 11850 + 400);
    const QStringList page1 = rec.texts(1), page2 = rec.texts(2);
    EXPECT_TRUE(page1.contains("Page : 1"));
    EXPECT_TRUE(page2.contains("Page : 2"));
    EXPECT_TRUE(page2.contains("COMMANDE N° 000810 du 10/03/2024"));
    EXPECT_TRUE(page2.contains("200,00  EUR"));
    EXPECT_FALSE(page2.join("|").contains("Report"));
    // The footer picture at the foot of both pages, a third of its size; the letterhead on each.
    expect_placements(pictures(printer, 1), {{0, 0, 400 * kPx, 100 * kPx}, {300, 15100, 200 * kPx, 30 * kPx}}, "ZK page 1");
    expect_placements(pictures(printer, 2), {{0, 0, 400 * kPx, 100 * kPx}, {300, 15100, 200 * kPx, 30 * kPx}}, "ZK page 2");
    EXPECT_TRUE(rec.opsOf(print::OpKind::Line).empty());
}

TEST_F(LongOrder, CompanyKjRulesTheFootOfAContinuedPage) {
    company("KJ", "SOCIETE TEST");
    print::RecordingScope printer;
    printOrder("000810");
    const auto& rec = printer.recording();
    ASSERT_EQ(rec.pageCount(), 2);
    const auto rules1 = rec.opsOf(print::OpKind::Line, 1);
    ASSERT_EQ(rules1.size(), 1u);
    EXPECT_EQ(rules1[0].x, 100);
    EXPECT_EQ(rules1[0].y, 15000);
    EXPECT_EQ(rules1[0].x2, 11500);
    EXPECT_EQ(rules1[0].y2, 15000);
    EXPECT_TRUE(rec.opsOf(print::OpKind::Line, 2).empty());  // the last page's footer draws no rule
    for (int page : {1, 2})
        expect_placements(pictures(printer, page), {{200, 200, 200 * kPx, 50 * kPx}, {2000, 15100, 300 * kPx, 45 * kPx}},
                          "KJ");
}

TEST_F(LongOrder, TwoCopiesEachOnTheirOwnSheetsWithTheirOwnPageNumbers) {
    company("QX", "SOCIETE TEST");
    print::RecordingScope printer;
    printOrder("000810", "2");
    const auto& rec = printer.recording();
    ASSERT_EQ(rec.pageCount(), 4);
    EXPECT_TRUE(rec.texts(3).contains("Page : 1"));
    EXPECT_TRUE(rec.texts(3).contains("Report : 160,00 EUR"));
    EXPECT_TRUE(rec.texts(4).contains("200,00  EUR"));
}

TEST_F(LongOrder, CopiesOfTwoDocumentsOneAfterTheOther) {
    print::RecordingScope printer;
    dialog.confirm("KORVALIS TEST");
    openOnRange();
    type_into(pw, "txtfirstfac", "800");
    type_into(pw, "txtlastfac", "810");
    click(pw, "cmdvalide");
    type_into(pw, "txtexpfa", "2");
    click(pw, "Cmdok");
    settle();
    const auto& rec = printer.recording();
    // 000800 on one sheet twice, then 000810 on two sheets twice: no empty sheet between them.
    ASSERT_EQ(rec.pageCount(), 6);
    const char* titles[] = {"000800", "000800", "000810", "000810", "000810", "000810"};
    const char* pages[] = {"Page : 1", "Page : 1", "Page : 1", "Page : 2", "Page : 1", "Page : 2"};
    for (int page = 1; page <= 6; ++page) {
        EXPECT_TRUE(rec.texts(page).contains(QStringLiteral("COMMANDE N° %1 du 10/03/2024").arg(titles[page - 1]))) << page;
        EXPECT_TRUE(rec.texts(page).contains(pages[page - 1])) << page;
    }
}

// Numbers run on across years: order 000800 exists in 2024 and again in 2023.
TEST_F(SupplierPages, ANumberOfTwoYearsPrintsEveryYearsLinesForEachHeader) {
    storedOrder("000800", "2023", "000003");
    storedLine("000800", "002", "A100", 4, 4, "2023");
    cdefou.execute("update strcdel set fac_li1 = 'LIGNE 2023', fac_tva = '2', fac_ttc = 42.2 where fac_aa = '2023'");
    cdefou.execute("update strcdee set fac_ht = 7, fac_ttc = 7 where fac_aa = '2023'");
    print::RecordingScope printer;
    dialog.confirm("KORVALIS TEST");
    openOnRange();
    type_into(pw, "txtfirstfac", "800");
    click(pw, "cmdvalide");
    click(pw, "Cmdok");
    settle();
    const auto& rec = printer.recording();
    // One printed document per header row, each on its own sheet, though both numbers are the
    // first of the range.
    ASSERT_EQ(rec.pageCount(), 2);
    for (int page : {1, 2}) {
        const QStringList t = rec.texts(page);
        EXPECT_TRUE(t.contains("COMMANDE N° 000800 du 10/03/2024")) << page;
        EXPECT_TRUE(t.contains("FOURNISSEUR N° : 000001")) << page;
        // Lines in line order across the years: 001 (2024), 002 (2023), 004 (2024).
        QStringList refs;
        for (const auto& op : rec.opsOf(print::OpKind::Text, page))
            if (op.x == 100 && op.y > 6100 && op.y < 12000) refs << op.text;
        EXPECT_EQ(refs, (QStringList{"T100", "A100", "U300"})) << page;
        EXPECT_TRUE(t.contains("90,00")) << page;       // 30 + 40 + 20 HT
        EXPECT_TRUE(t.contains("94,95  EUR")) << page;  // each 2024 line +5.5 %, the 2023 line 42.20
    }
    // The totals go back into the header read for the document, the first one of the number.
    EXPECT_DOUBLE_EQ(cdefou.scalar("select fac_ht from strcdee where fac_aa = '2024'").toDouble(), 90);
    EXPECT_DOUBLE_EQ(cdefou.scalar("select fac_ttc from strcdee where fac_aa = '2024'").toDouble(), 94.95);
    EXPECT_DOUBLE_EQ(cdefou.scalar("select fac_ht from strcdee where fac_aa = '2023'").toDouble(), 7);
}

TEST_F(SupplierPages, DiscountEscompteAndCarriageInTheFooter) {
    mondrel.execute("update strparfac set par1_tx = 20 where par1_cde = '2'");
    order("000820", {{"U300", 100}});  // 1000.00 HT
    cdefou.execute("update strcdel set fac_tva = '2', fac_ttc = 1200 where fac_no = '000820'");
    cdefou.execute("update strcdee set fac_rem = 10, fac_esc = 2, fac_port = 13, fac_fco = 'O' where fac_no = '000820'");
    print::RecordingScope printer;
    printOrder("000820");
    const auto& rec = printer.recording();
    const print::PrintOp* rem = rec.findText("REMISE/MONTANT HT : 10,00%");
    ASSERT_NE(rem, nullptr);
    EXPECT_EQ(rem->x, 1200);
    EXPECT_EQ(rec.findText("- 100,00")->x, 10100);
    EXPECT_NE(rec.findText("ESCOMPTE : 2,00%"), nullptr);
    EXPECT_NE(rec.findText("- 18,00"), nullptr);
    // Reduced base 882.00, its VAT 176.40 recomputed from the rate; carriage 13.00 at 20 %.
    const print::PrintOp* base = rec.findText("882,00");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->x, 2300);
    EXPECT_EQ(base->y, 12000 + 700);
    EXPECT_NE(rec.findText("176,40"), nullptr);
    EXPECT_NE(rec.findText("1058,40"), nullptr);
    const print::PrintOp* port = rec.findText("PORT:");
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->y, 12000 + 900);
    EXPECT_NE(rec.findText("2,60"), nullptr);
    EXPECT_EQ(rec.findText("FRANCO")->y, 12000 + 1100);
    const print::PrintOp* net = rec.findText("1074,00  EUR");  // 1058.40 + 15.60
    ASSERT_NE(net, nullptr);
    EXPECT_EQ(net->x, 7600);
    EXPECT_TRUE(net->font.bold);
    EXPECT_EQ(header("000820", "fac_ht").toDouble(), 1000);
    EXPECT_EQ(header("000820", "fac_mes").toDouble(), 18);
    EXPECT_DOUBLE_EQ(header("000820", "fac_tv2").toDouble(), 176.4);
    EXPECT_DOUBLE_EQ(header("000820", "fac_tvp").toDouble(), 2.6);
    EXPECT_DOUBLE_EQ(header("000820", "fac_ttc").toDouble(), 1074);
}

TEST_F(SupplierPages, CarriageVatIsTruncatedToTheCent) {
    mondrel.execute("update strparfac set par1_tx = 19.6 where par1_cde = '2'");
    struct Case {
        double port;
        const char* vat;  // nullptr: no carriage row
        double ttc;
    } cases[] = {{13, "2,54", 15.54}, {0.04, nullptr, 0.04}};
    for (const Case& c : cases) {
        cdefou.execute("update strcdee set fac_port = ? where fac_no = '000800'", {c.port});
        print::RecordingScope printer;
        printOrder("000800");
        const auto& rec = printer.recording();
        if (c.vat) {
            EXPECT_EQ(rec.findText("PORT:")->y, 12000 + 900) << c.port;
            EXPECT_NE(rec.findText(c.vat), nullptr) << c.port;
        } else {
            EXPECT_EQ(rec.findText("PORT:"), nullptr) << c.port;
        }
        // Lines: 30.00 and 20.00 HT at code 2, their TTC as stored (52.75).
        EXPECT_NEAR(header("000800", "fac_ttc").toDouble(), 52.75 + c.ttc, 1e-9) << c.port;
    }
}

TEST_F(SupplierPages, TheVeldrinLetterheadOnPaper) {
    company("QX", "VELDRIN");
    picture("ent_QX.BMP", 600, 120);
    picture("pied_QX.BMP", 780, 50);
    cdefou.execute("update strcdel set fac_remx = 5 where fac_lg = '001'");
    const QString file = inst->program() + "/veldrin.pdf";
    dialog.confirmFile(file);
    openOnNumber("CDE", "000800");
    click(pw, "Cmdok");
    settle();
    const QString out = pdf_text(file);
    ASSERT_FALSE(out.isNull());
    EXPECT_TRUE(out.contains("COMMANDE N° 000800 du 10/03/2024")) << out.toStdString();
    EXPECT_TRUE(out.contains("Livraison prévue le 30/03/2024"));
    EXPECT_TRUE(out.contains("Prix HT"));
    EXPECT_TRUE(out.contains("5,00"));  // the discount column and its head
    EXPECT_TRUE(out.contains("NET A PAYER"));
    EXPECT_TRUE(out.contains("Page : 1"));
    EXPECT_TRUE(out.contains("SOCIETE TEST - 69000 LYON"));
    if (qEnvironmentVariableIsSet("KV_KEEP_PDF")) QFile::copy(file, qEnvironmentVariable("KV_KEEP_PDF"));
}

}  // namespace
}  // namespace kv::test::deliveries
