/*
 * Prints articles as a landscape list, with codes or with prices, or as a portrait reorder sheet.
 * print_article_list picks the run; each run draws a page header, walks the recordset from its
 * first row and ends with a closing rule and endDoc. Both keep the vertical position in y_: the
 * header sets it, printed articles move it down, and a limit tested between articles starts a new
 * page. The list shows a page total in its header, so the articles are counted before the run
 * starts.
 */
#include "master/artlist_print.h"

#include "platform/db/db.h"
#include "platform/print/column_text.h"
#include "platform/print/printer.h"
#include "platform/ui/numbers.h"
#include "shell/QV_imprime.h"

#include <algorithm>

namespace kv::master {

namespace {

const QString kNarrow = QStringLiteral("Arial Narrow");
const QString kVerdana = QStringLiteral("VERDANA");

void at(print::Printer& p, double x, double y, const QString& text) {
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.print(text);
}

// A field that holds a value (neither NULL nor the empty text).
bool has_value(const db::Recordset& rs, const QString& field) {
    const QVariant v = rs.value(field);
    return !v.isNull() && !v.toString().isEmpty();
}

// Keeps references to the printer, the recordset and the heading, so all three have to outlive
// run(). Any kind other than PriceList gets the code columns.
class ListRun {
public:
    ListRun(print::Printer& p, db::Recordset& rs, ArticleListKind kind, const ArticleListHead& head,
            int pages)
        : p_(p), rs_(rs), prices_(kind == ArticleListKind::PriceList), head_(head), pages_(pages) {}

    void run() {
        p_.setOrientation(2);
        header();
        rs_.moveFirst();
        while (!rs_.eof()) {
            // The header leaves y_ at 1200, so articles print at 1500, 1800 and so on. The 30th,
            // at 10200, does not exceed the limit below; the 31st, at 10500, does. That makes the
            // 31 lines of kArticleLinesPerPage when no article takes more than two rows, so the
            // step, the limit and that constant have to change together.
            y_ += 300;
            line();
            rs_.moveNext();
            // Leaving before the page test keeps a last article at the foot of a page from opening
            // another page with no article on it.
            if (rs_.eof()) break;
            if (y_ > 10200) {
                p_.newPage();
                header();
            }
        }
        y_ += 250;
        at(p_, 0, y_, rule_within(p_, 0, 250));
        p_.endDoc();
        p_.setOrientation(1);
    }

private:
    void header() {
        ++page_;
        p_.setFontBold(true);
        p_.setFontName(kNarrow);
        p_.setFontSize(10);
        at(p_, 0, 0, QString(130, QLatin1Char('_')) + head_.companyName);
        at(p_, 12500, 250,
           QStringLiteral("Edition du ") + head_.today.toString(QStringLiteral("dd/MM/yyyy")) +
               QStringLiteral("   Page : ") + QString::number(page_) + QStringLiteral("/") +
               QString::number(pages_));
        at(p_, 0, 250, head_.summary);
        // The title is centred from its measured width, so its size has to be set before textWidth
        // is called.
        p_.setFontSize(12);
        const QString title = QStringLiteral("LISTE DES ARTICLES");
        at(p_, (p_.scaleWidth() - p_.textWidth(title)) / 2, 350, title);
        p_.setFontSize(10);
        at(p_, 0, 600, rule_within(p_, 0, 250));
        p_.setFontSize(9);
        struct Title {
            double x;
            const char* text;
        };
        // Headings have positions of their own, apart from those in line(): "Désignation" stands
        // at 1800 over a column that starts at 1500. Moving a column means editing both places.
        static const Title common[] = {{0, "Référence"},
                                       {1800, "Désignation "},
                                       {6000, "Désignation suite"},
                                       {10000, "Code T.I.P.S. / LPP"},
                                       {12000, "Homologation"}};
        static const Title list[] = {
            {13600, "Stér."}, {14000, "Fam."}, {14300, "Type"}, {14800, "H/A"}, {15100, "Genre"}};
        static const Title price[] = {{13600, "Prix HT"}, {14500, "Prix TTC"}};
        for (const auto& t : common) at(p_, t.x, 900, QString::fromUtf8(t.text));
        if (prices_) {
            for (const auto& t : price) at(p_, t.x, 900, QString::fromUtf8(t.text));
        } else {
            // These headings stand close together: each is kept inside its own column, up to
            // the next heading, so that none runs into its neighbour.
            const size_t n = std::size(list);
            for (size_t i = 0; i < n; ++i)
                print::print_column(p_, list[i].x, 900, i + 1 < n ? list[i + 1].x : p_.scaleWidth(),
                                    QString::fromUtf8(list[i].text));
        }
        p_.setFontSize(10);
        at(p_, 0, 1100, rule_within(p_, 0, 250));
        p_.setFontSize(9);
        y_ = 1200;
    }

    void field(const char* name, double x) {
        const QString f = QString::fromLatin1(name);
        if (has_value(rs_, f)) at(p_, x, y_, rs_.text(f));
    }
    // A text field inside its column, up to the next column's start: drawn smaller where the
    // column does not hold it, on rows under it where no size does.
    void column(const char* name, double x, double right) {
        const QString f = QString::fromLatin1(name);
        if (has_value(rs_, f)) rows_ = std::max(rows_, print::print_column(p_, x, y_, right, rs_.text(f), kRowStep));
    }
    // A price of 0 is printed as "0,00"; only NULL or an empty text leaves the place blank.
    void price(const char* name, double x) {
        const QString f = QString::fromLatin1(name);
        const QVariant v = rs_.value(f);
        if (!v.isNull() && !v.toString().isEmpty()) at(p_, x, y_, format_list_price(v.toDouble()));
    }

    // rows_ collects the tallest column of this article, so it is reset first. With three rows the
    // third stands 300 below the first, where the next article would print; y_ therefore moves 150
    // here and 300 in run(), which puts the next article 450 below.
    void line() {
        rows_ = 1;
        column("art_ref", 50, 1500);
        column("art_li1", 1500, 5500);
        column("art_li2", 5500, 9500);
        column("art_tip", 9500, 11000);
        column("art_lpp", 11000, 12000);
        column("art_nho", 12000, 13600);
        if (prices_) {
            price("art_pv1", 13600);
            price("art_ttc", 14500);
        } else {
            field("art_ste", 13600);
            field("art_fam", 14000);
            field("art_typ", 14500);
            field("art_ori", 14800);
            field("art_aig", 15100);
        }
        // Two rows stand within the line's height; the next line comes under any further one.
        y_ += kRowStep * std::max(0, rows_ - 2);
    }
    static constexpr double kRowStep = 150;
    int rows_ = 1;

    print::Printer& p_;
    db::Recordset& rs_;
    bool prices_;
    const ArticleListHead& head_;
    int pages_;
    int page_ = 0;
    double y_ = 0;
};

class ReorderRun {
public:
    ReorderRun(print::Printer& p, db::Recordset& rs, const ArticleListHead& head)
        : p_(p), rs_(rs), head_(head) {}

    void run() {
        header();
        rs_.moveFirst();
        while (!rs_.eof()) {
            const QVariant stock = rs_.value(QStringLiteral("art_stk"));
            const QVariant minimum = rs_.value(QStringLiteral("art_min"));
            // The test is strict: a stock equal to the minimum is not listed, nor is an article
            // with either value NULL. Skipped articles leave y_ alone, so they make no gap on the
            // page.
            if (!stock.isNull() && !minimum.isNull() && stock.toDouble() < minimum.toDouble()) {
                y_ += 200;
                right(7800, format_list_quantity(stock.toDouble()));
                right(9000, format_list_quantity(minimum.toDouble()));
                // The reference and designation inside their ruled columns; the next article
                // under the last row they take.
                int rows = print::print_column(p_, 100, y_, 1600, rs_.text(QStringLiteral("art_ref")));
                if (has_value(rs_, QStringLiteral("art_li1")))
                    rows = std::max(rows, print::print_column(p_, 1700, y_, 7100, rs_.text(QStringLiteral("art_li1"))));
                // Has to wait until every cell of the article is drawn at the same y_. Three rows
                // add 400 here, and the next listed article adds its own 200.
                y_ += 200 * std::max(0, rows - 1);
            }
            rs_.moveNext();
            if (rs_.eof()) break;
            if (y_ > 14000) {
                p_.newPage();
                header();
                // Replaces the 1000 set by header(): the first article stands at 1200 on the first
                // page and at 900 on later ones, just under the heading line at 850. With articles
                // of one row, that gives 66 on the first page and 67 on a full later page.
                y_ = 700;
            }
        }
        y_ += 250;
        at(p_, 0, y_, rule_within(p_, 0, 170));
        p_.endDoc();
    }

private:
    // The text finishes at end, so figures align on the right whatever their length. The width is
    // measured in the font in force at the call.
    void right(double end, const QString& text) { at(p_, end - p_.textWidth(text), y_, text); }

    void header() {
        p_.setFontName(kVerdana);
        p_.setFontSize(8);
        p_.setFontBold(true);
        at(p_, 100, 50, QStringLiteral("LES REAPPROVISIONNEMENTS"));
        at(p_, 7000, 300,
           QStringLiteral("Edition du : ") + head_.today.toString(QStringLiteral("dd/MM/yyyy")) +
               QStringLiteral(" à ") + head_.now.toString(QStringLiteral("HH:mm")) +
               QStringLiteral("  /  Page : ") + QString::number(p_.page()));
        p_.box(50, 500, 11500, 15000);
        p_.line(50, 850, 11500, 850);
        for (double x : {1600.0, 7100.0, 8100.0}) p_.line(x, 500, x, 15000);
        at(p_, 200, 600, QStringLiteral("REF."));
        at(p_, 1800, 600, QStringLiteral("DESIGNATION"));
        at(p_, 7300, 600, QStringLiteral("STOCK"));
        at(p_, 8300, 600, QStringLiteral("MINI"));
        // The article rows are drawn after this call, so they print without the bold of the
        // headings.
        p_.setFontBold(false);
        y_ = 1000;
    }

    print::Printer& p_;
    db::Recordset& rs_;
    const ArticleListHead& head_;
    double y_ = 0;
};

}  // namespace

int article_list_pages(int articles) {
    // Rounds up in whole numbers: 31 articles give 61 / 31 = 1 page, 32 give 62 / 31 = 2.
    return articles <= 0 ? 0 : (articles + kArticleLinesPerPage - 1) / kArticleLinesPerPage;
}

QString format_list_price(double value) {
    QString text = kv::ui::format_number(value, 2);
    const bool negative = text.startsWith(QLatin1Char('-'));
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    // The sign is not a digit: "-123,45" has its comma at index 4 but only three digits, so it
    // gets no blank. One blank at most is inserted: 1234567 reads "1234 567,00".
    const qsizetype digits = comma - (negative ? 1 : 0);
    if (digits > 3) text.insert(comma - 3, QLatin1Char(' '));
    return text;
}

QString format_list_quantity(double value) {
    return kv::ui::format_number(value, 2);
}

void print_article_list(print::Printer& printer, db::Recordset& rs, ArticleListKind kind,
                        const ArticleListHead& head) {
    printer.setOrientation(1);
    if (kind == ArticleListKind::Reorder) {
        ReorderRun(printer, rs, head).run();
        return;
    }
    // The total has to be known before the first header prints. Where this leaves the recordset
    // does not matter, since run() starts again with moveFirst. The reorder sheet prints no total
    // and returns before this count.
    rs.moveLast();
    const int pages = article_list_pages(rs.recordCount());
    ListRun(printer, rs, kind, head, pages).run();
}

}  // namespace kv::master
