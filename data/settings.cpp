#include "data/settings.h"

#include "data/installation.h"
#include "platform/secret/password.h"

#include <QDir>
#include <QSettings>
#include <stdexcept>

namespace kv::data {

QString access_value_hash(const QString& value) { return secret::hash_exact(value.trimmed().toUpper()); }

QMap<QString, QString> setting_hash_lines(const QString& text) {
    return {{QString::fromLatin1(key::AccessValueHash), access_value_hash(text)},
            {QString::fromLatin1(key::MasterPasswordHash), secret::hash_exact(text)}};
}

QString settings_file(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("korvalis.ini"));
}

QString settings_file_refusal(const QString& programFolder) {
    const QString kind = not_plain_file(settings_file(programFolder));
    if (kind.isEmpty()) return {};
    return QStringLiteral("Le fichier « korvalis.ini » du dossier du programme %1 : les réglages de l'installation ne "
                          "sont pas lus et le programme ne démarre pas. Remettez à sa place le fichier des réglages.")
        .arg(kind);
}

QVariant setting(const QString& programFolder, const QString& key, const QVariant& def) {
    // The settings are read from a plain file only: a pipe under the name would keep the
    // reader waiting, a link would lead to another installation's settings.
    if (!not_plain_file(settings_file(programFolder)).isEmpty()) return def;
    QSettings s(settings_file(programFolder), QSettings::IniFormat);
    const QVariant v = s.value(key, def);
    // A hash pasted without quotes ("...$m=65536,t=2,p=1$...") is read as a list at its commas.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
    return v;
}

void set_setting(const QString& programFolder, const QString& key, const QVariant& value) {
    if (const QString refusal = settings_file_refusal(programFolder); !refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
    QSettings s(settings_file(programFolder), QSettings::IniFormat);
    s.setValue(key, value);
    s.sync();
}

QString support_contact(const QString& programFolder) {
    return setting(programFolder, QString::fromLatin1(key::SupportContact), QStringLiteral("votre support informatique"))
        .toString();
}

QStringList older_tariff_users(const QString& programFolder) {
    const QString stored = setting(programFolder, QLatin1String(key::OlderTariffUsers), QStringLiteral("BEX")).toString();
    QStringList users;
    for (const QString& u : stored.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!u.trimmed().isEmpty()) users << u.trimmed();
    return users;
}

bool may_use_older_tariffs(const QString& programFolder, const QString& userAbbreviation) {
    return !userAbbreviation.isEmpty() &&
           older_tariff_users(programFolder).contains(userAbbreviation.trimmed(), Qt::CaseInsensitive);
}

}  // namespace kv::data
