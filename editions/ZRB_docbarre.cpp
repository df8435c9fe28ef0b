#include "editions/ZRB_docbarre.h"

#include "editions/barcode_profiles.h"

namespace kv::editions {

ZRB_docbarre::ZRB_docbarre(QWidget* parent) : EditionWindow(older_barcode_profile(), parent) {}

}  // namespace kv::editions
