// The footer fields of the document (Frame9): their checks on leaving and the carriage option.
#include "documents/QV_facges.h"
#include "documents/facges_lines.h"
#include "documents/line_footer.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace kv::documents {

namespace {
class FooterSelectAll : public QObject {
public:
    explicit FooterSelectAll(QLineEdit* box) : QObject(box), box_(box) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) box_->selectAll();
        return false;
    }

private:
    QLineEdit* box_;
};

void footer_apply(QLineEdit* box, const FooterCheck& c) {
    if (box->text() != c.text) {
        const QSignalBlocker block(box);
        box->setText(c.text);
    }
    if (!c.message.isEmpty()) ui::inform(c.message);
    if (c.focusBack) box->setFocus(Qt::OtherFocusReason);
}
}  // namespace

void FacgesLines::connect_footer() {
    for (QLineEdit* box : {w_->Txtrem, w_->Txtesc, w_->Txtacpt, w_->Txtexo, w_->Txtport}) {
        if (!box) continue;
        box->installEventFilter(new FooterSelectAll(box));
    }
    for (QLineEdit* box : {w_->Txtrem, w_->Txtesc}) {
        if (box) ui::on_lost_focus(box, [box] { trapped([box] { footer_apply(box, check_footer_rate(box->text())); }); });
    }
    for (QLineEdit* box : {w_->Txtacpt, w_->Txtexo, w_->Txtport}) {
        if (box) ui::on_lost_focus(box, [box] { trapped([box] { footer_apply(box, check_footer_amount(box->text())); }); });
    }
    // The carriage option, whether the operator or the program selects it.
    if (w_->Option2) {
        connect(w_->Option2, &QButtonGroup::idToggled, this, [this](int id, bool on) {
            if (!on || !w_->Txtport) return;
            if (id == 0) {
                const QSignalBlocker block(w_->Txtport);
                w_->Txtport->setText(QStringLiteral("0"));
            } else if (w_->Txtport->isVisible()) {
                w_->Txtport->setFocus(Qt::OtherFocusReason);
            }
        });
    }
}

}  // namespace kv::documents
