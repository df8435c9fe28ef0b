// The printed purchase catalogue and the discount edition (detail by family, or recap).
#include "master/QV_catedt.h"
#include "data/coded_lists.h"

#include "platform/print/column_text.h"
#include "platform/print/printer.h"
#include "platform/ui/messages.h"
#include "platform/ui/numbers.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"

#include <algorithm>

namespace kv::master {

namespace {

// The limit is tested after a row is printed, and only a Y strictly above it turns the page. With
// one-row lines and no group gap, the first line falls at 1400 and the 44th at 14300, which still
// leaves room for a 45th at 14600.
constexpr double kCatalogueRowsEnd = 14300;

// Moves the printer's current position for good: nothing puts it back, so each text gives its own
// x and y.
void catedt_at(print::Printer& p, double x, double y, const QString& text) {
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.printInline(text);
}
// Right-aligned so that the text ends at x, measured in the printing font.
void catedt_right(print::Printer& p, double x, double y, const QString& text) {
    // The width is taken in the font set at that moment, so the font and its size must be set
    // before the call. A text 600 wide ending at 11000 starts at 10400.
    catedt_at(p, x - p.textWidth(text), y, text);
}
// A null price prints as nothing, while a price of zero still prints as a figure.
QString amount(const QVariant& v) { return v.isNull() ? QString() : ui::format_number(v.toDouble(), 2); }

// The family rate of the totals: 0 when there is nothing to compare.
double family_rate(double pa, double pv) { return (pv - pa == 0 || pv == 0) ? 0 : catedt::discount_rate(pa, pv); }

}  // namespace

// Y is left at 1100, above the first line: the callers add their 300 before they print, so a first
// row normally falls at 1400.
void QV_catedt::page_head(print::Printer& p, const QString& title, double bodySize) {
    // Both editions set num_page to 0 before their first head, which makes the first page number
    // 1.
    ++num_page;
    Y = 500;
    p.setFontName(QStringLiteral("Arial Narrow"));
    p.setFontSize(12);
    p.setFontBold(true);
    catedt_at(p, 2000, Y, title);
    p.setFontSize(10);
    p.setFontBold(false);
    catedt_at(p, 9000, Y, QStringLiteral("   Page : ") + QString::number(num_page));
    Y = 800;
    catedt_at(p, 0, Y, rule_within(p, 0, 200));
    // Set last, once the title and the rule are drawn, because the rows that follow are measured
    // and printed at this size: 10 for the catalogue, 8 for the discounts.
    p.setFontSize(bodySize);
    Y = 1100;
}

// The coalesce turns the null label of an existing article into an empty text, so that an invalid
// value is left to mean that no article has the reference.
QString QV_catedt::label_of(const QString& reference) const {
    const QVariant v = Db1.scalar(QStringLiteral("select coalesce(art_li1, '') from strarticle where art_ref = ?"), {reference});
    return v.isValid() ? v.toString() : QStringLiteral("inconnu");
}

// known tells a code that is missing from the list from one whose label is empty; both return an
// empty text. It is written on every call, so it must not be null.
QString QV_catedt::family_label(const QString& code, bool* known) const {
    const auto label = data::list_label(Db1, QStringLiteral("A"), code);
    *known = label.has_value();
    return label.value_or(QString());
}

// Prints the rows cmdval_sel_Click has just put in Rs2 and found not empty; it makes no selection
// of its own.
void QV_catedt::print_catalogue() {
    choix_imprimante(this, 0);
    // A cancel in the printer dialog is read from the current error, not from an exception. The
    // window then stays open with its choices.
    if (current_error().number == print::err::Cancel) return;
    try {
        print::Printer& p = print::current_printer();
        ui::busy_pointer();
        num_page = 0;
        const bool byReference = Option2->checkedId() == 1;
        // This is the field select_rows sorts on first for the same option, so the rows of one key
        // follow each other and a change of value marks a new group.
        const QString keyField = byReference ? QStringLiteral("fouach_ref") : QStringLiteral("fouach_fou");
        Rs2.moveFirst();
        page_head(p, QStringLiteral("EDITION DU CATALOGUE  "), 10);
        // Taken from the first row, so that no gap is printed above the first group.
        QString key = Rs2.text(keyField);
        while (!Rs2.eof()) {
            Y += 300;
            if (Rs2.text(keyField) != key) {
                key = Rs2.text(keyField);
                // A second step on top of the row's own leaves one blank line between groups:
                // after a row at 1400 the next one is at 1700 in the same group, at 2000 in a new
                // one.
                Y += 300;
            }
            const QString supplier = Rs2.text("fouach_fou") + QStringLiteral(" - ") + Rs2.text("fouach_nom");
            const QString price = amount(Rs2.value("fouach_pa"));
            // Each text ends before the next column starts: the price, right-aligned on 11000,
            // stays whole; a longer supplier's name, reference or label is drawn smaller, or
            // goes on the rows under it, and the next line comes under its last row.
            // The column before the price ends at one edge on every row, left of the widest
            // price it holds, so that a name wraps at the same length on each of its rows.
            const double priceLeft = std::min(11000 - p.textWidth(QStringLiteral("000000,00")), 11000 - p.textWidth(price));
            constexpr double smallest = 8;  // drawn no smaller, on more rows beyond
            constexpr double step = 200;
            // The height of the tallest column of this line, in printed rows; each call of column
            // can only raise it.
            int rows = 1;
            const auto column = [&](double left, double right, const QString& text) {
                rows = std::max(rows, print::print_column(p, left, Y, right, text, step, smallest));
            };
            if (byReference) {
                column(8000, priceLeft, supplier);
                column(500, 4000, Rs2.text("fouach_ref"));
                column(4000, 8000, label_of(Rs2.text("fouach_ref")));
            } else {
                column(500, 4000, supplier);
                column(4000, 6000, Rs2.text("fouach_ref"));
                column(6000, priceLeft, label_of(Rs2.text("fouach_ref")));
            }
            catedt_right(p, 11000, Y, price);
            // Y moves only after all the columns and the price are drawn, since they share the
            // same first row. A label on three rows takes Y from 1400 to 1800, and the next line
            // of the group comes at 2100.
            Y += step * (rows - 1);
            Rs2.moveNext();
            // Tested after moveNext, so that a last row ending low on the page does not open a
            // page with a head and no rows.
            if (!Rs2.eof() && Y > kCatalogueRowsEnd) {
                p.newPage();
                page_head(p, QStringLiteral("EDITION DU CATALOGUE  "), 10);
                Y = 1100;
            }
        }
        ui::default_pointer();
        p.endDoc();
        close();
    } catch (const std::exception&) {
        // The edition stops where it is; the window stays open.
        ui::default_pointer();
    }
}

// Works in three steps that must keep this order: the rates, sale prices and families are
// rewritten, the rows are read again, then printed. The rows cmdval_sel_Click left in Rs2 are
// dropped, as they were read before the rewrite.
void QV_catedt::print_discounts() {
    choix_imprimante(this, 0);
    if (current_error().number == print::err::Cancel) return;
    ui::busy_pointer();
    num_page = 0;
    // Read once, so that the rewrite and the reading bear on the same supplier.
    const catedt::Selection s = selection();
    try {
        catedt::recompute_discounts(Db2, Db1, s);
    } catch (const std::exception& e) {
        // Nothing was rewritten: the transaction rolled back.
        ui::default_pointer();
        aff_erreur(e);
        return;
    }
    try {
        // The rows come sorted by family, which the breaks below depend on. For a single supplier
        // the "INC" rows are left out; for all suppliers they are kept.
        Rs2 = catedt::discount_rows(Db2, s.supplier);
        print::Printer& p = print::current_printer();
        const bool detail = Option4->checkedId() == 0;
        auto head = [&](const QString& family) {
            if (!detail) {
                page_head(p, QStringLiteral("EDITION DES REMISES "), 8);
                return;
            }
            bool known = false;
            const QString label = family_label(family, &known);
            page_head(p, QStringLiteral("EDITION DES REMISES Famille : ") + family + (known ? label : QStringLiteral("  inconnue")), 8);
        };
        auto total_line = [&](const QString& family, double pa, double pv) {
            // The rate is worked out on the sums, not averaged over the rows: purchases of 50 and
            // 270 against sales of 100 and 300 give 320 against 400, so 20 %, where the mean of 50
            // % and 10 % would be 30 %.
            const QString rate = ui::format_number(family_rate(pa, pv), 2) + QStringLiteral(" %");
            if (detail) {
                catedt_at(p, 6000, Y, QStringLiteral("Total Famille ") + family);
                catedt_right(p, 9000, Y, ui::format_number(pa, 2));
                catedt_right(p, 10000, Y, ui::format_number(pv, 2));
                catedt_right(p, 11000, Y, rate);
                return;
            }
            bool known = false;
            const QString label = family_label(family, &known);
            catedt_at(p, 2000, Y,
                      QStringLiteral("Total  Famille : ") + family + QStringLiteral(" -  ") +
                          (known ? label : QStringLiteral("inconnue")));
            catedt_right(p, 6500, Y, ui::format_number(pa, 2));
            catedt_right(p, 7500, Y, ui::format_number(pv, 2));
            catedt_right(p, 8500, Y, rate);
        };
        // Possible even though the first selection had rows: a supplier whose rows are all in
        // "INC" has none here.
        if (Rs2.eof()) {
            ui::default_pointer();
            return;
        }
        Rs2.moveFirst();
        QString family = Rs2.text("fouach_fam");
        head(family);
        double tot_pa = 0, tot_pv = 0;
        while (!Rs2.eof()) {
            const QString rowFamily = Rs2.text("fouach_fam");
            // The recap prints no line per row, so there Y moves only for a total.
            if (detail) Y += 300;
            if (rowFamily != family) {
                Y += 300;
                // Printed while family and the sums still belong to the group that ends; they are
                // changed just after.
                total_line(family, tot_pa, tot_pv);
                family = rowFamily;
                tot_pa = tot_pv = 0;
                if (detail) {
                    p.newPage();
                    head(family);
                }
            }
            if (detail) {
                catedt_at(p, 500, Y, Rs2.text("fouach_fou") + QStringLiteral(" - ") + Rs2.text("fouach_nom"));
                catedt_at(p, 3500, Y, Rs2.text("fouach_ref"));
                catedt_at(p, 5000, Y, label_of(Rs2.text("fouach_ref")));
                catedt_right(p, 9000, Y, amount(Rs2.value("fouach_pa")));
                catedt_right(p, 10000, Y, amount(Rs2.value("fouach_pv")));
                catedt_right(p, 11000, Y, ui::format_number(Rs2.number("fouach_taux"), 2) + QStringLiteral(" %"));
            }
            // A row at rate zero is printed in the detail but kept out of both sums, so a total
            // can be lower than the column above it. That covers rows without a price to compare,
            // and also a rate of exactly 1, which discount_rate turns into 0: 99 against 100, for
            // instance.
            if (Rs2.number("fouach_taux") != 0) {
                tot_pa += Rs2.number("fouach_pa");
                tot_pv += Rs2.number("fouach_pv");
            }
            Rs2.moveNext();
            if (Rs2.eof()) {
                // The last family has no following row to trigger its total. The detail takes 600
                // at once, the same gap as at a family change, where the next row's 300 and the
                // break's 300 add up.
                Y += detail ? 600 : 300;
                total_line(family, tot_pa, tot_pv);
            } else if (Y > kCatalogueRowsEnd) {
                p.newPage();
                head(family);
            }
        }
        ui::default_pointer();
        p.endDoc();
        close();
    } catch (const std::exception&) {
        ui::default_pointer();
    }
}

}  // namespace kv::master
