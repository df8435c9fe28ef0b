#pragma once
// Settings of the installation: "korvalis.ini" in the program folder. Secrets are stored as
// hashes only.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kv::data {

namespace key {
inline constexpr const char* AccessValueHash = "securite/valeur_acces";
inline constexpr const char* MasterPasswordHash = "securite/mot_de_passe_maitre";
inline constexpr const char* AdminInitialPasswordHash = "securite/mot_de_passe_initial_admin";
inline constexpr const char* SpreadsheetEnabled = "tableur/actif";
inline constexpr const char* SupportContact = "support/contact";
inline constexpr const char* OlderTariffUsers = "facturation/abreviations_tarifs_anciens";
// The exchange database of the client migration (a file path; empty: inside the data folder).
inline constexpr const char* MigrationExchangeDatabase = "migration/base_echange";
}  // namespace key

// The hash of a secret in the form its setting compares it: the access value upper-cased and
// trimmed, the master password as given.
QString access_value_hash(const QString& value);
// The lines "korvalis --hash TEXT" prints: each secret setting with the hash of TEXT in the
// form that setting compares it, keyed by the setting's name.
QMap<QString, QString> setting_hash_lines(const QString& text);

QString settings_file(const QString& programFolder);
// Why the settings file cannot be read (in French, naming it), "" when it can or is absent: a
// link, a folder, a pipe or a device under its name, or a file whose text is no settings (a
// line that is neither blank, a comment, a section nor "key=value", or that holds control
// characters). The settings are never read from such a name (a setting reads as its default)
// nor written through it (set_setting refuses).
QString settings_file_refusal(const QString& programFolder);
QVariant setting(const QString& programFolder, const QString& key, const QVariant& def = {});
void set_setting(const QString& programFolder, const QString& key, const QVariant& value);

// The support contact named in error reports ("... - Transmettre ce message à <name>").
QString support_contact(const QString& programFolder);

// The user abbreviations allowed to price confirmation invoices at the earlier reimbursement
// tariffs (and spared the missing-price warnings): a comma-separated list, "BEX" by default.
QStringList older_tariff_users(const QString& programFolder);
bool may_use_older_tariffs(const QString& programFolder, const QString& userAbbreviation);

}  // namespace kv::data
