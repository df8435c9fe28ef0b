#include "platform/ui/lost_focus.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QShortcutEvent>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace kv::ui {

namespace {

bool running = false;
Qt::FocusReason reason_now = Qt::OtherFocusReason;
// The control the focus left for while the handler runs (the one clicked).
QPointer<QWidget> taker_now;
// The button whose access key (Alt+letter) is being pressed, while the focus moves to it, and
// whether the rule that ran on the way voided its press.
QPointer<QWidget> shortcut_button;
bool shortcut_voided = false;

// Keeps the clicked control from acting until the event loop next turns: its signals are
// blocked (a programmatic click) and the mouse press delivered after the focus move is eaten,
// so that a button never goes down and its release clicks nothing.
class ClickVoider : public QObject {
public:
    explicit ClickVoider(QWidget* target) : QObject(target), target_(target), wasBlocked_(target->blockSignals(true)) {
        target->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { end(); });
    }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            return true;
        default:
            return false;
        }
    }

private:
    void end() {
        if (target_) {
            target_->removeEventFilter(this);
            target_->blockSignals(wasBlocked_);
        }
        deleteLater();
    }

    QPointer<QWidget> target_;
    const bool wasBlocked_;
};

// A widget loses the focus also while it is destroyed (with its window): that is no loss the
// rule may act on. Its own class is gone from its destructor on, and a parent deleting its
// children has already taken the child out of its list.
bool being_destroyed(const QWidget* w, const QMetaObject* ownClass) {
    if (w->metaObject() != ownClass) return true;
    for (const QObject* o = w; o->parent(); o = o->parent())
        if (!o->parent()->children().contains(const_cast<QObject*>(o))) return true;
    return false;
}

// A button that abandons the entry ("Annuler", "Abandon"), by its caption or, for a picture
// button, the name it is given.
bool is_cancel_button(const QWidget* w) {
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b) return false;
    static const QStringList kCancels{QStringLiteral("Annuler"), QStringLiteral("Abandon"),
                                      QStringLiteral("Abandonner")};
    for (QString caption : {b->text(), b->accessibleName()}) {
        caption.remove(QLatin1Char('&'));
        if (kCancels.contains(caption.trimmed())) return true;
    }
    return false;
}

class LostFocusFilter : public QObject {
public:
    LostFocusFilter(QWidget* watched, std::function<void()> handler)
        : QObject(watched), watched_(watched), ownClass_(watched->metaObject()), handler_(std::move(handler)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::FocusOut || running) return false;
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return false;
        QWidget* w = watched_;
        if (!w || being_destroyed(w, ownClass_)) return false;
        // A move inside the widget (the line edit of an editable combo) is no loss.
        QWidget* next = QApplication::focusWidget();
        if (next && (next == w || w->isAncestorOf(next))) return false;
        // Clicked (or pressed by its access key), a cancel button abandons what the box holds:
        // the box's check would only keep the operator in an entry he is leaving.
        if ((reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason) && is_cancel_button(next))
            return false;
        running = true;
        reason_now = reason;
        taker_now = next;
        struct Reset {
            ~Reset() {
                running = false;
                reason_now = Qt::OtherFocusReason;
                taker_now = nullptr;
            }
        } reset;
        handler_();
        return false;
    }

private:
    QPointer<QWidget> watched_;
    const QMetaObject* ownClass_;
    std::function<void()> handler_;
};

// True when w, or a widget holding it (the combo of its line edit), has a lost-focus rule.
bool has_rule(const QWidget* w) {
    for (; w; w = w->parentWidget())
        for (const QObject* child : w->children())
            if (dynamic_cast<const LostFocusFilter*>(child)) return true;
    return false;
}

// A button's access key does not move the focus in Qt: the button is pressed with the focus
// left where it was, so the rule of the box being typed in would not run and the button would
// act on what the box holds rather than on what the window shows. The key is made to act as a
// click does: the focus first moves to the button, the box's rule runs, and the button is
// pressed unless the rule voided the press. A letter several buttons share presses none: Qt
// moves the focus to one of them, which runs the rule already.
class AccessKeyFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Shortcut || running || !watched->isWidgetType()) return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        const auto* se = static_cast<QShortcutEvent*>(event);
        if (!button || se->isAmbiguous() || se->key() != button->shortcut() || !button->isEnabled()) return false;
        if (!(button->focusPolicy() & Qt::ClickFocus)) return false;
        QWidget* box = QApplication::focusWidget();
        if (!box || box == button || box->window() != button->window() || !has_rule(box)) return false;
        QPointer<QAbstractButton> guard(button);
        shortcut_button = button;
        shortcut_voided = false;
        button->setFocus(Qt::ShortcutFocusReason);
        const bool voided = shortcut_voided;
        shortcut_button = nullptr;
        shortcut_voided = false;
        // Voided, or the button gone with its window: the key does nothing more.
        return voided || !guard || !guard->isEnabled() || !guard->isVisible();
    }
};

// A box whose focus-in handler passes the focus on (a number box that sends the entry to the
// date) still gets Qt's own handling of its focus-in afterwards, which selects its text: the box
// is left showing a selection beside the one of the box that has the focus, as if both were to
// be typed over. Once the focus has moved on inside the same window, a line edit it left shows
// no selection, as Qt does for a box left the ordinary way.
class StaleSelections : public QObject {
public:
    StaleSelections() {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            auto* box = qobject_cast<QLineEdit*>(old);
            if (!box || !now || box->window() != now->window()) return;
            const QPointer<QLineEdit> left = box;
            QTimer::singleShot(0, this, [left] {
                if (left && !left->hasFocus() && left->hasSelectedText() &&
                    QApplication::focusWidget() && QApplication::focusWidget()->window() == left->window())
                    left->deselect();
            });
        });
    }
};

}  // namespace

void on_lost_focus(QWidget* widget, std::function<void()> handler) {
    auto* filter = new LostFocusFilter(widget, std::move(handler));
    widget->installEventFilter(filter);
    static QPointer<AccessKeyFilter> access_keys;
    if (!access_keys && qApp) {
        access_keys = new AccessKeyFilter;
        access_keys->setParent(qApp);
        qApp->installEventFilter(access_keys);
        (new StaleSelections)->setParent(qApp);
    }
}

bool lost_focus_running() { return running; }

Qt::FocusReason lost_focus_reason() { return reason_now; }

bool left_by_tab() { return running && reason_now == Qt::TabFocusReason; }

void void_click() {
    if (!running || !taker_now) return;
    if (reason_now == Qt::ShortcutFocusReason && taker_now == shortcut_button) {
        shortcut_voided = true;
        return;
    }
    if (reason_now != Qt::MouseFocusReason) return;
    // One voider at a time: a second call in the same run changes nothing.
    for (QObject* child : taker_now->children())
        if (dynamic_cast<ClickVoider*>(child)) return;
    new ClickVoider(taker_now);
}

}  // namespace kv::ui
