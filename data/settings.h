#pragma once
// Settings of the installation: "korvalis.ini" in the program folder. Secrets are stored as
// hashes only.

#include <QString>
#include <QVariant>

namespace kv::data {

namespace key {
inline constexpr const char* AccessValueHash = "securite/valeur_acces";
inline constexpr const char* MasterPasswordHash = "securite/mot_de_passe_maitre";
inline constexpr const char* AdminInitialPasswordHash = "securite/mot_de_passe_initial_admin";
inline constexpr const char* SpreadsheetEnabled = "tableur/actif";
}  // namespace key

QString settings_file(const QString& programFolder);
QVariant setting(const QString& programFolder, const QString& key, const QVariant& def = {});
void set_setting(const QString& programFolder, const QString& key, const QVariant& value);

}  // namespace kv::data
