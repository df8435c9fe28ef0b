#pragma once
// The standard edition of the client documents: proformas, transfer notes, client orders,
// delivery notes, invoices and credit notes, and the archived transfer notes, delivery notes
// and invoices, for a range of numbers.

#include "editions/edition_window.h"

namespace kv::editions {

class QV_docedt : public EditionWindow {
    Q_OBJECT
public:
    explicit QV_docedt(QWidget* parent = nullptr);
};

}  // namespace kv::editions
