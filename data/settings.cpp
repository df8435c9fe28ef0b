#include "data/settings.h"

#include "platform/secret/password.h"

#include <QDir>
#include <QSettings>

namespace kv::data {

QString access_value_hash(const QString& value) { return secret::hash_exact(value.trimmed().toUpper()); }

QMap<QString, QString> setting_hash_lines(const QString& text) {
    return {{QString::fromLatin1(key::AccessValueHash), access_value_hash(text)},
            {QString::fromLatin1(key::MasterPasswordHash), secret::hash_exact(text)}};
}

QString settings_file(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("korvalis.ini"));
}

QVariant setting(const QString& programFolder, const QString& key, const QVariant& def) {
    QSettings s(settings_file(programFolder), QSettings::IniFormat);
    const QVariant v = s.value(key, def);
    // A hash pasted without quotes ("...$m=65536,t=2,p=1$...") is read as a list at its commas.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(','));
    return v;
}

void set_setting(const QString& programFolder, const QString& key, const QVariant& value) {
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
