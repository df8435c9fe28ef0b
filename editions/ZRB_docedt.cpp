/*
 * Passes older_profile() to EditionWindow and overrides none of its methods.
 */
#include "editions/ZRB_docedt.h"

namespace kv::editions {

ZRB_docedt::ZRB_docedt(QWidget* parent) : EditionWindow(older_profile(), parent) {}

}  // namespace kv::editions
