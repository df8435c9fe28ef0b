#include "data/settings.h"

#include <QDir>
#include <QSettings>

namespace kv::data {

QString settings_file(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("korvalis.ini"));
}

QVariant setting(const QString& programFolder, const QString& key, const QVariant& def) {
    QSettings s(settings_file(programFolder), QSettings::IniFormat);
    return s.value(key, def);
}

void set_setting(const QString& programFolder, const QString& key, const QVariant& value) {
    QSettings s(settings_file(programFolder), QSettings::IniFormat);
    s.setValue(key, value);
    s.sync();
}

}  // namespace kv::data
