#include "platform/ui/numbers.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdint>

namespace kv::ui {

std::optional<double> parse_number(const QString& text) {
    QString s = text.trimmed();
    // Blanks between groups of digits, the ordinary and the non-breaking ones.
    s.remove(QChar(u' '));
    s.remove(QChar(0x00A0));
    s.remove(QChar(0x202F));
    static const QRegularExpression shape(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    if (!shape.match(s).hasMatch()) return std::nullopt;
    s.replace(QChar(u','), QChar(u'.'));
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

QString format_number(double value, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 9) decimals = 9;
    if (!std::isfinite(value)) return QString::number(value);
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i) scale *= 10.0;
    const double scaled = value * scale;
    // Far beyond any amount of the system: no exact integer form, let Qt write it.
    if (std::fabs(scaled) >= 9.0e15) {
        return QString::number(value, 'f', decimals).replace(QChar(u'.'), QChar(u','));
    }
    // A value whose decimal form ends in 5 may be stored just below it (2.675 is
    // 2.67499999...): a small tolerance lets it round up as it is written.
    const double tolerance = std::max(1e-9, std::fabs(scaled) * 1e-15);
    const double rounded = std::round(scaled + std::copysign(tolerance, scaled));
    const std::int64_t units = static_cast<std::int64_t>(rounded);
    const bool negative = units < 0;
    QString digits = QString::number(negative ? -units : units);
    if (decimals > 0) {
        if (digits.size() <= decimals) digits = QString(decimals - digits.size() + 1, QChar(u'0')) + digits;
        digits.insert(digits.size() - decimals, QChar(u','));
    }
    return negative ? QStringLiteral("-") + digits : digits;
}

}  // namespace kv::ui
