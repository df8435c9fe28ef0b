/*
 * Adds an "O"/"N" question to a window and carries its answer into the print request. copiesEntry
 * decides from the kind and company whether the frame shows; that visibility is the only record of
 * the decision, and fill reads it back.
 */
#include "editions/barcode_factoring.h"

#include "editions/factoring_notice.h"
#include "platform/ui/widgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kv::editions {

FactoringQuestion::FactoringQuestion(QWidget* window, const QString& boxName, const QString& caption) : window_(window) {
    Frame5 = new QGroupBox(window);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    auto* row = new QHBoxLayout(Frame5);
    label = new QLabel(caption, Frame5);
    label->setObjectName(QStringLiteral("Label7"));
    answer = ui::make_edit(boxName, 1, Frame5);
    row->addWidget(label);
    row->addWidget(answer);
    // Under the copies, above the line-order choice.
    if (auto* root = qobject_cast<QVBoxLayout*>(window->layout())) root->insertWidget(2, Frame5);
    // Until copiesEntry shows the frame, fill gives "N" whatever the box holds.
    Frame5->hide();
}

void FactoringQuestion::copiesEntry(const QString& kind, const QString& codSte) {
    const bool delivery = kind == QLatin1String("LIV") || kind == QLatin1String("LIH");
    const bool asked = !delivery && factoring_company(codSte);
    answer->setText(asked ? QStringLiteral("O") : QStringLiteral("N"));
    Frame5->setVisible(asked);
}

bool take_factoring_answer(QLineEdit* box, bool asked, EditionChoices& c) {
    if (!asked) {
        c.factoring = QStringLiteral("N");
        return true;
    }
    const QString t = box->text();
    // Case matters: "o" or an empty box is refused, and c.factoring keeps its earlier value.
    if (t != QLatin1String("O") && t != QLatin1String("N")) {
        box->setText(QStringLiteral("O"));
        box->setFocus();
        return false;
    }
    c.factoring = t;
    return true;
}

// isVisibleTo leaves the window's own visibility out, so a question that was asked still counts
// while the window is hidden.
bool FactoringQuestion::fill(EditionChoices& c) { return take_factoring_answer(answer, Frame5->isVisibleTo(window_), c); }

}  // namespace kv::editions
