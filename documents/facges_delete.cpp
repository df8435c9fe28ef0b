// Withdrawal of a proforma or a client order: its lines are deleted, its header stays with
// the status "T" (its number stays taken), then it is printed.
#include "documents/QV_facges.h"
#include "data/entries_in_progress.h"
#include "documents/doc_kinds.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "shell/desk_entry.h"
#include "shell/QV_variable.h"

#include <QLineEdit>

namespace kv::documents {

void QV_facges::CmdSupprime_Click() {
    try {
        const DocKind* k = kind();
        // Checked here as well as by the row activation: only proformas and client orders,
        // only with the right to delete documents.
        if (gv().droit_supp_doc != QLatin1String("O") || !k || !(k->is("DEV") || k->is("CDE"))) {
            ui::inform(QStringLiteral("Vous n'avez pas l'habilitation pour supprimer ce document."));
            return;
        }
        QString number;
        if (!Db2.isOpen() || !current_row(&number) || !reachable(number)) return;
        // A document a live desk still types is withdrawn once its entry there is done.
        const auto held_at = [&] { return entry_held_at_another_desk({k->code, number}); };
        const auto tell_held = [](const data::EntryInProgress& held) {
            const DocumentNoun noun = document_noun(held.kind);
            ui::default_pointer();
            ui::inform(data::entry_held_text(held, noun) +
                       QStringLiteral(" : %1 ne peut pas être supprimé%2 tant que sa saisie n'y est pas terminée.")
                           .arg(noun.agreed(QStringLiteral("elle"), QStringLiteral("il")),
                                noun.agreed(QStringLiteral("e"), QString())));
        };
        if (const auto held = held_at()) {
            tell_held(*held);
            return;
        }
        txtno->setText(number);
        Data3.set(Db2, QStringLiteral("select * from ") + k->header_table + QStringLiteral(" where fac_no = ? order by rowid"),
                  {number});
        Data3.refresh();
        Rs3 = Data3.recordset;
        if (!ui::ask_yes_no(QStringLiteral("êtes-vous sûr de vouloir supprimer ce document n° ") + number +
                            QStringLiteral(" ?"))) {
            Rs3.close();
            Rs3 = {};
            charge_liste_doc();
            return;
        }
        // The mark and the deletion of the lines are one write: never a "T" header that
        // keeps its lines.
        int removed = 0;
        std::optional<data::EntryInProgress> held;
        db::in_transaction(Db2, [&] {
            // Asked again with the write: a desk may have opened it while the question was shown.
            if ((held = data::entry_held_elsewhere(gv().chemin_app, {k->code, number}))) return;
            Db2.execute(QStringLiteral("update ") + k->header_table + QStringLiteral(" set fac_cpt = 'T' where fac_no = ?"),
                        {number});
            removed = Db2.execute(QStringLiteral("delete from ") + k->line_table +
                                      QStringLiteral(" where fac_no = ? and fac_lg <> '000'"),
                                  {number});
        });
        if (held) {
            tell_held(*held);
            Rs3.close();
            Rs3 = {};
            charge_liste_doc();
            return;
        }
        if (removed == 0) ui::inform(QStringLiteral("Ce document n'a plus de ligne"));
        // The list shows the withdrawn document alone, which the print hand-off prints.
        Data4.set(Db2, QStringLiteral("select * from ") + k->line_table + QStringLiteral(" where fac_no = ? and fac_lg <> '000'"),
                  {number});
        Data4.refresh();
        Data3.refresh();
        Rs3 = Data3.recordset;
        Rs4 = Data4.recordset;
        ui::default_pointer();
        ui::inform(QStringLiteral("impression du document"));
        cmdedit_Click();
        charge_liste_doc();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

}  // namespace kv::documents
