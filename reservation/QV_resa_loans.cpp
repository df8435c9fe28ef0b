// The supplier loan requests of a reservation: the checks, the printer dialog and the run.
#include "platform/print/printer.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "reservation/QV_resa.h"
#include "reservation/loan_requests.h"
#include "reservation/resa_store.h"
#include "reservation/resa_window_parts.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"

#include <QApplication>
#include <QDate>

namespace kv::reservation {

void QV_resa::cmdimp_Click() {
    if (DBGrid2->currentRecord() < 0) {
        ui::inform(QStringLiteral("Veuillez choisir une réservation dans la liste."));
        return;
    }
    xresa_no_ = DBGrid2->currentText(QStringLiteral("resa_no"));
    prepare_demandes_frs();
}

// Collects the material lines to request in print_lines_, then checks the intervention and the
// reservation. A failed check sets stop without returning, so the operator sees every message that
// applies before going back to the list.
void QV_resa::prepare_demandes_frs() {
    const QString n = resa_number(xresa_no_);
    bool stop = false;
    print_lines_.clear();
    // With false it gives the lines whose mat_frs_dispo is still 'N'; with true it gives all lines
    // of the reservation, for a reprint.
    const auto lines = [&](bool all) {
        QStringList l;
        for (db::Recordset r = db2_.openRecordset(
                 all ? QStringLiteral("select mat_resa_lig from strmateriel where mat_resa_num = ? order by mat_resa_lig")
                     : QStringLiteral("select mat_resa_lig from strmateriel where mat_resa_num = ? and "
                                      "mat_frs_dispo = 'N' order by mat_resa_lig"),
                 {n});
             !r.eof(); r.moveNext())
            l << r.text("mat_resa_lig");
        return l;
    };
    print_lines_ = lines(false);
    if (print_lines_.isEmpty()) {
        ui::inform(QStringLiteral("Tous les matériels de la réservation : ") + n +
                   QStringLiteral(" ont été réservés chez les fournisseurs"));
        if (ui::ask_yes_no(QStringLiteral("Voulez-vous réimprimer les demandes de réservations fournisseurs ? ")))
            print_lines_ = lines(true);
        else
            stop = true;
    }
    if (!db2_.scalar(QStringLiteral("select 1 from strintervention where int_resa_num = ?"), {n}).isValid()) {
        ui::inform(QStringLiteral("Aucune intervention après le ") + QDate::currentDate().toString("dd/MM/yyyy") +
                   QStringLiteral(" n'est programmée pour la réservation : ") + n);
        stop = true;
    }
    if (!db2_.scalar(QStringLiteral("select 1 from strresa where resa_no = ?"), {n}).isValid()) {
        ui::inform(QStringLiteral("un problème est survenu, cette réservation n'est pas accessible"));
        stop = true;
    }
    if (stop) {
        retour_liste();
        return;
    }
    // Reset before the dialog, so an "O" left by an earlier print cannot start this one.
    gv().imp_ok = QStringLiteral("N");
    lance_impression();
}

// A cancel goes back to the list. Without a cancel the run starts only if imp_ok has become "O";
// otherwise the window stays as it is.
void QV_resa::lance_impression() {
    choix_imprimante(this, 0);
    if (current_error().number == print::err::Cancel) {
        retour_liste();
        return;
    }
    if (gv().imp_ok == QLatin1String("O")) imprime_demandes_frs();
}

// Relies on prepare_demandes_frs() having filled print_lines_ for the current xresa_no_. The
// return to the list follows only a completed run; an error is passed on to the caller.
void QV_resa::imprime_demandes_frs() {
    print::Printer& p = print::current_printer();
    const PageContext c = session_page_context();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        print_loan_requests(p, db2_, xresa_no_, print_lines_, c);
    } catch (...) {
        // The cursor is restored and the unfinished print run given up before the error goes on,
        // so neither outlives the failure.
        QApplication::restoreOverrideCursor();
        print::abandon_print_run(&p);
        throw;
    }
    QApplication::restoreOverrideCursor();
    retour_liste();
}

}  // namespace kv::reservation
