// The copy of the reservation of the list's current row under a new number.
#include "data/numbering.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "reservation/QV_resa.h"
#include "reservation/resa_store.h"

#include <QApplication>
#include <QGroupBox>

namespace kv::reservation {

void QV_resa::cmddup_Click() {
    duplication_ = QStringLiteral("N");
    if (DBGrid2->currentRecord() < 0) {
        ui::inform(QStringLiteral("Veuillez choisir une réservation dans la liste."));
        return;
    }
    const QString source = DBGrid2->currentText(QStringLiteral("resa_no"));
    DBGrid2_DblClick();
    // The card must show the source before its fields are copied.
    if (!Frame1->isVisibleTo(this) || xresa_no_ != source) return;
    const std::optional<QString> no = numbered(
        [&](const data::NumberRequest& counter) { return duplicate_reservation(db2_, counter, source, card_header()); });
    if (!no) return;
    xresa_no_ = *no;
    duplication_ = QStringLiteral("O");
    DBGrid2_DblClick();
}

}  // namespace kv::reservation
