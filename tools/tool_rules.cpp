/*
 * Turns raw text and prices from the maintenance tools into columns, keys, rates and refusal
 * messages. The functions keep no state and can be called in any order; the line readers trim the
 * line, not the fields they cut from it. An unusable line or date comes back as an empty value,
 * never as an exception.
 */
#include "tools/tool_rules.h"

#include "data/installation.h"
#include "platform/ui/numbers.h"
#include "shell/connexion_rules.h"

#include <QDate>
#include <QFileInfo>

namespace kv::tools {

QStringList semicolon_columns(const QString& line, int n) {
    QStringList columns(n);
    const QString t = line.trimmed();
    const QStringList pieces = t.split(QLatin1Char(';'));
    // Stops before the last piece, which the next line puts in column n even over one set here:
    // "a;b;c;d" with n = 2 gives a, d.
    for (int i = 0; i + 1 < pieces.size() && i < n; ++i) columns[i] = pieces.at(i);
    if (n > 0) columns[n - 1] = pieces.back();
    return columns;
}

QString input_file_refusal(const QString& programFolder, const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || info.isFile()) return {};
    // One arg call fills both places, so a "%2" inside a path stays as it is.
    return QStringLiteral("le fichier : %1 %2 : il n'est pas lu.. veuillez rectifier et relancer ..")
        .arg(data::shown_path(programFolder, path),
             info.isDir() ? QStringLiteral("n'est pas un fichier mais un dossier")
                          : QStringLiteral("n'est pas un fichier ordinaire (tube ou périphérique)"));
}

std::optional<ReferenceRate> reference_rate(const QString& line) {
    const QString t = line.trimmed();
    const int first = t.indexOf(QLatin1Char(';'));
    if (t.isEmpty() || first < 0) return std::nullopt;
    const int second = t.indexOf(QLatin1Char(';'), first + 1);
    // For "R;15;x" the separators are at 1 and 4, so 4 - 1 - 1 = 2 characters are taken.
    return ReferenceRate{t.left(first), second < 0 ? t.mid(first + 1) : t.mid(first + 1, second - first - 1)};
}

std::optional<CodeTariff> code_tariff(const QString& line) {
    const QString t = line.trimmed();
    const int first = t.indexOf(QLatin1Char(';'));
    if (t.isEmpty() || first < 0) return std::nullopt;
    // Later ";" stay in the rest: "A;1;2" gives A and "1;2".
    return CodeTariff{t.left(first), t.mid(first + 1)};
}

bool is_column_title(const QString& field) {
    // One letter anywhere is enough, so "12 EUR" counts as a title too.
    for (const QChar c : field)
        if (c.isLetter()) return true;
    return false;
}

QString duplicate_key(const QString& reference) {
    QString k = reference;
    k.remove(QLatin1Char('.'));
    k.remove(QLatin1Char(' '));
    k.remove(QLatin1Char('-'));
    return k;
}

QString date_key(const QString& date) {
    // An impossible day such as 31/02/2024 is invalid and gives "".
    const QDate d = QDate::fromString(date.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.toString(QStringLiteral("yyyyMMdd")) : QString();
}

double discount_rate(double salePrice, double purchasePrice) {
    // 100 sold and 80 bought gives 20; a purchase above the sale price gives a negative rate.
    return ui::round_half_away(100.0 * (salePrice - purchasePrice) / salePrice, 2);
}

double purchase_price(double salePrice, double rate) {
    // Undoes discount_rate only as far as its rounding allows: 30000 and 20000 give 33.33, which
    // leads back to 20001.
    return ui::round_half_away(salePrice - salePrice * (rate / 100.0), 2);
}

double price_before_vat(double priceWithVat, double rate) {
    // 120 at 20 percent: 120 / 120 x 100 = 100.
    return ui::round_half_away(priceWithVat / (rate + 100.0) * 100.0, 2);
}

bool may_run_maintenance(const QString& profile) { return shell::connexion::may_administer(profile); }

QString maintenance_refusal() {
    // The profiles are written out here, so a change to the rule in may_administer needs this text
    // changed too.
    return QStringLiteral("Les outils de maintenance sont réservés aux profils administrateurs (SUPER, ADMIN) : "
                          "opération abandonnée.");
}

}  // namespace kv::tools
