/*
 * Draws the movement listing page by page from lines the caller has already selected and sorted.
 * print_movement_listing builds a Listing for the one call, and its run prints the header, the
 * detail lines and the totals, each detail line also feeding the MovementTotals of its block. The
 * steps share one vertical position, y_: the header resets it, detail and totals advance it before
 * they print, and run compares it with kFull to decide when a new page is due.
 */
#include "products/nsvges_print.h"

#include "platform/ui/numbers.h"

namespace kv::products {

namespace {

// Last y_ after which another line may still start on the page. Lines begin at 900 and step by
// 200, so a page of details alone holds 66, the last at 13900. Totals printed after that line
// reach 14550 at most, still inside the frame that ends at 15000.
constexpr int kFull = 13700;

// Keeps a reference to the caller's printer, so it must not outlive the call.
class Listing {
public:
    Listing(print::Printer& p, MovementLayout layout, const QDateTime& now) : p_(p), layout_(layout), now_(now) {}

    void run(const std::vector<MovementLine>& lines) {
        header();
        const bool global = layout_ == MovementLayout::QuantityGlobal || layout_ == MovementLayout::ValueGlobal;
        // The global layouts print one totals block even for an empty selection; the layouts per
        // reference then print the header alone.
        if (global) {
            MovementTotals t;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                detail(lines[i], t);
                // The page is turned only if another line follows, so the totals stay on the page
                // of the last line.
                if (i + 1 < lines.size() && y_ > kFull) newPage();
            }
            totals(t);
            return;
        }
        std::size_t i = 0;
        while (i < lines.size()) {
            const QString ref = lines[i].ref;
            MovementTotals t;
            // A block is a run of equal neighbouring references, compared with case. Lines not
            // sorted by reference would give the same reference several blocks, each with partial
            // totals.
            while (i < lines.size() && lines[i].ref == ref) {
                if (y_ > kFull) newPage();
                detail(lines[i], t);
                ++i;
            }
            totals(t);
            y_ += 250;
            p_.line(50, y_, 11500, y_);
            if (y_ > kFull) newPage();
        }
    }

private:
    void at(double x, double y, const QString& t) {
        p_.setCurrentX(x);
        p_.setCurrentY(y);
        p_.print(t);
    }
    // The width is measured in the current font, so the font must be set before the call; header
    // leaves the size 6 of the detail lines.
    void right(double x, double y, const QString& t) { at(x - p_.textWidth(t), y, t); }
    void header() {
        p_.setFontName(QStringLiteral("VERDANA"));
        p_.setFontBold(true);
        p_.setFontSize(8);
        at(100, 50, QStringLiteral("LES MOUVEMENTS DE STOCK"));
        at(7000, 300,
           QStringLiteral("Edition du : ") + now_.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ") +
               now_.time().toString(QStringLiteral("hh:mm")) + QStringLiteral("  /  Page : ") +
               QString::number(p_.page()));
        p_.box(50, 500, 11500, 15000);
        p_.line(50, 850, 11500, 850);
        for (int x : {1900, 5200, 6000, 6200, 7100, 8100}) p_.line(x, 500, x, 15000);
        const std::pair<int, const char*> heads[] = {{200, "REF."},  {2100, "DESIGNATION"}, {5220, "DATE"},
                                                     {6500, "QTE"},  {7300, "P.Achat"},     {8300, "Commentaires"}};
        for (const auto& [x, h] : heads) at(x, 600, QString::fromUtf8(h));
        // detail adds 200 before printing, so the first line lands at 900, just under the rule at
        // 850.
        y_ = 700;
        p_.setFontBold(false);
        p_.setFontSize(6);
    }
    // The header must follow the page change: it prints the page number, resets y_ and restores
    // the detail font.
    void newPage() {
        p_.newPage();
        header();
    }
    void detail(const MovementLine& l, MovementTotals& t) {
        y_ += 200;
        at(200, y_, l.ref);
        at(2000, y_, l.label);
        at(5250, y_, l.date);
        at(6100, y_, l.state);
        right(7000, y_, ui::format_number(l.quantity, 2));
        right(8000, y_, ui::format_number(l.price, 3));
        at(8150, y_, l.comment);
        t.add(l);
    }
    void totals(const MovementTotals& t) {
        const bool valued = layout_ == MovementLayout::ValuePerReference || layout_ == MovementLayout::ValueGlobal;
        y_ += 250;
        p_.line(50, y_, 11500, y_);
        y_ += 200;
        at(200, y_, QStringLiteral("TOTAUX"));
        at(1000, y_, QStringLiteral("Inventaire :"));
        at(3500, y_, valued ? QStringLiteral("Entrees :") : QStringLiteral("Entrées :"));
        at(6000, y_, QStringLiteral("Sorties :"));
        at(8500, y_, valued ? QStringLiteral("Soit sélection :") : QStringLiteral("Soit qté/sélection :"));
        const auto q = [](double v) { return ui::format_number(v, 2); };
        // Quantity with its value in brackets: 4 units worth 8 are shown as 4 (8), each with two
        // decimals.
        const auto qv = [&q](double v, double value) { return q(v) + QStringLiteral(" (") + q(value) + QLatin1Char(')'); };
        if (!valued) {
            right(2500, y_, q(t.counts));
            right(5000, y_, q(t.entries));
            right(7500, y_, q(t.exits));
            right(10500, y_, q(t.quantity()));
        } else if (layout_ == MovementLayout::ValuePerReference) {
            right(3200, y_, qv(t.counts, t.countsValue));
            right(5800, y_, qv(t.entries, t.entriesValue));
            right(8300, y_, qv(t.exits, t.exitsValue));
            right(11300, y_, qv(t.quantity(), t.value()));
        } else {
            // The values go on a second row under their labels. y_ is not advanced for that row,
            // which is harmless because nothing is printed after the global totals.
            at(1000, y_ + 200, qv(t.counts, t.countsValue));
            at(3500, y_ + 200, qv(t.entries, t.entriesValue));
            at(6000, y_ + 200, qv(t.exits, t.exitsValue));
            at(8500, y_ + 200, qv(t.quantity(), t.value()));
        }
    }

    print::Printer& p_;
    MovementLayout layout_;
    QDateTime now_;
    int y_ = 0;
};

}  // namespace

// A line with another state is still printed by detail but counts in no total. With E 10 at 2.50,
// S 3 at 2.50 and I 4 at 2.00, the quantity is 10 + 4 - 3 = 11 and the value 25 + 8 - 7.50 =
// 25.50.
void MovementTotals::add(const MovementLine& l) {
    const double value = l.quantity * l.price;
    if (l.state == QStringLiteral("E")) {
        entries += l.quantity;
        entriesValue += value;
    } else if (l.state == QStringLiteral("S")) {
        exits += l.quantity;
        exitsValue += value;
    } else if (l.state == QStringLiteral("I")) {
        counts += l.quantity;
        countsValue += value;
    }
}

void print_movement_listing(print::Printer& printer, const std::vector<MovementLine>& lines, MovementLayout layout,
                            const QDateTime& now) {
    Listing(printer, layout, now).run(lines);
}

}  // namespace kv::products
