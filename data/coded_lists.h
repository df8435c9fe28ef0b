#pragma once
// The coded lists of "strparam" (carriers "E", depots "D", families "A", representatives "R"...):
// a code kept in a record or typed in a box may carry trailing blanks ("FP " in a delivery note's
// carrier) where the list holds the bare code ("FP"). Every lookup of a code in a list goes
// through here and compares the codes without their trailing blanks.

#include "platform/db/db.h"

#include <QString>
#include <optional>

namespace kv::data {

// The label (`lib_par`) of the list's first row holding the code, or none when the list does
// not hold it (or the code is blank).
std::optional<QString> list_label(const db::Database& d, const QString& list, const QString& code);

// True when the list holds the code.
bool list_holds(const db::Database& d, const QString& list, const QString& code);

}  // namespace kv::data
