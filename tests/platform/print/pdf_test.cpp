// End-to-end: print jobs written to real PDF files, read back with poppler's tools.
#include "platform/pdf/pdf_driver.h"
#include "platform/print/printer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kv;
using namespace kv::print;

namespace {

QString run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": "
                                     << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

int pdf_pages(const QString& file) {
    const QString info = run("pdfinfo", {file});
    const auto m = QRegularExpression(R"(Pages:\s+(\d+))").match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// "w x h" in points of one page.
QSizeF pdf_page_size(const QString& file, int page) {
    const QString info = run("pdfinfo", {"-f", QString::number(page), "-l", QString::number(page), file});
    const auto m = QRegularExpression(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+))").match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

QString pdf_text(const QString& file, int page) {
    return run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), "-layout", file, "-"});
}

// The box of the first word equal to the given text, in points from the top-left of the sheet.
QRectF word_box(const QString& file, const QString& word) {
    const QString html = run("pdftotext", {"-bbox", file, "-"});
    const QRegularExpression re(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(5) == word)
            return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                          QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    }
    return QRectF();
}

class PdfJob : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previous = current_printer_handle();
    }
    void TearDown() override { set_current_printer(previous); }
    QString file(const QString& name) const { return QDir(dir.path()).filePath(name); }

    QTemporaryDir dir;
    std::shared_ptr<Printer> previous;
};

TEST_F(PdfJob, TheDriverWritesTheJobToTheOutputFileAndCountsItsPages) {
    pdf::PdfDriver driver;
    driver.setValue("Output", file("myfile.pdf"));
    driver.setValue("ConfirmOverwrite", "no");
    driver.setValue("ShowPDF", "no");
    EXPECT_EQ(driver.value("output"), file("myfile.pdf"));
    Printer& p = driver.writeSettings();
    EXPECT_EQ(&current_printer(), &p);
    EXPECT_EQ(p.deviceName(), pdf::PdfDriver::printerName());
    EXPECT_EQ(p.recording(), nullptr);

    p.setFontName("Arial Narrow");
    p.setFontSize(12);
    p.setFontBold(true);
    p.setCurrentX(1000);
    p.setCurrentY(500);
    p.print("FACTURE N° 000123");
    p.setFontBold(false);
    p.setFontSize(8);
    p.print("Référence : ARTICLE-Été");
    p.line(0, 2000, p.scaleWidth(), 2000);
    p.box(0, 2100, 5000, 3000);
    p.newPage();
    p.newPage();
    p.setCurrentY(1000);
    p.print("Page : " + QString::number(p.page()));
    p.newPage();  // followed by the end: no empty sheet
    p.endDoc();

    EXPECT_EQ(driver.pageCount(), 2);
    ASSERT_TRUE(QFile::exists(file("myfile.pdf")));
    EXPECT_EQ(pdf_pages(file("myfile.pdf")), 2);
    const QString one = pdf_text(file("myfile.pdf"), 1);
    EXPECT_TRUE(one.contains("FACTURE N° 000123")) << one.toStdString();
    EXPECT_TRUE(one.contains("Référence : ARTICLE-Été")) << one.toStdString();
    EXPECT_FALSE(one.contains("Page : 2"));
    EXPECT_TRUE(pdf_text(file("myfile.pdf"), 2).contains("Page : 2"));
    EXPECT_EQ(current_printer().deviceName(), pdf::PdfDriver::printerName());  // stays current
}

TEST_F(PdfJob, TextLandsWhereItWasPlacedAndMeasuresAsTextWidthSaid) {
    auto p = Printer::makePdf(file("place.pdf"));
    p->setFontName("Arial");
    p->setFontSize(20);
    p->setCurrentX(1440);  // one inch from the printable edge, which is 1/8 inch in
    p->setCurrentY(2880);
    const double width = p->textWidth("MONTANT");
    p->print("MONTANT");
    p->endDoc();

    const QRectF box = word_box(file("place.pdf"), "MONTANT");
    ASSERT_FALSE(box.isNull());
    EXPECT_NEAR(box.left(), 9 + 72, 0.5);
    EXPECT_NEAR(box.top(), 9 + 144, 1.0);
    EXPECT_NEAR(box.width(), width / 20.0, 0.5);  // twips to points
}

TEST_F(PdfJob, OrientationAppliesToTheDocumentAndFromTheNextPage) {
    auto p = Printer::makePdf(file("orient.pdf"));
    p->setOrientation(2);
    p->print("paysage");
    p->newPage();
    p->setOrientation(1);
    p->print("portrait");
    p->endDoc();
    ASSERT_EQ(pdf_pages(file("orient.pdf")), 2);
    const QSizeF first = pdf_page_size(file("orient.pdf"), 1);
    const QSizeF second = pdf_page_size(file("orient.pdf"), 2);
    EXPECT_NEAR(first.width(), 841.89, 1);
    EXPECT_NEAR(first.height(), 595.28, 1);
    EXPECT_NEAR(second.width(), 595.28, 1);
    EXPECT_NEAR(second.height(), 841.89, 1);
}

// A PDF file has no sides: asked for two-sided printing it accepts the setting and writes
// the same pages, one after the other.
TEST_F(PdfJob, TwoSidedPrintingWritesThePagesAsTheyCome) {
    auto p = Printer::makePdf(file("duplex.pdf"));
    p->setDuplex(2);
    EXPECT_EQ(p->duplex(), 2);
    p->print("recto");
    p->newPage();
    p->print("verso");
    p->newPage();
    p->newPage();  // two page changes with nothing between: one sheet
    p->print("suite");
    p->endDoc();
    ASSERT_EQ(pdf_pages(file("duplex.pdf")), 3);
    EXPECT_TRUE(pdf_text(file("duplex.pdf"), 2).contains("verso"));
    EXPECT_TRUE(pdf_text(file("duplex.pdf"), 3).contains("suite"));
}

TEST_F(PdfJob, PicturesAreDrawnAndEachDocumentOfARunFollowsTheEarlierOnes) {
    const QString picture = file("ent_QX.png");
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture));

    auto p = Printer::makePdf(file("job.pdf"));
    p->paintPicture(picture, 0, 0);
    p->filledBox(0, 1000, 500, 1200);
    p->print("premier document");
    p->endDoc();
    EXPECT_EQ(p->lastDocumentPages(), 1);
    EXPECT_TRUE(run("pdfimages", {"-list", file("job.pdf")}).contains("image"));

    p->print("second document");
    p->newPage();
    p->print("seconde page");
    p->endDoc();
    EXPECT_EQ(p->lastDocumentPages(), 2);
    ASSERT_EQ(pdf_pages(file("job.pdf")), 3);
    EXPECT_TRUE(pdf_text(file("job.pdf"), 1).contains("premier"));
    EXPECT_TRUE(pdf_text(file("job.pdf"), 2).contains("second document"));
    EXPECT_TRUE(pdf_text(file("job.pdf"), 3).contains("seconde page"));
    EXPECT_TRUE(run("pdfimages", {"-list", file("job.pdf")}).contains("image"));

    // A third document abandoned half-way leaves the earlier ones as written; a landscape
    // document after them has its own orientation.
    p->print("abandon");
    p->killDoc();
    p->setOrientation(2);
    p->print("paysage");
    p->endDoc();
    ASSERT_EQ(pdf_pages(file("job.pdf")), 4);
    for (int page = 1; page <= 4; ++page)
        EXPECT_FALSE(pdf_text(file("job.pdf"), page).contains("abandon")) << page;
    EXPECT_TRUE(pdf_text(file("job.pdf"), 4).contains("paysage"));
    EXPECT_GT(pdf_page_size(file("job.pdf"), 4).width(), pdf_page_size(file("job.pdf"), 4).height());
    EXPECT_LT(pdf_page_size(file("job.pdf"), 1).width(), pdf_page_size(file("job.pdf"), 1).height());

    // A file of its own per document holds the last document only.
    auto own = Printer::makePdf(file("own.pdf"), "PDF", PdfFile::Document);
    own->print("premier");
    own->endDoc();
    own->print("dernier");
    own->endDoc();
    EXPECT_EQ(pdf_pages(file("own.pdf")), 1);
    EXPECT_TRUE(pdf_text(file("own.pdf"), 1).contains("dernier"));
}

// The pictures of a run are the same few on every page (letterheads, footers): each is one
// picture of the file, however many pages and documents of the run show it, also when a later
// document loads it again from its file, and the pages drawn again for a later document still
// show it where it was placed.
TEST_F(PdfJob, APictureOfTheRunIsOnePictureOfTheFileOnEveryPageThatShowsIt) {
    const QString picture = file("ent_QX.png");
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture));
    QImage footer(40, 10, QImage::Format_RGB32);
    footer.fill(Qt::red);

    auto p = Printer::makePdf(file("run.pdf"));
    for (int document = 0; document < 3; ++document) {
        for (int page = 0; page < 2; ++page) {
            if (page > 0) p->newPage();
            p->paintPicture(picture, 0, 0);  // read from its file on every page
            p->paintPicture(footer, 0, 14000);
            p->setFontName(page ? "Arial" : "Courier New");
            p->print(QStringLiteral("document %1 page %2").arg(document + 1).arg(page + 1));
        }
        p->endDoc();
    }
    ASSERT_EQ(pdf_pages(file("run.pdf")), 6);
    // One row per picture shown; its object is the same on every page.
    QMap<QString, QSet<QString>> objects;  // by size
    int shown = 0;
    for (const QString& line : run("pdfimages", {"-list", file("run.pdf")}).split('\n')) {
        const QStringList f = line.simplified().split(' ');
        if (f.size() < 12 || f[2] != "image") continue;
        ++shown;
        objects[f[3] + "x" + f[4]].insert(f[10]);
    }
    EXPECT_EQ(shown, 12);
    ASSERT_EQ(objects.size(), 2);
    for (auto it = objects.cbegin(); it != objects.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << it.key().toStdString();
    for (int page = 1; page <= 6; ++page)
        EXPECT_TRUE(pdf_text(file("run.pdf"), page)
                        .contains(QStringLiteral("document %1 page %2").arg((page + 1) / 2).arg(2 - page % 2)))
            << page;
    // The first page, drawn again for each later document, shows the picture at its place.
    run("pdftoppm", {"-f", "1", "-l", "1", "-r", "72", "-png", file("run.pdf"), file("page")});
    const QImage shownPage(file("page-1.png"));
    ASSERT_FALSE(shownPage.isNull());
    const QColor inside = shownPage.pixelColor(15, 15);
    EXPECT_GT(inside.blue(), 200) << inside.name().toStdString();
    EXPECT_LT(inside.red(), 60) << inside.name().toStdString();
}

// A long document is drawn as it comes into a work file that takes the file's place when the
// document ends: meanwhile the file still holds the documents ended before, and afterwards the
// folder holds the file alone.
TEST_F(PdfJob, ALongDocumentReplacesTheFileOnlyWhenItEnds) {
    auto p = Printer::makePdf(file("long.pdf"));
    p->print("avant");
    p->endDoc();
    for (int page = 1; page <= 300; ++page) {
        if (page > 1) p->newPage();
        for (int line = 0; line < 40; ++line) {
            p->setCurrentX(0);
            p->setCurrentY(line * 300);
            p->print(QStringLiteral("page %1 ligne %2").arg(page).arg(line));
        }
    }
    EXPECT_EQ(pdf_pages(file("long.pdf")), 1);
    p->endDoc();
    EXPECT_EQ(pdf_pages(file("long.pdf")), 301);
    EXPECT_TRUE(pdf_text(file("long.pdf"), 301).contains("page 300 ligne 39"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"long.pdf"});
}

// The colours of the dark pixels inside a box of the page rendered at 100 dpi (twips from
// the top-left of the printable area, 1/8 inch inside the sheet).
struct InkCount {
    int red = 0, black = 0, other = 0;
};
InkCount ink_in(const QImage& page, const QRectF& twips) {
    InkCount n;
    const double k = 100.0 / 1440.0, margin = 100.0 / 8.0;
    const QRect px(QPoint(int(margin + twips.left() * k), int(margin + twips.top() * k)),
                   QPoint(int(margin + twips.right() * k), int(margin + twips.bottom() * k)));
    for (int y = px.top(); y <= px.bottom(); ++y)
        for (int x = px.left(); x <= px.right(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 200 && c.blue() > 200) continue;  // paper
            if (c.red() > 200 && c.green() < 90 && c.blue() < 90) ++n.red;
            else if (c.red() < 90 && c.green() < 90 && c.blue() < 90) ++n.black;
            else ++n.other;  // the anti-aliased edges of the letters
        }
    return n;
}

TEST_F(PdfJob, TextIsPaintedInItsForeColourAndTheNextInBlackAgain) {
    auto p = Printer::makePdf(file("colour.pdf"));
    p->setFontName("Arial");
    p->setFontSize(14);
    p->setCurrentX(100);
    p->setCurrentY(1000);
    p->print("TEXTE NOIR");
    p->setForeColor(QColor(255, 0, 0));
    p->setCurrentX(100);
    p->setCurrentY(2000);
    p->print("TEXTE ROUGE");
    p->line(0, 2600, 4000, 2600);  // a line keeps its own black
    p->setForeColor(Qt::black);
    p->setCurrentX(100);
    p->setCurrentY(3000);
    p->print("NOIR ENCORE");
    p->endDoc();

    run("pdftoppm", {"-r", "100", "-png", "-singlefile", file("colour.pdf"), file("colour")});
    const QImage page(file("colour.png"));
    ASSERT_FALSE(page.isNull());
    const InkCount black = ink_in(page, QRectF(0, 1000, 4000, 400));
    const InkCount red = ink_in(page, QRectF(0, 2000, 4000, 400));
    const InkCount line = ink_in(page, QRectF(0, 2550, 4000, 100));
    const InkCount again = ink_in(page, QRectF(0, 3000, 4000, 400));
    EXPECT_GT(black.black, 50);
    EXPECT_EQ(black.red, 0);
    EXPECT_GT(red.red, 50);
    EXPECT_EQ(red.black, 0);
    EXPECT_GT(line.black, 20);
    EXPECT_EQ(line.red, 0);
    EXPECT_GT(again.black, 50);
    EXPECT_EQ(again.red, 0);
    EXPECT_TRUE(pdf_text(file("colour.pdf"), 1).contains("TEXTE ROUGE"));
}

// The words of some pages with their boxes, as pdftotext places them.
QStringList pdf_words(const QString& file, int first, int last) {
    QStringList words;
    for (const QString& line : run("pdftotext", {"-bbox", "-f", QString::number(first), "-l", QString::number(last), file, "-"})
                                   .split('\n'))
        if (line.trimmed().startsWith("<word")) words << line.trimmed();
    return words;
}

// The pages of the documents ended before are drawn again at the start of the file when a
// later document of the run ends: the same words at the same places, in the same colours and
// the same fonts, with the rules and boxes, also for a document whose marks are many more than
// the run keeps in memory before writing them to its spool, and after documents abandoned.
TEST_F(PdfJob, TheEarlierDocumentsOfARunAreDrawnAgainAsTheyWereDrawnFirst) {
    auto p = Printer::makePdf(file("run.pdf"));
    p->setFontName("Arial");
    p->setFontSize(14);
    p->setCurrentX(100);
    p->setCurrentY(1000);
    p->print("TEXTE NOIR");
    p->setForeColor(QColor(255, 0, 0));
    p->setFontBold(true);
    p->setCurrentX(100);
    p->setCurrentY(2000);
    p->print(QStringLiteral("Été ROUGE œuvre"));
    p->setForeColor(QColor(0, 0, 255));
    p->setFontName("Courier New");
    p->setCurrentX(6000);
    p->setCurrentY(2000);
    p->print(QStringLiteral("BLEU"));
    p->setForeColor(Qt::black);
    p->setFontBold(false);
    p->setDrawWidth(4);
    p->line(0, 2600, 4000, 2600);
    p->box(5000, 3000, 8000, 4000);
    p->filledBox(9000, 3000, 9500, 3500);
    p->setFontName("Arial Narrow");
    p->setFontSize(6);
    for (int page = 1; page <= 4; ++page) {
        p->newPage();
        for (int line = 0; line < 70; ++line)
            for (int column = 0; column < 17; ++column) {
                p->setCurrentX(column * 640);
                p->setCurrentY(line * 200);
                p->print(QStringLiteral("p%1l%2c%3").arg(page).arg(line).arg(column));
            }
    }
    p->endDoc();
    ASSERT_TRUE(QFile::copy(file("run.pdf"), file("first.pdf")));
    // Two documents abandoned, one short and one of more marks than the run keeps in memory:
    // the next document follows the first as if they had never been.
    for (int lines : {1, 6000}) {
        for (int line = 0; line < lines; ++line) {
            if (line % 70 == 0 && line > 0) p->newPage();
            p->setCurrentX(0);
            p->setCurrentY(line % 70 * 200);
            p->print(QStringLiteral("abandon %1").arg(line));
        }
        p->killDoc();
    }
    p->setFontSize(10);
    p->print("document suivant");
    p->endDoc();

    ASSERT_EQ(pdf_pages(file("run.pdf")), 6);
    const QStringList first = pdf_words(file("first.pdf"), 1, 5);
    EXPECT_EQ(first.size(), 6 + 4 * 70 * 17);
    EXPECT_EQ(pdf_words(file("run.pdf"), 1, 5), first);
    EXPECT_TRUE(pdf_text(file("run.pdf"), 6).contains("document suivant"));
    for (const QString& name : {QStringLiteral("first"), QStringLiteral("run")})
        run("pdftoppm", {"-f", "1", "-l", "1", "-r", "100", "-png", "-singlefile", file(name + ".pdf"), file(name)});
    const QImage before(file("first.png")), again(file("run.png"));
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(again, before);
    EXPECT_GT(ink_in(again, QRectF(0, 2000, 4000, 400)).red, 50);
    EXPECT_GT(ink_in(again, QRectF(0, 2550, 4000, 100)).black, 20);
}

// A text printed again and again in a font is drawn the same each time: at its first
// drawing, at its second and after, whatever it holds (accents, a ligature, a long rule,
// spaces, a tab, a character that the font lacks) and whatever its font (bold, underlined).
TEST_F(PdfJob, ATextPrintedAgainIsDrawnAsAtItsFirstDrawing) {
    struct Case {
        const char* font;
        double size;
        bool bold, underline;
        QString text;
    };
    const Case cases[] = {
        {"Arial", 10, false, false, QStringLiteral("|")},
        {"Arial Narrow", 8, false, false, QString(153, QLatin1Char('_'))},
        {"Arial Narrow", 9, true, false, QStringLiteral("Désignation  Référence œuvre")},
        {"Times New Roman", 12, false, false, QStringLiteral("fichier officiel affiné")},
        {"Courier New", 9, false, false, QStringLiteral("  12,50 EUR  ")},
        {"Arial", 11, false, true, QStringLiteral("CLIENT N° : 000001")},
        {"Arial", 10, false, false, QStringLiteral("avant\taprès")},
        {"Arial", 10, false, false, QStringLiteral("prix \u2192 \u6F22\u5B57 fin")},
    };
    auto p = Printer::makePdf(file("again.pdf"));
    for (int page = 1; page <= 3; ++page) {
        if (page > 1) p->newPage();
        double y = 500;
        for (const Case& c : cases) {
            p->setFontName(c.font);
            p->setFontSize(c.size);
            p->setFontBold(c.bold);
            p->setFontUnderline(c.underline);
            p->setCurrentX(300.5);
            p->setCurrentY(y);
            p->print(c.text);
            y += 600.25;
        }
    }
    p->endDoc();
    ASSERT_EQ(pdf_pages(file("again.pdf")), 3);
    const QStringList first = pdf_words(file("again.pdf"), 1, 1);
    EXPECT_GE(first.size(), 15);
    for (int page = 2; page <= 3; ++page) EXPECT_EQ(pdf_words(file("again.pdf"), page, page), first) << page;
    run("pdftoppm", {"-r", "150", "-png", file("again.pdf"), file("again")});
    const QImage one(file("again-1.png"));
    ASSERT_FALSE(one.isNull());
    EXPECT_EQ(QImage(file("again-2.png")), one);
    EXPECT_EQ(QImage(file("again-3.png")), one);
}

TEST_F(PdfJob, KillDocLeavesNoFileAndAnEmptyJobWritesNone) {
    auto p = Printer::makePdf(file("killed.pdf"));
    p->print("abandon");
    p->killDoc();
    EXPECT_FALSE(QFile::exists(file("killed.pdf")));
    EXPECT_EQ(p->lastDocumentPages(), 0);

    auto empty = Printer::makePdf(file("empty.pdf"));
    empty->newPage();
    empty->endDoc();
    EXPECT_FALSE(QFile::exists(file("empty.pdf")));
    EXPECT_EQ(empty->lastDocumentPages(), 0);
}

TEST_F(PdfJob, AnOutputThatCannotBeWrittenRaisesPdfUnavailable) {
    const QString cases[] = {QString(), file("absent/myfile.pdf"), dir.path()};
    for (const QString& output : cases) {
        pdf::PdfDriver driver;
        if (!output.isNull()) driver.setValue("Output", output);
        try {
            driver.writeSettings();
            ADD_FAILURE() << "accepted: " << output.toStdString();
        } catch (const PrintError& e) {
            EXPECT_EQ(e.number(), err::PdfUnavailable) << output.toStdString();
        }
        EXPECT_EQ(driver.pageCount(), 0);
    }
}

// A job whose file name depends on its page count: it writes the work file, then one rename
// gives it that name; the page count comes from the job itself, nothing is waited for.
TEST_F(PdfJob, TheDriverRenamesTheCompleteWorkFileToANameMadeFromItsPages) {
    pdf::PdfDriver driver;
    driver.setValue("Output", file("myfile.pdf"));
    {
        QFile old(file("facture_2.pdf"));  // an earlier file of the final name is replaced
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    Printer& p = driver.writeSettings();
    for (int copy = 0; copy < 2; ++copy) {
        p.setCurrentY(1000);
        p.print(QStringLiteral("Exemplaire %1").arg(copy + 1));
        p.newPage();
    }
    p.endDoc();
    ASSERT_EQ(driver.pageCount(), 2);
    const QString final = file(QStringLiteral("facture_%1.pdf").arg(driver.pageCount()));
    EXPECT_TRUE(driver.saveAs(final));
    EXPECT_FALSE(QFile::exists(file("myfile.pdf")));
    EXPECT_EQ(pdf_pages(final), 2);
    EXPECT_TRUE(pdf_text(final, 2).contains("Exemplaire 2"));
    // The work file is gone: a second name for the same job is refused, not an empty copy.
    try {
        driver.saveAs(file("encore.pdf"));
        ADD_FAILURE() << "a second name was accepted";
    } catch (const PrintError& e) {
        EXPECT_EQ(e.number(), err::PdfUnavailable);
    }
    EXPECT_FALSE(QFile::exists(file("encore.pdf")));

    // The next job of the same printer writes the work file again.
    p.print("Deuxième facture");
    p.endDoc();
    EXPECT_EQ(driver.pageCount(), 1);
    EXPECT_TRUE(driver.saveAs(file("facture_1.pdf")));
    EXPECT_EQ(pdf_pages(file("facture_1.pdf")), 1);
}

TEST_F(PdfJob, AJobThatPrintsNothingWritesNoFileAndClearsALeftoverWorkFile) {
    {
        QFile leftover(file("myfile.pdf"));
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
        leftover.write("%PDF-1.4 half");
    }
    pdf::PdfDriver driver;
    driver.setValue("Output", file("myfile.pdf"));
    Printer& p = driver.writeSettings();
    p.newPage();
    p.endDoc();
    EXPECT_EQ(driver.pageCount(), 0);
    EXPECT_FALSE(driver.saveAs(file("final.pdf")));
    EXPECT_FALSE(QFile::exists(file("final.pdf")));
    EXPECT_FALSE(QFile::exists(file("myfile.pdf")));

    pdf::PdfDriver unused;  // no job at all
    unused.setValue("Output", file("myfile.pdf"));
    EXPECT_FALSE(unused.saveAs(file("final.pdf")));
    EXPECT_FALSE(QFile::exists(file("final.pdf")));
}

}  // namespace
