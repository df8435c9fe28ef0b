#pragma once
// The barcode edition used by every company but one: the barcode edition with its own captions.

#include "editions/edition_window.h"

namespace kv::editions {

class QV_docbarreKstr : public EditionWindow {
    Q_OBJECT
public:
    explicit QV_docbarreKstr(QWidget* parent = nullptr);
};

}  // namespace kv::editions
