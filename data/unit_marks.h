#pragma once
// The marks a tracked unit's own fields carry about the document it last went through, where
// a number alone cannot tell the kind of that document (the numbering files run side by side).

#include <QString>

namespace kv::data {

// nbl_dep of a unit a client gave back on a credit note; the credit note's number is in num_vte.
inline const QString kReturnMark = QStringLiteral("AVOIR");

}  // namespace kv::data
