/*
 * Turns VAT codes into rates, computes one sale price from the other and converts amounts between
 * box text and numbers. The functions keep no state of their own; rates come from strparfac
 * through rate_of. A rate from lookup_vat_rate or check_vat_code can be passed to compute_prices
 * with the box texts. The result carries both the new texts and the unrounded working numbers.
 */
#include "master/article_pricing.h"

#include "platform/db/db.h"
#include "platform/ui/numbers.h"

namespace kv::master {

namespace {
const QString kUnknownRate = QStringLiteral("Inconnu");

// The strparfac row of a code, or nullopt.
std::optional<double> rate_of(const kv::db::Database& mondrel, const QString& code) {
    const QVariant v = mondrel.scalar(
        QStringLiteral("SELECT par1_tx FROM strparfac WHERE par1_cde = ? ORDER BY rowid LIMIT 1"), {code});
    // A missing row gives an invalid value, and an invalid QVariant is also null, so this test has
    // to come before isNull; otherwise a missing code would get rate 0 instead of nullopt.
    if (!v.isValid()) return std::nullopt;
    // A row whose rate is empty counts as a rate of 0, as a number field read from it would.
    return v.isNull() ? 0.0 : v.toDouble();
}
}  // namespace

QString format_amount(double value) {
    return kv::ui::format_number(value, 2);
}

QString format_rate(double rate) {
    return kv::ui::format_number(rate, 2);
}

std::optional<double> read_amount(const QString& text) {
    return kv::ui::parse_number(text);
}

QString reformat_amount(const QString& text) {
    const auto v = read_amount(text);
    return v ? format_amount(*v) : text;
}

double default_vat_rate(const kv::db::Database& mondrel) {
    // The fallback of 5.5 covers a missing row only: a row for code "1" with an empty rate yields
    // 0.
    return rate_of(mondrel, kDefaultVatCode).value_or(kDefaultVatRate);
}

VatLookup lookup_vat_rate(const kv::db::Database& mondrel, const QString& code) {
    VatLookup out;
    if (const auto rate = rate_of(mondrel, code)) {
        out.found = true;
        out.rate = *rate;
        out.label = format_rate(*rate);
    } else {
        out.rate = default_vat_rate(mondrel);
        out.label = kUnknownRate;
    }
    return out;
}

// Both refusals put back code "1" with its rate; the outcome tells them apart and decides
// recompute(). The bounds compare text, so "30" sorts after "3" and is refused.
VatCodeCheck check_vat_code(const kv::db::Database& mondrel, const QString& code) {
    VatCodeCheck out;
    // Plain character-code order: "10" passes, "4" and "" do not.
    if (code.compare(QStringLiteral("3"), Qt::CaseSensitive) > 0 ||
        code.compare(QStringLiteral("0"), Qt::CaseSensitive) < 0) {
        out.outcome = VatCodeCheck::Outcome::OutOfRange;
        out.code = kDefaultVatCode;
        out.rate = default_vat_rate(mondrel);
        out.label = kUnknownCode;
        return out;
    }
    if (const auto rate = rate_of(mondrel, code)) {
        out.outcome = VatCodeCheck::Outcome::Known;
        out.code = code;
        out.rate = *rate;
        out.label = format_rate(*rate);
    } else {
        out.outcome = VatCodeCheck::Outcome::Unknown;
        out.code = kDefaultVatCode;
        out.rate = default_vat_rate(mondrel);
        out.label = kUnknownCode;
    }
    return out;
}

std::optional<QString> sales_account_for_vat(const QString& companyName, const QString& companyCode,
                                             const QString& vatCode, const QString& family) {
    if (companyName != QStringLiteral("HALDERWYN") || companyCode != QStringLiteral("QX")) {
        return std::nullopt;
    }
    // The family counts only for VAT code "2".
    if (vatCode != QStringLiteral("2")) return QStringLiteral("70700550");
    // Family codes compare without regard to case, as the database compares them.
    if (family.compare(QStringLiteral("ANC"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("70702800");
    }
    return QStringLiteral("70101900");
}

QString price_basis_code(PriceBasis basis) {
    return basis == PriceBasis::HT ? QStringLiteral("H") : QStringLiteral("T");
}

PriceBasis price_basis_from_code(const QString& code) {
    return code == QStringLiteral("H") ? PriceBasis::HT : PriceBasis::TTC;
}

double ttc_from_ht(double ht, double ratePercent) {
    return (ratePercent + 100.0) * ht / 100.0;
}

double ht_from_ttc(double ttc, double ratePercent) {
    return ttc / (ratePercent + 100.0) * 100.0;
}

PriceResult compute_prices(PriceBasis basis, double ratePercent, const PriceBoxes& in, bool addMode) {
    PriceResult out;
    out.boxes = in;
    if (basis == PriceBasis::HT) {
        const auto ht = read_amount(in.ht);
        // With a zero or unreadable reference price, xht and xttc both stay 0 although the boxes
        // keep their texts.
        if (ht && *ht != 0.0) {
            out.xht = *ht;
            out.xttc = ttc_from_ht(*ht, ratePercent);
            // The text is rounded but xttc is not: HT 94.786 at 5.5 gives 105.5 * 94.786 / 100 =
            // 99.99923, shown as "100,00".
            out.boxes.ttc = format_amount(out.xttc);
        }
    } else {
        const auto ttc = read_amount(in.ttc);
        if (ttc && *ttc != 0.0) {
            out.xttc = *ttc;
            out.xht = ht_from_ttc(*ttc, ratePercent);
            out.boxes.ht = format_amount(out.xht);
        }
    }
    out.boxes.ht = reformat_amount(out.boxes.ht);
    out.boxes.ttc = reformat_amount(out.boxes.ttc);
    // Has to follow the re-formatting of the TTC box, so that the responsibility price takes its
    // final text, even one that is not a number.
    if (addMode) out.boxes.res = out.boxes.ttc;
    out.boxes.res = reformat_amount(out.boxes.res);
    return out;
}

}  // namespace kv::master
