/*
 * Builds the barcode edition by giving the shared window its profile.
 */
#include "editions/QV_docbarre.h"

#include "editions/barcode_profiles.h"

namespace kv::editions {

QV_docbarre::QV_docbarre(QWidget* parent) : EditionWindow(barcode_profile(), parent) {}

}  // namespace kv::editions
