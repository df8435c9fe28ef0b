#pragma once
// The price of a document line and its amounts, as plain functions over the texts of the
// line entry: the fields are the values. Each step reads a field's text as a number and
// writes its result back as text in the field's pattern, so the rounding of a pattern
// (half away from zero, kv::ui::round_half_away) is the rounding of the value.
//
//   tarif_ligne          fills and prices the line from the picked article: card price,
//                        purchase price, reimbursement codes, then the client's price grid,
//                        or, without a grid, the client's special prices and cross discounts;
//   select_price_basis   the price basis of the card price (HT, TTC): a TTC price becomes HT;
//   calcul_ligne         net unit price, amount before tax and amount with tax of the line;
//   leave_unit_price,    the rules run when the operator leaves the unit price or the
//   leave_discount       discount.
//   document_total_ht    the running total "Cumul HT" of the stored lines of a document.

#include <QString>
#include <optional>

namespace kv::db {
class Database;
}

namespace kv::documents {

// Numbers in the entry's texts.
// The number at the start of a text (French comma or point), 0 when it starts with none:
// "12,5 kg" -> 12.5, "abc" -> 0, "" -> 0.
double leading_number(const QString& text);
// The number a box holds, read as it is shown (kv::ui::parse_number, so "1 000" is 1000 and
// never 1); 0 when the box holds no number. Every number box of the documents reads through it.
double box_number(const QString& text);
// Whether the whole text is a number ("12,5", "-3"; not "", not "12a").
bool holds_number(const QString& text);
// A value in its shortest form, French comma: 12.5 -> "12,5", 3 -> "3", 87.49125 -> "87,49125".
QString shortest_number(double value);
// "### ##0.00": 1234.5 -> "1 234,50", -0.5 -> "-0,50".
QString format_cumul_ht(double value);

// Price basis of the card price (the three options of the entry).
enum class PriceBasis { HT = 0, TTC = 1, Start = 2 };

// The texts of the line entry that pricing and amounts read and write.
struct LineEntry {
    QString ref;         // txtref
    QString aig;         // txtaig: article kind
    QString li1, li2;    // Txtli1, txtli2
    QString tva;         // Txttva: VAT code
    QString fam = QStringLiteral("000");  // txtfam
    QString tarif;       // txttarif: the card price used, shown only
    QString qtel = QStringLiteral("0");   // Txtqtel
    QString px = QStringLiteral("0");     // Txtpx: unit price
    QString remx = QStringLiteral("0");   // Txtremx: discount %
    QString pv = QStringLiteral("0");     // Txtpv: net unit price
    QString ht = QStringLiteral("0");     // Txtht: amount before tax
    QString pa = QStringLiteral("0");     // Txtpa: unit purchase price
    QString ttc = QStringLiteral("0");    // txtttc: amount with tax
    QString tip;         // txttip: reimbursement code or codes
    QString lot, ste;    // txtlot, txtste: client orders only (supplier's reference, supplier)
    QString tar = QStringLiteral("H");    // Txttar: price basis stored with the line
    QString memo;        // txtmemo: the text of a text line
    bool refCR = false;  // Option4 "Ref+CR": "Oui"
    PriceBasis basis = PriceBasis::Start; // Option3
    double ancPx = 0;    // anc_txtpx: the unit price when its box got the focus
};

// What the line's pricing reads of the document and the company.
struct LineContext {
    QString client;          // Txtcde
    QString clientDiscount;  // txtremc: the client's discount family, "0" when none
    QString exportFlag = QStringLiteral("N");  // txtexp: "O" export without VAT
    QString documentDate;    // Mskfdat "dd/mm/yyyy"
    QString kind;            // typ_doc
    QString companyCode;     // cod_ste
    bool fromPendingOrder = false;  // cre_auto set
    QString pendingOrderDiscount;   // x_cde_rem
};

// The article card as pricing reads it (strarticle of "mondrel.mdb").
struct ArticleCard {
    QString ref, aig, li1, li2, tva, fam, tar, fou, rfou, rem, cat, tip, lpp;
    double pv1 = 0, ttc = 0, pam = 0;
};
// The card of a reference; nullopt when there is none.
std::optional<ArticleCard> read_article_card(const kv::db::Database& mondrel, const QString& ref);

// The databases pricing reads: the company's, the purchase catalogue "fouach.mdb" and the
// client price grids "grille.mdb" (either may be absent: its lookups then find nothing).
struct PricingDatabases {
    const kv::db::Database* mondrel = nullptr;
    const kv::db::Database* fouach = nullptr;
    const kv::db::Database* grille = nullptr;
};

// The line VAT rate of the entry (the shared VAT rule over the code, the date and the company).
double entry_vat_rate(const kv::db::Database& mondrel, const LineEntry& e, const LineContext& ctx);

// calcul_ligne. Returns false when the quantity is not a number: it is then "0", the focus
// goes back to it and nothing else changed.
bool calcul_ligne(LineEntry& e, const LineContext& ctx, const kv::db::Database& mondrel);

// A member of the price-basis option becomes selected: a TTC price becomes HT when the line
// has a VAT code and the client pays VAT; the line is recomputed in every case.
void select_price_basis(LineEntry& e, PriceBasis basis, const LineContext& ctx, const kv::db::Database& mondrel);

// tarif_ligne: fills and prices the line from the article card. The focus then goes to the
// quantity.
void tarif_ligne(LineEntry& e, const ArticleCard& card, const LineContext& ctx, const PricingDatabases& dbs);

// Leaving the unit price. Returns false when it is not a number: it is then "0" and the
// focus goes back to it. A changed price typed TTC (basis TTC, client paying VAT) becomes HT.
bool leave_unit_price(LineEntry& e, const LineContext& ctx, const kv::db::Database& mondrel);
// Leaving the discount. Returns false when it is not a number: it is then "0", the focus goes
// back and nothing is recomputed.
bool leave_discount(LineEntry& e, const LineContext& ctx, const kv::db::Database& mondrel);

// The largest amount a line or a footer box holds, so that the totals stay exact to the cent.
inline constexpr double kLineAmountLimit = 999999999.99;

// The bounds of a line: the discount lies within 0 and 100 %, the quantity within 999 999 units
// either way, and the line's amount before tax within 999 999 999,99 either way, so that the
// quantity, the amounts and the document's totals (up to 332 lines) stay exact to the cent.
// The refusal, or "" for a line within them.
QString discount_refusal(const LineEntry& e);
QString quantity_refusal(const LineEntry& e);
// A negative unit price on a line of positive quantity: a credit is entered with a negative
// quantity, never with a negative price. The refusal, or "".
QString price_refusal(const LineEntry& e);

// The client's price rules alone, over e.px (list price) and e.remx (discount rate) for the
// reference e.ref of family e.fam: the client's grid, or, when no grid level applies, the
// special prices and the cross discount (card.rem is the article's discount class). The same
// rules tarif_ligne applies; true when a grid level applied.
bool apply_client_price_rules(LineEntry& e, const LineContext& ctx, const ArticleCard& card,
                              const PricingDatabases& dbs);
// The reimbursement codes of an article coded with several of them: the codes of its
// strartlpp row run together, "MULTI" without a row.
QString several_reimbursement_codes(const kv::db::Database& mondrel, const QString& ref);

// "Cumul HT": the sum of fac_ht over the stored lines of the document, the placeholder "000"
// left out, rounded to the cent.
double document_total_ht(const kv::db::Database& kindDb, const QString& docNo);

}  // namespace kv::documents
