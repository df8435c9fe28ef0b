#pragma once
// Walks the windows a profile reaches through the main menu: every command entry that the
// signed-in operator can choose is run through the menu's own dispatch, and each built window
// it opens is handed to a visitor, shown, before it is closed again. Routines of the main
// window (backup, compaction, quit) are recorded, not run.

#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class QWidget;

namespace kv::test {

struct WalkedWindow {
    QString entry;   // the menu entry that opened it
    QString name;    // its class name
    QWidget* window; // valid during the visit only
};

// mainWindow: a main window whose sign-in is done (its menus are those of the profile).
// Each window is visited once, from the first entry that opens it. Returns the names visited.
QStringList walk_windows(QWidget* mainWindow, const std::function<void(const WalkedWindow&)>& visit);

// The command entries (menu actions without a submenu) the operator can choose, in menu order.
QStringList choosable_entries(QWidget* mainWindow);

// Parts of Qt's own controls (a grid's scroll bars, a combo's editor) are not the window's
// controls; the content of a scroll area of the window is.
bool part_of_a_control(const QWidget* w, const QWidget* window);
// The button that starts the entry of each window whose card is checked in entry as well.
const std::map<QString, QString>& entry_buttons();
// The object name of a widget, or its class when it has none.
QString name_of(const QWidget* w);

}  // namespace kv::test
