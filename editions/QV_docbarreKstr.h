#pragma once
// The barcode edition used by every company but one: the barcode edition with its own captions,
// copy counts and page geometry, and company ZK's factoring question "txtdureraro".

#include "editions/barcode_factoring.h"
#include "editions/edition_window.h"

namespace kv::editions {

class QV_docbarreKstr : public EditionWindow {
    Q_OBJECT
public:
    explicit QV_docbarreKstr(QWidget* parent = nullptr);

protected:
    void copiesEntry() override;
    bool fillChoices(EditionChoices& c) override;

private:
    FactoringQuestion factoring_;
};

}  // namespace kv::editions
