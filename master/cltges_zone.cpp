// A modification that changes the client's depot or zone: the confirmation before anything is
// written, then the relabel and the move of the client's units, and last the client row. The
// units go first so that a failure leaves the row as it was: validating the card again then
// finds the same change and completes it (the relabel can be run again; the move is one
// transaction over both databases, done entirely or not at all).
#include "master/QV_cltges.h"

#include "data/client_units.h"
#include "master/cltges_units.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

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
    if (const auto oldDepot = stored_text(stored, "clt_dep")) {
        if (QString refusal = depot_emptying_refusal(Db1, gv().chemin_data, stored.text("clt_cod"), *oldDepot,
                                                     Txtcdsf->text().toUpper());
            !refusal.isEmpty())
            return refusal;
    }
    const auto oldZone = stored_text(stored, "clt_zone");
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
    enum class Stage { Relabel, Move, Row } stage = Stage::Relabel;
    QString source, destination;
    try {
        if (change.depot) relabel_client_units(Db1, data, code, change.oldDepot, change.newDepot);
        stage = Stage::Move;
        if (change.zone) {
            // After a relabel the client's units in stock carry the new depot code, its sold ones
            // the depot they were sold from; those naming it go wherever they stand.
            QStringList depot{change.oldDepot};
            if (change.depot) depot << change.newDepot;
            source = data::zone_database_path(Db1, data, change.oldZone.isEmpty() ? data::kNoZone : change.oldZone);
            destination = data::zone_database_path(Db1, data, change.newZone);
            const int count = count_client_units(Db1, source, code, depot);
            const QString sourceConfirmations =
                data::zone_confirmations_path(Db1, data, change.oldZone.isEmpty() ? data::kNoZone : change.oldZone);
            int awaiting = 0;
            if (QFileInfo::exists(sourceConfirmations)) {
                const db::Database c = db::Database::open(sourceConfirmations, db::OpenMode::Shared);
                awaiting = data::count_client_confirmations_in(c, QStringLiteral("main"), code);
            }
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
            const QStringList nobodys = units_no_client_owns(Db1, source, code, depot);
            if (!nobodys.isEmpty())
                ui::inform(QStringLiteral("Produits laissés où ils sont : ils sont dans un dépôt de plusieurs clients et "
                                          "ne sont à aucun d'eux : ") +
                           nobodys.join(QStringLiteral(", ")));
            if (count > 0 || awaiting > 0) move_client_zone(Db1, data, change.oldZone, change.newZone, code, depot);
        }
        stage = Stage::Row;
        update_client(Db1, row);
        return true;
    } catch (const std::exception& e) {
        aff_erreur(e);
        QString left;
        switch (stage) {
        case Stage::Relabel:
            left = QStringLiteral("Le dépôt des produits du client n'a pas été changé partout et la fiche du "
                                  "client n'a pas été modifiée.");
            break;
        case Stage::Move:
            left = QStringLiteral("Les produits du client n'ont pas tous été déplacés de %1 vers %2 et la fiche "
                                  "du client n'a pas été modifiée.")
                       .arg(QFileInfo(source).fileName(), QFileInfo(destination).fileName());
            break;
        case Stage::Row:
            left = change.zone || change.depot
                       ? QStringLiteral("Les produits du client ont été traités mais la fiche du client n'a pas été "
                                        "modifiée.")
                       : QStringLiteral("La fiche du client n'a pas été modifiée.");
            break;
        }
        ui::inform(QStringLiteral("Modification incomplète : ") + left +
                   QStringLiteral(" Validez à nouveau la fiche pour terminer."));
        return false;
    }
}

}  // namespace kv::master
