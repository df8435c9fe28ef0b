// The footer fields of the document (Frame9): their checks on leaving and the carriage option.
#include "documents/QV_facges.h"
#include "documents/facges_lines.h"
#include "documents/facges_header_rules.h"
#include "documents/line_footer.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <limits>

namespace kv::documents {

namespace {
// Wires the footer boxes of the document: entering one selects its whole text, and leaving one
// sends the text to a check whose result footer_apply writes back, with a message or the focus
// when the check asks for them. Discount and escompte go through the rate check, the other three
// boxes through the amount check. connect_footer reads the window's widgets when it runs, so they
// must exist by then; a null box is skipped.
class FooterSelectAll : public QObject {
public:
    explicit FooterSelectAll(QLineEdit* box) : QObject(box), box_(box) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) box_->selectAll();
        // False lets the focus event go on to the box, which still needs it for its own cursor
        // handling.
        return false;
    }

private:
    QLineEdit* box_;
};

void footer_apply(QLineEdit* box, const FooterCheck& c) {
    if (box->text() != c.text) {
        // Blocked signals keep the corrected text from reaching the box's change handlers as if it
        // had been typed.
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
    const std::pair<QLineEdit*, FooterBox> rates[] = {{w_->Txtrem, FooterBox::Discount}, {w_->Txtesc, FooterBox::Escompte}};
    for (const auto& [box, kind] : rates) {
        if (box)
            ui::on_lost_focus(box, [box, kind = kind] { trapped([&] { footer_apply(box, check_footer_rate(box->text(), kind)); }); });
    }
    const std::pair<QLineEdit*, const char*> amounts[] = {
        {w_->Txtacpt, "Acompte"}, {w_->Txtexo, "Montant Exonéré"}, {w_->Txtport, "Frais de Port"}};
    for (const auto& [box, caption] : amounts) {
        if (!box) continue;
        ui::on_lost_focus(box, [this, box, caption = caption] {
            trapped([&] {
                // A down payment is bounded by the total of the lines written so far.
                double total = std::numeric_limits<double>::infinity();
                // Read at each leaving, so lines written since the wiring count. Without an open
                // Db2 or a document kind the bound stays infinite, as it does for the other two
                // amounts.
                if (box == w_->Txtacpt && w_->Db2.isOpen() && w_->kind())
                    total = lines_total(w_->Db2, w_->current_document_number(), w_->kind()->line_table, true);
                footer_apply(box, check_footer_amount(box->text(), QString::fromUtf8(caption), total));
            });
        });
    }
    // The carriage option, whether the operator or the program selects it.
    if (w_->Option2) {
        // The group signals the button going off as well as the one going on, so the first is
        // dropped. Id 0 clears the carriage; another id leads to its box if that is visible.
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
