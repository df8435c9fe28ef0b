// The lot follow-up window: the double click on a row, the status change and the derogation
// change, with their cancels.
#include "products/QV_suivilot.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "products/suivilot_derog.h"
#include "products/suivilot_list.h"
#include "products/suivilot_status.h"
#include "shell/QV_variable.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace kv::products {

namespace {
const QString kNoRight = QStringLiteral("vous n'êtes pas habilité pour modifier le statut d'un lot");
}

// Tells the user as well as the caller, so callers show no message of their own. Only the exact
// value "N" refuses.
bool QV_suivilot::rightRefused() {
    if (gv().droit_lot != QStringLiteral("N")) return false;
    ui::inform(kNoRight);
    return true;
}

void QV_suivilot::rowActivated(int row) {
    // rowText reads the current record, so this must precede each use of it below.
    DBGrid1->setCurrentRecord(row);
    if (ui::ask_yes_no(QStringLiteral("Visu de la composition de ce lot ? (si NON --> modif du statut)"))) {
        affiche_composition();
        return;
    }
    // Copied before visu is called, because that call rebinds the list and moves the current
    // record.
    const QString arrival = rowText(3);
    const QString quantity = rowText(5);
    selref->setText(rowText(0));
    sellot->setText(rowText(1));
    selqte->setText(quantity);
    selchrono->setText(rowText(9));
    visu();

    if (!rightRefused()) {
        if (ui::ask_yes_no(QStringLiteral("Voulez-vous changer le statut de ce lot? "))) {
            charge_statuts_lot();
            txtdep_dep->setText(arrival);
            txtqte->setText(quantity);
            try {
                const auto step = current_step(Db1, selref->text(), sellot->text(), selchrono->text());
                if (step) {
                    // The step just read replaces the row's values: change_lot_status compares
                    // status and quantity with the stored step and refuses any difference.
                    txtdep_dep->setText(step->arrival);
                    x_qte = QString::number(step->quantity);
                    txtqte->setText(x_qte);
                    Frame2->show();
                } else {
                    ui::inform(QStringLiteral("un problème est surbenu, ce changement de statut n'est pas enregistré "));
                    Frame2->hide();
                }
            } catch (const std::exception& e) {
                aff_erreur(e);
            }
            // Leaves selchrono filled on purpose: valideSuivi needs it as part of the step's key.
            return;
        }
        if (ui::ask_yes_no(QStringLiteral("Voulez-vous changer le N° de ce dérogation de ce lot? "))) {
            ouvre_derogation();
            return;
        }
    }
    // Reached when the right is missing or both questions are answered no: the sub-lot criterion
    // is dropped and the wider list comes back.
    selchrono->clear();
    visu();
}

void QV_suivilot::valideSuivi() {
    // The right is checked here too: the frame is not the only way to this handler.
    if (rightRefused()) {
        abandonSuivi();
        return;
    }
    // Brings the code box up to date with the combo before it is read.
    comboToCode();
    StatusChange c;
    c.ref = selref->text();
    c.lot = sellot->text();
    c.chrono = selchrono->text();
    c.from = txtdep_dep->text();
    c.to = txtdep_arr->text();
    c.quantity = txtqte->text();
    // The quantity read when the frame opened, not the typed one, so that a change made elsewhere
    // since then is noticed.
    c.stepQuantity = leading_number(x_qte);
    c.user = gv().user_abr;
    ui::busy_pointer();
    StatusResult r;
    try {
        r = change_lot_status(Db1, c);
    } catch (const std::exception& e) {
        // Nothing was written: the change is one transaction.
        aff_erreur(e);
        return;
    }
    ui::default_pointer();
    if (!r.ok) {
        ui::inform(r.message);
        // A typing mistake keeps the frame open for correction; after other refusals its values no
        // longer serve.
        if (!r.keepFrame) Frame2->hide();
        return;
    }
    x_qte = QString::number(r.stepQuantity);
    Frame2->hide();
    // Cleared before visu, which would otherwise still list just the old sub-lot.
    selchrono->clear();
    selqte->setText(QStringLiteral("0"));
    visu();
}

void QV_suivilot::abandonSuivi() {
    selchrono->clear();
    selqte->setText(QStringLiteral("0"));
    visu();
    Frame2->hide();
}

// Writes nothing; the row stays current in the list, where valideDero reads its key.
void QV_suivilot::ouvre_derogation() {
    Frame3->show();
    txtdero->clear();
}

void QV_suivilot::valideDero() {
    if (rightRefused()) {
        abandonDero();
        return;
    }
    try {
        // The step is found by its key: reference, lot and sub-lot of the row, current state.
        if (!change_derogation(Db1, rowText(0), rowText(1), rowText(9), txtdero->text()))
            ui::inform(QStringLiteral("un problème est survenu, veuillez recommencer"));
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
    // Runs after success and failure alike: the frame closes and the list is read again, so a
    // retry starts from the row.
    abandonDero();
}

void QV_suivilot::abandonDero() {
    Frame3->hide();
    selchrono->clear();
    selqte->setText(QStringLiteral("0"));
    visu();
}

}  // namespace kv::products
