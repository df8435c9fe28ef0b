#pragma once
// The marks a tracked unit's own fields carry about the document it last went through, where
// a number alone cannot tell the kind of that document (the numbering files run side by side).

#include <QString>

namespace kv::data {

// nbl_dep of a unit a client gave back on a credit note; the credit note's number is in num_vte.
inline const QString kReturnMark = QStringLiteral("AVOIR");

// The lot of a document line's unit, whole, and its serial, apart: what a print shows of the
// line's two identification fields. The program writes the lot of a unit of kind "N" cut over
// the two fields (its first ten characters, then the rest), so that a first field of ten
// characters continues in the second; a shorter first field was never cut, and the second
// field is then the unit's own serial.
struct LineLot {
    QString lot, serial;
};
inline LineLot line_lot(const QString& type, const QString& id1, const QString& id2) {
    if (type == QLatin1String("N") && id1.size() == 10 && !id2.isEmpty()) return {id1 + id2, QString()};
    return {id1, id2};
}

}  // namespace kv::data
