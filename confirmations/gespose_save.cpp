// The header's "Valider" and "Annuler": the checks, the distributor question, the yearly number
// of a new confirmation and its header row, the rewrite of a change, then line entry.
#include "confirmations/QV_gespose.h"
#include "data/coded_lists.h"

#include "data/numbering.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kv::confirmations {

PoseHeader QV_gespose::headerFromBoxes() const {
    PoseHeader h;
    h.aa = txtaa->text();
    h.no = txtno->text();
    h.clt = Txtclt->text();
    h.nom = txtnom->text();
    h.l1 = Txtl1->text();
    h.l2 = Txtl2->text();
    h.l3 = txtl3->text();
    h.l4 = txtl4->text();
    h.l5 = txtl5->text();
    h.pat = txtpat->text();
    h.chr = txtchr->text();
    h.dem = txtdem->text();
    h.hre = hourText();
    h.dep = txtdep->text();
    h.dat = Mskdat->text();
    h.dos = txtdos->text();
    h.intervention = Mskint->text();
    h.liv = mskliv->text();
    h.nclt = txtnclt->text();
    h.lvn = txtlivn->text();
    h.lv1 = Txtliv1->text();
    h.lv2 = Txtliv2->text();
    h.lv3 = Txtliv3->text();
    h.lv4 = Txtliv4->text();
    h.lv5 = Txtliv5->text();
    h.hor = txthor->text();
    h.text1 = txttext1->text();
    h.text2 = txttext2->text();
    return h;
}

void QV_gespose::cmdvalide_Click() {
    // Nothing of an entry is saved from the consultation window.
    if (!entryWindow()) return;
    copyFlags();
    if (consultation()) return;
    PoseHeader h = headerFromBoxes();
    const HeaderCheck check = check_header(h, [this](const QString& code) {
        return data::list_holds(Db2, QStringLiteral("H"), code);
    });
    if (!check.message.isEmpty()) {
        ui::inform(check.message);
        focusTo(findChild<QWidget*>(check.focus));
        return;
    }
    // A clinic without a depot has no consigned unit for a line to take: a unit entered for it
    // would stand in no depot of its own.
    if (modAjout) {
        const QString depot = lineDepot().trimmed();
        if (depot.isEmpty() || depot == QLatin1String("000")) {
            ui::inform(QStringLiteral("Le client %1 n'a pas de dépôt (dépôt 000) : ce client n'a pas de dépôt, aucune "
                                      "confirmation de pose ne peut être saisie pour lui. Donnez-lui d'abord son dépôt sur "
                                      "sa fiche.")
                           .arg(lineClient()));
            focusTo(Txtclt);
            return;
        }
    }
    if (asks_distributor(gv().cod_ste, txtfam->text(), modAjout) &&
        ui::ask_yes_no(QStringLiteral("Voulez-vous émettre la facture à un distributeur ? "))) {
        liste_distributeurs();
        return;
    }
    copyFlags();
    ui::busy_pointer();
    if (modAjout) {
        try {
            // An entry that followed its clinic's zone numbers in the zone whose files it works in.
            create_header(Db1, gv().chemin_data,
                          windowZone_.compare(homeZone(), Qt::CaseInsensitive) != 0
                              ? windowZone_
                              : data::numbering_zone(gv().droit_zone, gv().user_abr),
                          h);
        } catch (const data::NumberingError& e) {
            ui::default_pointer();
            if (e.reason() != data::NumberingError::Reason::MissingCounter) throw;
            ui::inform(e.text());
            ui::inform(QStringLiteral("Opération abandonnée"));
            cmdannule_Click();
            return;
        }
        txtno->setText(h.no);
        txtaa->setText(h.aa);
        // A desk that cannot record its entry does not start it: the header just written goes.
        if (!recordEntry(h.no)) {
            ui::default_pointer();
            db::in_transaction(Db1, [&] {
                Db1.execute(QStringLiteral("delete from strcdel where fac_no = ? and fac_aa = ?"), {h.no, h.aa});
                Db1.execute(QStringLiteral("delete from strcdee where fac_no = ? and fac_aa = ?"), {h.no, h.aa});
            });
            cmdannule_Click();
            return;
        }
    } else {
        int changed = 0;
        try {
            changed = update_header(Db1, h, &headerCard_);
        } catch (const data::CardChanged& refused) {
            // Another desk or a run changed it since it was shown: nothing of the boxes is
            // written, and the confirmation is shown again as it is stored.
            ui::default_pointer();
            ui::inform(refused.text());
            showStoredAgain();
            return;
        }
        if (changed == 0) {
            // Its clinic's zone change took the confirmation to another zone's file meanwhile.
            ui::default_pointer();
            ui::inform(moved_confirmation_text(h.no, QStringLiteral("La modification n'est pas enregistrée.")));
            cmdannule_Click();
            return;
        }
    }
    ui::default_pointer();
    // The set reads the header as it is now written.
    Rs1.requery();
    cherche_confirmation();
    toLineEntry();
}

void QV_gespose::toLineEntry() {
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid3, DBGrid5, DBGrid6, Frmopt, Frment, Cmdclt})
        w->hide();
    frmlig->show();
    Cmdsuplig->show();
    Frame2->hide();
    focusTo(Cmdajoutlig);
}

void QV_gespose::showStoredAgain() {
    endEntry();
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid3, DBGrid5, DBGrid6, DBGrid3d, Frmmaj, Frment, frmlig})
        w->hide();
    Frame1->show();
    setFlags(false, false);
    copyFlags();
    Rs1.requery();
    cherche_confirmation();
    Frmopt->show();
}

void QV_gespose::cmdannule_Click() {
    if (!entryWindow()) return;
    endEntry();
    efface_saisie();
    // Nothing of the abandoned entry was written: the window goes back to its own files.
    if (modAjout) backToHomeFiles();
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid2, DBGrid3, DBGrid5, DBGrid6, DBGrid3d}) w->hide();
    Frame1->show();
    Frmopt->show();
    Frmmaj->hide();
    Frment->hide();
    setFlags(false, false);
    cmdLast_Click();
    focusTo(cmdajout);
}

}  // namespace kv::confirmations
