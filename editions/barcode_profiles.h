#pragma once
// The profiles of the barcode editions over the edition engine.

#include "editions/edition_profile.h"

namespace kv::editions {

const EditionProfile& barcode_profile();          // QV_docbarre
const EditionProfile& older_barcode_profile();    // ZRB_docbarre (kind in typ_doc2)
const EditionProfile& company_barcode_profile();  // QV_docbarreKstr

}  // namespace kv::editions
