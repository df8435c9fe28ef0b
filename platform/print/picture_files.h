#pragma once
// The pictures printed on documents (letterheads, footers, back pages) are files of the program
// folder named by role and company, e.g. "ent_QX.BMP". Their case differs from one workstation
// to the next, so a name is only compared with the folder's own entries, never made into a path.

#include <QImage>
#include <QString>

namespace kv::print {

// The picture `baseName` + ".bmp" of `folder`, names compared without regard to case; when
// `jpgReplacesBmp`, a readable `baseName` + ".jpg" replaces it. A missing or unreadable file
// gives a null image: a document prints without its picture.
QImage find_program_picture(const QString& folder, const QString& baseName, bool jpgReplacesBmp);

}  // namespace kv::print
