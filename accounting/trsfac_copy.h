#pragma once
// The copy of the export file for the accounting: to the removable disk for CCMX and Sage, to
// the folder named on the first line of "chemin_compta.txt" (program folder) for "sam.TXT".
// The removable disk is the folder where it is mounted, remembered in the installation's
// settings; every target is the folder joined with the file name.

#include <QString>
#include <system_error>

namespace kv::accounting {

inline constexpr const char* kRemovableDiskSetting = "comptabilite/disque_amovible";

// The folder named by "chemin_compta.txt" beside the program: its first line, blanks around it
// removed (a Windows folder keeps its meaning with "/" in place of "\"), a relative line read
// from the program folder, with its trailing separator. Empty with a French
// description in *problem when the file is missing or its first line is empty.
QString accounting_folder(const QString& programFolder, QString* problem = nullptr);

// Copies a file into a folder under its own name, replacing a file of that name only once the
// copy is complete. False with a French description in *problem when it cannot: the file and
// the folder are named by their own names, never by the workstation's full paths.
// With an expected digest (SHA-256, hexadecimal), the bytes read are copied only when they are
// those: a source that changed, or another file under its name, is refused (*problem says so).
bool copy_into_folder(const QString& source, const QString& folder, QString* problem = nullptr,
                      const QByteArray& expectedDigest = QByteArray());
// SHA-256 of bytes, hexadecimal, as the transfer runs record it.
QByteArray file_digest(const QByteArray& bytes);

// Whether the folder holds a file of that name that differs from the source, byte for byte
// (a file of an earlier export that a copy would replace).
bool folder_holds_other_file(const QString& source, const QString& folder);

// What the system said about a file, in the operator's words.
QString file_system_text(const std::error_code& ec);

}  // namespace kv::accounting
