/*
 * Gathers the named menu actions depth first, keeps those that can be chosen, dispatches each and
 * hands the windows it loaded to a visitor. The window registry is the shared state: its requests
 * are cleared before each entry and its windows closed after it, so that one entry's windows are
 * not taken for the next one's. The other functions help a visitor tell a window's own controls
 * from the insides of Qt's.
 */
#include "tests/support/window_walk.h"

#include "shell/menu_dispatch.h"
#include "shell/menu_tree.h"
#include "shell/window_registry.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QComboBox>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QSet>
#include <QWidget>

namespace kv::test {
namespace {

// The main window's routines are not windows: they are noted and left alone.
class RecordingHost : public shell::MenuHost {
public:
    void showInvoiceChooser() override {}
    void hideInvoiceChooser() override {}
    int invoiceChooserOption() const override { return 0; }
    void runRoutine(const QString& entry) override { routines << entry; }
    QStringList routines;
};

// Actions without an object name are left out, because that name is what the entry is chosen and
// dispatched by.
void collect(QMenu* menu, QStringList& out) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) continue;
        if (a->menu()) collect(a->menu(), out);
        else if (!a->objectName().isEmpty()) out << a->objectName();
    }
}

}  // namespace

QStringList choosable_entries(QWidget* mainWindow) {
    QStringList all;
    auto* main = qobject_cast<QMainWindow*>(mainWindow);
    // QMainWindow::menuBar() creates an empty bar when there is none, which simply yields no
    // entries; another kind of widget is searched for a bar.
    QMenuBar* bar = main ? main->menuBar() : mainWindow->findChild<QMenuBar*>();
    if (!bar) return all;
    for (QAction* a : bar->actions()) {
        if (a->menu()) collect(a->menu(), all);
    }
    QStringList out;
    for (const QString& name : all)
        if (shell::can_choose(mainWindow, name)) out << name;
    return out;
}

QStringList walk_windows(QWidget* mainWindow, const std::function<void(const WalkedWindow&)>& visit) {
    auto& registry = WindowRegistry::instance();
    RecordingHost host;
    QStringList visited;
    for (const QString& entry : choosable_entries(mainWindow)) {
        registry.clearRequests();
        shell::dispatch_menu_entry(entry, &host);
        QApplication::processEvents();
        for (const QString& name : registry.requests()) {
            QWidget* w = registry.loaded(name);
            // A requested window that is not loaded is not marked as visited, so a later entry can
            // still bring it to the visitor.
            if (!w || visited.contains(name)) continue;
            visited << name;
            if (!w->isVisible()) w->show();
            QApplication::processEvents();
            visit({entry, name, w});
        }
        registry.closeAll();
        QApplication::processEvents();
    }
    return visited;
}

bool part_of_a_control(const QWidget* w, const QWidget* window) {
    if (w->objectName().startsWith(QLatin1String("qt_"))) return true;
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        // This test must come before the next one: a QScrollArea is also a QAbstractScrollArea,
        // and its viewport's name starts with "qt_". An edit in a scroll area thus gives false,
        // while one in a table passes the viewport, reaches the table and gives true.
        if (qobject_cast<const QScrollArea*>(p) || p->objectName() == QLatin1String("qt_scrollarea_viewport"))
            continue;  // a scrolled part of the window itself
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p) ||
            p->objectName().startsWith(QLatin1String("qt_")))
            return true;
    }
    return false;
}

const std::map<QString, QString>& entry_buttons() {
    // The case of the button names differs between windows and must be kept, as object names are
    // matched exactly.
    static const std::map<QString, QString> entries{
        {"QV_artges", "cmdajout"},     {"QV_cltges", "cmdajout"},      {"QV_fouges", "cmdajout"},
        {"QV_param", "CmdAjout"},      {"QV_plan", "CmdAjout"},        {"QV_parlpp", "CmdAjout"},
        {"QV_partxrep", "CmdAjout"},   {"QV_proges", "cmdajoutmvt"},   {"QV_connexion", "cmdajout_hab"},
        {"QV_gesfoucde", "cmdajout"},  {"QV_gesbon", "cmdajout"},      {"QV_gespose", "cmdajout"},
        {"QV_resa", "cmdajout"},       {"QV_tarif", "cmdajout_l"},     {"QV_facges", "cmdajout2"},
    };
    return entries;
}

QString name_of(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

}  // namespace kv::test
