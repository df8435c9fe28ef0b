#include "data/settings.h"

#include "data/installation.h"
#include "platform/db/plain_file.h"
#include "platform/secret/password.h"

#include <QFileInfo>
#include <algorithm>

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

namespace {

// What in the text of the settings file shows it is no settings file (its reader would take it
// for an empty one, and the next setting written would replace the settings it lost): "" when
// every line is blank, a comment, a section or a "key=value".
QString settings_damage(const QString& path) {
    constexpr qint64 kBound = 256 * 1024;  // a few hundred lines of settings at most
    bool whole = false;
    const QByteArray bytes = db::read_plain_file(path, kBound, &whole);
    if (!whole) return QStringLiteral("est endommagé (bien trop long pour un fichier de réglages)");
    const QList<QByteArray> lines = bytes.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r')) line.chop(1);
        const auto control = std::find_if(line.cbegin(), line.cend(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return (u < 0x20 && u != '\t') || u == 0x7f;
        });
        const QByteArray t = line.trimmed();
        const bool shaped = t.isEmpty() || t.startsWith(';') || t.startsWith('#') ||
                            (t.startsWith('[') && t.endsWith(']')) || (t.indexOf('=') > 0);
        if (control != line.cend() || !shaped)
            return QStringLiteral("est endommagé (ligne %1 : ce n'est pas une ligne de réglages)").arg(i + 1);
    }
    return {};
}

}  // namespace

QString settings_file_refusal(const QString& programFolder) {
    const QString path = settings_file(programFolder);
    QString kind = not_plain_file(path);
    if (kind.isEmpty() && QFileInfo::exists(path)) kind = settings_damage(path);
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
