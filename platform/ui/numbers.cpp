#include "platform/ui/numbers.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kv::ui {

std::optional<double> parse_number(const QString& text) {
    // A sign, the whole part (plain digits, or groups of three after the first one parted by a
    // blank: ordinary, non-breaking or narrow non-breaking), then a decimal comma or point and
    // its digits. Anything else is refused whole, never read as its leading digits.
    // The common shape first, read without the pattern (a file of many lines has one number on
    // each): a sign, ASCII digits and at most one decimal mark.
    const QString t = text.trimmed();
    if (t.size() <= 24) {
        char plain[32];
        int length = 0, digits = 0, marks = 0;
        bool simple = true;
        for (qsizetype i = 0; i < t.size() && simple; ++i) {
            const char16_t c = t.at(i).unicode();
            if (c >= u'0' && c <= u'9') {
                ++digits;
                plain[length++] = static_cast<char>(c);
            } else if ((c == u'.' || c == u',') && marks == 0) {
                ++marks;
                if (digits == 0) plain[length++] = '0';  // ",5" is 0.5
                plain[length++] = '.';
            } else if ((c == u'+' || c == u'-') && i == 0) {
                plain[length++] = static_cast<char>(c);
            } else {
                simple = false;
            }
        }
        if (simple) {
            if (digits == 0) return std::nullopt;
            if (plain[length - 1] == '.') plain[length++] = '0';  // "5," is 5
            plain[length] = '\0';
            bool ok = false;
            const double v = QByteArray::fromRawData(plain, length).toDouble(&ok);
            if (ok && std::isfinite(v)) return v;
            return std::nullopt;
        }
    }
    static const QRegularExpression shape(QStringLiteral(
        "^([+-]?)(\\d{1,3}(?:[ \\x{00A0}\\x{202F}]\\d{3})+|\\d*)(?:[.,](\\d*))?$"));
    const QRegularExpressionMatch m = shape.match(t);
    if (!m.hasMatch()) return std::nullopt;
    QString whole = m.captured(2);
    const QString decimals = m.captured(3);
    if (whole.isEmpty() && decimals.isEmpty()) return std::nullopt;
    whole.remove(QChar(u' '));
    whole.remove(QChar(0x00A0));
    whole.remove(QChar(0x202F));
    const QString plain = m.captured(1) + (whole.isEmpty() ? QStringLiteral("0") : whole) + QLatin1Char('.') +
                          (decimals.isEmpty() ? QStringLiteral("0") : decimals);
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

namespace {
// The value times 10^decimals rounded half away from zero, as an exact integer; nullopt when
// the value is too large for one (far beyond any amount of the system).
std::optional<std::int64_t> numbers_scaled_units(double value, int decimals) {
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i) scale *= 10.0;
    const double scaled = value * scale;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.0e15) return std::nullopt;
    // A value whose decimal form ends in 5 may be stored just below it (2.675 is
    // 2.67499999...): a small tolerance lets it round up.
    const double tolerance = std::max(1e-9, std::fabs(scaled) * 1e-15);
    return static_cast<std::int64_t>(std::round(scaled + std::copysign(tolerance, scaled)));
}

int numbers_clamp_decimals(int decimals) {
    return decimals < 0 ? 0 : (decimals > 9 ? 9 : decimals);
}
}  // namespace

double round_half_away(double value, int decimals) {
    decimals = numbers_clamp_decimals(decimals);
    const auto units = numbers_scaled_units(value, decimals);
    if (!units) return value;
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i) scale *= 10.0;
    const double r = static_cast<double>(*units) / scale;
    return r == 0.0 ? 0.0 : r;  // never a negative zero
}

QString format_number(double value, int decimals) {
    decimals = numbers_clamp_decimals(decimals);
    if (!std::isfinite(value)) return QString::number(value);
    const auto rounded = numbers_scaled_units(value, decimals);
    // Far beyond any amount of the system: no exact integer form, let Qt write it.
    if (!rounded) return QString::number(value, 'f', decimals).replace(QChar(u'.'), QChar(u','));
    const std::int64_t units = *rounded;
    const bool negative = units < 0;
    QString digits = QString::number(negative ? -units : units);
    if (decimals > 0) {
        if (digits.size() <= decimals) digits = QString(decimals - digits.size() + 1, QChar(u'0')) + digits;
        digits.insert(digits.size() - decimals, QChar(u','));
    }
    return negative ? QStringLiteral("-") + digits : digits;
}

QString round_half_away_sql(const QString& expr, int decimals) {
    decimals = numbers_clamp_decimals(decimals);
    const QString scale = QStringLiteral("1") + QString(decimals, u'0');
    return QStringLiteral(
               "(CASE WHEN (%1) IS NULL THEN NULL "
               "WHEN (%1) < 0 THEN -CAST(-(%1) * %2 + 0.5 + max(1e-9, -(%1) * %2 * 1e-15) AS INTEGER) "
               "ELSE CAST((%1) * %2 + 0.5 + max(1e-9, (%1) * %2 * 1e-15) AS INTEGER) END * 1.0 / %2)")
        .arg(expr, scale);
}

double number_at_start(const QString& text) {
    QString digits;
    bool point = false, any = false, sign = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) continue;
        if (!sign && !any && !point && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            sign = true;
            digits += c;
            continue;
        }
        if (c.isDigit() && c.unicode() < 128) {
            any = true;
            digits += c;
            continue;
        }
        if (c == QLatin1Char('.') && !point) {
            point = true;
            digits += c;
            continue;
        }
        break;
    }
    if (!any) return 0;
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok ? v : 0;
}

}  // namespace kv::ui
