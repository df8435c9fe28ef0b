// The planning export from the list view.
#include "platform/ui/messages.h"
#include "reservation/QV_resa.h"
#include "reservation/planning_export.h"
#include "shell/QV_variable.h"

#include <QApplication>
#include <QDate>

namespace kv::reservation {

void QV_resa::CmdPlanning_Click() {
    // The messages wait for the busy pointer to end.
    QStringList said;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        export_planning(db2_, db1_, scope_from_context(),
                        {gv().chemin_user, gv().chemin_app},
                        QDate::currentDate(), [&](const QString& m) { said << m; });
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    for (const QString& m : said) ui::inform(m);
    charge_liste();
}

}  // namespace kv::reservation
