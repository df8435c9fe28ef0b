/*
 * Checks the printed article lists by recording the printer's operations and comparing their text,
 * position and font, then by reading real PDF files back. Tests add articles, and print() opens
 * them by reference and sends them to print_article_list for one kind of list; column() and
 * ruleInsidePage() then pick and judge the recorded operations. List and PriceList share a
 * landscape layout, while Reorder is portrait and keeps only articles whose stock is below their
 * minimum. Articles have to be inserted before print() is called. Positions are exact printer
 * coordinates, so a change of layout means new numbers here.
 */
#include "master/artlist_print.h"
#include "data/schema.h"
#include "platform/print/printer.h"
#include "tests/master/artlist_fixture.h"
#include "tests/editions/pdf_words.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace kv::master;
namespace fx = kv::test::artlist;
using kv::print::OpKind;
using kv::print::PrintOp;

namespace {

class ArticleListPrint : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = kv::data::create_database(dir.filePath("mondrel.mdb"),
                                       *kv::data::registry().database("mondrel.mdb"));
    }

    // Adds R001, R002 and so on. The zeros keep text order equal to number order up to 999, which
    // page checks such as R032 rely on. Stock 0 under a minimum of 1 puts all these articles on
    // the reorder list too.
    void articles(int n) {
        for (int i = 1; i <= n; ++i)
            fx::add_article(db, QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0')),
                            {{"art_li1", QStringLiteral("ARTICLE %1").arg(i)},
                             {"art_li2", "SUITE"},
                             {"art_stk", 0.0},
                             {"art_min", 1.0}});
    }

    // Runs one listing on the recording printer and returns what was recorded. The printer keeps
    // its state afterwards, which lets tests check that portrait orientation came back.
    const kv::print::Recording& print(ArticleListKind kind) {
        auto rs = db.openRecordset("SELECT * FROM strarticle ORDER BY art_ref");
        rs.moveLast();  // the selection leaves its recordset on the last row
        print_article_list(scope.printer(), rs, kind, head);
        return scope.recording();
    }

    // Text operations at a given x on a page, below the column titles, in order.
    static std::vector<PrintOp> column(const kv::print::Recording& r, int page, double x,
                                       double fromY = 1200) {
        // Exact equality on x is enough because the columns start at fixed coordinates;
        // right-aligned quantities have a computed x and are looked up by text instead. The
        // default fromY of 1200 leaves out the titles at 900. Reorder lines on a second page start
        // at 900, so a caller has to pass that value.
        std::vector<PrintOp> out;
        for (const PrintOp& op : r.opsOf(OpKind::Text, page))
            if (op.x == x && op.y >= fromY) out.push_back(op);
        return out;
    }

    // A rule drawn as a run of "_" that ends inside the page, at most `chars` long.
    bool ruleInsidePage(const PrintOp& op, int chars, int orientation = 1) {
        kv::print::Printer& p = scope.printer();
        const int before = p.orientation();
        p.setOrientation(orientation);
        // Puts the orientation back when the function returns, after the return expression has
        // been measured. The font is not put back, so a caller that measures text afterwards sets
        // its own font first.
        const struct Back {
            kv::print::Printer& p;
            int orientation;
            ~Back() { p.setOrientation(orientation); }
        } back{p, before};
        // Text width depends on the font, so the rule is measured in the font it was recorded
        // with.
        p.setFontName(op.font.name);
        p.setFontSize(op.font.size);
        p.setFontBold(op.font.bold);
        // True only for a run of underscores that ends inside the page and could not take one more
        // without passing the right edge, less one unit. It therefore rejects a rule that is too
        // short as well as one that runs off the page.
        return !op.text.isEmpty() && op.text == QString(op.text.size(), '_') && op.text.size() <= chars &&
               op.x + p.textWidth(op.text) <= p.scaleWidth() && op.x + p.textWidth(op.text + '_') > p.scaleWidth() - 1;
    }

    QTemporaryDir dir;
    kv::db::Database db;
    kv::print::RecordingScope scope;
    // The summary keeps its final space, as the selection builder leaves it. The date and time are
    // fixed, so the edition lines can be compared as whole texts.
    ArticleListHead head{"SOCIETE TEST", "Sélection : Type Fabriqué ", QDate(2026, 3, 5), QTime(14, 7)};
};

TEST(ArticleListFormats, PagesAndNumbers) {
    // A page holds 31 articles and the count rounds up: 31 still fits on one page, 32 needs two,
    // 62 fills two and 63 opens a third.
    const std::pair<int, int> pages[] = {{1, 1}, {31, 1}, {32, 2}, {45, 2}, {62, 2}, {63, 3}};
    for (const auto& [n, p] : pages) EXPECT_EQ(article_list_pages(n), p) << n;
    // One space at most is inserted, before the last three whole digits, so 1234567.891 gives
    // "1234 567,89" with no space after the millions. The sign stays attached to the first digit,
    // and 2.675 rounds up to 2,68 although its binary value lies just below.
    const std::pair<double, const char*> prices[] = {{0, "0,00"},
                                                     {12.5, "12,50"},
                                                     {999.994, "999,99"},
                                                     {1234.5, "1 234,50"},
                                                     {1234567.891, "1234 567,89"},
                                                     {-1234.5, "-1 234,50"},
                                                     {2.675, "2,68"}};
    for (const auto& [v, t] : prices) EXPECT_EQ(format_list_price(v), t) << v;
    EXPECT_EQ(format_list_quantity(2.5), "2,50");
    EXPECT_EQ(format_list_quantity(-1), "-1,00");
}

TEST_F(ArticleListPrint, ThirtyTwoArticlesMakeTwoLandscapePages) {
    articles(32);
    const auto& r = print(ArticleListKind::List);
    EXPECT_EQ(r.pageCount(), 2);
    EXPECT_NE(r.findText("Edition du 05/03/2026   Page : 1/2"), nullptr);
    EXPECT_NE(r.findText("Edition du 05/03/2026   Page : 2/2"), nullptr);
    // The company name follows 130 underscores in one single text, so the search needs both parts.
    EXPECT_NE(r.findText(QString(130, '_') + "SOCIETE TEST"), nullptr);
    const PrintOp* summary = r.findText("Sélection : Type Fabriqué ");
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->x, 0);
    EXPECT_EQ(summary->y, 250);

    const auto first = column(r, 1, 50);
    ASSERT_EQ(first.size(), 31u);
    // Lines are 300 apart: 1500 + 30 x 300 = 10500 for the 31st, the last one on the page.
    EXPECT_EQ(first.front().y, 1500);
    EXPECT_EQ(first.back().y, 10500);
    const auto second = column(r, 2, 50);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].text, "R032");
    // The second page starts again at the same height as the first.
    EXPECT_EQ(second[0].y, 1500);
    EXPECT_EQ(second[0].font.name, "Arial Narrow");
    EXPECT_EQ(second[0].font.size, 9);
    EXPECT_TRUE(second[0].font.bold);

    // Closing rule 250 below the last line, up to the page's edge, then the document ends
    // and portrait comes back.
    const auto texts = r.opsOf(OpKind::Text, 2);
    // The rule is expected as the last text of the last page. The 2 asks for the measurement in
    // landscape, because the printer is already back in portrait by now.
    EXPECT_TRUE(ruleInsidePage(texts.back(), 250, 2)) << texts.back().text.size();
    // One article stands at 1500 on this page, and 1500 + 250 gives 1750.
    EXPECT_EQ(texts.back().y, 1750);
    EXPECT_EQ(r.ops().back().kind, OpKind::EndDoc);
    EXPECT_EQ(scope.printer().orientation(), 1);

    // The title is centred on the landscape page in 12 points.
    const PrintOp* title = r.findText("LISTE DES ARTICLES");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font.size, 12);
    // Recreates the state the title was printed in, orientation and font, because scaleWidth and
    // textWidth both depend on it. This comes after the check that portrait was restored, which it
    // would otherwise upset.
    scope.printer().setOrientation(2);
    scope.printer().setFontName("Arial Narrow");
    scope.printer().setFontSize(12);
    scope.printer().setFontBold(true);
    EXPECT_NEAR(title->x,
                (scope.printer().scaleWidth() - scope.printer().textWidth("LISTE DES ARTICLES")) / 2, 0.5);
}

TEST_F(ArticleListPrint, ListColumnsAndEmptyFields) {
    fx::add_article(db, "A1", {{"art_li1", "TIGE"}, {"art_tip", "T1"}, {"art_typ", "F"}, {"art_ori", "H"}});
    const auto& r = print(ArticleListKind::List);
    struct Col {
        double x;
        const char* text;
    };
    // The 000 at 14000 and the O at 15100 are not set above; they are the family and kind that
    // add_article gives a new card.
    const Col columns[] = {{50, "A1"},   {1500, "TIGE"}, {9500, "T1"}, {14000, "000"},
                           {14500, "F"}, {14800, "H"},   {15100, "O"}};
    for (const auto& c : columns) {
        const auto ops = column(r, 1, c.x);
        // Stops the test before ops[0] is read if the column is empty, and also catches a text
        // printed twice.
        ASSERT_EQ(ops.size(), 1u) << c.x;
        EXPECT_EQ(ops[0].text, c.text) << c.x;
        EXPECT_EQ(ops[0].y, 1500) << c.x;
    }
    // Empty designation suite, LPP code, homologation and sterilisation: blank columns.
    for (double x : {5500.0, 11000.0, 12000.0, 13600.0}) EXPECT_TRUE(column(r, 1, x).empty()) << x;
    // Titles do not share the x of their values: the designation title stands at 1800 over values
    // at 1500, the code title at 10000 over values at 9500.
    const std::pair<double, const char*> titles[] = {
        {0, "Référence"}, {1800, "Désignation "}, {10000, "Code T.I.P.S. / LPP"},
        {13600, "Stér."}, {14300, "Type"},        {15100, "Genre"}};
    for (const auto& [x, t] : titles) {
        const PrintOp* op = r.findText(QString::fromUtf8(t));
        ASSERT_NE(op, nullptr) << t;
        EXPECT_EQ(op->x, x) << t;
        EXPECT_EQ(op->y, 900) << t;
    }
}

TEST_F(ArticleListPrint, PriceListPrintsBothPrices) {
    fx::add_article(db, "A1", {{"art_li1", "TIGE"}, {"art_pv1", 1234.5}, {"art_ttc", 1302.4}});
    const auto& r = print(ArticleListKind::PriceList);
    EXPECT_NE(r.findText("Prix HT"), nullptr);
    EXPECT_NE(r.findText("Prix TTC"), nullptr);
    // The price columns take the place of sterilisation: the net price is printed at 13600, where
    // that heading stands in the plain list.
    EXPECT_EQ(r.findText("Stér."), nullptr);
    EXPECT_NE(r.findText("LISTE DES ARTICLES"), nullptr);
    const auto ht = column(r, 1, 13600);
    ASSERT_EQ(ht.size(), 1u);
    EXPECT_EQ(ht[0].text, "1 234,50");
    const auto ttc = column(r, 1, 14500);
    ASSERT_EQ(ttc.size(), 1u);
    EXPECT_EQ(ttc[0].text, "1 302,40");
}

TEST_F(ArticleListPrint, ReorderListsOnlyArticlesBelowTheirMinimum) {
    // The comparison is strict, so a stock equal to its minimum is left out. A3 shows that a
    // negative stock counts against a minimum of 0, and A4 that an article without a stored
    // minimum is left out even at -5.
    fx::add_article(db, "A1", {{"art_li1", "EGAL"}, {"art_stk", 3.0}, {"art_min", 3.0}});
    fx::add_article(db, "A2", {{"art_li1", "SOUS"}, {"art_stk", 2.5}, {"art_min", 3.0}});
    fx::add_article(db, "A3", {{"art_li1", "NEGATIF"}, {"art_stk", -1.0}, {"art_min", 0.0}});
    fx::add_article(db, "A4", {{"art_li1", "SANS MINI"}, {"art_stk", -5.0}});
    const auto& r = print(ArticleListKind::Reorder);
    EXPECT_EQ(r.pageCount(), 1);
    EXPECT_EQ(scope.printer().orientation(), 1);
    const auto refs = column(r, 1, 100);
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].text, "A2");
    // Lines start at 1200 and are 200 apart, so the second one is at 1400.
    EXPECT_EQ(refs[0].y, 1200);
    EXPECT_EQ(refs[1].text, "A3");
    EXPECT_EQ(refs[1].y, 1400);
    EXPECT_FALSE(refs[0].font.bold);
    EXPECT_EQ(refs[0].font.name, "VERDANA");

    // Quantities end at 7800 and 9000.
    const PrintOp* stock = r.findText("2,50");
    ASSERT_NE(stock, nullptr);
    // The quantities are right-aligned, so the check adds the width of the text to its start. The
    // width is right only in the font of the lines, VERDANA 8 without bold, which is set here
    // first.
    scope.printer().setFontName("VERDANA");
    scope.printer().setFontSize(8);
    scope.printer().setFontBold(false);
    EXPECT_NEAR(stock->x + scope.printer().textWidth("2,50"), 7800, 0.5);
    // Only A2 can match: A1 also has a minimum of 3,00 but is not printed.
    const PrintOp* minimum = r.findText("3,00");
    ASSERT_NE(minimum, nullptr);
    EXPECT_NEAR(minimum->x + scope.printer().textWidth("3,00"), 9000, 0.5);
    EXPECT_NE(r.findText("-1,00"), nullptr);

    EXPECT_NE(r.findText("Edition du : 05/03/2026 à 14:07  /  Page : 1"), nullptr);
    const auto boxes = r.opsOf(OpKind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].x, 50);
    EXPECT_EQ(boxes[0].y, 500);
    EXPECT_EQ(boxes[0].x2, 11500);
    EXPECT_EQ(boxes[0].y2, 15000);
    EXPECT_EQ(r.opsOf(OpKind::Line).size(), 4u);
    // The reorder list has its own heading and shows neither the landscape title nor the company
    // name.
    EXPECT_EQ(r.findText("LISTE DES ARTICLES"), nullptr);
    EXPECT_EQ(r.findTextContaining("SOCIETE TEST"), nullptr);
}

TEST_F(ArticleListPrint, ReorderWithNothingBelowMinimumPrintsTheFrameAlone) {
    // Stock 4 against a minimum of 3 leaves nothing to print, yet a page with its frame and title
    // still has to come out.
    fx::add_article(db, "A1", {{"art_stk", 4.0}, {"art_min", 3.0}});
    const auto& r = print(ArticleListKind::Reorder);
    EXPECT_EQ(r.pageCount(), 1);
    EXPECT_NE(r.findText("LES REAPPROVISIONNEMENTS"), nullptr);
    const PrintOp* rule = r.findTextContaining(QString(100, '_'));
    ASSERT_NE(rule, nullptr);
    EXPECT_TRUE(ruleInsidePage(*rule, 170));
    // The rule goes 50 below the place of the next line. No line was printed, so that place is
    // still 1200 and the rule stands at 1250.
    EXPECT_EQ(rule->y, 1250);
}

TEST_F(ArticleListPrint, ReorderPageBreakComesAfterTheLineAt14200) {
    articles(67);  // all below their minimum
    const auto& r = print(ArticleListKind::Reorder);
    EXPECT_EQ(r.pageCount(), 2);
    // 66 lines fit on the first page, since 1200 + 65 x 200 = 14200, and the break follows the
    // line at that height.
    EXPECT_EQ(column(r, 1, 100).size(), 66u);
    EXPECT_EQ(column(r, 1, 100).back().y, 14200);
    // The 900 replaces the default limit of 1200, which would hide the first line of this page.
    const auto second = column(r, 2, 100, 900);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].y, 900);
    EXPECT_NE(r.findText("Edition du : 05/03/2026 à 14:07  /  Page : 2"), nullptr);
}

TEST_F(ArticleListPrint, ReorderBreakWithNothingLeftLeavesTheRuleAlone) {
    articles(66);
    // S999 sorts after R066 and is above its minimum, so it is read but not printed. The page is
    // broken after the line at 14200 even though no later article qualifies.
    fx::add_article(db, "S999", {{"art_stk", 5.0}, {"art_min", 1.0}});
    const auto& r = print(ArticleListKind::Reorder);
    EXPECT_EQ(r.pageCount(), 2);
    const auto page2 = r.opsOf(OpKind::Text, 2);
    EXPECT_TRUE(ruleInsidePage(page2.back(), 170));
    // The second page has no line, so the rule stands 50 below its starting height of 900.
    EXPECT_EQ(page2.back().y, 950);
}



// Wide capitals at their fields' full length beside an article of short texts, in every
// listing, printed to a PDF and read back: each text whole inside its column, over no other
// text and under no rule or mark.
TEST_F(ArticleListPrint, WideCapitalsStayInsideTheirColumns) {
    // W and M are among the widest capitals, so texts made only of them need about the most room a
    // value of this length can take.
    const QString wideRef(13, u'W'), wideLi1(40, u'W'), wideLi2(40, u'M');
    fx::add_article(db, wideRef, {{"art_li1", wideLi1}, {"art_li2", wideLi2}, {"art_tip", "3102170"},
                                  {"art_lpp", "3102170"}, {"art_nho", "CE0123"}, {"art_stk", 0.0}, {"art_min", 1.0}});
    fx::add_article(db, "A1", {{"art_li1", "COTYLE"}, {"art_li2", "SUITE"}, {"art_stk", 0.0}, {"art_min", 1.0}});
    for (const ArticleListKind kind : {ArticleListKind::List, ArticleListKind::PriceList, ArticleListKind::Reorder}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const QString file = dir.filePath(QStringLiteral("liste-%1.pdf").arg(static_cast<int>(kind)));
        {
            // The printer lives in this inner block so that it is destroyed before the file is
            // read back below.
            std::unique_ptr<kv::print::Printer> pdf(kv::print::Printer::makePdf(file));
            auto rs = db.openRecordset("SELECT * FROM strarticle ORDER BY art_ref");
            rs.moveLast();
            print_article_list(*pdf, rs, kind, head);
        }
        const std::vector<kv::test::PdfPage> pages = kv::test::pdf_pages(file);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(kv::test::pdf_layout_faults(pages), QStringList());
        QStringList wholes{wideRef, wideLi1};
        // The second label and CE0123 are expected in the two landscape lists only.
        if (kind != ArticleListKind::Reorder) wholes << wideLi2 << "CE0123";
        for (const QString& t : wholes) EXPECT_TRUE(kv::test::pdf_whole(pages, t)) << t.toStdString();
        if (kind == ArticleListKind::List) {
            // The close headings of the list's last columns: each a word of its own, clear of
            // the next one.
            const QStringList heads{"Stér.", "Fam.", "Type", "H/A", "Genre"};
            std::vector<QRectF> boxes;
            for (const QString& h : heads) {
                // The same word can stand elsewhere on the page: "Type" also appears in the
                // selection summary at the top. After the first heading, a match therefore has to
                // be on the same row, within 2 units, and to the right of the heading before it.
                const auto w = std::find_if(pages.front().words.begin(), pages.front().words.end(),
                                            [&](const kv::test::PdfWord& pw) {
                                                // on the headings' row, right of the heading before
                                                return pw.text == h && (boxes.empty() || (std::abs(pw.box.top() - boxes.front().top()) < 2 &&
                                                                                          pw.box.left() > boxes.back().left()));
                                            });
                // Stops before w is dereferenced when a heading is not found, and prints the
                // page's text to show what was read.
                ASSERT_NE(w, pages.front().words.end()) << h.toStdString() << " " << pages.front().text().toStdString();
                boxes.push_back(w->box);
            }
            // Written as i + 1 < size so that nothing is subtracted from an unsigned size.
            // Neighbouring headings need a gap of more than 0.5.
            for (size_t i = 0; i + 1 < boxes.size(); ++i)
                EXPECT_LT(boxes[i].right(), boxes[i + 1].left() - 0.5) << heads[i].toStdString() << " / " << heads[i + 1].toStdString();
        }
        // Keeps the PDFs for viewing when the variable names a folder. QFile::copy does not
        // overwrite, so the folder should hold no earlier copies.
        if (qEnvironmentVariableIsSet("KV_LOT_PDFS"))
            QFile::copy(file, qEnvironmentVariable("KV_LOT_PDFS") + QStringLiteral("/articles-%1.pdf").arg(static_cast<int>(kind)));
    }
}

}  // namespace
