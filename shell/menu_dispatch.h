#pragma once
// What each command entry of the main menu does when it is chosen: the hand-off fields of the
// global context it sets, the refusals by profile and by company, and the window it asks the
// registry for (by class name) or the routine of the main window it runs. The reprint entries
// choose their edition window by company, company name and the operator's answer to the
// barcode question; company "ZJ" first asks which invoice file to reprint from, in a chooser
// frame of the main window.
//
// The menu keeps no state: a window that is already open is only shown again, and keeps the
// hand-off values it copied at its own load; a window that serves several kinds (the
// client-documents window) takes the entry's kind first, or refuses while a document of
// another kind is in hand (shell/window_registry.h).

#include <QString>
#include <QStringList>

class QWidget;

namespace kv::shell {

// What the main window provides to the dispatch: its own routines and its invoice-kind
// chooser frame (Frame2 "DORANEL DIFFUSION").
class MenuHost {
public:
    virtual ~MenuHost() = default;
    virtual void showInvoiceChooser() = 0;
    virtual void hideInvoiceChooser() = 0;
    // 0 "Factures Articles Non Suivis", 1 "Factures Produits Suivis".
    virtual int invoiceChooserOption() const = 0;
    // Routines of the main window: "sauve_garde", "mnu_compact", "mnu_util_lpp", "mnu_duq",
    // "mnu1_fic_qui", and the upkeep routines behind the hidden entries "mnu_util_reindex",
    // "mnu_util_num_btr", "mnu_util_num_liv", "mnu_util_num_fac", "mnu_util_num_csg",
    // "mnu_util_num_pro" and "mnu_util_nom_fac".
    virtual void runRoutine(const QString& entry) = 0;
};

// Connects the triggered() signal of every command entry that has an action to
// dispatch_menu_entry. The connection acts only while the entry can be chosen (it and every
// menu above it visible and enabled), as for a user at the menu bar. Entries that do nothing,
// and hidden or disabled entries without a routine, are left unconnected.
void connect_menu_dispatch(QWidget* window, MenuHost* host);

// The handler of one entry, by name; an entry without an action does nothing.
void dispatch_menu_entry(const QString& name, MenuHost* host);

// The documents menu's refusal of the profile "COM" (delivery, transfer and other notes), for
// the windows that create such notes on their own: true, after its message, when refused.
bool sales_rep_refused();

// The entries of the main menu that the signed-in profile is always refused: their handlers
// refuse them, and the menu greys them at sign-in by the same tests.
QStringList refused_entries();

// The chooser's buttons: cmdok and cmdnonok.
void invoice_chooser_ok(MenuHost* host);
void invoice_chooser_cancel(MenuHost* host);

}  // namespace kv::shell
