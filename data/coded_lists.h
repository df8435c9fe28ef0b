#pragma once
// The coded lists of "strparam" (carriers "E", depots "D", families "A", representatives "R"...):
// a code kept in a record or typed in a box may carry trailing blanks ("FP " in a delivery note's
// carrier) where the list holds the bare code ("FP"). Every lookup of a code in a list goes
// through here and compares the codes without their trailing blanks.

#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kv::data {

// The list's first row holding the code (every field of "strparam"), at its end when the list
// does not hold it or the code is blank. Several lists: the first row of any of them (a depot of
// "D" or "K"); none: the first row of any list.
db::Recordset list_entry(const db::Database& d, const QString& list, const QString& code);
db::Recordset list_entry(const db::Database& d, const QStringList& lists, const QString& code);

// The label (`lib_par`) of the list's first row holding the code, or none when the list does
// not hold it (or the code is blank).
std::optional<QString> list_label(const db::Database& d, const QString& list, const QString& code);

// True when the list holds the code.
bool list_holds(const db::Database& d, const QString& list, const QString& code);

}  // namespace kv::data
