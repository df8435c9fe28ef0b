#include "editions/QV_docZK.h"

#include "editions/factoring_notice.h"
#include "editions/variant_profiles.h"
#include "platform/ui/widgets.h"
#include "shell/QV_variable.h"

#include <QFont>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QEvent>

namespace kv::editions {

QV_docZK::QV_docZK(QWidget* parent)
    : EditionWindow(factoring_profile(), parent),
      factoring_(this, QStringLiteral("txtdureraro"), QString::fromUtf8(kFactoringQuestion)) {
    Frame5 = factoring_.frame();
    txtdureraro = factoring_.box();
    // The range frame's caption in bold and underlined, its boxes and buttons as they are.
    if (auto* range = findChild<QGroupBox*>(QStringLiteral("Frame1"))) {
        const QFont plain = range->font();
        for (QWidget* child : range->findChildren<QWidget*>()) child->setFont(plain);
        QFont f = plain;
        f.setBold(true);
        f.setUnderline(true);
        range->setFont(f);
    }
    // The answer is asked of company ZK for its invoices and credit notes.
    // It comes with the copy counts: hidden while a reprint's range is typed.
    asked_ = gv().cod_ste == QLatin1String("ZK") && kind() != QLatin1String("LIV") && kind() != QLatin1String("LIH");
    txtdureraro->setText(asked_ ? QStringLiteral("O") : QStringLiteral("N"));
    auto* ok = findChild<QPushButton*>(QStringLiteral("Cmdok"));
    Frame5->setVisible(asked_ && (!ok || ok->isVisibleTo(this)));
    if (ok) {
        cmdok_ = ok;
        ok->installEventFilter(this);
    }
}

bool QV_docZK::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cmdok_ && event->type() == QEvent::Show) Frame5->setVisible(asked_);
    return EditionWindow::eventFilter(watched, event);
}

bool QV_docZK::fillChoices(EditionChoices& c) {
    // Only "O" or "N", as typed: anything else is "O" again and the answer is asked again.
    return take_factoring_answer(txtdureraro, Frame5->isVisible(), c);
}

}  // namespace kv::editions
