/*
 * Records each request to open a CSV file, then, unless opening is turned off, checks the file and
 * hands it to the desktop's default program. The switch and the request list are plain globals
 * without a lock, shared by every caller in the process.
 */
#include "platform/spreadsheet/spreadsheet.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace kv::spreadsheet {
namespace {
bool g_enabled = true;
QStringList g_requests;

void set_error(QString* error, const QString& text) {
    if (error) *error = text;
}
}  // namespace

void set_spreadsheet_enabled(bool enabled) { g_enabled = enabled; }

// The variable counts by its presence, even with an empty value, and is read again at each call.
bool spreadsheet_enabled() { return g_enabled && !qEnvironmentVariableIsSet("KORVALIS_NO_SPREADSHEET"); }

QStringList requested_paths() { return g_requests; }
void clear_requested_paths() { g_requests.clear(); }

bool open_in_spreadsheet(const QString& csvPath, QString* error) {
    g_requests.append(csvPath);
    // Comes before the file check, so a missing file also returns true when opening is off.
    if (!spreadsheet_enabled()) return true;

    const QFileInfo info(csvPath);
    if (csvPath.isEmpty() || !info.isFile()) {
        set_error(error, QStringLiteral("Le fichier \"%1\" est introuvable.").arg(info.fileName()));
        return false;
    }
    const QString path = info.absoluteFilePath();
    // The file is handed over as one argument, never through a shell.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // The Qt route serves only when xdg-open is not found; an xdg-open that fails to start goes
    // straight to the error.
    if (!opener.isEmpty()) {
        if (QProcess::startDetached(opener, {path})) return true;
    } else if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        return true;
    }
    set_error(error, QStringLiteral("Aucun programme n'a pu être lancé pour ouvrir \"%1\".").arg(path));
    return false;
}

}  // namespace kv::spreadsheet
