#pragma once
// Company opening: the settings row of "mondrel.mdb" and the letterheads of the client firms
// that keep their own images.

#include <QString>

namespace kv::shell {

// Reads the first row of strspecif of gv().chemin_data into the company fields.
// Returns false when the database, the table or its row is missing.
bool read_company_settings(QString* problem);

// For the three firms that keep their own images: copies the firm's image of each role onto
// the company-code letterhead "ent_QX"/"pied_QX" (JPG preferred) and removes the role's other
// company-code images (.BMP, .JPG), every name compared without regard to case, as the editions
// find them. A role without its firm image keeps its company-code images as they are.
// Returns the path of the firm's top image to show on the main window, or "" for none.
QString replace_firm_letterheads(const QString& programFolder, const QString& companyName);

}  // namespace kv::shell
