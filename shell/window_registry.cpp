#include "shell/window_registry.h"

#include "shell/window_fit.h"

#include <QEvent>
#include <QKeyEvent>

namespace kv {
namespace {

// Escape closes a window as its close box does: through its close request, so that a card
// being entered asks what to do with what was typed. Only an Escape that no control took
// reaches the window: a drop-down list or a grid's cell editor closes itself first.
class EscapeCloses : public QObject {
public:
    explicit EscapeCloses(QWidget* window) : QObject(window), window_(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                window_->close();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
};

}  // namespace

WindowRegistry& WindowRegistry::instance() {
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::add(const QString& name, Factory factory) { factories_[name] = std::move(factory); }

bool WindowRegistry::known(const QString& name) const { return factories_.count(name) != 0; }

QStringList WindowRegistry::names() const {
    QStringList out;
    for (const auto& f : factories_) out << f.first;
    return out;
}

QWidget* WindowRegistry::loaded(const QString& name) const {
    auto it = loaded_.find(name);
    return it == loaded_.end() ? nullptr : it->second.data();
}

QWidget* WindowRegistry::load(const QString& name) {
    requests_.append(name);
    if (QWidget* w = loaded(name)) return w;
    auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    QWidget* w = it->second();
    if (!w) return nullptr;
    if (w->objectName().isEmpty()) w->setObjectName(name);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->installEventFilter(new EscapeCloses(w));
    // Sized once its load handler has built and filled it.
    fit_window(w);
    loaded_[name] = w;
    return w;
}

QWidget* WindowRegistry::open(const QString& name) {
    const bool wasLoaded = loaded(name) != nullptr;
    QWidget* w = load(name);
    if (w && wasLoaded)
        if (auto* several = dynamic_cast<ReopenedWindow*>(w); several && !several->reopen()) return w;
    if (w) {
        w->show();
        w->raise();
    }
    return w;
}

void WindowRegistry::closeAll() {
    for (auto& [name, w] : loaded_) {
        if (w) {
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            delete w.data();
        }
    }
    loaded_.clear();
}

}  // namespace kv
