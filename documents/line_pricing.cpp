/*
 * Prices a document line and computes its amounts, working on the texts of a LineEntry that each
 * step reads as numbers and writes back. tarif_ligne copies the article card, sets the price
 * basis, then lets the client's grid or, failing that, the special prices overwrite price and
 * discount. calcul_ligne derives net price and amounts from what the entry then holds, and the
 * functions for leaving a box end in it. The refusal functions only read the entry and return a
 * message, empty when the line is accepted.
 */
#include "documents/line_pricing.h"

#include "master/vat_rule.h"
#include "platform/db/db.h"
#include "platform/ui/numbers.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace kv::documents {

namespace {

const QString kPricingGamme = QStringLiteral("GAMME");
const QString kPricingAllFamilies = QStringLiteral("ZZZ");
// Compared with grille_ref_nom, whereas the "GAMME" marker and plain references are compared with
// grille_ref_cod.
const QString kPricingPatternRows = QStringLiteral("Références multiples");

// A field re-written in its pattern with `decimals` places.
QString pricing_fmt(const QString& text, int decimals) {
    // A text that is no number reads as 0, so with two decimals "abc" becomes "0,00".
    return kv::ui::format_number(box_number(text), decimals);
}

QString pricing_text(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// A grid row found: applies its rate, then its amount.
struct PricingGridRow {
    QVariant taux, montant;
};

// The order matters: an amount is a final price, so it clears the rate just set. A row with rate
// 10 and amount 50 leaves px "50" and remx "0". A null column leaves its field alone, which lets a
// value from an earlier, broader row stand.
void pricing_apply_grid(LineEntry& e, const PricingGridRow& row) {
    if (!row.taux.isNull()) e.remx = shortest_number(row.taux.toDouble());
    if (!row.montant.isNull()) {
        e.px = shortest_number(row.montant.toDouble());
        e.remx = QStringLiteral("0");
    }
}

// The grids are read forward, a few rows per line priced: no recordset (its keys, its pages, its
// table's definition) is worth its cost here, where a run prices hundreds of lines.
std::optional<PricingGridRow> pricing_first_grid_row(const kv::db::Database& grille, const QString& sql,
                                                     const QVariantList& params) {
    std::optional<PricingGridRow> found;
    grille.forEachRow(sql, params, [&](const QStringList&, const QVariantList& values) {
        if (!found) found = PricingGridRow{values.at(0), values.at(1)};
    });
    return found;
}

// A pattern row of a grid matches a reference by its beginning and/or its end.
bool pricing_pattern_matches(const QString& ref, const QString& begin, const QString& end) {
    // With both ends empty nothing matches. Begin "AB" with end "9" accepts "ab129" and rejects
    // "AB120". The two parts may overlap in the reference, since each is tested on its own.
    if (!begin.isEmpty()) {
        if (!ref.startsWith(begin, Qt::CaseInsensitive)) return false;
        return end.isEmpty() || ref.endsWith(end, Qt::CaseInsensitive);
    }
    return !end.isEmpty() && ref.endsWith(end, Qt::CaseInsensitive);
}

// The four lookups of the client's grid, the most specific found last; true when one applied.
bool pricing_client_grid(LineEntry& e, const LineContext& ctx, const kv::db::Database& grille) {
    // A closed database or one without the table counts as no grid, which sends the callers on to
    // the special prices.
    if (!grille.isOpen() || !grille.hasTable(QStringLiteral("strgrille"))) return false;
    bool applied = false;
    const QString base = QStringLiteral(
        "SELECT grille_taux, grille_montant, grille_ref_cod, grille_ref_fin FROM strgrille "
        "WHERE grille_client_cod = ? AND grille_fam_cod = ? AND ");
    // The lookups overlay one another, so a later row replaces only what it holds. If this one
    // sets a price of 40 and the exact reference row holds only a rate of 5, the line ends with px
    // "40" and remx "5".
    if (const auto row = pricing_first_grid_row(grille, base + QStringLiteral("grille_ref_cod = ? ORDER BY rowid LIMIT 1"),
                                                {ctx.client, kPricingAllFamilies, kPricingGamme})) {
        pricing_apply_grid(e, *row);
        // Finding a row is enough, even one with both columns null: the special prices are then
        // skipped.
        applied = true;
    }
    if (const auto row = pricing_first_grid_row(grille, base + QStringLiteral("grille_ref_cod = ? ORDER BY rowid LIMIT 1"),
                                                {ctx.client, e.fam, kPricingGamme})) {
        pricing_apply_grid(e, *row);
        applied = true;
    }
    {
        std::optional<PricingGridRow> pattern;
        // The begin and end test is done here and not in the SQL, so every pattern row of the
        // family is read; the first match in rowid order wins.
        grille.forEachRow(base + QStringLiteral("grille_ref_nom = ? ORDER BY rowid"), {ctx.client, e.fam, kPricingPatternRows},
                          [&](const QStringList&, const QVariantList& values) {
                              if (!pattern && pricing_pattern_matches(e.ref, pricing_text(values.at(2)),
                                                                      pricing_text(values.at(3))))
                                  pattern = PricingGridRow{values.at(0), values.at(1)};
                          });
        if (pattern) {
            pricing_apply_grid(e, *pattern);
            applied = true;
        }
    }
    if (const auto row = pricing_first_grid_row(grille, base + QStringLiteral("grille_ref_cod = ? ORDER BY rowid LIMIT 1"),
                                                {ctx.client, e.fam, e.ref})) {
        pricing_apply_grid(e, *row);
        applied = true;
    }
    return applied;
}

// Without a grid: the client's price for the reference, the cross discount, the client's
// price for the family (which replaces both).
void pricing_special_prices(LineEntry& e, const LineContext& ctx, const ArticleCard& card,
                            const kv::db::Database& mondrel) {
    // The three lookups run from weakest to strongest. With a reference price of 80, a cross
    // discount of 5 and a family price of 70, the line ends at 70 with no discount; without the
    // family price it ends at 80 less 5 %.
    QVariant v = mondrel.scalar(
        QStringLiteral("SELECT tar_pvt FROM strtarifclt WHERE tar_clt = ? AND tar_ref = ? ORDER BY rowid LIMIT 1"),
        {ctx.client, e.ref});
    // Validity is tested and not the number, so a stored price of 0 is applied.
    if (v.isValid()) {
        e.remx = QStringLiteral("0");
        e.px = shortest_number(v.toDouble());
    }
    v = mondrel.scalar(
        QStringLiteral("SELECT rem_rem FROM strparrem WHERE rem_clt = ? AND rem_art = ? ORDER BY rowid LIMIT 1"),
        {ctx.clientDiscount, card.rem});
    if (v.isValid()) e.remx = shortest_number(v.toDouble());
    v = mondrel.scalar(
        QStringLiteral("SELECT tar_pvt FROM strtariffam WHERE tar_clt = ? AND tar_fam = ? ORDER BY rowid LIMIT 1"),
        {ctx.client, e.fam});
    if (v.isValid()) {
        e.remx = QStringLiteral("0");
        e.px = shortest_number(v.toDouble());
    }
}

// The reimbursement codes of an article coded with several of them.
QString pricing_several_codes(const kv::db::Database& mondrel, const QString& ref) {
    // "MULTI" survives only when no row is read. A row clears it first, so five empty columns give
    // an empty text, and "A", empty, "B" gives "AB" without a separator.
    QString codes = QStringLiteral("MULTI");
    mondrel.forEachRow(
        QStringLiteral("SELECT lpp_1, lpp_2, lpp_3, lpp_4, lpp_5 FROM strartlpp WHERE lpp_ref = ? ORDER BY rowid LIMIT 1"),
        {ref}, [&](const QStringList&, const QVariantList& values) {
            codes.clear();
            for (const QVariant& v : values) codes += pricing_text(v);
        });
    return codes;
}

}  // namespace

double leading_number(const QString& text) {
    // Accepts digits with an optional decimal part, or a decimal part alone: "  -3,5 x" captures
    // "-3,5" and ",5" captures itself.
    static const QRegularExpression start(QStringLiteral("^\\s*([+-]?(\\d+([.,]\\d*)?|[.,]\\d+))"));
    const QRegularExpressionMatch m = start.match(text);
    if (!m.hasMatch()) return 0;
    QString n = m.captured(1);
    n.replace(QChar(u','), QChar(u'.'));
    bool ok = false;
    const double v = n.toDouble(&ok);
    // A run of digits too long for a double gives 0 and not infinity.
    return ok && std::isfinite(v) ? v : 0;
}

double box_number(const QString& text) {
    return kv::ui::parse_number(text).value_or(0.0);
}

bool holds_number(const QString& text) {
    return kv::ui::parse_number(text).has_value();
}

QString shortest_number(double value) {
    // Catches negative zero too, which would otherwise print as "-0".
    if (value == 0) return QStringLiteral("0");
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3".
    QString s = QString::number(value, 'g', 15);
    // The 'g' format turns to an exponent for very small or very large values, which a box should
    // not show: 0.00001 comes out as "1e-05", is rewritten "0.000010000" and ends as "0,00001".
    if (s.contains(QChar(u'e'))) s = QString::number(value, 'f', 9);
    // Zeros are trimmed only behind a decimal point; otherwise 100 would shrink to "1".
    if (s.contains(QChar(u'.'))) {
        while (s.endsWith(QChar(u'0'))) s.chop(1);
        if (s.endsWith(QChar(u'.'))) s.chop(1);
    }
    return s.replace(QChar(u'.'), QChar(u','));
}

QString format_cumul_ht(double value) {
    QString s = kv::ui::format_number(value, 2);
    const bool negative = s.startsWith(QChar(u'-'));
    // The sign is set aside while grouping, or "-123456,00" would become "- 123 456,00".
    if (negative) s.remove(0, 1);
    int comma = s.indexOf(QChar(u','));
    // Works leftwards from the comma, so an insertion never shifts the positions still to come:
    // "1234567,50" becomes "1234 567,50", then "1 234 567,50". Stopping at 0 avoids a leading
    // space.
    for (int i = comma - 3; i > 0; i -= 3) s.insert(i, QChar(u' '));
    return negative ? QStringLiteral("-") + s : s;
}

std::optional<ArticleCard> read_article_card(const kv::db::Database& mondrel, const QString& ref) {
    kv::db::Recordset rs = mondrel.openRecordset(
        QStringLiteral("SELECT art_ref, art_aig, art_li1, art_li2, art_tva, art_fam, art_tar, art_fou, art_rfou, "
                       "art_rem, art_cat, art_tip, art_lpp, art_pv1, art_ttc, art_pam FROM strarticle "
                       "WHERE art_ref = ? ORDER BY rowid LIMIT 1"),
        {ref});
    if (rs.eof()) return std::nullopt;
    ArticleCard a;
    a.ref = rs.text(QStringLiteral("art_ref"));
    a.aig = rs.text(QStringLiteral("art_aig"));
    a.li1 = rs.text(QStringLiteral("art_li1"));
    a.li2 = rs.text(QStringLiteral("art_li2"));
    a.tva = rs.text(QStringLiteral("art_tva"));
    a.fam = rs.text(QStringLiteral("art_fam"));
    a.tar = rs.text(QStringLiteral("art_tar"));
    a.fou = rs.text(QStringLiteral("art_fou"));
    a.rfou = rs.text(QStringLiteral("art_rfou"));
    a.rem = rs.text(QStringLiteral("art_rem"));
    a.cat = rs.text(QStringLiteral("art_cat"));
    a.tip = rs.text(QStringLiteral("art_tip"));
    a.lpp = rs.text(QStringLiteral("art_lpp"));
    a.pv1 = rs.number(QStringLiteral("art_pv1"));
    a.ttc = rs.number(QStringLiteral("art_ttc"));
    a.pam = rs.number(QStringLiteral("art_pam"));
    return a;
}

double entry_vat_rate(const kv::db::Database& mondrel, const LineEntry& e, const LineContext& ctx) {
    return kv::master::line_vat_rate(mondrel, e.tva, ctx.documentDate, ctx.companyCode);
}

bool calcul_ligne(LineEntry& e, const LineContext& ctx, const kv::db::Database& mondrel) {
    // Tested before any other field is touched, so a refused quantity leaves the amounts as they
    // were.
    if (!holds_number(e.qtel)) {
        e.qtel = QStringLiteral("0");
        return false;
    }
    e.ttc = kv::ui::format_number(0, 2);
    const double price = box_number(e.px);
    // A price that is no number also reads as 0 and lands here. The net price and the amount take
    // the price's own text and end as "0,00"; the quantity and the discount keep theirs.
    if (price == 0) {
        e.pv = e.px;
        e.ht = e.px;
        e.px = pricing_fmt(e.px, 2);
        e.pv = pricing_fmt(e.pv, 2);
        e.ht = pricing_fmt(e.ht, 2);
        e.pa = pricing_fmt(e.pa, 4);
        return true;
    }
    // Stops before px is cut to two decimals, so a price set while the quantity is 0 keeps its
    // full decimals.
    if (box_number(e.qtel) == 0) return true;

    e.qtel = pricing_fmt(e.qtel, 3);
    const double discount = box_number(e.remx);
    // Only a positive rate on a positive price reduces it; otherwise the net price is the unit
    // price. Quantity 2,5 at 10 less 10 % gives pv 9 and ht 22,50, then ttc 27,00 at a VAT rate of
    // 20.
    if (discount > 0 && price > 0) {
        e.pv = shortest_number(price - price * discount / 100);
    } else {
        e.pv = e.px;
    }
    // The quantity as shown (three decimals) times the net price unrounded.
    e.ht = shortest_number(box_number(e.qtel) * box_number(e.pv));
    // The display rounding must follow the multiplication. At 19,99 less 50 % the net price is
    // 9,995: a quantity of 100 gives 999,50, while the rounded 10,00 would give 1 000,00.
    e.remx = pricing_fmt(e.remx, 2);
    e.px = pricing_fmt(e.px, 2);
    e.pv = pricing_fmt(e.pv, 2);
    e.pa = pricing_fmt(e.pa, 4);
    e.ht = pricing_fmt(e.ht, 2);
    const double rate = entry_vat_rate(mondrel, e, ctx);
    // The amount before tax as shown (two decimals).
    e.ttc = kv::ui::format_number(box_number(e.ht) * (100 + rate) / 100, 2);
    return true;
}

void select_price_basis(LineEntry& e, PriceBasis basis, const LineContext& ctx, const kv::db::Database& mondrel) {
    e.basis = basis;
    // Each call with TTC divides px again, so px must hold a price with tax on entry: 120 at a
    // rate of 20 becomes 100,00.
    if (basis == PriceBasis::TTC && !e.tva.isEmpty() && ctx.exportFlag == QStringLiteral("N")) {
        const double rate = entry_vat_rate(mondrel, e, ctx);
        e.px = kv::ui::format_number(box_number(e.px) / (100 + rate) * 100, 2);
    }
    calcul_ligne(e, ctx, mondrel);
}

// The steps lean on one another: the VAT code must be settled before the basis is chosen, and the
// reference and family before the client's rules look them up. dbs.mondrel must not be null; the
// other two databases may be.
void tarif_ligne(LineEntry& e, const ArticleCard& card, const LineContext& ctx, const PricingDatabases& dbs) {
    const kv::db::Database& mondrel = *dbs.mondrel;
    // 1. The card's fields, each only when the card has a value.
    e.ref = card.ref;
    // The reference and the article kind are copied even when empty; the four fields below keep
    // their earlier text when the card has none.
    e.aig = card.aig;
    if (!card.li1.isEmpty()) e.li1 = card.li1;
    if (!card.li2.isEmpty()) e.li2 = card.li2;
    if (!card.tva.isEmpty()) e.tva = card.tva;
    if (!card.fam.isEmpty()) e.fam = card.fam;
    // 2. An export client pays no VAT.
    if (ctx.exportFlag == QStringLiteral("O")) e.tva = QStringLiteral("0");
    // 3. The neutral basis first, so that the card's basis is always a change of selection.
    select_price_basis(e, PriceBasis::Start, ctx, mondrel);
    // leave_unit_price compares the box with this value to tell whether the price was changed.
    e.ancPx = 0;
    // 4. The card price in its basis (a TTC price becomes HT).
    if (card.tar == QStringLiteral("H")) {
        e.tarif = kv::ui::format_number(card.pv1, 2);
        e.px = shortest_number(card.pv1);
        select_price_basis(e, PriceBasis::HT, ctx, mondrel);
    } else {
        // tarif goes on showing the card's price with tax while the call below converts px: for a
        // client paying VAT at 20, a card price of 120 gives tarif "120,00" and px "100,00".
        e.tarif = kv::ui::format_number(card.ttc, 2);
        e.px = shortest_number(card.ttc);
        select_price_basis(e, PriceBasis::TTC, ctx, mondrel);
    }
    // 5.
    e.tar = card.tar.isEmpty() ? QStringLiteral("H") : card.tar;
    // 6. Purchase price.
    if (ctx.companyCode == QStringLiteral("ZK")) {
        // This company takes the purchase price from the card and never consults the catalogue.
        e.pa = shortest_number(card.pam);
    } else if (dbs.fouach && dbs.fouach->isOpen()) {
        QString sql = QStringLiteral("SELECT fouach_pa FROM strfouach WHERE fouach_ref = ? AND fouach_fou = ?");
        QVariantList params{card.ref, card.fou};
        if (ctx.companyCode == QStringLiteral("CH")) {
            // The condition and its parameter are added together, since the placeholders are bound
            // in order.
            sql += QStringLiteral(" AND fouach_mon = ?");
            params << QStringLiteral("CHF");
        }
        const QVariant v = dbs.fouach->scalar(sql + QStringLiteral(" ORDER BY rowid LIMIT 1"), params);
        // Without a catalogue row the entry keeps the purchase price it had.
        if (v.isValid()) e.pa = shortest_number(v.toDouble());
    }
    // 7.
    e.remx = QStringLiteral("0");
    // 8. Reimbursement codes.
    if (card.cat == QStringLiteral("T")) {
        if (!card.tip.isEmpty()) e.tip = card.tip;
    } else if (card.cat == QStringLiteral("L")) {
        if (!card.lpp.isEmpty()) e.tip = card.lpp;
    } else {
        // Any category other than "T" and "L" lands here, an empty one included.
        e.tip = pricing_several_codes(mondrel, card.ref);
    }
    // 9. A client order carries the supplier's reference and the supplier.
    if (ctx.kind == QStringLiteral("CDE")) {
        e.lot = card.rfou;
        e.ste = card.fou;
    }
    // 10.
    if (ctx.fromPendingOrder) e.remx = ctx.pendingOrderDiscount;
    // 11 and 12. The client's grid, else the special prices and cross discounts.
    bool grid = false;
    // Runs after the pending order's discount and may overwrite it: a pending 12 gives way to a
    // grid rate of 15 and stays only when no rule sets the discount.
    if (dbs.grille) grid = pricing_client_grid(e, ctx, *dbs.grille);
    if (!grid) pricing_special_prices(e, ctx, card, mondrel);
    // 13. Layout; the quantity starts at zero.
    e.px = pricing_fmt(e.px, 2);
    e.remx = pricing_fmt(e.remx, 2);
    // No calculation follows the client's rules here, so the net price and amounts reflect them
    // only at the next calcul_ligne.
    e.qtel = kv::ui::format_number(0, 2);
}

bool leave_unit_price(LineEntry& e, const LineContext& ctx, const kv::db::Database& mondrel) {
    if (!holds_number(e.px)) {
        e.px = QStringLiteral("0");
        return false;
    }
    const double value = box_number(e.px);
    // Without the comparison, a price already converted would lose the tax again each time the box
    // is left. With ancPx at 100, leaving "100" untouched keeps it, while typing 60 at a rate of
    // 20 gives 50,00.
    if (value != e.ancPx && e.basis == PriceBasis::TTC && ctx.exportFlag == QStringLiteral("N")) {
        const double rate = entry_vat_rate(mondrel, e, ctx);
        e.px = kv::ui::format_number(value / (100 + rate) * 100, 2);
    }
    calcul_ligne(e, ctx, mondrel);
    return true;
}

bool leave_discount(LineEntry& e, const LineContext& ctx, const kv::db::Database& mondrel) {
    if (!holds_number(e.remx)) {
        e.remx = QStringLiteral("0");
        return false;
    }
    // A quantity that is no number is set to "0" by this call, but the result returned here speaks
    // for the discount alone.
    calcul_ligne(e, ctx, mondrel);
    return true;
}

namespace {
constexpr double kLineQuantityLimit = 999999;
}  // namespace

QString discount_refusal(const LineEntry& e) {
    const double discount = box_number(e.remx);
    if (discount < 0 || discount > 100) return QStringLiteral("Le taux de remise doit être compris entre 0 et 100 %.");
    return {};
}

QString quantity_refusal(const LineEntry& e) {
    const double quantity = box_number(e.qtel);
    // The absolute value bounds credits, entered with negative quantities, in the same way.
    if (std::fabs(quantity) > kLineQuantityLimit)
        return QStringLiteral("La quantité d'une ligne ne peut pas dépasser 999 999.");
    // An out-of-range rate is discount_refusal's concern; clamping keeps it from distorting the
    // amount, as 150 would turn the sign.
    const double discount = std::clamp(box_number(e.remx), 0.0, 100.0);
    // Worked from the typed values, without the roundings of calcul_ligne: 1 000 units at 2 000
    // 000 less 50 % make 1 000 000 000, which is refused.
    const double amount = quantity * box_number(e.px) * (100 - discount) / 100;
    if (std::fabs(amount) > kLineAmountLimit)
        return QStringLiteral("Le montant de la ligne ne peut pas dépasser 999 999 999,99 : vérifiez la quantité et le prix.");
    return {};
}

QString price_refusal(const LineEntry& e) {
    if (box_number(e.qtel) > 0 && box_number(e.px) < 0)
        return QStringLiteral("Le prix d'une ligne ne peut pas être négatif : un avoir se saisit avec une quantité négative.");
    return {};
}

bool apply_client_price_rules(LineEntry& e, const LineContext& ctx, const ArticleCard& card,
                              const PricingDatabases& dbs) {
    // Unlike tarif_ligne, this accepts a null mondrel, and it leaves px and remx in their shortest
    // form without recomputing the amounts.
    const bool grid = dbs.grille && pricing_client_grid(e, ctx, *dbs.grille);
    if (!grid && dbs.mondrel) pricing_special_prices(e, ctx, card, *dbs.mondrel);
    return grid;
}

QString several_reimbursement_codes(const kv::db::Database& mondrel, const QString& ref) {
    return pricing_several_codes(mondrel, ref);
}

double document_total_ht(const kv::db::Database& kindDb, const QString& docNo) {
    // SQLite's total() returns 0.0 when no line matches, where sum() would return null.
    const QVariant v = kindDb.scalar(
        QStringLiteral("SELECT total(fac_ht) FROM strfacl WHERE fac_no = ? AND fac_lg <> '000'"), {docNo});
    // Rounding the sum removes the binary noise that adding many amounts builds up.
    return kv::ui::round_money(v.toDouble());
}

}  // namespace kv::documents
