#include "products/proedt_print.h"

#include "platform/print/column_text.h"

#include "shell/QV_imprime.h"

#include <QRegularExpression>
#include <algorithm>

namespace kv::products {

namespace {

constexpr int kBottom = 14500;
const QString kFont = QStringLiteral("Arial Narrow");

// One pass over the rows; the counting pass lays the pages out without printing anything.
class Run {
public:
    Run(print::Printer* printer, const ListingHead& head, bool perDepot, int pages)
        : p_(printer), head_(head), perDepot_(perDepot), pages_(pages) {}

    int pages() const { return page_; }

    int go(const std::vector<CountRow>& rows) {
        if (rows.empty()) {
            closing();
            return page_;
        }
        if (!perDepot_) {
            header();
            for (std::size_t i = 0; i < rows.size(); ++i) {
                line(rows[i]);
                if (i + 1 < rows.size() && y_ > kBottom) newPage();
            }
        } else {
            depot_ = rows.front().depot;
            header();
            for (std::size_t i = 0; i < rows.size(); ++i) {
                line(rows[i]);
                if (i + 1 == rows.size()) break;
                const QString& next = rows[i + 1].depot;
                if (!next.isEmpty() && next != depot_) {
                    closeDepot();
                    depot_ = next;
                    newPage();
                } else if (y_ > kBottom) {
                    newPage();
                }
            }
            closeDepot();
        }
        closing();
        return page_;
    }

private:
    // A rule across the page, in the current font, ending inside the paper.
    QString rule() const { return p_ ? rule_within(*p_, 0, 150) : QString(150, QLatin1Char('_')); }
    void text(double x, double y, const QString& t) {
        if (!p_) return;
        p_->setCurrentX(x);
        p_->setCurrentY(y);
        p_->print(t);
    }
    void font(double size, bool bold) {
        if (!p_) return;
        p_->setFontName(kFont);
        p_->setFontSize(size);
        p_->setFontBold(bold);
    }
    void newPage() {
        if (p_) p_->newPage();
        header();
    }
    void header() {
        ++page_;
        const int t = head_.companyCode == QStringLiteral("ZK") ? 1700 : 0;
        font(10, true);
        text(0, t, QString(85, QLatin1Char('_')) + head_.companyName);
        text(8100, t + 250,
             QStringLiteral("Edition du ") + head_.today.toString(QStringLiteral("dd/MM/yyyy")) +
                 QStringLiteral("   Page : ") + QString::number(page_) + QLatin1Char('/') + QString::number(pages_));
        QString third = head_.summary;
        if (perDepot_) {
            if (depot_.isEmpty()) {
                third = QStringLiteral("Dépôt Initial");
            } else {
                third = QStringLiteral("Client : ") + depot_;
                const QString label = head_.depotLabel ? head_.depotLabel(depot_) : QString();
                if (!label.isNull()) third += QStringLiteral(" - ") + label;
            }
        }
        text(0, t + 250, third);
        font(12, true);
        const QString title = QStringLiteral("LISTE DES PRODUITS");
        if (p_) text((p_->scaleWidth() - p_->textWidth(title)) / 2, t + 450, title);
        font(10, true);
        text(0, t + 700, rule());
        text(0, t + 1100, rule());
        font(9, true);
        for (int row : {900, 1050, 1200})
            for (int x : {1400, 3100, 8200, 8700, 9000}) text(x, t + row, QStringLiteral("|"));
        const std::pair<int, const char*> heads[] = {{500, "N° Dépot"}, {2000, "Référence"}, {5000, "Désignation"},
                                                     {8300, "QTE"},     {8800, "V"},         {9100, "N° Lot"},
                                                     {10500, "Péremption"}};
        for (const auto& [x, h] : heads) text(x, t + 1050, QString::fromUtf8(h));
        font(9, false);
        y_ = t + 1350;
    }
    void bars() {
        for (int x : {1400, 3100, 8200, 8700, 9000}) text(x, y_, QStringLiteral("|"));
    }
    void line(const CountRow& r) {
        y_ += 150;
        bars();
        y_ += 150;
        bars();
        text(300, y_, r.depot);
        // How far under the line's first row its last row stands.
        double extent = 0;
        if (p_) {
            extent = std::max(extent, 200.0 * (print::print_column(*p_, 1700, y_, 3100, r.reference) - 1));
            extent = std::max(extent, 200.0 * (print::print_column(*p_, 3200, y_, 8200, r.label) - 1));
        }
        text(8400, y_, QString::number(r.quantity));
        text(8800, y_, r.state);
        if (p_ && !r.lot.isEmpty()) {
            // The lot whole before the expiry at its field's full length: smaller, on the rows
            // under it where even the smallest size does not hold it.
            font(7, false);
            extent = std::max(extent, 150.0 * (print::print_column(*p_, 9200, y_, 10500, r.lot, 150) - 1));
            font(9, false);
        }
        text(10500, y_, r.steril.isNull() ? QString() : steril_column(r.steril, perDepot_));
        // The next line starts under the last row, the column marks carried down beside them.
        for (double down = 0; down < extent; down += 150) {
            y_ += 150;
            bars();
        }
        printedLines_ = true;
        total_ += r.quantity;
        subtotal_ += r.quantity;
    }
    void closeDepot() {
        y_ += 250;
        text(0, y_, rule());
        text(3200, y_ + 200, QStringLiteral("Total Dépot : ") + depot_);
        text(8400, y_ + 200, QString::number(subtotal_));
        subtotal_ = 0;
    }
    void closing() {
        if (page_ == 0) page_ = 1;  // the closing alone still makes one page
        y_ += 250;
        text(0, y_, rule());
        text(3200, y_ + 200, QStringLiteral("Total Général : "));
        // Nothing was printed: the total stays blank.
        if (printedLines_) text(8400, y_ + 200, QString::number(total_));
    }

    print::Printer* p_;
    const ListingHead& head_;
    bool perDepot_;
    int pages_;
    int page_ = 0;
    int y_ = 0;
    int total_ = 0, subtotal_ = 0;
    bool printedLines_ = false;
    QString depot_;
};

}  // namespace

QString steril_column(const QString& value, bool perDepot) {
    // The stock entry stores the sterilisation as a date "dd/mm/yyyy": both listings print its
    // month and year, "12/2031". Only a value written year then month ("2021/05") is turned
    // round; the depot listing prints the end of any other value.
    static const QRegularExpression date(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    if (perDepot || date.match(value).hasMatch()) return value.right(7);
    return value.right(2) + QLatin1Char('/') + value.left(4);
}

int product_listing_pages(const std::vector<CountRow>& rows, bool perDepot, const ListingHead& head) {
    Run dry(nullptr, head, perDepot, 0);
    return dry.go(rows);
}

int print_product_listing(print::Printer& printer, const std::vector<CountRow>& rows, bool perDepot,
                          const ListingHead& head) {
    const int pages = product_listing_pages(rows, perDepot, head);
    Run run(&printer, head, perDepot, pages);
    run.go(rows);
    printer.endDoc();
    printer.setOrientation(1);
    return pages;
}

}  // namespace kv::products
