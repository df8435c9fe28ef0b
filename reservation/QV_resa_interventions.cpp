// The interventions of the reservation card: the list, the intervention card, the surgeon and
// material choices, the save with its line number and planning mark, and the deletion mark.
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "reservation/QV_resa.h"
#include "reservation/resa_store.h"
#include "shell/QV_variable.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace kv::reservation {

namespace {
// Compares the first width characters of each entry with the code. Without a match the selection
// stays, which after a refill is the 999 entry; unlike follow_code(), the change of index does
// emit its signals.
void select_code(QComboBox* combo, const QString& code, int width) {
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).left(width) == code) {
            combo->setCurrentIndex(i);
            return;
        }
}
}  // namespace

// Entries read "code # name". The save takes the first three characters as the code and the name
// from position 6, so both the three-character code and the " # " separator are part of the
// contract.
void QV_resa::liste_chirurgiens() {
    Combo3->clear();
    Combo3->addItem(QStringLiteral("999 # Choisir un chirurgien"));
    for (db::Recordset r = db1_.openRecordset(
             QStringLiteral("select num_par, lib_par from strparam where cod_par = 'H' order by lib_par, rowid"));
         !r.eof(); r.moveNext())
        Combo3->addItem(r.text("num_par") + QStringLiteral(" # ") + r.text("lib_par"));
    Combo3->setCurrentIndex(0);
}

// The choices are the material lines of this reservation, keyed by line number rather than by
// reference. They are read again whenever the intervention card opens, so lines added or removed
// since then are taken into account.
void QV_resa::liste_materiels_int() {
    QStringList entries = {QStringLiteral("999 # Choisir un materiel")};
    for (db::Recordset r = db2_.openRecordset(
             QStringLiteral("select mat_resa_lig, mat_resa_ref from strmateriel where mat_resa_num = ? "
                            "order by mat_resa_lig"),
             {resa_number(xresa_no_)});
         !r.eof(); r.moveNext())
        entries << r.text("mat_resa_lig") + QStringLiteral(" # ") + r.text("mat_resa_ref");
    for (QComboBox* c : matCombos) {
        c->clear();
        c->addItems(entries);
        c->setCurrentIndex(0);
    }
}

// The add flag set here sends cmdvalide_int_Click() to add_intervention() instead of changing the
// line last opened.
void QV_resa::Cmdajout_int_Click() {
    gv().aig_ajout_clt = -1;
    gv().aig_modif_clt = 0;
    liste_chirurgiens();
    liste_materiels_int();
    txtchr_num->clear();
    txtchr_nom->clear();
    Mskdate_int->setText(QString());
    Frame5->hide();
    Frame6->show();
    Mskdate_int->setFocus();
}

void QV_resa::DBGrid3_DblClick() {
    if (DBGrid3->currentRecord() < 0) return;
    show_intervention(DBGrid3->currentText(QStringLiteral("int_resa_lig")));
}

// Takes the line number as an argument instead of reading the grid, so the save can call it again
// after load_lines() has moved the current row. The boxes are cleared first, so a line that is
// gone leaves no values of another one behind.
void QV_resa::show_intervention(const QString& lig) {
    liste_chirurgiens();
    liste_materiels_int();
    txtchr_num->clear();
    txtchr_nom->clear();
    Mskdate_int->setText(QString());
    // Kept for the save, which changes the line named here and not the grid's current one.
    xresa_lig_ = lig;
    db::Recordset i = db2_.openRecordset(
        QStringLiteral("select * from strintervention where int_resa_num = ? and int_resa_lig = ?"),
        {resa_number(xresa_no_), xresa_lig_});
    if (i.eof()) {
        ui::inform(QStringLiteral("un problème est survenu ..Veuillez refaire cette opération"));
        load_lines();
        Frame4->show();
        return;
    }
    // The state of the line as it was read; change_intervention() receives it to notice that
    // another desk has saved the line meanwhile.
    intervention_card_ = intervention_card(i);
    txtchr_num->setText(i.text("int_resa_chirurgien"));
    txtchr_nom->setText(i.text("int_resa_chirurgien_nom"));
    Mskdate_int->setText(i.text("int_resa_date"));
    select_code(Combo3, txtchr_num->text(), 3);
    for (int s = 0; s < 5; ++s) {
        const QString m = i.text(QStringLiteral("int_resa_mat%1").arg(s + 1));
        if (!m.isEmpty()) select_code(matCombos[s], m, 3);
    }
    Frame5->hide();
    Frame6->show();
    // Set only once the line has been found and shown, so from here on the save changes it.
    gv().aig_ajout_clt = 0;
    gv().aig_modif_clt = -1;
}

// Puts this slot back to "no material" if another slot already holds the same line; 999 may repeat
// freely. With "003" in slots 0 and 2, leaving slot 2 resets slot 2. When the save runs the check
// from slot 0 upwards, slot 0 is reset first and slot 2 keeps the line.
void QV_resa::material_LostFocus(int slot) {
    QComboBox* c = matCombos[static_cast<size_t>(slot)];
    const QString code = c->currentText().left(3);
    if (code == QLatin1String("999")) return;
    for (int o = 0; o < 5; ++o)
        if (o != slot && matCombos[static_cast<size_t>(o)]->currentText().left(3) == code) {
            c->setCurrentIndex(0);
            return;
        }
}

void QV_resa::cmdannule_int_Click() {
    Frame6->hide();
    Frame5->show();
    DBGrid3->show();
}

void QV_resa::cmdvalide_int_Click() {
    if (Combo3->currentText().left(3) == QLatin1String("999") || Combo3->currentIndex() < 0) {
        ui::inform(QStringLiteral(" Veuillez sélectionner un chirurgien"));
        return;
    }
    if (!Mskdate_int->isValidDate()) {
        if (!Mskdate_int->isEmpty()) Mskdate_int->setText(QString());
        ui::inform(QStringLiteral(" Veuillez saisir une date"));
        return;
    }
    // The leave rule of the last choice may not have run: a line chosen twice is kept once.
    for (int s = 0; s < 5; ++s) material_LostFocus(s);
    InterventionEntry e;
    e.date = Mskdate_int->text();
    e.surgeonCode = Combo3->currentText().left(3);
    // Three characters of code and three of " # " come before the name: "012 # X" gives "X".
    e.surgeonName = Combo3->currentText().mid(6);
    for (int s = 0; s < 5; ++s) {
        const QString t = matCombos[static_cast<size_t>(s)]->currentText();
        if (t.left(3) != QLatin1String("999")) e.mats[static_cast<size_t>(s)] = t.left(3);
    }
    if (gv().aig_ajout_clt == -1) {
        try {
            add_intervention(db2_, xresa_no_, e);
        } catch (const data::CardChanged& refused) {
            // The reservation was deleted at another desk: the intervention is not written.
            ui::inform(refused.text());
            cmdannule_int_Click();
            retour_liste();
            return;
        }
    } else {
        // The change ends in one of three ways: written, refused by CardChanged because of another
        // desk, or false, in which case nothing more is done with the entry and the lines are
        // loaded again through maj_dispo().
        bool changed = false;
        try {
            changed = change_intervention(db2_, xresa_no_, xresa_lig_, e, &intervention_card_);
        } catch (const data::CardChanged& refused) {
            ui::inform(refused.text());
            if (refused.state() == data::LoadedCard::State::Removed) {
                cmdannule_int_Click();
                retour_liste();  // the reservation itself was deleted meanwhile
                return;
            }
            // Another desk saved it since it was shown: shown again as it is stored.
            load_lines();
            // Besides the boxes this renews intervention_card_, so the next save is compared with
            // the row as it now stands. What the operator had typed is replaced.
            show_intervention(xresa_lig_);
            return;
        }
        if (!changed) {
            ui::inform(QStringLiteral("un problème est survenu .. Refaire votre opération"));
            maj_dispo();
            return;
        }
    }
    // The pick-up comes after the intervention; it is stored by the next save of the card.
    const qlonglong pickup = mskretour_date->isEmpty() ? 0 : date_key(mskretour_date->text()).toLongLong();
    // An empty pick-up counts as 0 and therefore also gets the day after. For an intervention on
    // the 12th, a pick-up on the 12th moves to the 13th, while one on the 14th stays.
    if (pickup <= date_key(e.date).toLongLong()) mskretour_date->setText(day_after(e.date));
    Frame6->hide();
    load_lines();
    Frame4->show();
    Frame5->show();
    DBGrid3->show();
    Frame8->show();
    DBGrid4->show();
    gv().aig_ajout_clt = -1;
    gv().aig_modif_clt = 0;
}

// Looks for the line in the table before asking, since the grid may still show one that another
// desk has removed. The lines are loaded again on every path, including a "no" to the question.
void QV_resa::Cmdsup_int_Click() {
    const QString lig = DBGrid3->currentText(QStringLiteral("int_resa_lig"));
    const bool found =
        !lig.isEmpty() &&
        db2_.scalar(QStringLiteral("select 1 from strintervention where int_resa_num = ? and int_resa_lig = ?"),
                    {resa_number(xresa_no_), lig})
            .isValid();
    if (!found) {
        ui::inform(QStringLiteral("Veuillez refaire la suppression."));
    } else if (ui::ask_yes_no(QStringLiteral("Etes-vous sûr de vouloir supprimer cette réservation ? "))) {
        delete_intervention(db2_, xresa_no_, lig);
        // Must follow the deletion, so that the pick-up date is worked out without the deleted
        // intervention.
        mskretour_date->setText(pickup_after_interventions(db2_, xresa_no_));
        cmdannule->hide();
    }
    load_lines();
    DBGrid3->show();
    Frame4->show();
}

}  // namespace kv::reservation
