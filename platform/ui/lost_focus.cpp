#include "platform/ui/lost_focus.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace kv::ui {

namespace {

bool running = false;
Qt::FocusReason reason_now = Qt::OtherFocusReason;
// The control the focus left for while the handler runs (the one clicked).
QPointer<QWidget> taker_now;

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

}  // namespace

void on_lost_focus(QWidget* widget, std::function<void()> handler) {
    auto* filter = new LostFocusFilter(widget, std::move(handler));
    widget->installEventFilter(filter);
}

bool lost_focus_running() { return running; }

Qt::FocusReason lost_focus_reason() { return reason_now; }

bool left_by_tab() { return running && reason_now == Qt::TabFocusReason; }

void void_click() {
    if (!running || reason_now != Qt::MouseFocusReason || !taker_now) return;
    // One voider at a time: a second call in the same run changes nothing.
    for (QObject* child : taker_now->children())
        if (dynamic_cast<ClickVoider*>(child)) return;
    new ClickVoider(taker_now);
}

}  // namespace kv::ui
