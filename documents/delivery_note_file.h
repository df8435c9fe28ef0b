#pragma once
// The delivery-note extraction: the units of the company's delivery notes gathered into the
// user's "tripro.mdb", and the movement file "Mvtbl<number>.csv" written from them, which the
// supplier-delivery file import reads.

#include "platform/db/db.h"

#include <QByteArray>
#include <QString>

namespace kv::documents::delivery_note {

struct Gathering {
    enum class Outcome { Gathered, Unknown, NoLine, NoUnit, AlreadyGathered };
    Outcome outcome = Outcome::Gathered;
    QString message;   // French, for the refusals (none for NoUnit: a note without a unit left says nothing)
    QString currency;  // fac_mon of the note's first header row (set once the header is found)
    int units = 0;     // rows added to the work table
};

// "000012" for "12"; a longer number keeps its digits; a text that is not a number stays.
QString note_number(const QString& typed);

// Gathers the units in state "L" that stand on the note: one `tripro` row each, set-based in
// one transaction ("mondrel.mdb" attached to the work database). `alreadyGathered`: the note
// was gathered earlier in the run; that, or a unit of the note in the work table already,
// refuses the note (its units would go twice into the file), naming it.
Gathering gather_note(const db::Database& bonliv, const db::Database& tripro, const QString& mondrelPath,
                      const QString& number, const QString& companyCode, bool alreadyGathered);

// The movement file of the data folder ("Mvtbl*.csv") that holds a line of the note already,
// from an earlier run of the extraction; empty when none does. The work table is emptied at
// each opening, so only the files tell a note extracted before the program was started again.
QString movement_file_holding(const QString& dataFolder, const QString& number);

// "Mvtbl" + number + ".csv".
QString movement_file_name(const QString& firstNote);

// The file's bytes: the header line, then one line per row of `tripro` ordered by note and
// reference, fifteen fields, Windows-1252, CR LF. A comma inside a value becomes a point (the
// import cuts every line at each comma); the price is written with a decimal point.
QByteArray movement_file(db::Recordset& rows);

}  // namespace kv::documents::delivery_note
