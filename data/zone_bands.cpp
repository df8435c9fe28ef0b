/*
 * Maps zone codes to ranges of document numbers and turns those ranges into SQL conditions. Three
 * tables hold the bands: a general one, one for orders and one for reservations; kind_zone_band
 * picks among them by document kind. Numbers are texts and are compared as texts throughout, both
 * in memory and in the SQL. document_list_band goes from a user's zone settings through zone_band
 * to band_condition, whose result carries the SQL text with its bound values.
 */
#include "data/zone_bands.h"

#include <QRegularExpression>
#include <stdexcept>

namespace kv::data {

// Both bounds are excluded: "110000" is in neither BEX nor KOD, while "110001" is in KOD. Text
// order matches numeric order only between texts of the same width, so numbers need their leading
// zeros.
bool NumberBand::contains(const QString& number) const {
    if (QString::compare(number, above, Qt::CaseSensitive) <= 0) return false;
    return below.isEmpty() || QString::compare(number, below, Qt::CaseSensitive) < 0;
}

const std::vector<NumberBand>& zone_number_bands() {
    static const std::vector<NumberBand> bands = {
        {"BEX", "010000", "110000"}, {"KOD", "110000", "210000"}, {"PEV", "210000", "310000"},
        {"TIR", "310000", "410000"}, {"LAZ", "410000", "510000"}, {"DUQ", "510000", "610000"},
        {"MUX", "610000", "710000"}, {"ZOT", "710000", "810000"}, {"WYN", "810000", "910000"},
        {"FIQ", "910000", ""},
    };
    return bands;
}

// Matches the code exactly; callers trim and upper-case it first where needed.
std::optional<NumberBand> zone_band(const QString& zone) {
    for (const NumberBand& b : zone_number_bands())
        if (b.zone == zone) return b;
    return std::nullopt;
}

// BEX, ZOT and FIQ have no order band and give nullopt.
std::optional<NumberBand> order_zone_band(const QString& zone) {
    static const std::vector<NumberBand> bands = {
        {"KOD", "160000", "260000"}, {"PEV", "260000", "360000"}, {"TIR", "360000", "460000"},
        {"LAZ", "460000", "560000"}, {"DUQ", "560000", "660000"}, {"MUX", "660000", "760000"},
        {"WYN", "810000", "910000"},
    };
    for (const NumberBand& b : bands)
        if (b.zone == zone) return b;
    return std::nullopt;
}

std::optional<NumberBand> reservation_zone_band(const QString& zone, const QString& companyName) {
    static const std::vector<NumberBand> bands = {
        {"KOD", "11000000", "21000000"}, {"PEV", "21000000", "31000000"}, {"TIR", "31000000", "41000000"},
        {"LAZ", "41000000", "51000000"}, {"DUQ", "51000000", "61000000"}, {"MUX", "61000000", "71000000"},
        {"ZOT", "71000000", "81000000"}, {"WYN", "81000000", "91000000"},
    };
    const QString z = zone.trimmed().toUpper();
    if (z == QLatin1String("TIR") && companyName.trimmed().toUpper() == QLatin1String("VELDRIN"))
        return NumberBand{z, QStringLiteral("00000000"), QStringLiteral("1000000")};
    for (const NumberBand& b : bands)
        if (b.zone == z) return b;
    return std::nullopt;
}

// Any kind other than RES or FRS falls back to the general table: " frs " with "kod" gives 160000
// to 260000, another kind 110000 to 210000.
std::optional<NumberBand> kind_zone_band(const QString& kind, const QString& zone) {
    const QString k = kind.trimmed().toUpper();
    const QString z = zone.trimmed().toUpper();
    if (k == QLatin1String("RES")) return reservation_zone_band(z);
    if (k == QLatin1String("FRS")) return order_zone_band(z);
    return zone_band(z);
}

NumberBand all_zones_band() { return {QStringLiteral("000"), QStringLiteral("000000"), QStringLiteral("999999")}; }

// Searches the general bands alone: "255000" gives PEV, though the order table puts it in KOD.
QString zone_of_number(const QString& number) {
    for (const NumberBand& b : zone_number_bands())
        if (b.contains(number)) return b.zone;
    return QString();
}

SqlCondition band_condition(const NumberBand& band, const QString& field) {
    static const QRegularExpression column(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // A placeholder cannot stand for a column name, so the name is spliced into the SQL and must
    // be a plain identifier.
    if (!column.match(field).hasMatch()) throw std::invalid_argument("band_condition: not a column name");
    // Compared as text (digits compare alike under the columns' case-blind collation, which
    // keeps the index of the column in use).
    SqlCondition c{QStringLiteral("%1 > ?").arg(field), {band.above}};
    // An empty upper bound means open-ended, as for FIQ; otherwise the second value must follow
    // the first, in placeholder order.
    if (!band.below.isEmpty()) {
        c.sql += QStringLiteral(" and %1 < ?").arg(field);
        c.params << band.below;
    }
    return c;
}

SqlCondition document_list_band(const QString& droitZone, const QString& zoneProfil, const QString& selzone,
                                const QString& field) {
    if (droitZone != QLatin1String("O")) return {};
    // A profile zone other than "X" takes precedence over selzone: PEV with KOD selected still
    // lists PEV.
    if (zoneProfil != QLatin1String("X")) {
        if (const auto band = zone_band(zoneProfil)) return band_condition(*band, field);
        return {};
    }
    if (const auto band = zone_band(selzone)) return band_condition(*band, field);
    return {};
}

}  // namespace kv::data
