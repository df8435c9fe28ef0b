#pragma once
// The factoring edition of the client documents: invoices and credit notes (from the second
// sales database when the follow-up asks for it), delivery notes, with the factoring answer
// "Edition Dureraro ?" of company ZK that prints the subrogation notice.

#include "editions/barcode_factoring.h"
#include "editions/edition_window.h"

class QGroupBox;
class QLineEdit;

namespace kv::editions {

class QV_docZK : public EditionWindow {
    Q_OBJECT
public:
    explicit QV_docZK(QWidget* parent = nullptr);

protected:
    bool fillChoices(EditionChoices& c) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FactoringQuestion factoring_;  // Frame5 and its box; shown here with the copy counts
    QGroupBox* Frame5 = nullptr;
    QLineEdit* txtdureraro = nullptr;
    QObject* cmdok_ = nullptr;
    bool asked_ = false;
};

}  // namespace kv::editions
