#pragma once
// The reprint of a range of invoices and credit notes for the postal-sending service: each
// document becomes one PDF file of its own in the "FACTURE" folder of the program folder,
// named for the service with its client, number and sheets (postal_files.h), ready for the
// batch list. The range and copies entry is the edition window's; company ZK answers the
// factoring question "txtdureraro".

#include "editions/barcode_factoring.h"
#include "editions/edition_window.h"

namespace kv::postal {

class QV_MailevaDoc : public editions::EditionWindow {
    Q_OBJECT
public:
    explicit QV_MailevaDoc(QWidget* parent = nullptr);

protected:
    void copiesEntry() override;
    bool fillChoices(editions::EditionChoices& c) override;
    void runEdition(const editions::EditionChoices& c) override;

private:
    editions::FactoringQuestion factoring_;
};

}  // namespace kv::postal
