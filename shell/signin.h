#pragma once
// Start-up files, company access check and sign-in, as plain functions of the global context.

#include <QString>
#include <optional>

namespace kv::shell {

// First line of a start-up file, trimmed; nullopt when the file is missing or the line empty.
std::optional<QString> read_first_line(const QString& path);
// A folder read from a start-up file or the company list, with its trailing separator.
QString as_folder(const QString& line);

// The company access check: the configured access value (upper-cased, trimmed) against the
// chosen row's code (trimmed), letter case included.
bool access_granted(const QString& programFolder, const QString& rowCode);

enum class SignInStatus { Ok, Invalid, ProfileGone };

// Looks the account and its profile up in "droits_users.mdb" of gv().chemin_data and, on
// success, fills the user fields of the global context and the user's work folder.
SignInStatus sign_in(const QString& login, const QString& password);

}  // namespace kv::shell
