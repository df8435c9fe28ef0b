// The end of a return note's lines: a new note left without lines (or at zero, when the
// operator agrees) is removed; any other goes on to its footer: payment mode and due date,
// carriage and franco, exempt carriage, written with the note's total into its header row.
#include "purchasing/QV_gesbon.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "purchasing/gesbon_store.h"
#include "purchasing/order_rules.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kv::purchasing {

void QV_gesbon::Cmdquitlig_Click() {
    DBGrid5->hide();
    Frame1->show();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, Frmopt, Frmmaj, Frment, frmlig, DBGrid10}) w->hide();
    quitte_lignes();
}

void QV_gesbon::quitte_lignes() {
    // The lines as stored, and the placeholder a line entry added since they were read.
    const int lines = Db1.scalar(QStringLiteral("select count(*) from strcdel where fac_no = ? and fac_aa = ? and fac_lg <> '000'"),
                                 {txtno->text(), txtaa->text()})
                          .toInt() +
                      (placeholderInList_ ? 1 : 0);
    bl_ht = return_lines_total(Db1, txtno->text(), txtaa->text());
    if (lines == 0 && modAjout) {
        ui::inform(QStringLiteral("Aucune ligne sur ce document, nous le supprimons"));
        removeNewNote();
        return;
    }
    if (bl_ht == 0 && modAjout) {
        if (ui::ask_yes_no(QStringLiteral("Montant HT = 0 ,voulez-vous supprimer ce document ? "))) {
            removeNewNote();
            return;
        }
    }
    openFooter();
}

// Removes the new note on screen, its units given back, and browses the next note by number.
void QV_gesbon::removeNewNote() {
    ui::busy_pointer();
    const QString removed = txtno->text();
    const std::optional<QString> refused =
        delete_return_note(Db1, QDir(gv().chemin_data).filePath(QStringLiteral("mondrel.mdb")), removed, txtaa->text());
    entry_.end();
    setMode(false, false);
    ui::default_pointer();
    if (refused) ui::inform(*refused);
    openList(listOrder_);
    frmlig->hide();
    Frmopt->show();
    Cmdvisupied->show();
    if (Rs1.recordCount() == 0) {
        efface_entete();
        DBGrid2->hide();
        return;
    }
    bool found = false;
    for (Rs1.moveFirst(); !Rs1.eof(); Rs1.moveNext())
        if (Rs1.text(QStringLiteral("fac_no")) > removed) {
            found = true;
            break;
        }
    if (!found) Rs1.moveLast();
    affiche_bon();
}

void QV_gesbon::openFooter() {
    footer_.Label31->setText(QStringLiteral("Total HT : ") + money_text(bl_ht));
    footer_.Txtexo->setText(money_text(bl_exo));
    footer_.Txtport->setText(money_text(bl_port));
    footer_.lblrgt->setText(Txtrglt->text());
    calcule_echeance();
    if (footer_.txtfco->text() == QStringLiteral("O")) footer_.Option2_0->setChecked(true);
    else if (footer_.txtfco->text() == QStringLiteral("N")) footer_.Option2_1->setChecked(true);
    footer_.Frame4->show();
    footer_.Cmdvalpied->show();
    footer_.DBGrid8->hide();
    footer_.Cmdrgt->show();
    // The rates and the deposit keep their stored values and are written back unchanged.
    for (QWidget* w : std::initializer_list<QWidget*>{footer_.Txtrem, footer_.Txtesc, footer_.Txtacpt}) w->hide();
    focusTo(footer_.Txtexo);
}

void QV_gesbon::calcule_echeance() {
    if (!footer_due_date(Db2, footer_, Mskdatf->date()) && !footer_.Frame4->isHidden()) focusTo(footer_.Cmdrgt);
}

void QV_gesbon::Cmdrgt_Click() {
    footer_list_modes(Db2, Rs8, footer_);
    footer_.DBGrid8->setFocus(Qt::OtherFocusReason);
}

void QV_gesbon::DBGrid8_RowActivated(int row) {
    footer_take_mode(footer_, row);
    calcule_echeance();
}

void QV_gesbon::Option2_Click() {
    if (footer_.Option2_0->isChecked()) footer_.Txtport->setText(QStringLiteral("0"));
    if (!footer_.Frame4->isHidden() && footer_.Option2_1->isChecked()) focusTo(footer_.Txtport);
}

void QV_gesbon::footerBox_GotFocus(QLineEdit* box) { footer_box_entered(box); }

void QV_gesbon::footerBox_LostFocus(QLineEdit* box) {
    footer_box_left(footer_, box, return_lines_total(Db1, txtno->text(), txtaa->text()));
}

void QV_gesbon::Cmdvalpied_Click() {
    // Nothing is written while a value of the footer is refused.
    const std::optional<FooterAmounts> amounts =
        footer_amounts(footer_, return_lines_total(Db1, txtno->text(), txtaa->text()));
    if (!amounts) return;
    footer_.Cmdvalpied->hide();
    ui::busy_pointer();
    footer_store_franco(footer_);
    ReturnFooter f;
    f.paymentMode = footer_.lblrgt->text();
    f.dueDate = footer_.Mskedat->isValidDate() ? footer_.Mskedat->text() : QString();
    f.carriagePaid = footer_.txtfco->text();
    f.discount = amounts->discount;
    f.escompte = amounts->escompte;
    f.deposit = amounts->deposit;
    f.carriage = amounts->carriage;
    f.exempt = amounts->exempt;
    try {
        bl_ht = write_return_footer(Db1, txtno->text(), txtaa->text(), f);
    } catch (...) {
        ui::default_pointer();
        footer_.Cmdvalpied->show();
        throw;
    }
    bl_port = f.carriage;
    bl_exo = f.exempt;
    ui::default_pointer();
    // The note is complete: no longer being typed at this desk.
    entry_.end();
    // The list is read again so that the note shows what was written.
    const QString no = txtno->text();
    openList(listOrder_);
    txtno->setText(no);
    setMode(false, false);
    cherche_bon();
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid3, DBGrid5, Frame2, Frment, Cmdclt, frmlig}) w->hide();
    Frmopt->show();
    Cmdvisupied->show();
    focusTo(Cmdedt);
}

void QV_gesbon::Cmdvisupied_Click() { footer_toggle(footer_, bl_ht); }

}  // namespace kv::purchasing
