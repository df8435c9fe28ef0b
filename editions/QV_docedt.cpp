/*
 * Hands standard_profile() to EditionWindow, whose behaviour is used without any override.
 */
#include "editions/QV_docedt.h"

namespace kv::editions {

QV_docedt::QV_docedt(QWidget* parent) : EditionWindow(standard_profile(), parent) {}

}  // namespace kv::editions
