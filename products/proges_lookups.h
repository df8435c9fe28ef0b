#pragma once
// The lookups of the unit card that are not about the screen: the registration number typed
// in a search box, the unit lists and their sort columns.

#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kv::products {

// A registration number typed in a search box, as the box shows it afterwards: a whole number
// written with eight digits ("12345" -> "00012345"). Nothing for an empty box or a text that
// is not a whole number of at most eight digits (the box is then left as typed).
std::optional<QString> search_number(const QString& typed);

// The fields of the unit lists, in column order, for the plain list and for the list by the
// supplier's codification (fou_imm and fou_ref after the reference).
const QStringList& unit_list_fields();
const QStringList& codification_list_fields();
// The field a header click of the codification list orders by (the first field for a column
// outside the list).
QString codification_sort_field(int column);

// The first unit of the batch whose last unit has this number: walking down from it while the
// number just below exists in the database with the same reference, lot, delivery note and
// creation day. The number itself when it stands alone; nothing when it is not in the database.
std::optional<QString> first_of_batch(const db::Database& db, const QString& lastNumber);

}  // namespace kv::products
