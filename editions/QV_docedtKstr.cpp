/*
 * Differs from a plain EditionWindow only in passing it kstr_profile().
 */
#include "editions/QV_docedtKstr.h"

#include "editions/variant_profiles.h"

namespace kv::editions {

QV_docedtKstr::QV_docedtKstr(QWidget* parent) : EditionWindow(kstr_profile(), parent) {}

}  // namespace kv::editions
