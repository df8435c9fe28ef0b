#pragma once
// The factoring question of the barcode edition windows: company ZK answers, for its invoices
// and credit notes, whether the subrogation notice is printed (factoring_notice.h); the answer
// also goes to the invoice's fac_clm.

#include "editions/edition_engine.h"

#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace kv::editions {

// The answer of the box into the print request when the question was asked (else "N"): "O" or
// "N" exactly as typed; anything else becomes "O" again, the box takes the focus and the
// request stops (false).
bool take_factoring_answer(QLineEdit* box, bool asked, EditionChoices& c);

class FactoringQuestion {
public:
    // Frame5 with its box named boxName under the caption, placed among the window's frames
    // before its line-order choice, hidden until the copies entry.
    FactoringQuestion(QWidget* window, const QString& boxName, const QString& caption);

    // The copies entry of a kind: the question is asked of company ZK for every kind but
    // delivery notes, with "O" proposed; otherwise its answer is "N" and it stays hidden.
    void copiesEntry(const QString& kind, const QString& codSte);

    // The answer into the print request: "O" or "N" exactly as typed; anything else becomes
    // "O" again, the box takes the focus and the request stops (false).
    bool fill(EditionChoices& c);

    QGroupBox* frame() const { return Frame5; }
    QLineEdit* box() const { return answer; }

private:
    QWidget* window_;
    QGroupBox* Frame5 = nullptr;
    QLabel* label = nullptr;
    QLineEdit* answer = nullptr;
};

}  // namespace kv::editions
