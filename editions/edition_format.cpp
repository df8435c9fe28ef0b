/*
 * Turns stored numbers and field texts into the strings an edition prints. The functions keep no
 * state, so a result depends on the arguments alone. Masked amounts go through the platform's
 * number formatter, while the text functions cut their input by position and count on it having
 * the expected shape.
 */
#include "editions/edition_format.h"

#include "platform/ui/dates.h"

#include <algorithm>

#include "platform/ui/numbers.h"

#include <cmath>

namespace kv::editions {

QString fmt_amount(double value) { return ui::format_number(value, 2); }

QString fmt_whole(double value) { return ui::format_number(value, 0); }

QString fmt_no_int(double value) {
    QString s = ui::format_number(value, 2);
    // The comma belongs to the test, so only a lone zero goes: "0,50" gives ",50" and "-0,50"
    // gives "-,50", while "10,50" is left as it is.
    if (s.startsWith(QLatin1String("0,"))) s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0,"))) s.remove(1, 1);
    return s;
}

QString fmt_plain(double value) {
    // The test on zero also catches negative zero, which would print as "-0". Fifteen digits hide
    // binary noise: 0.1 + 0.2 gives "0,3".
    return QString::number(value == 0 ? 0.0 : value, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

double to_cent(double value) { return ui::round_money(value); }

double cut_cent(double value) {
    const double scaled = value * 100.0;
    // A product like 0.29 * 100 lands just below its whole value: keep it there.
    double whole = std::floor(scaled);
    // 0.29 * 100 is about 28.999999999999996: floor gives 28, the remainder exceeds 0.9999999, and
    // 29 is kept.
    if (scaled - whole > 1.0 - 1e-7) whole += 1.0;
    return whole / 100.0;
}

QString reimbursement_text(const QString& tip, int maxGroups) {
    const QString t = tip.trimmed();
    for (const QChar c : t)
        if (!c.isDigit()) return QStringLiteral("Code TIPS : ") + tip;
    const int n = t.size();
    QString out = QStringLiteral("LPP : ");
    if (n <= 7) return out + t;
    if (n <= 14) return out + t.left(7) + QLatin1Char('/') + t.mid(7);
    // Groups of seven joined by " / ", at most four groups before the rest.
    const int groups = std::min(n <= 21 ? 2 : n <= 28 ? 3 : 4, std::max(maxGroups, 1));
    QStringList parts;
    for (int i = 0; i < groups; ++i) parts << t.mid(i * 7, 7);
    parts << t.mid(groups * 7);
    return out + parts.join(QStringLiteral(" / "));
}

QString expiry_text(const QString& dpr) { return dpr.right(2) + QLatin1Char('/') + dpr.left(4); }

QStringList memo_rows(const QString& memo) {
    QStringList rows;
    int start = 0;
    for (;;) {
        const int cr = memo.indexOf(QLatin1Char('\r'), start);
        if (cr < 0) {
            rows << memo.mid(start);
            break;
        }
        rows << memo.mid(start, cr - start);
        // Skips the carriage return and the character after it, taken to be its line feed. A text
        // ending in a bare return puts start past the end, hence the test below. The list has at
        // least one row, which callers using rows.back() need.
        start = cr + 2;
        if (start > memo.size()) {
            rows << QString();
            break;
        }
    }
    return rows;
}

QStringList legal_mentions(const QString& webAddress) {
    return {QStringLiteral("Le client déclare avoir pris connaissance des conditions générales de vente disponibles à ") +
                webAddress + QStringLiteral(" et les accepter pleinement et sans limite."),
            QStringLiteral("Pénalités de retard de paiement : 3 fois le taux d'intérêt légal sur les sommes dues - "
                           "Intérêt forftaire pour frais de recouvrement: 40Euros."),
            QStringLiteral("Escompte pour paiement anticipé : néant.")};
}

}  // namespace kv::editions

namespace kv::editions {

bool has_date(const QString& date) {
    // Trimming turns the older empty date "  /  /" into "/  /", the form compared below.
    const QString d = date.trimmed();
    return !d.isEmpty() && d != ui::empty_date() && d != QLatin1String("/  /");
}

}  // namespace kv::editions
