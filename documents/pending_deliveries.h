#pragma once
// The units set apart ("A") for a pending client order or placement confirmation, grouped for
// the pending-deliveries window; and the hand-off values that make the client-documents window
// create the delivery note or the transfer note from them.

#include "data/entries_in_progress.h"
#include "platform/db/db.h"

#include <QString>
#include <optional>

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

// The commercial zone a confirmation's number names by its first digit ("KOD" for 1...), empty
// when the digit names none.
QString confirmation_zone(const QString& number);

// The pending order or confirmation whose units a hand-off takes: an order by its number, a
// confirmation by its number and the zone of its file (none when the installation keeps one
// confirmations file).
data::EntryKey order_key(const QString& number);
data::EntryKey confirmation_key(const QString& number, bool zoned);

// Why the units of that order or confirmation are not taken while a live desk other than this
// process still types it, naming the desk; nothing when no such desk holds it.
std::optional<QString> held_hand_off(const QString& programFolder, const data::EntryKey& key);

}  // namespace kv::documents::pending
