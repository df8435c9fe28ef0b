#include "editions/QV_docbarreKstr.h"

#include "editions/barcode_profiles.h"

namespace kv::editions {

QV_docbarreKstr::QV_docbarreKstr(QWidget* parent) : EditionWindow(company_barcode_profile(), parent) {}

}  // namespace kv::editions
