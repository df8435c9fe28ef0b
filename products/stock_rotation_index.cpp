// The stock rotation report, the supplier delivery index and the rounding of the purchase
// statistics.
#include "data/csv.h"
#include "platform/print/column_text.h"
#include "platform/ui/dates.h"
#include "platform/ui/numbers.h"
#include "products/stock_reports.h"
#include "shell/QV_imprime.h"

#include <QDir>
#include <algorithm>
#include <cmath>

namespace kv::products {

namespace {

const QString kReportFont = QStringLiteral("Arial Narrow");

// The two-digit or four-digit number of ASCII digits at `at` in `text`, or -1.
int ascii_number(const QString& text, int at, int digits) {
    // Reads without a bounds check, so the caller must know that `text` reaches `at + digits`;
    // read_date checks the size first. Since a valid result is never negative, -1 can stand for
    // "not a number". Digits of other scripts give -1 too, which sends read_date to its fallback.
    int n = 0;
    for (int i = at; i < at + digits; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

QDate read_date(const QString& text) {
    // A report reads two dates of every unit: the stored form "dd/mm/yyyy" is read directly,
    // anything else (blanks around it, other digits) by Qt's reader, which gives the same
    // date for the stored form.
    if (text.size() == 10 && text[2] == QLatin1Char('/') && text[5] == QLatin1Char('/')) {
        // "05/03/2024" gives 5, 3 and 2024 from positions 0, 3 and 6. A -1 in one of them leaves
        // the short path rather than building a date from it.
        const int d = ascii_number(text, 0, 2), m = ascii_number(text, 3, 2), y = ascii_number(text, 6, 4);
        if (d >= 0 && m >= 0 && y >= 0) return QDate(y, m, d);  // invalid for 31/02 or a zero, as Qt's reader
    }
    // " 05/03/2024" has 11 characters and is read here once trimmed. Empty or unreadable text
    // gives an invalid QDate, so callers test isValid() before they count days.
    return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
}

void text_at(print::Printer& p, double x, double y, const QString& t) {
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.print(t);
}
// The width is measured in the font in force, so font() must be called before this, not after;
// otherwise the right edge is missed.
void right_at(print::Printer& p, double edge, double y, const QString& t) { text_at(p, edge - p.textWidth(t), y, t); }
void font(print::Printer& p, double size, bool bold) {
    p.setFontName(kReportFont);
    p.setFontSize(size);
    p.setFontBold(bold);
}

}  // namespace

// ---- Rotation ------------------------------------------------------------------------

int rotation_class(const RotationUnit& u) {
    // A unit in state "N" with a depot is held: "001" gives 1, another depot gives 2, even an
    // empty one that is not null. Any other state gives 0, and so does an "N" whose depot is null.
    if (u.state == QStringLiteral("N") && !u.depotNull) return u.depot == QStringLiteral("001") ? 1 : 2;
    return 0;
}

// The upper bounds are inclusive: 30 days gives 1, 31 gives 2, 90 gives 3, 91 gives 4. A negative
// age falls in 1. The result is never 0, the index that holds the total of all ages.
int age_bucket(int days) {
    if (days <= 30) return 1;
    if (days <= 60) return 2;
    if (days <= 90) return 3;
    return 4;
}

// Groups neighbouring units of equal reference in one pass, so `units` must come sorted by
// reference; a reference met again further on would open a second line. `registrations` runs
// parallel to `units`, by index, and may be shorter or empty.
RotationReport build_rotation(const std::vector<RotationUnit>& units, const QDate& today,
                              const std::vector<QString>& registrations) {
    RotationReport r;
    std::size_t i = 0;
    while (i < units.size()) {
        RotationLine line;
        line.reference = units[i].reference;
        line.label = units[i].label;  // a null label prints empty
        bool any = false;
        // The inner loop moves the same `i` as the outer one and stops at the first unit of the
        // next reference. The outer loop always finds a matching unit at `i`, so each turn
        // advances by one unit at least.
        for (; i < units.size() && units[i].reference == line.reference; ++i) {
            const RotationUnit& u = units[i];
            const QDate received = read_date(u.received);
            if (!received.isValid()) {
                // Listed after the report rather than stopping it.
                r.skipped << u.reference + QStringLiteral(" - n° ") +
                                 (i < registrations.size() ? registrations[i] : QString());
                continue;
            }
            // The class decides which two dates bound the age. Received 01/03/2024, last out
            // 20/03/2024, today 30/04/2024: class 0 counts receipt to exit, 19 days, bucket 1;
            // class 1 ignores the exit and counts receipt to today, 60 days, bucket 2; class 2
            // counts exit to today, 41 days, bucket 2.
            const int c = rotation_class(u);
            // An empty sale date is no date: the unit's age runs to today.
            const bool outGiven = !u.lastOutNull && !u.lastOut.trimmed().isEmpty();
            // An unreadable exit date gives an invalid QDate, and the isValid() tests below then
            // treat it like a missing one.
            const QDate out = outGiven ? read_date(u.lastOut) : QDate();
            QDate from = received, to = today;
            if (c == 2 && out.isValid()) from = out;
            if (c == 0 && out.isValid()) to = out;
            const int days = static_cast<int>(from.daysTo(to));
            // A unit adds one to the total and one to a single age bucket, so buckets 1 to 4 of a
            // class add up to its bucket 0.
            line.counts[c][0] += 1;
            line.counts[c][age_bucket(days)] += 1;
            any = true;
        }
        // A reference whose units were all skipped gets no line of zeros; its units show in
        // `skipped` alone.
        if (any) r.lines.push_back(line);
    }
    return r;
}

namespace {

void rotation_header(print::Printer& p, int page, const QString& company, const QDateTime& now) {
    // Page 1 is the sheet already open on the printer; a new one is asked for from page 2 on.
    if (page > 1) p.newPage();
    font(p, 10, true);
    text_at(p, 0, 0, QString(85, QLatin1Char('_')) + company);
    text_at(p, 11000, 0,
            QStringLiteral("Edition du ") + now.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ") +
                now.toString(QStringLiteral("hh:mm")) + QStringLiteral("  Page : ") + QString::number(page));
    p.box(50, 500, 15900, 850);
    for (int x : {5400, 8900, 12400}) p.line(x, 500, x, 850);
    text_at(p, 1400, 600, QStringLiteral("ROTATION DU STOCK"));
    text_at(p, 6500, 600, QStringLiteral("Produits Vendus"));
    text_at(p, 10000, 600, QStringLiteral("Produits Dépôt 001"));
    text_at(p, 13000, 600, QStringLiteral("Produits Dépôts extérieurs"));
    p.box(50, 850, 15900, 10850);
    p.line(50, 1200, 15900, 1200);
    p.line(1430, 850, 1430, 10850);
    // Fifteen rules 700 apart, from 5400 to 15200, make with the frame's edge at 15900 the fifteen
    // count columns: five for each of the three groups, which therefore start 3500 apart.
    for (int k = 0; k <= 14; ++k) p.line(5400 + 700 * k, 850, 5400 + 700 * k, 10850);
    text_at(p, 100, 950, QStringLiteral("Référence"));
    text_at(p, 1600, 950, QStringLiteral("Libellé du Produit"));
    // The header ends in bold 9, so print_rotation sets the plain font again before each line.
    font(p, 9, true);
    for (int g : {5400, 8900, 12400}) {
        text_at(p, g + 50, 950, QStringLiteral("Quantité"));
        text_at(p, g + 800, 950, QStringLiteral("<=30j"));
        text_at(p, g + 1500, 950, QStringLiteral("<=60j"));
        text_at(p, g + 2200, 950, QStringLiteral("<=90j"));
        text_at(p, g + 2900, 950, QStringLiteral(">90j"));
    }
}

}  // namespace

int print_rotation(print::Printer& p, const RotationReport& r, const QString& companyName, const QDateTime& now) {
    int page = 1;
    rotation_header(p, page, companyName, now);
    double y = 1000;
    for (const RotationLine& l : r.lines) {
        // Tested before the step of 400, so the first line stands at 1400. With lines of one or
        // two rows, the 24th stands at 10600 and its rule falls on the frame's bottom, 10850; the
        // next line finds y at 10600 and turns the page.
        if (y > 10300) {
            rotation_header(p, ++page, companyName, now);
            y = 1000;
        }
        font(p, 9, false);
        y += 400;
        // The reference and label inside their columns (the label up to the first count): two
        // rows stand above the line's rule; further rows push the rule and the next line down.
        constexpr double kRowStep = 120;
        const int rows = std::max(print::print_column(p, 100, y, 1500, l.reference, kRowStep),
                                  print::print_column(p, 1500, y, 5300, l.label, kRowStep));
        // `k` runs on through the three classes, so class c and bucket b land in column 5c + b.
        // Class 1, bucket 2 is column 7, right-aligned at 6000 + 4900 = 10900, 100 short of its
        // rule at 11000.
        int k = 0;
        for (int c = 0; c < 3; ++c)
            for (int b = 0; b < 5; ++b, ++k) right_at(p, 6000 + 700 * k, y, mask_number(l.counts[c][b], 0, false));
        // Two rows or fewer add nothing; four rows push the rule and the following line down by
        // 240.
        y += kRowStep * std::max(0, rows - 2);
        p.line(50, y + 250, 15900, y + 250);
    }
    if (!r.skipped.isEmpty()) {
        // The units that could not be aged, after the report on a page of their own.
        p.newPage();
        ++page;
        font(p, 10, true);
        text_at(p, 0, 0, QString(85, QLatin1Char('_')) + companyName);
        text_at(p, 100, 500, QStringLiteral("Produits sans date de réception, non comptés :"));
        font(p, 9, false);
        double yy = 900;
        for (const QString& s : r.skipped) {
            if (yy > 10600) {
                p.newPage();
                ++page;
                yy = 500;
            }
            text_at(p, 100, yy, s);
            yy += 250;
        }
    }
    // The number of pages printed, those of the skipped units included.
    return page;
}

// ---- Delivery index ------------------------------------------------------------------

double index_weight_value(const QString& text) {
    // The number at the start: blanks skipped, a sign, digits, one point, digits.
    int i = 0;
    const int n = text.size();
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    QString num;
    // A sign is kept, so "-2" gives a negative weight.
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) num += text[i++];
    bool point = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        // The first other character ends the number: "2.5 kg" gives 2.5, "1,5" gives 1 because a
        // comma is no decimal mark here, and "1.2.3" gives 1.2 because a second point stops the
        // loop.
        if (c.isDigit() && c.unicode() < 128) num += c;
        else if (c == QLatin1Char('.') && !point) {
            point = true;
            num += c;
        } else break;
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    // Empty text, a lone sign or a lone point does not convert and gives 0.
    return ok ? v : 0.0;
}

// "05/03/2024" gives "20240305", so comparing keys as text compares the dates. Nothing is
// validated: a shorter text gives a shorter or empty key.
QString period_key(const QString& date) { return date.mid(6, 4) + date.mid(3, 2) + date.mid(0, 2); }

// The checks add up, so one call can return several messages. With both boxes empty, the validity
// tests are passed over and the keys are equal, which leaves "date obligatoire" alone.
QStringList period_refusals(const QString& start, const QString& end) {
    QStringList out;
    const QString empty = ui::empty_date();
    if (start == empty || end == empty) out << QStringLiteral("date obligatoire");
    if (start != empty && !read_date(start).isValid()) out << QStringLiteral("date début non valide");
    if (end != empty && !read_date(end).isValid()) out << QStringLiteral("date fin non valide");
    // Strictly less, so a period of a single day, with equal bounds, is accepted.
    if (QString::compare(period_key(end), period_key(start), Qt::CaseSensitive) < 0)
        out << QStringLiteral("date fin < date début");
    return out;
}

// The planned key serves as a gate and the days are counted from the two dates themselves. Planned
// 10/03/2024 and delivered 14/03/2024 gives 4; an early delivery gives a negative number, and the
// same day gives 0, which is not the same as no value.
std::optional<int> unit_delay(const IndexUnit& u) {
    if (u.plannedKey.isEmpty()) return std::nullopt;
    for (QChar c : u.plannedKey)
        if (!c.isDigit()) return std::nullopt;
    const QDate planned = read_date(u.planned), delivered = read_date(u.delivered);
    // An unreadable date makes the unit undated rather than stopping the printout.
    if (!planned.isValid() || !delivered.isValid()) return std::nullopt;
    return static_cast<int>(planned.daysTo(delivered));
}

namespace {

// An undated, early or punctual unit weighs 0. The limits are whole days: 4 takes w1to4, 5 and 7
// take w5to7, 8 and 19 take w8to19, 20 takes w20plus.
double delay_weight(const std::optional<int>& d, const IndexWeights& w) {
    if (!d || *d <= 0) return 0;
    if (*d < 5) return w.w1to4;
    if (*d < 8) return w.w5to7;
    if (*d < 20) return w.w8to19;
    return w.w20plus;
}

}  // namespace

double unit_weight(const IndexUnit& u, const IndexWeights& w) { return delay_weight(unit_delay(u), w); }

// Four units weighing 0, 0.5, 1 and 0 give (1 - 1.5 / 4) * 100 = 62.5. A weight above 1 can bring
// the index below zero: a single unit of weight 2 gives -100. No units gives 0 rather than a
// division by zero.
double delivery_index(double weights, int units) { return units > 0 ? (1.0 - weights / units) * 100.0 : 0.0; }

namespace {

QString supplier_name(const IndexPrintSetup& s, const QString& code) {
    const QString n = s.supplierName ? s.supplierName(code) : QString();
    // A null name means unknown code, or no lookup function set; an empty name that is not null is
    // printed as it is.
    return n.isNull() ? QStringLiteral("Inconnu") : n;
}

void index_top(print::Printer& p, const IndexPrintSetup& s) {
    font(p, 10, true);
    // The company's name after the rule, clear of it, not run into it as one word.
    const QString rule = rule_within(p, 0, 85);
    text_at(p, 0, 0, rule);
    // Measured in the bold font set above, the one the rule was printed in. The font stays bold on
    // return, so callers set their own afterwards.
    const double name = p.textWidth(rule) + 100;
    print_left_within(p, name, p.scaleWidth() - 100, 0, s.companyName);
    text_at(p, 1000, 0, QStringLiteral("Indice calculé du ") + s.start + QStringLiteral(" au ") + s.end);
}

// Called when a page is complete, since the bottom of the frame depends on how many lines were
// printed.
void detail_frame(print::Printer& p, double bottom) {
    p.box(50, 500, 11000, bottom);
    for (int x : {6900, 8900, 10100}) p.line(x, 500, x, bottom);
    p.line(50, 1000, 11000, 1000);
}

}  // namespace

// Covers all that index_units reads: the fields it hands out, `tri_liv` for the period condition
// and `tri_cde` for the sort. A field added to that query must be added here too.
QStringList index_copy_fields() {
    return {QStringLiteral("fou_cde"), QStringLiteral("dat_liv"), QStringLiteral("tri_liv"), QStringLiteral("dat_dlv"),
            QStringLiteral("tri_dlv"), QStringLiteral("dat_cde"), QStringLiteral("tri_cde"), QStringLiteral("num_cde"),
            QStringLiteral("ref_art")};
}

// Both ends are included. The two placeholders are bound in this order, first day then last day.
QString index_period() { return QStringLiteral("tri_liv >= ? and tri_liv <= ?"); }

// The walk keeps its own copies of the connection handle, the query and the parameters, and runs
// the query afresh each time. For "strproduit" it reads the connection's one temporary copy, which
// another snapshot on that connection replaces; run the walk before making one.
UnitWalk<IndexUnit> index_units(const db::Database& db, const QString& table, const QString& start, const QString& end) {
    const QString fields = QStringLiteral("fou_cde, num_cde, dat_cde, dat_dlv, tri_dlv, dat_liv, ref_art");
    const QString period = index_period();
    // `table` is one of the two the windows read.
    QString sql = QStringLiteral("select %1 from %2 where %3 order by fou_cde, tri_cde, num_cde, rowid").arg(fields, table, period);
    QVariantList params{start, end};
    if (table.compare(QStringLiteral("strproduit"), Qt::CaseInsensitive) == 0) {
        // The main database, which other desks write: read in slices into a copy of the
        // connection's own.
        const QString copy = snapshot_units(db, fields.split(QStringLiteral(", ")) << QStringLiteral("tri_cde"), period, params,
                                            SliceRead::SelectedRowids);
        // The copy holds the units of the period already, so the condition goes and its two
        // parameters must go with it. Its rowids follow the file's, so `rowid` still settles ties
        // by insertion order.
        sql = QStringLiteral("select %1 from %2 order by fou_cde, tri_cde, num_cde, rowid").arg(fields, copy);
        params.clear();
    }
    return [db, sql, params](const std::function<void(const IndexUnit&)>& each) {
        // One unit is refilled for each row, so the reference handed to `each` holds its values
        // for that call alone; copy what must be kept.
        IndexUnit u;
        db.forEachRow(sql, params, [&](const QStringList&, const QVariantList& v) {
            // The positions follow the order of `fields` above; change both together.
            u.supplier = v[0].toString();
            u.supplierNull = v[0].isNull();
            u.order = v[1].toString();
            u.orderDate = v[2].toString();
            u.planned = v[3].toString();
            u.plannedKey = v[4].toString();
            u.delivered = v[5].toString();
            u.reference = v[6].toString();
            each(u);
        });
    };
}

void print_index_summary(print::Printer& p, const UnitWalk<IndexUnit>& units, const IndexWeights& w,
                         const IndexPrintSetup& s) {
    p.setOrientation(1);
    index_top(p, s);
    text_at(p, 100, 600, QStringLiteral("Fournisseurs"));
    text_at(p, 5000, 600, QStringLiteral("Code Frs"));
    text_at(p, 7000, 600, QStringLiteral("Nbre de Produits Livrés"));
    // Inside its column, left of the rule at 10100.
    print_left_within(p, 9000, 10100, 600, QStringLiteral("Somme Ecarts"));
    text_at(p, 10300, 600, QStringLiteral("Indice"));
    font(p, 10, false);
    // `top` is the top of the current page's frame, and 500 also marks the first page, the one
    // with column headings.
    double y = 1000, top = 500;
    // The supplier's line, printed once its last unit has been counted.
    QString fou;
    // `n` at 0 also means that no supplier is open, which keeps an empty supplier code from being
    // taken for the start.
    int n = 0;
    double wsum = 0;
    const auto line = [&] {
        y += s.summaryStep;
        if (y > 15000) {
            // The summary goes on on a new page rather than off the sheet.
            p.box(50, top, 11000, y - s.summaryStep + 400);
            p.newPage();
            font(p, 10, false);
            top = 0;
            y = 300;
        }
        // The supplier's name inside its column, before its code; the next supplier under it.
        const int rows = print::print_column(p, 500, y, 5000, supplier_name(s, fou));
        text_at(p, 5000, y, fou);
        right_at(p, 8500, y, mask_number(n, 0, false));
        // Rounded for print alone; the index uses the exact sum. Four units weighing 1.5 in all
        // print 2 and an index of 62.5, shown as 63.
        right_at(p, 10000, y, mask_number(wsum, 0, false));
        right_at(p, 10500, y, mask_number(delivery_index(wsum, n), 0, false));
        text_at(p, 10700, y, QStringLiteral("%"));
        y += 200 * std::max(0, rows - 1);
    };
    // Relies on the walk giving a supplier's units one after the other. A change of supplier
    // prints the finished line before `fou` is overwritten.
    units([&](const IndexUnit& u) {
        if (n > 0 && u.supplier != fou) {
            line();
            n = 0;
            wsum = 0;
        }
        if (n == 0) fou = u.supplier;
        ++n;
        wsum += unit_weight(u, w);
    });
    // The last supplier has no successor to trigger its line. An empty walk prints none.
    if (n > 0) line();
    const double bottom = y + 400;
    p.box(50, top, 11000, bottom);
    for (int x : {4900, 6900, 8900, 10100}) p.line(x, top, x, bottom);
    if (top == 500) p.line(50, 1000, 11000, 1000);
}

void print_index_detail(print::Printer& p, const UnitWalk<IndexUnit>& units, const IndexWeights& w,
                        const IndexPrintSetup& s) {
    p.setOrientation(1);
    double y = 0;
    auto heading = [&](const QString& fou) {
        index_top(p, s);
        text_at(p, 100, 600, QStringLiteral("Fournisseurs"));
        text_at(p, 7000, 600, QStringLiteral("Nbre de Produits Livrés"));
        text_at(p, 9500, 600, QStringLiteral("Ecarts"));
        text_at(p, 10300, 600, QStringLiteral("Indice"));
        font(p, 10, false);
        text_at(p, 1500, 600, fou + QStringLiteral(" - ") + supplier_name(s, fou));
        y = 1000;
    };
    // The values of the last dated unit, printed on a line whose units are all undated.
    QString planned, delivered;
    int delay = 0;
    // The open supplier and its open order line (an order, its date and a delivery date).
    QString fou, order, orderDate, deliv;
    int n = 0, totQ = 0;
    double wsum = 0, totW = 0;
    bool open = false;
    // Prints the order line held in the variables above, adds it to the supplier's totals, then
    // empties `n` and `wsum`; `n` at 0 tells the walk to take the next unit's order, date and
    // delivery.
    const auto orderLine = [&] {
        y += 300;
        if (y > 14000) {
            detail_frame(p, y + 400);
            p.newPage();
            // heading() puts `y` back to 1000, hence the step of 300 once more: the line stands at
            // 1300, as the first line of a page does.
            heading(fou);
            y += 300;
        }
        text_at(p, 200, y, QStringLiteral("Commande N° ") + order + QStringLiteral(" du ") + orderDate);
        text_at(p, 3700, y,
                QStringLiteral("Prévu :  ") + planned + QStringLiteral(" Livré :  ") + delivered +
                    QStringLiteral("        diff =  ") + QString::number(delay));
        right_at(p, 8500, y, mask_number(n, 0, false));
        right_at(p, 10000, y, mask_number(wsum, 2, false));
        right_at(p, 10500, y, mask_number(delivery_index(wsum, n), 0, false));
        text_at(p, 10700, y, QStringLiteral("%"));
        totQ += n;
        totW += wsum;
        n = 0;
        wsum = 0;
    };
    // Must follow orderLine(), which brings the last order into the totals. The total stands at
    // `bottom - 300`, between the closing rule and the frame's bottom, and the new page is ready
    // for the next supplier's heading().
    const auto supplierEnd = [&] {
        p.line(50, y + 400, 11000, y + 400);
        const double bottom = y + 800;
        detail_frame(p, bottom);
        y = bottom - 300;
        right_at(p, 8500, y, mask_number(totQ, 0, false));
        right_at(p, 10000, y, mask_number(totW, 0, false));
        right_at(p, 10500, y, mask_number(delivery_index(totW, totQ), 0, false));
        text_at(p, 10700, y, QStringLiteral("%"));
        p.newPage();
    };
    units([&](const IndexUnit& u) {
        const bool newSupplier = !open || u.supplier != fou;
        // The order line goes first, then the supplier's end, and only then is `fou` replaced,
        // because both read the old values. Neighbouring units alone are grouped: one order
        // delivered on the 10th, the 12th and again the 10th, in that sequence, gives three lines.
        if (open && (newSupplier || u.order != order || u.orderDate != orderDate || u.delivered != deliv)) orderLine();
        if (open && newSupplier) supplierEnd();
        if (newSupplier) {
            fou = u.supplier;
            heading(fou);
            totQ = 0;
            totW = 0;
        }
        if (n == 0) {
            order = u.order;
            orderDate = u.orderDate;
            deliv = u.delivered;
        }
        open = true;
        // An undated unit counts in the quantity with no weight, so it raises the index as a
        // punctual one does.
        ++n;
        if (const std::optional<int> d = unit_delay(u)) {
            planned = u.planned;
            delivered = u.delivered;
            delay = *d;
            wsum += delay_weight(d, w);
        }
    });
    // Closes the last order and supplier; with no units nothing has been printed, not even a
    // heading.
    if (open) {
        orderLine();
        supplierEnd();
    }
}

QString extraction_csv_path(const QString& userFolder, const QDate& day) {
    return QDir(userFolder).filePath(QStringLiteral("Extraction_Produits_Livraison_") +
                                     day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".csv"));
}

namespace {

// The date of the extraction of a stored text (not null).
QString extraction_text(const QString& d) {
    if (d.size() == 10) {
        // The stored form, every unit's: its key's characters taken in place.
        bool digits = true;
        // The separators are not looked at: "05/03/2024" and "05-03-2024" both give "2024/03/05".
        for (int i : {6, 7, 8, 9, 3, 4, 0, 1}) digits = digits && d[i].isDigit();
        if (digits) {
            const QChar out[] = {d[6], d[7], d[8], d[9], QLatin1Char('/'), d[3], d[4], QLatin1Char('/'), d[0], d[1]};
            return QString(out, 10);
        }
    }
    // Reached by text of another length or with a non-digit in a date position. "05/03/2024 10:00"
    // still gives "2024/03/05", while an empty text gives an empty key, returned as it is.
    const QString key = period_key(d);
    bool digits = key.size() == 8;
    for (QChar c : key) digits = digits && c.isDigit();
    if (!digits) return key;  // the mask passes anything else through as it is
    return key.left(4) + QLatin1Char('/') + key.mid(4, 2) + QLatin1Char('/') + key.mid(6, 2);
}

}  // namespace

QString extraction_date(const QVariant& stored) {
    // Null and empty differ: null takes the empty date form and comes out as eight "_", an empty
    // text stays empty.
    return extraction_text(stored.isNull() ? ui::empty_date() : stored.toString());
}

IndexExtraction::IndexExtraction(const QString& path) {
    using data::csv::Cell;
    file_ = std::make_unique<data::csv::FileWriter>(
        path, data::csv::Row{Cell("Reference"), Cell("N° Fournisseur"), Cell("N° Cde"), Cell("Date Cde"),
                             Cell("Livraison Prevue"), Cell("Date Livraison")});
}

// Defined here, where FileWriter is a complete type; the header merely declares it, and the
// unique_ptr needs the full type to delete it.
IndexExtraction::~IndexExtraction() = default;

void IndexExtraction::put(const IndexUnit& u) {
    using data::csv::Cell;
    const auto date = [](const QString& d) { return extraction_text(d.isNull() ? ui::empty_date() : d); };
    // The cells follow the order of the headings given in the constructor.
    file_->put({Cell(u.reference), Cell(u.supplierNull ? QString() : u.supplier), Cell(u.order), Cell(date(u.orderDate)),
                Cell(date(u.planned)), Cell(date(u.delivered))});
}

// The walk returned keeps `this`, so the extraction must outlive it. Each run puts all the units
// again, so run it once per extraction. A unit is put after `each` returns; if `each` throws, that
// unit is not put.
UnitWalk<IndexUnit> IndexExtraction::along(const UnitWalk<IndexUnit>& units) {
    return [this, units](const std::function<void(const IndexUnit&)>& each) {
        units([&](const IndexUnit& u) {
            each(u);
            put(u);
        });
    };
}

// To be called once the walk has run to its end, since this is what makes the file appear.
bool IndexExtraction::commit(QString* error) { return file_->commit(error); }

bool write_index_extraction(const QString& path, const UnitWalk<IndexUnit>& units, QString* error) {
    IndexExtraction file(path);
    units([&](const IndexUnit& u) { file.put(u); });
    return file.commit(error);
}

// ---- Purchase statistics -------------------------------------------------------------

QString pseudo_order_exclusion() {
    // A unit without an order number passes none of the tests and is left out too.
    QStringList parts;
    // The length compared comes from the prefix itself, as in substr(num_cde, 1, 3) <> 'REG':
    // "REG123" is left out, "RE123" is kept. The values are written into the text, so the
    // condition can join another without shifting its parameters.
    for (const char* prefix : {"REG", "ERR", "INV", "MANQ", "RAPPEL", "PERIM", "RGUL", "ROCC"}) {
        const QString pr = QString::fromLatin1(prefix);
        parts << QStringLiteral("substr(num_cde, 1, %1) <> '%2'").arg(pr.size()).arg(pr);
    }
    return QStringLiteral("num_cde is not null and ") + parts.join(QStringLiteral(" and "));
}

double round_half_even_cent(double value) {
    // Decided on the decimal form to the tenth of a thousandth, so that 10.125 stored just
    // below or above itself is still the halfway case.
    const double scaled = value * 100.0;
    // 1.005 * 100 is stored as 100.49999999999999; rounded to six decimals it becomes 100.5 and is
    // seen as a halfway case.
    const double tidy = std::round(scaled * 1e6) / 1e6;
    const double fl = std::floor(tidy);
    const double frac = tidy - fl;
    double r;
    // 10.125 gives 1012.5, whose floor 1012 is even and stays: 10.12. 10.135 gives 1013.5, whose
    // floor 1013 is odd and goes up: 10.14. For a negative value floor goes down, so -1012.5 has
    // floor -1013, odd, and gives -10.12, the mirror of the positive case.
    if (std::fabs(frac - 0.5) < 1e-9) r = std::fmod(fl, 2.0) == 0.0 ? fl : fl + 1.0;
    else r = std::round(tidy);
    return r / 100.0;
}

}  // namespace kv::products
