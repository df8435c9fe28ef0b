/*
 * Opens the shared confirmation window as Consultation, adding no handlers.
 */
#include "confirmations/QV_affiposesuite.h"

namespace kv::confirmations {

QV_affiposesuite::QV_affiposesuite(QWidget* parent) : QV_gespose(Kind::Consultation, parent) {}

}  // namespace kv::confirmations
