#pragma once
// Plain rules of the user and profile administration: who may use it, how a code is read
// from a combo text, and which private folders and abbreviations an account may hold.

#include <QString>
#include <optional>

namespace kv::shell::connexion {

// Only these two profiles administer accounts and profiles (exact comparison).
bool may_administer(const QString& profile);

// The code at the head of a combo text "CODE # label": the part that ends two characters
// before the first "#". No "#", or a "#" in first position, holds no code (nullopt); a "#"
// in second position gives an empty code.
std::optional<QString> code_before_hash(const QString& text);

// A private folder is joined to the root of the user folders: it must be one folder name
// (not empty, no separator, not "." nor "..").
bool valid_user_folder(const QString& folder);

// The abbreviation is also the user's zone code, which becomes part of file names:
// one to three characters among A-Z and 0-9.
bool valid_abbreviation(const QString& abbreviation);

// The messages of the window.
namespace msg {
inline const QString NoRight = QStringLiteral("vous n'avez d'habilitation pour ce choix...");
inline const QString ChooseProfile = QStringLiteral("Veuillez choisir un profil associé");
inline const QString CannotDelete = QStringLiteral("Impossible de supprimer cet identifiant");
inline const QString Problem = QStringLiteral("un problème est survenu, veuillez recommencer");
inline const QString ConfirmAccount =
    QStringLiteral("Etes-vous sûr de vouloir supprimer cet identifiant ? ");
inline const QString ProfileExists = QStringLiteral("Ce code Profil existe déjà");
inline const QString ProfileInUse =
    QStringLiteral("Impossible de supprimer ce profil, des habilitations y sont associées");
inline const QString ConfirmProfile = QStringLiteral("Etes-vous sûr de vouloir supprimer ce profil ? ");
inline const QString BadFolder = QStringLiteral(
    "Le dossier privé doit être un seul nom de dossier, non vide : sans « / » ni « \\ », "
    "et différent de « . » et de « .. »");
inline const QString BadAbbreviation = QStringLiteral(
    "L'abréviation doit comporter de 1 à 3 caractères, lettres majuscules (A à Z) ou chiffres");
// Error number and text when a combo text holds no code before its "#".
constexpr int NoCodeNumber = 5;
QString no_code(const QString& text);
}  // namespace msg

}  // namespace kv::shell::connexion
