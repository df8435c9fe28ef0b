// A modification that changes the client's depot or zone: the confirmation before anything is
// written, then the relabel and the move of the client's units and confirmations with the
// client row, in one transaction over every file they touch.
#include "master/QV_cltges.h"

#include "data/client_units.h"
#include "master/cltges_units.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"
#include "shell/desk_entry.h"

#include <QFileInfo>
#include <QLineEdit>

namespace kv::master {

namespace {

// The stored value, or nothing when it is NULL (a NULL counts as unchanged).
std::optional<QString> stored_text(const db::Recordset& rs, const char* field) {
    const QVariant v = rs.value(QString::fromLatin1(field));
    if (v.isNull()) return std::nullopt;
    return v.toString();
}

}  // namespace

QString QV_cltges::change_refusal(const db::Recordset& stored) const {
    if (QString refusal = profileRefusal(&stored); !refusal.isEmpty()) return refusal;
    // A document of the client that another desk has in entry or open for change stays where
    // it is, and the client with it: asked before any question.
    const auto storedDepot = stored_text(stored, "clt_dep");
    const auto storedZone = stored_text(stored, "clt_zone");
    if ((storedDepot && Txtcdsf->text().toUpper() != *storedDepot) || (storedZone && txtzone->text().toUpper() != *storedZone)) {
        const QString code = stored.text("clt_cod");
        // Another workstation's record may be ended by an administrator: the move then goes on.
        if (const auto held = data::ClientDocumentsHeld(gv().chemin_app, Db1, gv().chemin_data).of(code))
            offer_to_end_records({*held});
        if (QString refusal = data::held_client_move_refusal(gv().chemin_app, Db1, gv().chemin_data, code); !refusal.isEmpty())
            return refusal + QStringLiteral(" La fiche du client n'a pas été modifiée.");
    }
    if (storedDepot) {
        if (QString refusal = depot_emptying_refusal(Db1, gv().chemin_data, stored.text("clt_cod"), *storedDepot,
                                                     Txtcdsf->text().toUpper());
            !refusal.isEmpty())
            return refusal;
    }
    const auto& oldZone = storedZone;
    const QString zone = txtzone->text();
    if (!oldZone || zone.toUpper() == *oldZone) return {};
    if (QString refusal = zone_change_refusal(Db1, gv().chemin_data, *oldZone, zone); !refusal.isEmpty()) return refusal;
    // The client's confirmations awaiting invoicing go with it under their numbers: a number
    // the new zone's file holds already names another confirmation there.
    const QString from = oldZone->isEmpty() ? data::kNoZone : *oldZone;
    const QString to = data::zone_confirmations_path(Db1, gv().chemin_data, zone.toUpper());
    const QStringList taken = data::confirmation_numbers_taken(
        Db1, data::zone_confirmations_path(Db1, gv().chemin_data, from), to, stored.text("clt_cod"));
    if (taken.isEmpty()) return {};
    return QStringLiteral("La base %1 contient déjà une confirmation sous le numéro %2 : les confirmations de pose non "
                          "facturées de ce client ne peuvent pas l'y suivre, la zone commerciale n'est pas modifiée.")
        .arg(QFileInfo(to).fileName(), taken.join(QStringLiteral(", ")));
}

bool QV_cltges::confirm_change(const db::Recordset& stored, Change& change) {
    const auto abandon = [this] {
        ui::default_pointer();
        ui::inform(QStringLiteral("Modification abandonnée..."));
        cmdannule_Click();
        return false;
    };
    const auto oldZone = stored_text(stored, "clt_zone");
    const auto oldDepot = stored_text(stored, "clt_dep");
    change.newZone = txtzone->text().toUpper();
    change.newDepot = Txtcdsf->text().toUpper();
    change.oldDepot = oldDepot.value_or(QString());
    if (oldZone && change.newZone != *oldZone) {
        if (!ui::ask_yes_no(QStringLiteral("Etes-vous sûr de vouloir modifier la zone commerciale de ce client "
                                           "(ancienne zone : ") + *oldZone + QStringLiteral(") ? ")))
            return abandon();
        x_anc_zone = *oldZone;
        change.oldZone = *oldZone;
        change.zone = true;
    }
    if (oldDepot && change.newDepot != *oldDepot) {
        if (!ui::ask_yes_no(QStringLiteral("Etes-vous sûr de vouloir modifier le dépôt de ce client "
                                           "(ancien dépôt : ") + *oldDepot + QStringLiteral(") ? ")))
            return abandon();
        change.depot = true;
    }
    if ((change.zone || change.depot) &&
        !ui::ask_yes_no(QStringLiteral("Etes-vous sûr de vouloir modifier le dépôt/la zone de ce client ?")))
        return abandon();
    return true;
}

bool QV_cltges::carry_over_and_write(const Change& change, const ClientRow& row) {
    const QString data = gv().chemin_data;
    const QString code = row.value(QStringLiteral("clt_cod"));
    data::ClientMove move;
    move.programFolder = gv().chemin_app;
    move.client = code;
    move.oldDepot = change.oldDepot;
    move.newDepot = change.depot ? change.newDepot : change.oldDepot;
    move.oldZone = change.zone ? change.oldZone : change.newZone;
    move.newZone = change.newZone;
    try {
        // Every file the change writes is found first: one that is absent refuses it before
        // anything is written.
        data::MoveFiles files(Db1);
        const data::ClientMovePlan plan = data::plan_client_move(files, Db1, data, move);
        if (!plan.refusal.isEmpty()) {
            ui::default_pointer();
            // A desk began one of the client's documents since the card was checked: when it is
            // another workstation's record that an administrator ends, the move is planned again.
            if (plan.heldBy && offer_to_end_records({*plan.heldBy})) return carry_over_and_write(change, row);
            ui::inform(plan.refusal + QStringLiteral(" La fiche du client n'a pas été modifiée."));
            return false;
        }
        if (change.zone) {
            const int count = plan.units, awaiting = plan.confirmations;
            // One notice counts the units and the confirmations awaiting invoicing that go with them.
            const QString confirmations =
                awaiting == 0 ? QString()
                              : QString::number(awaiting) + (awaiting == 1 ? QStringLiteral(" confirmation de pose non facturée")
                                                                           : QStringLiteral(" confirmations de pose non facturées"));
            if (count == 0) {
                ui::inform(awaiting == 0 ? QStringLiteral("Aucun produit dans le dépôt de ce client")
                                         : QStringLiteral("Aucun produit dans le dépôt de ce client ; ") + confirmations +
                                               QStringLiteral(" à déplacer"));
            } else {
                ui::inform(QStringLiteral("il y a ") + QString::number(count) +
                           (count == 1 ? QStringLiteral(" produit à déplacer") : QStringLiteral(" produits à déplacer")) +
                           (awaiting == 0 ? QString() : QStringLiteral(" et ") + confirmations));
            }
            // Units of a depot that another client holds too and that name no client are
            // neither's: they stay where they are, named.
            const QStringList nobodys = units_no_client_owns(Db1, plan.unitsFrom, code, plan.depots);
            if (!nobodys.isEmpty())
                ui::inform(QStringLiteral("Produits laissés où ils sont : ils sont dans un dépôt de plusieurs clients et "
                                          "ne sont à aucun d'eux : ") +
                           nobodys.join(QStringLiteral(", ")));
        }
        // The relabel, the move of the units and confirmations and the client's row: one
        // transaction over every file they write, whole or not at all.
        files.attach();
        // The card is checked in that transaction too: a row another desk changed while the
        // questions were open moves nothing.
        db::in_transaction(Db1, [&] {
            card_.check(Db1);
            data::client_move_in(files, Db1, plan, move);
            update_client(Db1, row);
        });
        return true;
    } catch (const data::CardChanged& refused) {
        ui::default_pointer();
        changed_elsewhere(refused.state());
        return false;
    } catch (const data::ClientDocumentHeldError& held) {
        // A desk opened one of the client's documents while the questions were open; nothing
        // was written, and the move is made again once an administrator ends another
        // workstation's record.
        ui::default_pointer();
        if (offer_to_end_records({held.entry()})) return carry_over_and_write(change, row);
        ui::inform(held.text() + QStringLiteral(" La fiche du client n'a pas été modifiée."));
        return false;
    } catch (const std::exception& e) {
        aff_erreur(e);
        ui::inform(change.zone || change.depot
                       ? QStringLiteral("Modification impossible : la fiche du client n'a pas été modifiée, aucun produit ni "
                                        "aucune confirmation n'a été déplacé ni n'a changé de dépôt.")
                       : QStringLiteral("Modification impossible : la fiche du client n'a pas été modifiée."));
        return false;
    }
}

}  // namespace kv::master
