#pragma once
// Opening a finished CSV file in the desktop's spreadsheet program (its default application
// for the file). Turned off by the installation's setting, and in tests by the environment
// variable KORVALIS_NO_SPREADSHEET: the request is then only recorded.

#include <QString>
#include <QStringList>

namespace kv::spreadsheet {

// Starts the default program on the file and returns at once. True when started, or when
// opening is turned off. False with a French description in *error when the file is missing
// or no program could be started; the caller shows its own message.
bool open_in_spreadsheet(const QString& csvPath, QString* error = nullptr);

// The installation's setting (on unless turned off).
void set_spreadsheet_enabled(bool enabled);
// Off when the setting says so or when KORVALIS_NO_SPREADSHEET is set.
bool spreadsheet_enabled();

// Every path asked for since the start (or the last clear), whether opened or not.
QStringList requested_paths();
void clear_requested_paths();

}  // namespace kv::spreadsheet
