// The validation of the client card: checks in a fixed order, then the write of the row.
#include "master/QV_cltges.h"

#include "master/cltges_units.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QComboBox>
#include <QLineEdit>

namespace kv::master {

// A profile restricted to a zone creates clients of that zone only, and cannot take a
// client out of it (checked here, not only by locking the zone box).
QString QV_cltges::profileRefusal(const db::Recordset* stored) const {
    const QString own = gv().zone_profil;
    if (own.isEmpty() || own == QLatin1String("X")) return {};
    const QString zone = txtzone->text();
    if (!stored) {
        if (zone != own)
            return QStringLiteral("Votre profil est limité à la zone %1 : le client doit être créé dans cette zone.").arg(own);
        return {};
    }
    const QVariant old = stored->value(QStringLiteral("clt_zone"));
    if (!old.isNull() && zone.toUpper() != old.toString())
        return QStringLiteral("Votre profil est limité à la zone %1 : vous ne pouvez pas changer la zone de ce client.").arg(own);
    return {};
}

bool QV_cltges::changed_elsewhere(data::LoadedCard::State state) {
    if (state == data::LoadedCard::State::Unchanged) return false;
    ui::default_pointer();
    ui::inform(card_.text(state));
    db::Recordset rs = Db1.openRecordset(QStringLiteral("select * from strclient where clt_cod = ? order by rowid"),
                                         {Txtcod->text()});
    if (state == data::LoadedCard::State::Removed || rs.eof() || rs.text("clt_resp") == kDeletedMark) {
        cmdannule_Click();
        return true;
    }
    card_ = client_card(rs);
    lit_client(rs);
    return true;
}

void QV_cltges::cmdvalide_Click() {
    const GlobalContext& g = gv();
    // Zone codes are upper case: a zone typed in lower case is that zone, for every check.
    txtzone->setText(txtzone->text().toUpper());
    // A depot is three digits: "1" is the depot "001", never a depot of its own.
    if (const QString depot = padded_depot(Txtcdsf->text()); depot != Txtcdsf->text()) {
        Txtcdsf->setText(depot);
        cherche_dep();
    }
    if (Txtcod->text().isEmpty()) {
        ui::inform(QStringLiteral(" N° Client obligatoire"));
        Txtcod->setFocus();
        return;
    }
    if (txtnom->text().isEmpty()) {
        ui::inform(QStringLiteral(" Nom obligatoire"));
        txtnom->setFocus();
        return;
    }
    if (g.droit_zone == QLatin1String("O") && txtzone->text() == QLatin1String("000")) {
        ui::inform(QStringLiteral("la zone commerciale est obligatoire"));
        return;
    }
    // A card loaded before another desk saved this client would put back every field that desk
    // changed, and offer its zone or depot back as a change of this card: refused before any
    // check or question that reads the stored row.
    try {
        // A client removed meanwhile is said by the look-up below, as it always was.
        if (g.aig_modif_clt == -1) {
            const data::LoadedCard::State state = card_.state(Db1);
            if (state == data::LoadedCard::State::Changed && changed_elsewhere(state)) return;
        }
    } catch (const std::exception& e) {
        aff_erreur(e);
        return;
    }
    // The depot is a depot of the list, never the main or the returned stock (the company's: a
    // client's consigned units are never counted nor moved through them), nor another client's
    // own depot. A depot the client already holds is kept as it is.
    try {
        std::optional<QString> storedDepot;
        if (g.aig_modif_clt == -1) {
            const QVariant v = Db1.scalar(QStringLiteral("select clt_dep from strclient where clt_cod = ? order by rowid"),
                                          {Txtcod->text()});
            if (!v.isNull()) storedDepot = v.toString();
        }
        if (const QString refusal = depot_refusal(Db1, g.chemin_data, Txtcdsf->text(), storedDepot, Txtcod->text()); !refusal.isEmpty()) {
            ui::inform(refusal);
            Txtcdsf->setFocus();
            return;
        }
    } catch (const std::exception& e) {
        aff_erreur(e);
        return;
    }
    for (const Picker* p : {&pRglt_, &pFam_, &pDep_, &pRep_, &pRem_, &pZone_}) {
        if (p->combo->currentText().left(7) == QLatin1String("Inconnu")) {
            ui::inform(QStringLiteral("des codes sont inconnus, validation impossible"));
            return;
        }
    }
    const bool adding = g.aig_ajout_clt == -1;
    const bool modifying = g.aig_modif_clt == -1;
    try {
        if (adding) {
            QString refusal = profileRefusal(nullptr);
            // A new client's zone must be a zone of the list (or none).
            if (refusal.isEmpty() && !data::zone_usable(Db1, txtzone->text()))
                refusal = QStringLiteral("La zone commerciale \"%1\" n'est pas une zone de la liste des zones : "
                                         "validation impossible.").arg(txtzone->text());
            if (!refusal.isEmpty()) {
                ui::inform(refusal);
                return;
            }
        }
        ui::busy_pointer();
        db::Recordset stored = Db1.openRecordset(
            QStringLiteral("select * from strclient where clt_cod = ? order by rowid"), {Txtcod->text()});
        if (adding && !stored.eof()) {
            ui::inform(QStringLiteral("Ce code existe déjà"));
            cmdannule_Click();
            return;
        }
        Change change;
        if (modifying) {
            if (stored.eof()) {
                ui::inform(QStringLiteral("Ce code n'existe pas"));
                cmdannule_Click();
                return;
            }
            if (const QString refusal = change_refusal(stored); !refusal.isEmpty()) {
                ui::default_pointer();
                ui::inform(refusal);
                return;
            }
            if (!confirm_change(stored, change)) return;
        }
        const ClientRow row = ecrit_client();
        if (adding) {
            try {
                add_client(Db1, row);
            } catch (const db::DbError& e) {
                // Taken by another workstation since the check above.
                if (e.number() != db::err::DuplicateKey) throw;
                ui::default_pointer();
                ui::inform(QStringLiteral("Ce code existe déjà"));
                cmdannule_Click();
                return;
            }
        } else if (!change.zone && !change.depot) {
            // The row alone: written in the transaction that checks it is still the one loaded.
            try {
                update_client(Db1, row, &card_);
            } catch (const data::CardChanged& refused) {
                changed_elsewhere(refused.state());
                return;
            } catch (const std::exception& e) {
                ui::default_pointer();
                aff_erreur(e);
                ui::inform(QStringLiteral("Modification incomplète : La fiche du client n'a pas été modifiée. Validez à "
                                          "nouveau la fiche pour terminer."));
                return;
            }
        } else {
            // The questions took their time: the card is checked again before anything moves.
            if (changed_elsewhere(card_.state(Db1))) return;
            if (!carry_over_and_write(change, row)) {
                ui::default_pointer();
                return;
            }
        }
        cmdannule_Click();
    } catch (const std::exception& e) {
        ui::default_pointer();
        aff_erreur(e);
    }
}

}  // namespace kv::master
