#pragma once
// The menu bar of the main window: every top menu, submenu and command entry, with its caption,
// its place in the tree and its state when the window is created, and the two procedures that
// change those states afterwards (the window load and the enabling after sign-in).
//
// Every QMenu and its menuAction() carry the entry's name as objectName; a command entry is a
// QAction with that objectName. The state of an entry (visible, enabled) is the state of its
// action: the menuAction() for a menu or submenu.

#include <QString>

class QAction;
class QMenuBar;
class QWidget;

namespace kv::shell {

// Builds the whole tree on the bar, every entry in its initial state.
void build_main_menu(QMenuBar* bar);

// The action of an entry (the menuAction() of a menu), or nullptr when the window has none.
QAction* menu_entry(QWidget* window, const QString& name);

// First step of the window load: disables the eleven top menus and the entries "sauve_garde"
// and "mnu_vte_fac_rgt", in the order the load does it. Until sign-in nothing can be chosen.
void disable_menus_at_load(QWidget* window);

// The menu and context steps of the enabling at the end of a successful sign-in: clears
// cod_ste2 and chemin_ste2, enables the top menus and the backup entry, greys
// "mnu1_fic_mot" unless the profile is SUPER or ADMIN, applies the rules of company "CH",
// sets aig_suivi to "N", and shows the submenu "Intégrations et reprises" to SUPER and ADMIN
// only (its migration phases only in the company TAMBRIX). The window hides its access frame
// and company grid itself.
void active_menus(QWidget* window);

// Whether an entry can be chosen now: it and every menu above it are visible and enabled.
bool can_choose(QWidget* window, const QString& name);

}  // namespace kv::shell
