#pragma once
// The barcode edition of the client documents: the standard edition's print run with the lines' reimbursement codes printed as Code 128 symbols and their labels.

#include "editions/edition_window.h"

namespace kv::editions {

class QV_docbarre : public EditionWindow {
    Q_OBJECT
public:
    explicit QV_docbarre(QWidget* parent = nullptr);
};

}  // namespace kv::editions
