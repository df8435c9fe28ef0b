/*
 * Stateless string rules for account administration: each answers from its argument alone, so no
 * call depends on another.
 */
#include "shell/connexion_rules.h"

#include <QRegularExpression>

namespace kv::shell::connexion {

bool may_administer(const QString& profile) {
    return profile == QLatin1String("SUPER") || profile == QLatin1String("ADMIN");
}

std::optional<QString> code_before_hash(const QString& text) {
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    if (hash < 1) return std::nullopt;
    // In "DEP # Label" the hash is at 4, so left(3) gives "DEP" without the space. Without the
    // test above, a hash at 0 would reach left(-1), which returns the whole text.
    return text.left(hash - 1);
}

bool valid_user_folder(const QString& folder) {
    if (folder.trimmed().isEmpty()) return false;
    if (folder.contains(QLatin1Char('/')) || folder.contains(QLatin1Char('\\'))) return false;
    return folder != QLatin1String(".") && folder != QLatin1String("..");
}

bool valid_abbreviation(const QString& abbreviation) {
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9]{1,3}")));
    return pattern.match(abbreviation).hasMatch();
}

QString msg::no_code(const QString& text) {
    return QStringLiteral("Aucun code avant le caractère « # » dans « %1 »").arg(text);
}

}  // namespace kv::shell::connexion
