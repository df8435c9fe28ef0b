// The print button (phone directory or client list) and the CSV export of the client list.
#include "master/QV_cltges.h"

#include "master/partner_export.h"
#include "master/partner_lists.h"
#include "platform/print/printer.h"
#include "platform/ui/messages.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"

namespace kv::master {

void QV_cltges::cmdimp_Click() {
    const bool directory =
        ui::ask_yes_no(QStringLiteral("Voulez-vous imprimer l'annuaire ? (si Non, edition d'une liste) "));
    bool started = false;
    try {
        choix_imprimante(this, 0);
        if (current_error().number != print::err::Cancel) {
            started = true;
            print::Printer& p = print::current_printer();
            p.setOrientation(2);
            db::Recordset rs = Db1.openRecordset(req_edition, req_edition_params);
            if (rs.eof()) {
                // An empty selection ends the run with a word rather than silently.
                ui::inform(QStringLiteral("Aucun client à imprimer"));
            } else if (directory) {
                print_phone_directory(p, rs, gv().nom_ste);
            } else {
                print_client_list(p, rs, gv().nom_ste);
            }
        }
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
    // Past the dialog (confirmed or cancelled) the document is ended and portrait set back;
    // a printer that could not even be reached is not asked again.
    if (started || current_error().number == print::err::Cancel) {
        try {
            print::Printer& p = print::current_printer();
            p.endDoc();
            p.setOrientation(1);
        } catch (const std::exception& e) {
            aff_erreur(e);
        }
    }
    close();
}

void QV_cltges::cmdexcel_Click() {
    try {
        export_partner_list(Rs1, client_export_layout());
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

}  // namespace kv::master
