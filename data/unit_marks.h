#pragma once
// The marks a tracked unit's own fields carry about the document it last went through, where
// a number alone cannot tell the kind of that document (the numbering files run side by side).

#include <QString>

namespace kv::data {

// nbl_dep of a unit a client gave back on a credit note; the credit note's number is in num_vte.
inline const QString kReturnMark = QStringLiteral("AVOIR");

// fac_imm of a document line that groups units under one lot (the invoice writers' lines),
// rather than naming one unit by its registration number.
inline const QString kGroupedLineImm = QStringLiteral("99999999");

// The lot of a document line's unit, whole, and its serial, apart: what a print shows of the
// line's identification fields. The program writes the lot of a unit of kind "N" or "F" cut
// over the two fields (its first ten characters, then the rest) and keeps it whole in the
// line's lot field. A line whose two fields join into its lot field was cut: its lot is
// printed whole and has no serial. Otherwise a line of kind "N" or "F" prints its lot field
// (a transfer note's unit of kind "F" keeps its own piece number in the second field, which
// stays its serial, unless it is the 0 of a unit without one). Without a lot field (a line
// stored before every writer kept it), a first field of ten characters continues in the
// second (the lot was cut over them) on a line of kind "N", and on a line of kind "F" that
// groups units (imm kGroupedLineImm); a line of one unit of kind "F" (a transfer note's, a
// return note's) holds the unit's grouping and its own piece number there, never a cut lot.
// Any other first field is the lot and the second its serial.
struct LineLot {
    QString lot, serial;
};
inline LineLot line_lot(const QString& type, const QString& id1, const QString& id2, const QString& lot = QString(),
                        const QString& imm = QString()) {
    const bool tracked = type == QLatin1String("N") || type == QLatin1String("F");
    if (type != QLatin1String("G") && !id2.isEmpty() && !lot.isEmpty() && id1 + id2 == lot) return {lot, QString()};
    const bool cut = type == QLatin1String("N") || (type == QLatin1String("F") && imm == kGroupedLineImm);
    if (cut && lot.isEmpty() && id1.size() == 10 && !id2.isEmpty()) return {id1 + id2, QString()};
    // A unit of kind "F" numbers its pieces from 1: the piece number 0 every stock entry
    // writes is no piece of its own.
    const QString serial = type == QLatin1String("F") && id2 == QLatin1String("0") ? QString() : id2;
    if (tracked && !lot.isEmpty()) return {lot, serial};
    return {id1, serial};
}

}  // namespace kv::data
