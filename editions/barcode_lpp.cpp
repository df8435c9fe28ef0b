#include "editions/barcode_lpp.h"

namespace kv::editions {

bool lpp_numeric(const QString& tip) {
    for (const QChar c : tip.trimmed())
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

double hauteur_lpp(const QString& tip, bool isNull) {
    if (isNull || tip.isEmpty() || tip == QLatin1String("0000000")) return 0;
    if (!lpp_numeric(tip)) return 400;
    const qsizetype n = tip.trimmed().size();
    if (n <= 7) return 900;
    if (n <= 14) return 2000;
    return 3100;
}

QStringList lpp_codes(const QString& tip) {
    const QString t = tip.trimmed();
    QStringList codes;
    for (int k = 0; k < 5 && 7 * k < t.size(); ++k) codes << t.mid(7 * k, 7);
    return codes;
}

QStringList lpp_label_rows(const QString& label) {
    const QString l = label.trimmed();
    if (l.size() < 41) return {l};
    // A blank at position 41 or beyond: the label is cut at the last blank before position 41.
    if (l.indexOf(QLatin1Char(' '), 40) < 0) return {l};
    const qsizetype cut = l.lastIndexOf(QLatin1Char(' '), 39);
    if (cut <= 0) return {l};  // no first row to print: the label stays whole
    return {l.left(cut + 1), l.mid(cut).trimmed()};
}

}  // namespace kv::editions
