#pragma once
// Company opening: the settings row of "mondrel.mdb" and the letterheads of the client firms
// that keep their own images.

#include <QString>

namespace kv::shell {

// Reads the first row of strspecif of gv().chemin_data into the company fields.
// Returns false when the database, the table or its row is missing.
bool read_company_settings(QString* problem);

// For the three firms that keep their own images: removes the company-code letterheads
// "ent_QX"/"pied_QX" (.BMP, .JPG) and copies the firm's images onto them (JPG preferred), every
// name compared without regard to case, as the editions find them.
// Returns the path of the firm's top image to show on the main window, or "" for none.
QString replace_firm_letterheads(const QString& programFolder, const QString& companyName);

}  // namespace kv::shell
