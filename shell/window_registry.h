#pragma once
// Windows are opened by class name. The application wires each window class to a factory
// (one line per window); the menu dispatch only asks to open a name. A window that is already
// loaded is only shown again: its load does not run a second time. A window that serves
// several kinds (the menu entry sets the kind in the global context before it opens it) is
// asked first to take the entry's kind (ReopenedWindow).

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>

namespace kv {

// A window that serves several kinds, opened again while it is loaded: it takes the kind the
// global context now names, or refuses (told) while a document of another kind is in hand, so
// that it is never shown in another kind than the entry that opened it.
class ReopenedWindow {
public:
    virtual ~ReopenedWindow() = default;
    // True when the window now serves the request and may be shown; false when it refused.
    virtual bool reopen() = 0;
};

class WindowRegistry {
public:
    using Factory = std::function<QWidget*()>;

    static WindowRegistry& instance();

    void add(const QString& name, Factory factory);
    bool known(const QString& name) const;
    // The names of every window the application wired, in name order.
    QStringList names() const;

    // Loads the window when it is not loaded (the factory's constructor is its load handler),
    // then makes it visible; a loaded ReopenedWindow that refuses the request is left as it is. Returns the window, or nullptr when no window of that name is
    // part of the system yet.
    QWidget* open(const QString& name);
    // Loads without showing (a window whose load handler makes itself visible).
    QWidget* load(const QString& name);
    QWidget* loaded(const QString& name) const;  // nullptr when not loaded

    // Every open of a name is recorded, so that tests can see what the menu asked for.
    const QStringList& requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }

    // Closes and forgets every loaded window (end of run, tests).
    void closeAll();
    void clearFactories() { factories_.clear(); }

private:
    std::map<QString, Factory> factories_;
    std::map<QString, QPointer<QWidget>> loaded_;
    QStringList requests_;
};

}  // namespace kv
