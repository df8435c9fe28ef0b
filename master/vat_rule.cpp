#include "master/vat_rule.h"

#include "platform/db/db.h"

#include <cmath>

namespace kv::master {

namespace {
constexpr double kVatRuleRateFrom2014 = 20.0;
constexpr double kVatRuleRateBefore2014 = 19.6;
constexpr double kVatRuleSwissRateBefore2011 = 7.6;

// The rate of a par1_tx value: an empty rate counts as 0, as a number field read from it would.
double vat_rule_rate_of(const QVariant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}
}  // namespace

int document_year(const QString& documentDate) {
    const QString last4 = documentDate.right(4);
    int year = 0;
    for (const QChar c : last4) {
        if (!c.isDigit()) break;
        year = year * 10 + c.digitValue();
    }
    return year;
}

double line_vat_rate(std::optional<double> codeRate, const QString& documentDate, const QString& companyCode) {
    if (!codeRate) {
        return document_year(documentDate) >= 2014 ? kVatRuleRateFrom2014 : kVatRuleRateBefore2014;
    }
    double rate = *codeRate;
    // The Swiss company's documents before 2011 were taxed at the rate of that time. The year
    // is compared as text, as it is written in the date.
    if (companyCode == QStringLiteral("CH") && rate > 0 &&
        documentDate.right(4).compare(QStringLiteral("2011"), Qt::CaseSensitive) < 0) {
        rate = kVatRuleSwissRateBefore2011;
    }
    return rate;
}

double line_vat_rate(const kv::db::Database& mondrel, const QString& vatCode, const QString& documentDate,
                     const QString& companyCode) {
    // A row without a rate reads as 0 (the engine gives no value for an empty field).
    const QVariant v = mondrel.scalar(
        QStringLiteral("SELECT coalesce(par1_tx, 0) FROM strparfac WHERE par1_cde = ? ORDER BY rowid LIMIT 1"), {vatCode});
    std::optional<double> codeRate;
    if (v.isValid()) codeRate = vat_rule_rate_of(v);
    return line_vat_rate(codeRate, documentDate, companyCode);
}

VatRates::VatRates(const kv::db::Database& mondrel) {
    kv::db::Recordset rs =
        mondrel.openRecordset(QStringLiteral("SELECT par1_cde, par1_tx FROM strparfac ORDER BY rowid"));
    const int code = rs.fieldIndex(QStringLiteral("par1_cde"));
    const int tx = rs.fieldIndex(QStringLiteral("par1_tx"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString key = rs.value(code).toString().toCaseFolded();
        if (rates_.contains(key)) continue;
        rates_.insert(key, vat_rule_rate_of(rs.value(tx)));
        // A row without a code or without a rate is no code a file's rate could be given.
        if (!rs.value(code).toString().trimmed().isEmpty() && !rs.value(tx).isNull())
            byRow_.append({rs.value(code).toString(), rs.value(tx).toDouble()});
    }
}

std::optional<QString> VatRates::codeOfRate(double rate) const {
    // Rates are written with at most a few decimals: equal to the ten-thousandth is equal.
    for (const auto& [code, codeRate] : byRow_)
        if (std::abs(codeRate - rate) < 5e-5) return code;
    return std::nullopt;
}

std::optional<double> VatRates::codeRate(const QString& vatCode) const {
    const auto it = rates_.constFind(vatCode.toCaseFolded());
    if (it == rates_.constEnd()) return std::nullopt;
    return *it;
}

}  // namespace kv::master
