#pragma once
// The print of the confirmation shown by the cross-zone consultation: the confirmation print
// on the database of its zone (pose_zone), always for the confirmation handed over.

#include "confirmations/QV_docpose.h"

namespace kv::confirmations {

class QV_affiposeedt : public QV_docpose {
    Q_OBJECT
public:
    explicit QV_affiposeedt(QWidget* parent = nullptr) : QV_docpose(true, parent) {
        setObjectName(QStringLiteral("QV_affiposeedt"));
    }
};

}  // namespace kv::confirmations
