/*
 * Drives a printer through its settings and output calls and reads the result back from the list
 * of operations it recorded, so nothing reaches paper. Each output call stores the position, font,
 * colour, draw width and duplex mode in force at that moment, which is why the tests change
 * settings between calls and then look at earlier operations. A document begins with its first
 * output and ends with endDoc or killDoc. The current printer is state shared by the whole
 * program: a RecordingScope replaces it and puts it back, and the tests that set it by hand
 * restore it themselves.
 */
#include "platform/print/printer.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace kv::print;

namespace {

class RecordingPrinter : public ::testing::Test {
protected:
    // Must stay the first member: members are initialised in the order declared, and the two
    // references below are taken from the printer this scope installs.
    RecordingScope scope;
    Printer& p = current_printer();
    const Recording& rec = scope.recording();
};

TEST_F(RecordingPrinter, ScopeMakesItTheCurrentPrinterAndPutsThePreviousBack) {
    EXPECT_EQ(&p, &scope.printer());
    EXPECT_EQ(p.deviceName(), "KORVALIS TEST");
    {
        RecordingScope inner({"OTHER", "drv", "LPT1:"});
        EXPECT_EQ(current_printer().deviceName(), "OTHER");
        EXPECT_EQ(current_printer().driverName(), "drv");
        EXPECT_EQ(current_printer().port(), "LPT1:");
    }
    // Comparing addresses shows that the very same printer object is back once the inner scope has
    // ended, not another one of the same name.
    EXPECT_EQ(&current_printer(), &scope.printer());
}

TEST_F(RecordingPrinter, TextIsRecordedAtThePositionWithTheFontTheWindowAskedFor) {
    p.setFontName("Arial Narrow");
    p.setFontSize(12);
    p.setFontBold(true);
    p.setCurrentX(1500);
    p.setCurrentY(2500);
    // Measured while the title's font is still set, since print moves down by the height of the
    // font in use. "Page : 1" is therefore expected at 2500 plus this height, although its own
    // font is no longer bold.
    const double titleHeight = p.textHeight();
    p.print("FACTURE");
    p.setFontBold(false);
    p.setFontItalic(true);
    p.setFontUnderline(true);
    p.setCurrentX(100);
    p.print("Page : 1");

    const PrintOp* title = rec.findText("FACTURE");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, 1500);
    EXPECT_EQ(title->y, 2500);
    EXPECT_EQ(title->font.name, "Arial Narrow");  // the name asked for, not the installed face
    EXPECT_EQ(title->font.size, 12);
    EXPECT_TRUE(title->font.bold);
    EXPECT_FALSE(title->font.italic);
    EXPECT_EQ(title->page, 1);

    const PrintOp* page = rec.findTextContaining("Page");
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->font.bold);
    EXPECT_TRUE(page->font.italic);
    EXPECT_TRUE(page->font.underline);
    EXPECT_EQ(page->font.name, "Arial Narrow");  // the font carries over until changed
    EXPECT_DOUBLE_EQ(page->y, 2500 + titleHeight);
}

TEST_F(RecordingPrinter, TextIsRecordedInTheForeColourSetBeforeItAndBlackByDefault) {
    EXPECT_EQ(p.foreColor(), QColor(Qt::black));
    p.print("noir");
    p.setForeColor(QColor(255, 0, 0));
    EXPECT_EQ(p.foreColor(), QColor(255, 0, 0));
    p.print("rouge");
    p.printInline("rouge aussi");
    p.line(0, 1000, 2000, 1000);
    p.setForeColor(Qt::black);
    p.print("noir encore");
    // Set after the last text of the first document, so only the second document can show it. That
    // text is then looked up with 2, the number of its document.
    p.setForeColor(QColor(0, 0, 255));
    p.endDoc();
    p.print("second document");  // the colour carries over to the next document, as the font

    const std::pair<const char*, QColor> cases[] = {{"noir", Qt::black},
                                                    {"rouge", QColor(255, 0, 0)},
                                                    {"rouge aussi", QColor(255, 0, 0)},
                                                    {"noir encore", Qt::black}};
    for (const auto& [text, colour] : cases) {
        const PrintOp* op = rec.findText(text);
        ASSERT_NE(op, nullptr) << text;
        EXPECT_EQ(op->color, colour) << text;
    }
    const PrintOp* second = rec.findText("second document", 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->color, QColor(0, 0, 255));

    // An invalid colour is refused and leaves the one in use.
    try {
        p.setForeColor(QColor());
        ADD_FAILURE() << "accepted an invalid colour";
    } catch (const PrintError& e) {
        EXPECT_EQ(e.number(), err::InvalidValue);
    }
    EXPECT_EQ(p.foreColor(), QColor(0, 0, 255));
}

TEST_F(RecordingPrinter, PrintGoesToTheNextLineAndPrintInlineStaysAfterTheText) {
    p.setFontName("Courier New");
    p.setFontSize(10);
    const double h = p.textHeight();
    const double w = p.textWidth("Total : ");
    // With a height or width of zero, the position checks below would pass even if printing had
    // moved nothing.
    ASSERT_GT(h, 0);
    ASSERT_GT(w, 0);

    p.setCurrentX(700);
    p.setCurrentY(1000);
    // The trailing space is part of the measured width, so the amount starts at 700 + w, after the
    // space, and still on the line at 1000.
    p.printInline("Total : ");
    EXPECT_DOUBLE_EQ(p.currentX(), 700 + w);
    EXPECT_DOUBLE_EQ(p.currentY(), 1000);
    p.print("12,50");
    EXPECT_DOUBLE_EQ(p.currentX(), 0);
    EXPECT_DOUBLE_EQ(p.currentY(), 1000 + h);

    const PrintOp* amount = rec.findText("12,50");
    ASSERT_NE(amount, nullptr);
    EXPECT_DOUBLE_EQ(amount->x, 700 + w);
    EXPECT_DOUBLE_EQ(amount->y, 1000);
}

TEST_F(RecordingPrinter, ALineBreakInTheTextStartsTheNextLineAtTheLeftEdge) {
    p.setCurrentX(500);
    p.setCurrentY(300);
    const double h = p.textHeight();
    // "\r\n" counts as one break, so this makes three lines, at 300, 300 + h and 300 + 2h, and
    // leaves the position at 300 + 3h. Only the first line keeps the x of 500.
    p.print("premiere\r\nseconde\nderniere");
    EXPECT_EQ(rec.texts(), QStringList({"premiere", "seconde", "derniere"}));
    EXPECT_EQ(rec.findText("premiere")->x, 500);
    EXPECT_EQ(rec.findText("seconde")->x, 0);
    EXPECT_DOUBLE_EQ(rec.findText("seconde")->y, 300 + h);
    EXPECT_DOUBLE_EQ(rec.findText("derniere")->y, 300 + 2 * h);
    EXPECT_DOUBLE_EQ(p.currentY(), 300 + 3 * h);
    EXPECT_DOUBLE_EQ(p.textHeight("a\r\nb"), 2 * h);
}

TEST_F(RecordingPrinter, AnEmptyTextMovesDownAndPrintsNothing) {
    p.print("");
    EXPECT_TRUE(rec.ops().empty());
    EXPECT_DOUBLE_EQ(p.currentY(), p.textHeight());
    p.endDoc();
    // Moving down is not output, so no document was begun and endDoc has none to count.
    EXPECT_EQ(rec.documentCount(), 0);
    EXPECT_EQ(p.lastDocumentPages(), 0);
}

TEST_F(RecordingPrinter, NewPageTakesEffectWithTheNextOutputOnly) {
    p.newPage();  // before the first output: no empty sheet
    EXPECT_EQ(p.page(), 1);
    p.print("un");
    // The break is only pending here, yet page() already counts it. Printing "deux" carries it out
    // and records the one NewPage operation; the later break is still pending at endDoc and is
    // dropped, which leaves two pages.
    p.newPage();
    EXPECT_EQ(p.page(), 2);  // a page header printed now shows the new number
    EXPECT_EQ(p.currentX(), 0);
    EXPECT_EQ(p.currentY(), 0);
    p.newPage();  // nothing printed since the last break
    EXPECT_EQ(p.page(), 2);
    p.setCurrentY(400);
    p.print("deux");
    p.newPage();  // followed by the end of the document
    p.endDoc();

    EXPECT_EQ(rec.pageCount(), 2);
    EXPECT_EQ(p.lastDocumentPages(), 2);
    EXPECT_EQ(rec.texts(1), QStringList{"un"});
    EXPECT_EQ(rec.texts(2), QStringList{"deux"});
    EXPECT_EQ(rec.opsOf(OpKind::NewPage).size(), 1u);
    const auto ends = rec.opsOf(OpKind::EndDoc);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].page, 2);
    EXPECT_EQ(p.page(), 1);
}

TEST_F(RecordingPrinter, EachEndDocStartsANewDocumentAndKillDocAbandonsIt) {
    p.print("premier");
    p.endDoc();
    p.print("abandonne");
    p.killDoc();
    p.print("troisieme");
    p.newPage();
    p.print("suite");
    p.endDoc();
    p.endDoc();  // nothing printed: an empty end, no new document

    // The abandoned document keeps its number 2 and its recorded text, so the one printed after it
    // is number 3.
    EXPECT_EQ(rec.documentCount(), 3);
    EXPECT_EQ(rec.texts(0, 1), QStringList{"premier"});
    EXPECT_EQ(rec.opsOf(OpKind::KillDoc, 0, 2).size(), 1u);
    EXPECT_EQ(rec.texts(0, 3), QStringList({"troisieme", "suite"}));
    EXPECT_EQ(rec.pageCount(3), 2);
    // In these queries the first number is the page and the second the document, and 0 stands for
    // all of them.
    EXPECT_EQ(rec.texts(0, 0), QStringList({"premier", "abandonne", "troisieme", "suite"}));
    const auto ends = rec.opsOf(OpKind::EndDoc, 0, 0);
    // Documents 1 and 3 give two ends and the empty endDoc the third, with page 0; killDoc records
    // its own kind of operation instead. The empty end also resets the page count of the last
    // document to 0.
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_EQ(ends.back().page, 0);
    EXPECT_EQ(p.lastDocumentPages(), 0);
}

TEST_F(RecordingPrinter, LinesAndBoxesAreRecordedWithTheDrawWidthAndMoveThePosition) {
    p.setDrawWidth(5);
    p.box(50, 500, 11500, 15000);
    p.setDrawWidth(3);
    p.line(0, 850, 11500, 850);
    p.filledBox(100, 100, 200, 300);
    // The position ends on the second corner of the last shape drawn, here the filled box from
    // (100, 100) to (200, 300).
    EXPECT_EQ(p.currentX(), 200);
    EXPECT_EQ(p.currentY(), 300);

    const auto boxes = rec.opsOf(OpKind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].x, 50);
    EXPECT_EQ(boxes[0].y, 500);
    EXPECT_EQ(boxes[0].x2, 11500);
    EXPECT_EQ(boxes[0].y2, 15000);
    EXPECT_EQ(boxes[0].draw_width, 5);
    const auto lines = rec.opsOf(OpKind::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].y, 850);
    EXPECT_EQ(lines[0].draw_width, 3);
    EXPECT_EQ(rec.opsOf(OpKind::FilledBox).size(), 1u);
}

TEST_F(RecordingPrinter, PicturesTakeTheirOwnSizeOrTheSizeGiven) {
    QTemporaryDir dir;
    const QString file = dir.filePath("ent_QX.png");
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(file));

    EXPECT_EQ(Printer::pictureSize(file), QSizeF(600, 300));  // 15 twips a pixel
    p.paintPicture(file, 100, 200);
    p.paintPicture(file, 0, 14000, 600 / 3.3, 300 / 3.3);
    const auto pictures = rec.opsOf(OpKind::Picture);
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].text, file);
    EXPECT_EQ(pictures[0].x, 100);
    EXPECT_EQ(pictures[0].y, 200);
    // For a picture, x2 and y2 hold its width and height, not the opposite corner as for a box:
    // drawn at 100 with a width of 600, it records 600 and not 700.
    EXPECT_EQ(pictures[0].x2, 600);
    EXPECT_EQ(pictures[0].y2, 300);
    EXPECT_DOUBLE_EQ(pictures[1].x2, 600 / 3.3);
    EXPECT_DOUBLE_EQ(pictures[1].y2, 300 / 3.3);
}

// A picture's own size comes from the resolution its file records, for each format the
// letterheads use; one that records none counts 96 dots an inch.
TEST(PictureSize, ReadFromTheFilesOwnResolution) {
    QTemporaryDir dir;
    struct Case {
        const char* format;
        int dotsPerMeter;  // 0: none set
        double twipsPerPixel;
    } cases[] = {{"BMP", 3780, 15}, {"BMP", 5669, 10}, {"PNG", 11811, 4.8}, {"JPG", 5669, 10}, {"BMP", 0, 15}};
    int n = 0;
    for (const Case& c : cases) {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(Qt::gray);
        if (c.dotsPerMeter) {
            image.setDotsPerMeterX(c.dotsPerMeter);
            image.setDotsPerMeterY(c.dotsPerMeter);
        }
        const QString file = dir.filePath(QStringLiteral("p%1.%2").arg(n++).arg(QString::fromLatin1(c.format).toLower()));
        ASSERT_TRUE(image.save(file, c.format)) << c.format;
        const QSizeF size = Printer::pictureSize(file);
        EXPECT_NEAR(size.width(), 300 * c.twipsPerPixel, 1e-6) << c.format << " " << c.dotsPerMeter;
        EXPECT_NEAR(size.height(), 200 * c.twipsPerPixel, 1e-6) << c.format << " " << c.dotsPerMeter;
    }
}

// A blank page asked for between two pages is a page of the document: the back of a sheet in
// a two-sided run.
TEST_F(RecordingPrinter, BlankPageCountsAsAPage) {
    p.print("recto");
    p.newPage();
    // Makes the pending page 2 a real one without printing on it. Without this call the next
    // newPage would find nothing new since the last break and be ignored, and "suivant" would land
    // on page 2.
    p.blankPage();
    p.newPage();
    EXPECT_EQ(p.page(), 3);
    p.print("suivant");
    p.endDoc();
    EXPECT_EQ(p.lastDocumentPages(), 3);
    EXPECT_EQ(rec.texts(1), QStringList{"recto"});
    EXPECT_TRUE(rec.texts(2).isEmpty());
    EXPECT_EQ(rec.texts(3), QStringList{"suivant"});
}

TEST_F(RecordingPrinter, AMissingOrUnreadablePictureRaisesAndPrintsNothing) {
    QTemporaryDir dir;
    const QString text = dir.filePath("pied_QX.jpg");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file exists under a picture's name but its content cannot be decoded, which has to raise
    // another error than a missing file.
    f.write("not a picture");
    f.close();

    const struct {
        QString path;
        int number;
    } cases[] = {{dir.filePath("absent.bmp"), err::FileNotFound}, {text, err::BadPicture}};
    for (const auto& c : cases) {
        try {
            p.paintPicture(c.path, 0, 0);
            ADD_FAILURE() << "no error for " << c.path.toStdString();
        } catch (const PrintError& e) {
            EXPECT_EQ(e.number(), c.number);
        }
    }
    // Both errors are raised before anything is recorded, so a failed picture does not begin a
    // document either.
    EXPECT_TRUE(rec.ops().empty());
}

TEST_F(RecordingPrinter, OrientationSwapsThePrintableArea) {
    const double w = p.scaleWidth(), h = p.scaleHeight();
    EXPECT_GT(h, w);
    // A4 is 11906 twips wide and 1/8 inch is 180 twips, so about 11546 remain.
    EXPECT_NEAR(w, 11906 - 360, 8);  // A4 less 1/8 inch each side
    p.setOrientation(2);
    EXPECT_DOUBLE_EQ(p.scaleWidth(), h);
    EXPECT_DOUBLE_EQ(p.scaleHeight(), w);
    p.setOrientation(1);
    EXPECT_DOUBLE_EQ(p.scaleWidth(), w);
}

TEST(PrinterSettings, RefusedValuesRaiseAndLeaveTheSettingAsItWas) {
    // This printer has no duplex unit and takes at most 99 copies, so 100 is refused and 99
    // accepted, and even reading the duplex mode raises.
    RecordingScope scope({"NO DUPLEX", "", ""}, Capabilities{false, 99});
    Printer& p = current_printer();
    const struct {
        const char* what;
        std::function<void()> set;
        int number;
    } cases[] = {
        {"copies 0", [&] { p.setCopies(0); }, err::InvalidValue},
        {"copies 100", [&] { p.setCopies(100); }, err::InvalidValue},
        {"orientation 3", [&] { p.setOrientation(3); }, err::InvalidValue},
        {"orientation 0", [&] { p.setOrientation(0); }, err::InvalidValue},
        {"duplex", [&] { p.setDuplex(2); }, err::NotSupported},
        {"read duplex", [&] { (void)p.duplex(); }, err::NotSupported},
        {"font size", [&] { p.setFontSize(0); }, err::InvalidValue},
        {"draw width", [&] { p.setDrawWidth(0); }, err::InvalidValue},
    };
    // The calls are wrapped in functions so that each one runs inside its own try, and a refusal
    // does not keep the following cases from running.
    for (const auto& c : cases) {
        try {
            c.set();
            ADD_FAILURE() << "accepted: " << c.what;
        } catch (const PrintError& e) {
            EXPECT_EQ(e.number(), c.number) << c.what;
        }
    }
    EXPECT_EQ(p.copies(), 1);
    EXPECT_EQ(p.orientation(), 1);
    p.setCopies(99);
    EXPECT_EQ(p.copies(), 99);

    // A second printer, with the default capabilities, becomes current. It is reached through
    // current_printer() because p still refers to the one without duplex.
    RecordingScope duplex;
    current_printer().setDuplex(3);
    EXPECT_EQ(current_printer().duplex(), 3);
    EXPECT_THROW(current_printer().setDuplex(4), PrintError);
    EXPECT_EQ(current_printer().duplex(), 3);
}

// Two-sided printing is a setting of the job: a document takes the mode in force when its
// first output begins it, a change during the document waits for the next one, and every
// operation of the document carries the mode. Nothing asks for it by default.
TEST_F(RecordingPrinter, TheDuplexModeIsRecordedWithEachDocument) {
    EXPECT_EQ(p.duplex(), 1);
    p.print("simplex");
    p.endDoc();
    p.setDuplex(2);
    p.print("recto");
    p.newPage();
    p.setDuplex(1);  // under way: for the next document
    p.print("verso");
    p.line(0, 100, 1000, 100);
    p.endDoc();
    p.print("again one-sided");
    p.endDoc();

    EXPECT_EQ(rec.duplex(1), 1);
    EXPECT_EQ(rec.duplex(2), 2);
    EXPECT_EQ(rec.duplex(3), 1);
    EXPECT_EQ(rec.duplex(4), 1);  // no such document
    for (const PrintOp& op : rec.ops()) {
        if (op.kind == OpKind::EndDoc) continue;
        EXPECT_EQ(op.duplex, op.document == 2 ? 2 : 1) << op.text.toStdString() << " doc " << op.document;
    }
    EXPECT_EQ(rec.opsOf(OpKind::NewPage, 0, 2).size(), 1u);
    // This break was carried out by printing "verso", after the mode had been set to 1, and still
    // carries the 2 its document began with.
    EXPECT_EQ(rec.opsOf(OpKind::NewPage, 0, 2).front().duplex, 2);
}

TEST(NoPrinter, EveryOutputRaisesNoPrinter) {
    // Replaces the list of installed printers with an empty one while it lives.
    FixedPrinters none({});
    // Kept so that the last line can put it back: the current printer outlives this test.
    auto previous = current_printer_handle();
    set_current_printer(nullptr);  // the next use looks for the default printer again
    Printer& p = current_printer();
    // Even with no printer installed there is a current printer object to call, but it records
    // nothing; the error comes when it is used.
    EXPECT_EQ(p.recording(), nullptr);
    try {
        (void)p.deviceName();
        ADD_FAILURE() << "no error";
    } catch (const PrintError& e) {
        EXPECT_EQ(e.number(), err::NoPrinter);
    }
    EXPECT_THROW(p.print("x"), PrintError);
    // A run cancelled in the printer dialog ends its (empty) document and sets portrait back.
    EXPECT_NO_THROW(p.endDoc());
    EXPECT_NO_THROW(p.setOrientation(1));
    set_current_printer(previous);
}

TEST(InstalledPrinters, TheCurrentPrinterStartsOnTheDefaultOne) {
    // The first printer of the list serves as the default one.
    FixedPrinters printers({{"HP LASER", "hp", "USB001"}, {"CANON", "canon", "USB002"}});
    auto previous = current_printer_handle();
    set_current_printer(nullptr);
    const int opened = printers.opened();
    EXPECT_EQ(current_printer().deviceName(), "HP LASER");
    EXPECT_NE(current_printer().recording(), nullptr);
    ASSERT_EQ(installed_printers().size(), 2u);
    EXPECT_EQ(installed_printers()[1].device_name, "CANON");
    auto canon = open_printer(installed_printers()[1]);
    EXPECT_EQ(canon->port(), "USB002");
    // One opening for the default printer, on its first use and then kept for the second, and one
    // for "CANON". Listing the installed printers opens none.
    EXPECT_EQ(printers.opened(), opened + 2);
    set_current_printer(previous);
}

}  // namespace
