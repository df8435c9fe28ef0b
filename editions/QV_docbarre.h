#pragma once
// The barcode edition of the client documents: the standard edition's print run with the lines'
// reimbursement codes printed as Code 128 symbols and their labels, and company ZK's factoring
// question "txtaffacturage".

#include "editions/barcode_factoring.h"
#include "editions/edition_window.h"

namespace kv::editions {

class QV_docbarre : public EditionWindow {
    Q_OBJECT
public:
    explicit QV_docbarre(QWidget* parent = nullptr);

protected:
    void copiesEntry() override;
    bool fillChoices(EditionChoices& c) override;

private:
    FactoringQuestion factoring_;
};

}  // namespace kv::editions
