#pragma once
// The writes of a supplier return note ("bonfou.mdb"), apart from the screen: its number and
// header, the commit of the units of one line (marked returned, article stock lowered), and
// the give-back of its lines when a line or the whole note is deleted.

#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kv::purchasing {

struct ReturnHeader {
    QString date;  // "dd/mm/yyyy": its year is the note's year
    QString supplier, name, l1, l2, l3, l4, l5, reference;
    QString vatCode = QStringLiteral("N");  // fou_exp: "N" VAT charged
    QString currency;
    double rate = 100000;  // mon_euro × 100000
};

// The number of the next note: the highest number of "bonfou.mdb" plus one (numbers run on
// across the years), "000001" for the first note.
QString next_return_number(const db::Database& bonfou);
// Writes the header of a new note and returns its number. The number is read and the header
// written in one write transaction, so that two workstations never give the same number.
QString create_return_note(const db::Database& bonfou, const ReturnHeader& header);

// One line of units to return: units of one reference, lot and sterilisation number in one
// depot, received from the note's supplier (and from one delivery note when given).
struct ReturnRequest {
    QString note, year, date, supplier, vatCode = QStringLiteral("N");
    QString reference, lot, sterilNumber, depot, deliveryNote, supplierRef;
    int quantity = 0;
};
struct ReturnCommit {
    bool ok = false;
    QString message;      // French, when nothing was written, or the note is full
    int returned = 0;     // units taken on the note
    QStringList lines;    // line numbers written
};
// Writes the lines (a delivery-note heading line whenever the delivery note changes, then one
// line per unit) and marks each unit returned, in one transaction over "bonfou.mdb" and
// "mondrel.mdb". A unit is taken only when it is still in stock ("N") at the commit; the depot
// and the last movement it had are kept beside the line. Line numbers stay within 999.
ReturnCommit commit_return_units(const db::Database& bonfou, const QString& mondrelPath, const ReturnRequest& request);
// A free text line of the note.
ReturnCommit commit_return_text(const db::Database& bonfou, const ReturnRequest& request, const QString& text);

// Gives the units of a note back where they were and deletes the note, in one transaction;
// refused (message) for a transferred note.
std::optional<QString> delete_return_note(const db::Database& bonfou, const QString& mondrelPath,
                                          const QString& note, const QString& year);
// Deletes one line (its number and registration number name it) and gives its unit back.
void delete_return_line(const db::Database& bonfou, const QString& mondrelPath, const QString& note,
                        const QString& year, const QString& line, const QString& registration);

}  // namespace kv::purchasing
