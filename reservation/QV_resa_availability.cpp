// The availability roll-up of the reservation on the card, and the lists it shows again.
#include "platform/ui/datagrid.h"
#include "reservation/QV_resa.h"
#include "reservation/resa_store.h"
#include "shell/QV_variable.h"

#include <QApplication>
#include <QGroupBox>

namespace kv::reservation {

void QV_resa::maj_dispo() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        reservation::maj_dispo(db2_, xresa_no_);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    load_lines();
    Frame7->hide();
    DBGrid4->show();
    Frame8->show();
    gv().aig_ajout_art = 0;
    gv().aig_modif_art = 0;
}

}  // namespace kv::reservation
