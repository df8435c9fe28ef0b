#pragma once
// Sale price and VAT of an article, as plain functions the article card calls: the VAT code
// becomes a rate, one price is computed from the other, the responsibility price follows the
// price including VAT while an article is added.
//
// Amounts are written "#####0.00" with the French decimal comma (at least one integer digit,
// two decimals rounded half away from zero, no grouping) and read back with the same
// convention (kv::ui::parse_number), so a formatted amount reads back as the same value.

#include <QString>
#include <optional>

namespace kv::db {
class Database;
}

namespace kv::master {

// What a box says of a code that is not in its list.
inline const QString kUnknownCode = QStringLiteral("Ce code n'existe pas");

// The code a new card starts with and that a refused or unknown VAT code is put back to.
inline const QString kDefaultVatCode = QStringLiteral("1");
// The reduced rate that code stands for when the company's table has no row for it.
inline constexpr double kDefaultVatRate = 5.5;

// "#####0.00": 94.786 -> "94,79", 2.675 -> "2,68", -0.5 -> "-0,50".
QString format_amount(double value);
// "#0.00" for the rate label: 5.5 -> "5,50".
QString format_rate(double rate);
// An amount box read with the convention it is shown in; nullopt when it is not a number
// (an empty box included).
std::optional<double> read_amount(const QString& text);
// The box's text re-formatted "#####0.00"; a text that is not a number is returned unchanged.
QString reformat_amount(const QString& text);

// Rate of the default code "1" as the company's table (`strparfac` of "mondrel.mdb") gives it,
// 5.5 when the table has no row for it: what a new card and an unknown code compute with.
// The table decides what a code means; a company whose code "1" is its normal rate prices a new
// article at that rate.
double default_vat_rate(const kv::db::Database& mondrel);

// Rate of a VAT code as the display of an article finds it: the row of `strparfac`
// ("mondrel.mdb") whose `par1_cde` equals the code. Unknown code: label "Inconnu", the rate of
// the default code.
struct VatLookup {
    bool found = false;
    double rate = kDefaultVatRate;
    QString label;  // rate formatted "#0.00", or "Inconnu"
};
VatLookup lookup_vat_rate(const kv::db::Database& mondrel, const QString& code);

// Leaving the VAT code box in an entry mode.
struct VatCodeCheck {
    enum class Outcome {
        Known,       // the code is in strparfac: label = its rate, rate taken
        Unknown,     // passed the range test but has no row: code "1" at its rate, then recompute
        OutOfRange,  // after "3" or before "0" (character order): code "1" at its rate, NO recompute
    };
    Outcome outcome = Outcome::Known;
    QString code;  // text for the VAT box (the typed code when known, else "1")
    double rate = kDefaultVatRate;
    QString label;  // rate "#0.00" or "Ce code n'existe pas"
    bool recompute() const { return outcome != Outcome::OutOfRange; }
};
VatCodeCheck check_vat_code(const kv::db::Database& mondrel, const QString& code);

// Sales account that the VAT code sets for the one company that has this default
// (company name HALDERWYN with company code QX); nullopt for every other company, whose
// account boxes the VAT code does not touch. `family` is the text of the family box.
std::optional<QString> sales_account_for_vat(const QString& companyName, const QString& companyCode,
                                             const QString& vatCode, const QString& family);

// Which price the user types: "H" (price excluding VAT) or "T" (price including VAT).
enum class PriceBasis { HT, TTC };
QString price_basis_code(PriceBasis basis);             // "H" / "T"
PriceBasis price_basis_from_code(const QString& code);  // "H" -> HT, anything else TTC

// The two formulas, in double precision, no rounding.
double ttc_from_ht(double ht, double ratePercent);   // (rate + 100) * ht / 100
double ht_from_ttc(double ttc, double ratePercent);  // ttc / (rate + 100) * 100

// The price computation of the card (calcul_prix): the texts of the three price boxes in,
// their new texts out.
struct PriceBoxes {
    QString ht;   // Txtpv1
    QString ttc;  // txtttc
    QString res;  // Txtres
};
struct PriceResult {
    PriceBoxes boxes;
    double xht = 0;  // the working numbers after the computation
    double xttc = 0;
};
// Reference price HT: a non-zero HT gives TTC = (rate+100)*HT/100; a zero or unreadable HT
// leaves the TTC text (re-formatted). TTC symmetrically. Both boxes are then re-formatted;
// in add mode the responsibility price takes the TTC text; it is re-formatted in every case.
PriceResult compute_prices(PriceBasis basis, double ratePercent, const PriceBoxes& in, bool addMode);

}  // namespace kv::master
