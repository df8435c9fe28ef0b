#pragma once
// The rules of supplier orders that are not about the screen: number bands of the zones,
// VAT regime codes and texts, the amounts of an order line, the pieces of a text article,
// the due date, the purchase price from the catalogue and the quantity on order.

#include "platform/db/db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kv::purchasing {

// ---- Numbers as the order boxes show and read them.

// The value of a number as the boxes show it, read by the one parser of typed numbers
// (ui::parse_number); 0 for an empty text or one that is no number. The checks before a
// write (box_value) refuse what is no number, so that nothing typed becomes 0 silently.
double read_number(const QString& text);
// Rounded half away from zero to two decimals, written with a decimal comma ("9,50").
QString money_text(double value);
// The value of money_text read back (the amount as shown).
double rounded(double value);
// An expiry or sterilisation month as the windows and prints show it, "mm/yyyy": a month
// stored "yyyy/mm" is turned round, any other text shown as stored.
QString shown_month(const QString& stored);
// "000000": a number padded with zeros to six digits; any other text left as typed.
QString six_digits(const QString& text);

// ---- Number boxes of order and return-note lines and footers.

enum class NumberBox {
    Quantity,        // an order line: 1 to 99999
    PurchasePrice,   // a price: not negative
    Discount,        // a line's or a footer's discount: 0 to 100
    Escompte,        // 0 to 100
    Deposit,         // amounts of a footer: not negative
    Carriage,
    Exempt,
    ReturnQuantity,  // units to return: at least 1 (the whole part is taken)
};
// The value typed into a box of that kind, read by the one parser of typed numbers ("1e308",
// "NaN", "12,5,3" are none); an empty box is 0. None when the text is no number or the value
// lies outside the bounds of the kind.
std::optional<double> box_value(NumberBox box, const QString& text);
// The one line that says why a value of that kind is refused.
QString box_refusal(NumberBox box);
// The largest price or amount a box takes, and the largest amount of a line.
inline constexpr double kOrderAmountLimit = 999999999.99;
// A line whose amount (quantity, price, discount %) lies beyond that: its refusal, else "".
QString order_line_refusal(double quantity, double price, double discount);
// A deposit above the document's total: its refusal, else "".
QString deposit_refusal(double deposit, double total);

// ---- Number bands: the orders a zone-restricted user sees.

struct OrderBand {
    QString above;  // lowest number excluded
    QString below;  // highest number excluded
};
// The band of a user: only when the right droit_zone is "O" and the profile's zone has one.
std::optional<OrderBand> order_band(const QString& droitZone, const QString& zoneProfil);
// " where fac_no > ? and fac_no < ?" (with its two values) or nothing; `join` is " where " or
// " and " depending on the query it completes.
QString band_condition(const std::optional<OrderBand>& band, QVariantList& params,
                       const QString& join = QStringLiteral(" where "));
bool in_band(const std::optional<OrderBand>& band, const QString& number);

// ---- VAT regime of an order ("ONNN", "NONN", "NNON", "NNNO").

// subject: "Soumis à TVA"; otherwise which = 0 "CEE", 1 "Hors CEE", 2 "Art 275".
QString regime_code(bool subject, int which);
// The regime code of a displayed order: fac_clm, or derived from the flag when it has none.
QString displayed_regime(const QVariant& clm, const QString& exp);
// The text of Label6 for a displayed order.
QString regime_text(const QString& exp, const QString& clm);

// ---- Amounts of a line.

struct LineAmounts {
    double pv = 0;   // net unit price (excluding VAT after a price including VAT)
    double ht = 0;   // line amount excluding VAT
    double ttc = 0;  // line amount including VAT
};
// VAT rate of a line: the VAT code's rate when the order bears VAT and the code is known,
// 20 (2014 on) or 19.6 (before) when the code is unknown, 0 when the order bears no VAT.
double line_vat_rate(bool orderBearsVat, const std::optional<double>& codeRate, int orderYear);
// Net price, amount excluding and including VAT; each shown intermediate rounded to the cent
// before it is used. A price kind "T" means the unit price includes VAT.
LineAmounts line_amounts(double price, double discount, double quantity, const QString& priceKind,
                         bool orderBearsVat, double rate);
// Net price of a price after a discount in percent (rounded to the cent).
double net_price(double price, double discount);

// ---- Line numbers.

// The number of a new line from its base: "000" gives 1, otherwise the base plus 3.
int next_line_number(int base);
// The pieces of a text article's memo, one per line (CR LF), each at most 30 characters: a
// trailing break gives no empty last piece, two breaks in a row an empty one, an empty memo
// one empty piece.
QStringList memo_pieces(const QString& memo);

// ---- Purchase price from the supplier catalogue.

struct CataloguePrice {
    double price = 0;
    QString currency;      // fouach_mon of the row taken
    bool otherCurrency = false;  // company CH without a row in the order currency
};
// The catalogue rows of a supplier and reference in stored order: the first one's price, or
// for the company "CH" the first row in the order currency when there is one.
std::optional<CataloguePrice> catalogue_price(const db::Database& fouach, const QString& supplier,
                                              const QString& reference, const QString& companyCode,
                                              const QString& orderCurrency);

// ---- Quantity on order.

// Adds `delta` to art_cdef of the article (nothing when no article has that reference),
// rounded to two decimals; an empty quantity counts as 0. `table` names the article table
// on the connection ("strarticle", or "m.strarticle" for an attached master database).
void change_on_order(const db::Database& d, const QString& table, const QString& reference,
                     double delta);

}  // namespace kv::purchasing
