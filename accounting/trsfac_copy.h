#pragma once
// The copy of the export file for the accounting: to the removable disk for CCMX and Sage, to
// the folder named on the first line of "chemin_compta.txt" (program folder) for "sam.TXT".
// The removable disk is the folder where it is mounted, remembered in the installation's
// settings; every target is the folder joined with the file name.

#include <QString>

namespace kv::accounting {

inline constexpr const char* kRemovableDiskSetting = "comptabilite/disque_amovible";

// The folder named by "chemin_compta.txt" beside the program: its first line, blanks around it
// removed (a Windows folder keeps its meaning with "/" in place of "\"), a relative line read
// from the program folder, with its trailing separator. Empty with a French
// description in *problem when the file is missing or its first line is empty.
QString accounting_folder(const QString& programFolder, QString* problem = nullptr);

// Copies a file into a folder under its own name, replacing a file of that name only once the
// copy is complete. False with a French description in *problem when it cannot.
bool copy_into_folder(const QString& source, const QString& folder, QString* problem = nullptr);

}  // namespace kv::accounting
