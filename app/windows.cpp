/*
 * Fills the shared WindowRegistry with pairs of a class name and a factory, so that code elsewhere
 * can ask for a window by its text name without including its header. Registering builds no
 * widget: a window is constructed only when its factory is called. Most factories are a bare new;
 * QV_facges is assembled through nested calls and QV_artges gets its callbacks before it is handed
 * over. The upkeep and tool routines are registered in the same pass, so one call prepares all of
 * it.
 */
#include "app/windows.h"

#include "confirmations/QV_affipose.h"
#include "confirmations/QV_affiposesuite.h"
#include "confirmations/QV_facpose.h"
#include "confirmations/QV_cahier.h"
#include "confirmations/QV_affiposeedt.h"
#include "confirmations/QV_docpose.h"
#include "confirmations/QV_gespose.h"
#include "documents/QV_expedition.h"
#include "documents/QV_facges.h"
#include "documents/QV_attente.h"
#include "documents/QV_livdk.h"
#include "documents/QV_visclt.h"
#include "documents/QV_reledt.h"
#include "documents/QV_echedt.h"
#include "documents/QV_comrep.h"
#include "editions/QV_docedt.h"
#include "editions/ZRB_docedt.h"
#include "editions/QV_docedtKstr.h"
#include "editions/QV_docCH.h"
#include "editions/QV_docZK.h"
#include "editions/QV_docbarre.h"
#include "editions/QV_docbarreKstr.h"
#include "editions/ZRB_docbarre.h"
#include "integration/QV_tambrix.h"
#include "postal/QV_MailevaDoc.h"
#include "postal/QV_MailevaPdf.h"
#include "postal/QV_Mailevageneration.h"
#include "documents/facges_lines.h"
#include "documents/validation_window.h"
#include "accounting/QV_trsfac.h"
#include "integration/QV_integration.h"
#include "integration/QV_integration_grille.h"
#include "master/QV_artges.h"
#include "master/QV_cltges.h"
#include "master/QV_fouges.h"
#include "master/QV_catedt.h"
#include "master/QV_tarif.h"
#include "master/artlist_window.h"
#include "products/QV_nsvges.h"
#include "products/QV_proedt.h"
#include "products/QV_stkedt.h"
#include "products/QV_stkindedt.h"
#include "products/QV_stkrotedt.h"
#include "products/QV_stkstat.h"
#include "products/QV_proges.h"
#include "purchasing/QV_gesfoucde.h"
#include "purchasing/QV_gesfouliv.h"
#include "purchasing/QV_gesbon.h"
#include "purchasing/QV_edtfou.h"
#include "products/QV_suivilot.h"
#include "reference/QV_param.h"
#include "reference/QV_parlpp.h"
#include "reference/QV_parrgt.h"
#include "reference/QV_partxrep.h"
#include "reference/QV_plan.h"
#include "reservation/QV_resa.h"
#include "reservation/QV_resa_mat.h"
#include "shell/QV_connexion.h"
#include "shell/upkeep_routines.h"
#include "shell/window_registry.h"
#include "statistics/QV_staedt.h"
#include "tools/QV_outils.h"

namespace kv::app {

// main calls this after the QApplication exists and before it constructs the QV_menu, so the names
// are in place when the menu starts. The --hash, --init and --demo branches of main return before
// reaching it.
void register_windows() {
    // The reference matters: a plain auto would ask for a copy of the registry, and names added to
    // a copy would be unknown to the instance that the QV_artges callbacks query.
    auto& r = WindowRegistry::instance();
    // One line per window: its class name and how it is loaded.
    r.add("QV_connexion", [] { return new shell::QV_connexion; });
    // The key is plain text that the compiler does not compare with the class beside it: a
    // misspelt key still builds and shows up only when the window is asked for. A new window needs
    // both its include and its line here. The lambdas capture nothing, so they stay valid after
    // this function returns, and each call yields a new object that the lambda keeps no pointer
    // to.
    r.add("QV_resa", [] { return new reservation::QV_resa; });
    r.add("QV_resa_mat", [] { return new reservation::QV_resa_mat; });
    r.add("QV_param", [] { return new reference::QV_param; });
    r.add("QV_partxrep", [] { return new reference::QV_partxrep; });
    r.add("QV_parrgt", [] { return new reference::QV_parrgt; });
    r.add("QV_plan", [] { return new reference::QV_plan; });
    r.add("QV_parlpp", [] { return new reference::QV_parlpp; });
    r.add("QV_cltges", [] { return new master::QV_cltges; });
    r.add("QV_fouges", [] { return new master::QV_fouges; });
    r.add("QV_tarif", [] { return new master::QV_tarif; });
    r.add("QV_catedt", [] { return new master::QV_catedt; });
    // This key, like QV_catedt, QV_suivilot and QV_nsvges, is also spelt out in the QV_artges
    // callbacks below; renaming one means changing both places.
    r.add("QV_artedt", [] { return new master::QV_artedt; });
    r.add("QV_proges", [] { return new products::QV_proges; });
    r.add("QV_suivilot", [] { return new products::QV_suivilot; });
    r.add("QV_proedt", [] { return new products::QV_proedt; });
    r.add("QV_nsvges", [] { return new products::QV_nsvges; });
    r.add("QV_stkedt", [] { return new products::QV_stkedt; });
    r.add("QV_stkrotedt", [] { return new products::QV_stkrotedt; });
    r.add("QV_stkindedt", [] { return new products::QV_stkindedt; });
    r.add("QV_stkindedt_sam", [] { return new products::QV_stkindedt_sam; });
    r.add("QV_stkstat", [] { return new products::QV_stkstat; });
    // Read from the inside out: create_facges() makes the window, with_line_entry() receives it,
    // and with_validation() receives that result. The registry gets what the outermost call
    // returns, so a bare new here would skip both steps.
    r.add("QV_facges", [] {
        return documents::with_validation(documents::with_line_entry(documents::create_facges()));
    });
    r.add("QV_staedt", [] { return new statistics::QV_staedt; });
    r.add("QV_reledt", [] { return new documents::QV_reledt; });
    r.add("QV_echedt", [] { return new documents::QV_echedt; });
    r.add("QV_comrep", [] { return new documents::QV_comrep; });
    r.add("QV_expedition", [] { return new documents::QV_expedition; });
    r.add("QV_visclt", [] { return new documents::QV_visclt; });
    r.add("QV_visfou", [] { return new documents::QV_visfou; });
    r.add("QV_attente", [] { return new documents::QV_attente; });
    r.add("QV_livdk", [] { return new documents::QV_livdk; });
    r.add("QV_docedt", [] { return new editions::QV_docedt; });
    // Keys carry the whole class name, prefix and suffix included: QV_docedt, ZRB_docedt and
    // QV_docedtKstr are three separate entries leading to three classes.
    r.add("ZRB_docedt", [] { return new editions::ZRB_docedt; });
    r.add("QV_docedtKstr", [] { return new editions::QV_docedtKstr; });
    r.add("QV_docCH", [] { return new editions::QV_docCH; });
    r.add("QV_docZK", [] { return new editions::QV_docZK; });
    r.add("QV_docbarre", [] { return new editions::QV_docbarre; });
    r.add("ZRB_docbarre", [] { return new editions::ZRB_docbarre; });
    r.add("QV_docbarreKstr", [] { return new editions::QV_docbarreKstr; });
    r.add("QV_MailevaDoc", [] { return new postal::QV_MailevaDoc; });
    r.add("QV_MailevaPdf", [] { return new postal::QV_MailevaPdf; });
    r.add("QV_Mailevageneration", [] { return new postal::QV_Mailevageneration; });
    r.add("QV_tambrix", [] { return new integration::QV_tambrix; });
    r.add("QV_integration", [] { return new integration::QV_integration; });
    r.add("QV_integration_grille", [] { return new integration::QV_integration_grille; });
    r.add("QV_gesfoucde", [] { return new purchasing::QV_gesfoucde; });
    r.add("QV_gesfouliv", [] { return new purchasing::QV_gesfouliv; });
    r.add("QV_gesbon", [] { return new purchasing::QV_gesbon; });
    r.add("QV_edtfou", [] { return new purchasing::QV_edtfou; });
    r.add("QV_trsfac", [] { return new accounting::QV_trsfac; });
    r.add("QV_gespose", [] { return new confirmations::QV_gespose; });
    r.add("QV_affipose", [] { return new confirmations::QV_affipose; });
    r.add("QV_affiposesuite", [] { return new confirmations::QV_affiposesuite; });
    r.add("QV_facpose", [] { return new confirmations::QV_facpose; });
    r.add("QV_cahier", [] { return new confirmations::QV_cahier; });
    r.add("QV_docpose", [] { return new confirmations::QV_docpose; });
    r.add("QV_affiposeedt", [] { return new confirmations::QV_affiposeedt; });
    // The four callbacks are set before the pointer is returned, so the caller never receives the
    // window without them. They capture neither w nor r and look up the registry when invoked:
    // open_listing asks for "QV_artedt" at that moment, so the order of the registrations does not
    // matter to them.
    r.add("QV_artges", [] {
        auto* w = new master::QV_artges;
        // The card opens its neighbours by name, like the menu.
        w->open_listing = [] { WindowRegistry::instance().open("QV_artedt"); };
        w->open_catalogue = [] { WindowRegistry::instance().open("QV_catedt"); };
        w->open_lot_followup = [] { WindowRegistry::instance().open("QV_suivilot"); };
        w->open_movements = [] { WindowRegistry::instance().open("QV_nsvges"); };
        return w;
    });

    // Takes no registry argument, unlike the lines above that go through r: the routines are
    // declared inside shell, and a new one is added there. The same holds for
    // tools::register_tool_routines below.
    shell::register_upkeep_routines();
    r.add("QV_outils", [] { return new tools::QV_outils; });
    tools::register_tool_routines();
}

}  // namespace kv::app
