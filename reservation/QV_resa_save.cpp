// The save of the reservation card: the checks, the number of a new reservation taken from the
// "RES" counter of the user inside the transaction that writes it, the update of a stored one.
#include "data/numbering.h"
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

// Gathers the boxes as they stand, without checking them; cmdvalide_Click corrects the dates and
// the hour beforehand and passes the result to header_refusal.
ResaHeader QV_resa::card_header() const {
    ResaHeader h;
    // A blank number becomes 999999, as for the delivery place below; any other text is kept
    // untrimmed.
    h.num_clt = txtcde->text().trimmed().isEmpty() ? QStringLiteral("999999") : txtcde->text();
    h.nom_clt = txtnom->text();
    h.nom_emetteur = txtnom_emet->text();
    h.date = Mskdate->text();
    h.liv_date = mskliv_date->text();
    h.liv_heure = hour_text();
    h.liv_lieu_num = txtliv_lieu_num->text().trimmed().isEmpty() ? QStringLiteral("999999") : txtliv_lieu_num->text();
    h.liv_lieu_nom = txtliv_lieu_nom->text();
    for (int i = 0; i < 5; ++i) h.liv_lieu_ad[i] = txtliv_lieu_ad[i]->text();
    h.retour_date = mskretour_date->text();
    h.retour_lieu_nom = txtretour_lieu_nom->text();
    for (int i = 0; i < 5; ++i) h.retour_lieu_ad[i] = txtretour_lieu_ad[i]->text();
    return h;
}

data::NumberRequest QV_resa::counter_request() const {
    return number_request(gv().chemin_data, scope_from_context());
}

// Runs a write that needs a new number. An empty result means a numbering error that the user has
// already been told about; any other exception is passed on to the caller.
std::optional<QString> QV_resa::numbered(const std::function<QString(const data::NumberRequest&)>& write) {
    QString no;
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        no = write(counter_request());
        QApplication::restoreOverrideCursor();
    } catch (const data::NumberingError& e) {
        // Qt stacks override cursors, so each exit path restores exactly once, and here before the
        // message opens so that it does not appear under the busy pointer.
        QApplication::restoreOverrideCursor();
        ui::inform(e.text());
        // Only a missing counter abandons the entry; after another numbering error the card is
        // left as it is.
        if (e.reason() == data::NumberingError::Reason::MissingCounter) {
            ui::inform(QStringLiteral("Opération abandonnée"));
            cmdannule_Click();
        }
        return std::nullopt;
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    return no;
}

void QV_resa::cmdvalide_Click() {
    // isVisibleTo ignores whether the window itself is on screen and tests only whether the frame
    // is shown within it. An entry still open in either frame blocks the save.
    if (Frame6->isVisibleTo(this) || Frame7->isVisibleTo(this)) {
        ui::inform(QStringLiteral("veuillez terminer votre saisir d'intervention"));
        return;
    }
    // The boxes' own leave rules may not have run (a click straight on the button).
    for (ui::DateEdit* d : {Mskdate, mskliv_date, mskretour_date})
        if (!d->isEmpty() && !d->isValidDate()) d->setText(QString());
    check_hour();
    // Read after the corrections above, so that header_refusal judges an invalid date as an empty
    // one.
    const ResaHeader h = card_header();
    const QString refusal = header_refusal(h);
    if (!refusal.isEmpty()) {
        ui::inform(refusal);
        return;
    }
    if (gv().aig_ajout == -1) {
        const std::optional<QString> no =
            numbered([&](const data::NumberRequest& counter) { return create_reservation(db2_, counter, h); });
        // The message has been given in numbered, and xresa_no_ keeps its earlier value.
        if (!no) return;
        xresa_no_ = *no;
        // Read back from the database so that card_ matches the row just written;
        // update_reservation uses it to detect a save from another desk.
        card_ = header_card(db2_, xresa_no_);
        Frame1->setTitle(QStringLiteral("Fiche de la réservation -- N° ") + xresa_no_);
        // A new reservation stays on view after its save, whereas a stored one ends with
        // cmdannule_Click.
        show_card(true);
        cmdannule->hide();
        return;
    }
    UpdateResult saved = UpdateResult::Saved;
    try {
        saved = update_reservation(db2_, xresa_no_, h, &card_);
    } catch (const data::CardChanged& e) {
        // Another desk saved it since it was shown: shown again as it is stored.
        ui::inform(e.text());
        show_reservation();
        return;
    }
    // Only Saved reaches the roll-up below. Missing leaves the card on view, while Deleted goes
    // back to the list.
    switch (saved) {
    case UpdateResult::Missing:
        ui::inform(QStringLiteral("Un problème est intervenu.. veuillez supprimer cette réseravation et la récréer "));
        return;
    case UpdateResult::Deleted:
        ui::inform(QStringLiteral("Cette réservation a été supprimée sur un autre poste : elle n'est pas "
                                  "enregistrée."));
        retour_liste();
        return;
    case UpdateResult::Saved:
        break;
    }
    maj_dispo();
    cmdannule_Click();
}

}  // namespace kv::reservation
