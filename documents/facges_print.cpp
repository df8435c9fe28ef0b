// The print hand-off: the document of the current list row becomes the print range of the
// global context, in print mode "EDT", and the edition chosen from the kind and the company
// is opened by name. The edition hides this window while it runs and shows it again.
#include "documents/QV_facges.h"
#include "documents/facges_rules.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"

namespace kv::documents {

void QV_facges::cmdedit_Click() {
    auto& g = gv();
    QString number;
    if (!current_row(&number)) {
        ui::inform(QStringLiteral("Aucun document n'est sélectionné dans la liste."));
        return;
    }
    if (!reachable(number)) return;
    g.num_doc = number;
    g.num_deb = number;
    g.num_fin = number;
    g.mode_edt = QStringLiteral("EDT");
    const QString rules = kind() ? kind()->rules : xtypdoc;
    const bool barcode = facges::needs_barcode_question(rules, g.cod_ste) &&
                         ui::ask_yes_no(QStringLiteral("Edition Code Barre? "));
    const QString edition = facges::edition_for(rules, g.cod_ste, g.nom_ste, barcode);
    WindowRegistry::instance().open(edition);
    const bool group = rules == QLatin1String("LIV") || rules == QLatin1String("FAC") ||
                       rules == QLatin1String("FAH") || rules == QLatin1String("LIH");
    if (g.cod_ste == QLatin1String("QX") && !group && !g.num_orig.isEmpty()) {
        // The placement confirmation that handed the document over comes back with the edition.
        close_accepted_ = true;
        g.cre_auto.clear();
        close();
    }
}

}  // namespace kv::documents
