#include "shell/window_registry.h"

#include "shell/window_fit.h"

namespace kv {

WindowRegistry& WindowRegistry::instance() {
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::add(const QString& name, Factory factory) { factories_[name] = std::move(factory); }

bool WindowRegistry::known(const QString& name) const { return factories_.count(name) != 0; }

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
    // Sized once its load handler has built and filled it.
    fit_window(w);
    loaded_[name] = w;
    return w;
}

QWidget* WindowRegistry::open(const QString& name) {
    QWidget* w = load(name);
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
