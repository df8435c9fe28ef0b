#pragma once
// Start-up files, company access check and sign-in, as plain functions of the global context.

#include <QString>
#include <optional>

namespace kv::shell {

// A folder read from a start-up file or the company list, with its trailing separator.
QString as_folder(const QString& line);

// The company access check: the configured access value (upper-cased, trimmed) against the
// chosen row's code (trimmed), letter case included.
bool access_granted(const QString& programFolder, const QString& rowCode);

// NotAZone: the profile works by commercial zone ("O") but the account's abbreviation, which
// names the user's zone files, is not a code of the zone list.
enum class SignInStatus { Ok, Invalid, BadFolder, ProfileGone, NotAZone };

// The work folder of an account: its private folder (one folder name, not empty) joined to the
// root of the user folders, with its trailing separator; nullopt when the name is not one
// folder name or the joined path would leave the root.
std::optional<QString> user_work_folder(const QString& root, const QString& folder);

// Looks the account and its profile up in "droits_users.mdb" of gv().chemin_data and, on
// success, fills the user fields of the global context and the user's work folder (the root
// of the user folders joined with the account's private folder). Any other outcome leaves
// the context as it was.
SignInStatus sign_in(const QString& login, const QString& password);

}  // namespace kv::shell
