#pragma once
// The derogation number of a lot: changed only for the current step of one sub-lot; earlier
// steps keep theirs, later steps copy the new one.

#include "platform/db/db.h"

#include <QString>

namespace kv::products {

// Gives the current step ("ENCOURS") of the sub-lot `chrono` of reference `ref`, lot `lot` the
// derogation number (at most 15 characters, empty text allowed), found by its key whatever
// derogation it had (none included). Returns false, writing nothing, when the sub-lot has no
// current step.
bool change_derogation(const db::Database& mondrel, const QString& ref, const QString& lot,
                       const QString& chrono, const QString& derogation);

}  // namespace kv::products
