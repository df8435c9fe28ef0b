// The small files the program keeps beside its databases and in the installation (the
// workstations' list, the records of entries in progress, the lock markers' replacement):
// written and read as plain files only, never through a link.
#pragma once

#include <QByteArray>
#include <QString>

namespace kv::db {

// At most `bound` bytes of a plain file, following no link: nothing from a link, a folder or a
// pipe under the name (nor does a pipe put there keep the reader waiting). `whole`, when given:
// the whole file was read (false when it holds more than the bound).
QByteArray read_plain_file(const QString& file, qint64 bound, bool* whole = nullptr);

// Writes `data` as a new file beside `file`, renamed over it: whatever stood under its name (a
// link to a file elsewhere, a file of several names) is replaced, never written through, and a
// reader never finds half of it. A plain file keeps its permissions. False when the folder
// refuses or a folder stands in the way.
bool replace_plain_file(const QString& file, const QByteArray& data);

}  // namespace kv::db
