#pragma once
// The confirmation opened from the cross-zone list: the confirmation screen on the databases
// of the zone handed over (pose_zone), showing the confirmation picked (pose_aa, pose_no), in
// consultation only. Its bar offers the print and leaving; no entry frame is ever shown and no
// save runs from it, whatever the entry flags shared with the other windows say.

#include "confirmations/QV_gespose.h"

namespace kv::confirmations {

class QV_affiposesuite : public QV_gespose {
    Q_OBJECT
public:
    explicit QV_affiposesuite(QWidget* parent = nullptr);
};

}  // namespace kv::confirmations
