#pragma once
// The standard edition of the second company variant: delivery notes, invoices and their
// archives of the QX companies other than TAMBRIX, with its own copy counts and footer.

#include "editions/edition_window.h"

namespace kv::editions {

class QV_docedtKstr : public EditionWindow {
    Q_OBJECT
public:
    explicit QV_docedtKstr(QWidget* parent = nullptr);
};

}  // namespace kv::editions
