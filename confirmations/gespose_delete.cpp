// Deleting the confirmation on screen, or one of its lines during line entry: the units each
// line placed go back to stock in their depot, and a line goes only with all of them.
#include "confirmations/QV_gespose.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace kv::confirmations {

PoseDeletion QV_gespose::deletion() const {
    PoseDeletion d;
    d.confirmations = files_.confirmations;
    d.products = files_.products;
    d.mondrel = Db2.path();
    // A unit created on the spot is entered on the confirmation date: the header's year, or the
    // year of its date once a change moved it.
    d.entryYears = QStringList{txtaa->text()};
    const QString shown = Mskdat->text().right(4);
    if (!shown.isEmpty() && !d.entryYears.contains(shown)) d.entryYears << shown;
    return d;
}

void QV_gespose::cmdsup_Click() {
    if (!entryWindow() || !Rs1.isOpen() || Rs1.recordCount() == 0 || txtno->text().isEmpty()) return;
    if (x_cpt == QLatin1String("T")) {
        ui::inform(QStringLiteral("Cette confirmation de pose a été facturée, impossible de la supprimer"));
        return;
    }
    if (heldElsewhere(txtno->text(), QStringLiteral("elle n'est pas supprimée."))) return;
    if (!ui::ask_yes_no(QStringLiteral("Etes-vous sûr de vouloir supprimer cette confirmaton de pose ? "))) return;
    // Asked again once answered: another desk may have started typing it meanwhile.
    if (heldElsewhere(txtno->text(), QStringLiteral("elle n'est pas supprimée."))) return;
    ui::busy_pointer();
    QStringList refusals;
    try {
        refusals = delete_confirmation(deletion(), txtaa->text(), txtno->text());
    } catch (const std::exception& e) {
        // A give-back the files refused (rolled back whole): said, the confirmation kept.
        ui::default_pointer();
        aff_erreur(e);
        return;
    }
    ui::default_pointer();
    for (const QString& r : refusals) ui::inform(r);
    ui::busy_pointer();
    openAll(QStringLiteral("fac_no, rowid"));
    ui::default_pointer();
    if (Rs1.recordCount() == 0) {
        efface_saisie();
        DBGrid2->hide();
        return;
    }
    cmdLast_Click();
}

void QV_gespose::Cmdsuplig_Click() {
    if (!entryWindow()) return;
    if (!ui::ask_yes_no(QStringLiteral("Etes-vous sûr de vouloir supprimer cette ligne ? "))) return;
    const int row = DBGrid2->currentRecord();
    if (row >= 0) {
        txtlg->setText(DBGrid2->valueAt(row, QStringLiteral("fac_lg")).toString());
        openLines(txtlg->text());
        if (!Rs2.eof()) {
            txtqte->setText(Rs2.text("fac_qte"));
            txtref->setText(Rs2.text("fac_ref"));
        }
        // A line no longer in the file is looked up all the same: its confirmation may have
        // left the file with its clinic's zone change, which is said.
        trapped([&] {
            const LineRelease r = release_line(deletion(), txtaa->text(), txtno->text(), txtlg->text());
            if (r.status != LineRelease::Status::Released) ui::inform(release_refusal(r));
        });
    }
    affiche_confirmation();
    Frmopt->hide();
    Frmmaj->hide();
    frmlig->show();
    focusTo(Cmdajoutlig);
}

}  // namespace kv::confirmations
