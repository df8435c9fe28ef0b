/*
 * Holds the rules that supplier orders share: reading and limiting typed numbers, computing net
 * prices and line amounts, choosing the VAT regime and rate, and limiting a user to a band of
 * order numbers. Most functions are pure and keep no state; the last two read the purchase
 * catalogue and change an article's quantity on order through the database they are given. Amounts
 * pass through rounded(), so that stored and computed values agree with the two decimals on
 * display.
 */
#include "purchasing/order_rules.h"

#include "data/zone_bands.h"
#include "platform/ui/numbers.h"
#include "products/proges_display.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace kv::purchasing {

// Unreadable text counts as 0 here, while box_value reports it as no value.
double read_number(const QString& text) { return ui::parse_number(text).value_or(0); }

namespace {

struct BoxBounds {
    double low, high;
    const char* refusal;
};

// Both limits are included. The refusal text sits beside the limits it describes, so a change to
// one calls for a change to the other.
BoxBounds order_rules_bounds(NumberBox box) {
    constexpr double none = std::numeric_limits<double>::max();
    // Prices and amounts stay within what a client document's line holds, so that the lines,
    // the totals and the stock counts built from them stay exact to the cent.
    constexpr double amount = kOrderAmountLimit;
    switch (box) {
    case NumberBox::Quantity:
        return {1, 99999, "Quantité incorrecte : de 1 à 99999"};
    case NumberBox::PurchasePrice:
        return {0, amount, "Prix d'achat incorrect"};
    case NumberBox::Discount:
        return {0, 100, "Remise incorrecte : de 0 à 100 %"};
    case NumberBox::Escompte:
        return {0, 100, "Escompte incorrect : de 0 à 100 %"};
    case NumberBox::Deposit:
        return {0, amount, "Acompte incorrect"};
    case NumberBox::Carriage:
        return {0, amount, "Frais de port incorrects"};
    case NumberBox::Exempt:
        return {0, amount, "Montant exonéré incorrect"};
    case NumberBox::ReturnQuantity:
        return {1, none, "Quantité incorrecte : au moins 1"};
    }
    return {0, none, "Nombre incorrect"};
}

}  // namespace

std::optional<double> box_value(NumberBox box, const QString& text) {
    // An empty box means 0 and then meets the same limits: it is accepted as a price or discount,
    // but refused as a quantity, whose minimum is 1.
    const std::optional<double> v = text.trimmed().isEmpty() ? std::optional<double>(0.0) : ui::parse_number(text);
    if (!v) return std::nullopt;
    const BoxBounds b = order_rules_bounds(box);
    if (*v < b.low || *v > b.high) return std::nullopt;
    return v;
}

QString box_refusal(NumberBox box) { return QString::fromUtf8(order_rules_bounds(box).refusal); }

QString order_line_refusal(double quantity, double price, double discount) {
    // The limit applies to the amount after discount and without its sign: 10 at 200 less 25 % is
    // tested as 1500.
    if (std::fabs(quantity * price * (100 - discount) / 100) <= kOrderAmountLimit) return {};
    return QStringLiteral("Le montant de la ligne ne peut pas dépasser 999 999 999,99 : vérifiez la quantité et le prix.");
}

QString deposit_refusal(double deposit, double total) {
    // The total is compared as it is displayed: a deposit of 100.00 on a total of 99.996 passes,
    // because that total shows as 100.00. With a negative total any deposit above 0 is refused,
    // and the message shows the total as 0.
    if (deposit <= 0 || deposit <= rounded(total)) return {};
    return QStringLiteral("L'acompte ne peut pas dépasser le total du document (%1).").arg(money_text(std::max(total, 0.0)));
}

QString money_text(double value) { return ui::format_number(value, 2); }

// Rounds by writing the number as it is displayed and reading it back, so a computed amount cannot
// differ from the one on screen.
double rounded(double value) { return ui::parse_number(money_text(value)).value_or(0); }

QString shown_month(const QString& stored) {
    static const QRegularExpression yearFirst(QStringLiteral("^\\d{4}/\\d{2}$"));
    return yearFirst.match(stored).hasMatch() ? products::month_shown(stored) : stored;
}

// Pads to at least six digits: "123" gives "000123", while a longer number keeps all its digits.
// Text that is not a whole number, or is negative, comes back unchanged, so callers may still
// receive something other than digits.
QString six_digits(const QString& text) {
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (!ok || n < 0) return text;
    return QStringLiteral("%1").arg(n, 6, 10, QChar(u'0'));
}

std::optional<OrderBand> order_band(const QString& droitZone, const QString& zoneProfil) {
    if (droitZone != QLatin1String("O")) return std::nullopt;
    if (const auto band = data::order_zone_band(zoneProfil)) return OrderBand{band->above, band->below};
    return std::nullopt;
}

QString band_condition(const std::optional<OrderBand>& band, QVariantList& params, const QString& join) {
    if (!band) return {};
    // The values are appended in the order of the two marks, so the condition must follow the
    // parts of the query whose parameters are already in the list.
    params << band->above << band->below;
    return join + QStringLiteral("fac_no > ? and fac_no < ?");
}

bool in_band(const std::optional<OrderBand>& band, const QString& number) {
    // Both ends are excluded, as in band_condition. The comparison is on text and matches numeric
    // order only for numbers padded to the same length: "000950" lies between "000900" and
    // "001000".
    return !band || (number > band->above && number < band->below);
}

QString regime_code(bool subject, int which) {
    if (subject) return QStringLiteral("ONNN");
    if (which == 0) return QStringLiteral("NONN");
    if (which == 1) return QStringLiteral("NNON");
    return QStringLiteral("NNNO");
}

// A stored regime wins; only a null one is derived from exp, where "N" means subject to VAT.
QString displayed_regime(const QVariant& clm, const QString& exp) {
    if (!clm.isNull()) return clm.toString();
    return exp == QLatin1String("N") ? QStringLiteral("ONNN") : QStringLiteral("NONN");
}

QString regime_text(const QString& exp, const QString& clm) {
    if (exp == QLatin1String("N")) return QStringLiteral("Cette commande est soumise à TVA");
    QString t = QStringLiteral("Cette commande n'est pas soumise à TVA");
    const auto letter = [&clm](int i) { return clm.size() > i && clm.at(i) == u'O'; };
    if (letter(1)) t += QStringLiteral(" /  CEE");
    if (letter(2)) t += QStringLiteral(" /  Hors CEE");
    if (letter(3)) t += QStringLiteral(" / Art.275");
    return t;
}

// An order without VAT gives 0 whatever the code says, and a code rate of 0 is used as it stands.
// Without a code rate the year decides: 19.6 up to 2013, 20 from 2014.
double line_vat_rate(bool orderBearsVat, const std::optional<double>& codeRate, int orderYear) {
    if (!orderBearsVat) return 0;
    if (codeRate) return *codeRate;
    return orderYear >= 2014 ? 20.0 : 19.6;
}

double net_price(double price, double discount) { return rounded(price - price * discount / 100.0); }

// A price of kind "T" includes VAT. The unit price is rounded before it is multiplied: 10.00 at 20
// % gives 8.33 without tax, so 3 pieces make ht 24.99, while ttc is 3 × 10.00 = 30.00 and not ht
// plus tax.
LineAmounts line_amounts(double price, double discount, double quantity, const QString& priceKind,
                         bool orderBearsVat, double rate) {
    LineAmounts a;
    const double pv = net_price(price, discount);
    if (priceKind != QLatin1String("T")) {
        a.pv = pv;
        a.ht = rounded(quantity * pv);
        a.ttc = orderBearsVat ? rounded(a.ht + a.ht * rate / 100.0) : a.ht;
    } else {
        const double pe = rounded(pv / (100.0 + rate) * 100.0);
        a.ht = rounded(quantity * pe);
        if (orderBearsVat) {
            a.ttc = rounded(quantity * pv);
            a.pv = pe;
        } else {
            a.ttc = a.ht;
            a.pv = pv;
        }
    }
    return a;
}

// Numbers run 1, 4, 7 and so on, leaving two free between neighbours.
int next_line_number(int base) { return base == 0 ? 1 : base + 3; }

QStringList memo_pieces(const QString& memo) {
    QStringList pieces;
    int start = 0;
    int p = memo.indexOf(u'\r', start);
    if (p < 0) {
        pieces << memo.left(30);
        return pieces;
    }
    while (p >= 0) {
        pieces << memo.mid(start, p - start).left(30);
        // Skips the carriage return and the line feed expected after it: in "AB\r\nCD" the return
        // is at 2 and the next piece starts at 4. An empty line in the middle gives an empty
        // piece, a final line end gives none, and text beyond 30 characters of a line is dropped.
        start = p + 2;
        p = memo.indexOf(u'\r', start);
    }
    const QString rest = memo.mid(start);
    if (!rest.isEmpty()) pieces << rest.left(30);
    return pieces;
}

std::optional<CataloguePrice> catalogue_price(const db::Database& fouach, const QString& supplier,
                                              const QString& reference, const QString& companyCode,
                                              const QString& orderCurrency) {
    auto rs = fouach.openRecordset(
        QStringLiteral("select fouach_pa, fouach_mon from strfouach where fouach_fou = ? and "
                       "fouach_ref = ? order by rowid"),
        {supplier, reference});
    if (rs.eof()) return std::nullopt;
    CataloguePrice first{rs.number(QStringLiteral("fouach_pa")), rs.text(QStringLiteral("fouach_mon")), false};
    // NaN marks a catalogue row without a price, which would otherwise look like a price of 0;
    // callers must test for it before calculating.
    if (rs.value(QStringLiteral("fouach_pa")).isNull()) first.price = std::nan("");
    if (companyCode != QLatin1String("CH")) return first;
    // The cursor is still on the first row, so that row is tested as well. When no row has the
    // order's currency, the first one is returned with otherCurrency set.
    for (; !rs.eof(); rs.moveNext()) {
        if (rs.text(QStringLiteral("fouach_mon")).compare(orderCurrency, Qt::CaseInsensitive) == 0) {
            CataloguePrice p{rs.number(QStringLiteral("fouach_pa")), rs.text(QStringLiteral("fouach_mon")), false};
            if (rs.value(QStringLiteral("fouach_pa")).isNull()) p.price = std::nan("");
            return p;
        }
    }
    first.otherCurrency = true;
    return first;
}

// Adds delta, negative to take off, to the quantity on order of the first row with this reference;
// duplicates are left alone and an unknown reference changes nothing. A null quantity counts as 0.
void change_on_order(const db::Database& d, const QString& table, const QString& reference,
                     double delta) {
    const QVariant row = d.scalar(
        QStringLiteral("select rowid from %1 where art_ref = ? order by rowid limit 1").arg(table), {reference});
    if (!row.isValid()) return;
    const double now = d.scalar(QStringLiteral("select coalesce(art_cdef, 0) from %1 where rowid = ?").arg(table),
                                {row}).toDouble();
    d.execute(QStringLiteral("update %1 set art_cdef = ? where rowid = ?").arg(table), {rounded(now + delta), row});
}

}  // namespace kv::purchasing
