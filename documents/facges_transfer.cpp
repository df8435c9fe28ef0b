// The depot transfer of a transfer note: the note of the current list row is moved on by a new
// transfer note whose exit depot is the depot of its client. The exit-depot check of the
// header, and the way back to the list after an abandoned header.
#include "documents/QV_facges.h"
#include "data/entries_in_progress.h"
#include "documents/facges_header_rules.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "shell/desk_entry.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

namespace kv::documents {

void QV_facges::transfert_depot() {
    if (kind() && kind()->is("CDE")) {
        if (genere_cde_fou) genere_cde_fou();
        return;
    }
    if (!kind() || !kind()->is("BTR")) return;
    QString number;
    if (!current_row(&number)) return;
    txtno->setText(number);
    txtno_bl_trs->setText(number);
    Data3.set(Db2, QStringLiteral("select * from %1 where fac_no = ?").arg(kind()->header_table),
              {number});
    Data3.refresh();
    Rs3 = Data3.recordset;

    const auto refuse = [this] {
        pointeur_cmdtransfert = QStringLiteral("N");
        charge_liste_doc();
    };
    if (Rs3.eof()) return refuse();
    if (Rs3.text(QStringLiteral("fac_cpt")) == QLatin1String("T")) {
        ui::inform(QStringLiteral("Ce document ne peut pas être transféré ...il est transféré/facturé"));
        return refuse();
    }
    // A note a live desk still types is moved on once its entry there is done.
    if (const auto held = entry_held_at_another_desk({data::entry_kinds::transferNote, number})) {
        ui::inform(data::entry_held_text(*held) +
                   QStringLiteral(" : il ne peut pas être transféré tant que sa saisie n'y est pas terminée."));
        return refuse();
    }
    txtclt_bl_trs->setText(Rs3.text(QStringLiteral("fac_clt")));
    if (!ui::ask_yes_no(QStringLiteral("êtes-vous sûr de vouloir transférer le Bon Transfert n° ") +
                        number + QStringLiteral(" ?")))
        return refuse();

    const auto client = find_client(Db1, txtclt_bl_trs->text(), header_zone_limit());
    if (!client) {
        ui::inform(QStringLiteral("Ce client : ") + txtclt_bl_trs->text() +
                   QStringLiteral("n'existe plus.. Transfert impossible"));
        return refuse();
    }
    pointeur_cmdtransfert = QStringLiteral("O");
    txtdep_bl_trs->setText(client->value(QStringLiteral("clt_dep")).toString());
    x_clt_zone_depart = client->value(QStringLiteral("clt_zone")).toString();
    Option1_[txtdep_bl_trs->text() == QLatin1String("001") ? 2 : 1]->setChecked(true);
    // The source note is marked transferred when the new note is written, in the same
    // transaction (controle_entete): abandoning the new note leaves it as it is.
    nouveau_document();
}

// The exit depot of a transfer note chosen on the header tab: its zone, or the refusal of a
// depot that no client in the user's reach holds.
void QV_facges::Combo7_LostFocus() {
    if (selected_tab() != 0) return;
    const QString depot = exit_depot();
    if (x_distri == QLatin1String("O")) txtdep->setText(depot);
    QString zone;
    if (exit_depot_reachable(&zone)) {
        if (gv().droit_zone == QLatin1String("N")) return;
        x_clt_zone_depart = zone;
        if (depot == QLatin1String("001")) return;
        x_clt_zone_arrivee = x_clt_zone;
        x_clt_zone = zone;
        return;
    }
    refuse_depot(depot);
    ui::inform(gv().aig_ajout == -1 ? QStringLiteral("Création non effectuée")
                                    : QStringLiteral("Modification non effectuée"));
    Frame100->hide();
    charge_liste_doc();
}

bool QV_facges::exit_depot_reachable(QString* zone) const {
    if (gv().droit_zone == QLatin1String("N")) return true;
    const QString depot = exit_depot();
    if (depot == QLatin1String("001")) {
        if (zone) *zone = QStringLiteral("000");
        return true;
    }
    const auto clients = clients_of_depot(Db1, depot, header_zone_limit());
    if (clients.empty()) return false;
    if (zone) *zone = clients.front().value(QStringLiteral("clt_zone")).toString();
    return true;
}

void QV_facges::retour_liste() {
    Frame1->hide();
    Frame9->hide();
    Frame100->hide();
    DBGrid3->show();
    DBGrid4->show();
    gv().aig_modif = 0;
    gv().aig_ajout = 0;
    Option100_[0]->setChecked(true);
    Option100_[1]->setEnabled(true);
    Option100_[2]->setEnabled(true);
    charge_liste_doc();
}

}  // namespace kv::documents
