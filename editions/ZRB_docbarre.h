#pragma once
// The older barcode edition: the barcode edition with its kind in typ_doc2, its own page
// header and footer, BMP pictures under the site's picture code, a back page after each copy
// of a delivery note ("dosbl_") and the terms of sale after each copy of an invoice or credit
// note ("cgv_"), printed two-sided; company ZK's factoring question "txtaffacturage". No window
// opens it; whatever does sets typ_doc2, mode_edt and the range first.

#include "editions/barcode_factoring.h"
#include "editions/edition_window.h"

namespace kv::editions {

class ZRB_docbarre : public EditionWindow {
    Q_OBJECT
public:
    explicit ZRB_docbarre(QWidget* parent = nullptr);

protected:
    void copiesEntry() override;
    bool fillChoices(EditionChoices& c) override;

private:
    FactoringQuestion factoring_;
};

}  // namespace kv::editions
