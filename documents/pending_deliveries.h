#pragma once
// The units set apart ("A") for a pending client order or placement confirmation, grouped for
// the pending-deliveries window; and the hand-off values that make the client-documents window
// create the delivery note or the transfer note from them.

#include "platform/db/db.h"

#include <QString>

namespace kv::documents::pending {

// Units of the company database in state "A".
int reserved_units(const db::Database& mondrel);

// Empties `cumul` of the user's work database and writes one row per order or confirmation,
// reference, depot, lot and sterilisation number (compared exactly, letter case included; an
// absent value groups with the other absent ones), with its count and the label of its first
// unit, in one transaction. Returns the rows written.
int rebuild_cumul(const db::Database& tri, const QString& mondrelPath);

// The grid's fields, by column, for the header sort.
QString sort_field(int column);

}  // namespace kv::documents::pending
