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
    Label31->setText(QStringLiteral("Total HT : ") + money_text(bl_ht));
    Txtexo->setText(money_text(bl_exo));
    Txtport->setText(money_text(bl_port));
    lblrgt->setText(Txtrglt->text());
    calcule_echeance();
    if (txtfco->text() == QStringLiteral("O")) Option2_0->setChecked(true);
    else if (txtfco->text() == QStringLiteral("N")) Option2_1->setChecked(true);
    Frame4->show();
    Cmdvalpied->show();
    DBGrid8->hide();
    Cmdrgt->show();
    // The rates and the deposit keep their stored values and are written back unchanged.
    for (QWidget* w : std::initializer_list<QWidget*>{Txtrem, Txtesc, Txtacpt}) w->hide();
    focusTo(Txtexo);
}

void QV_gesbon::calcule_echeance() {
    db::Recordset rs = Db2.openRecordset(
        QStringLiteral("select lib_rglt, A, B, C from strparrgt where cde_rglt = ? order by rowid limit 1"), {lblrgt->text()});
    if (rs.eof()) {
        ui::inform(QStringLiteral("mode reglement inconnu"));
        if (!Frame4->isHidden()) focusTo(Cmdrgt);
        return;
    }
    lbllibrgt->setText(rs.text(QStringLiteral("lib_rglt")));
    Mskedat->setDate(order_due_date(Mskdatf->date(), rs.number(QStringLiteral("A")), rs.number(QStringLiteral("B")),
                                    rs.number(QStringLiteral("C"))));
}

void QV_gesbon::Cmdrgt_Click() {
    Rs8 = Db2.openRecordset(QStringLiteral("select * from strparrgt order by rowid"));
    DBGrid8->bind(Rs8);
    DBGrid8->show();
    DBGrid8->setFocus(Qt::OtherFocusReason);
}

void QV_gesbon::DBGrid8_RowActivated(int row) {
    lblrgt->setText(DBGrid8->valueAt(row, QStringLiteral("cde_rglt")).toString());
    lbllibrgt->setText(DBGrid8->valueAt(row, QStringLiteral("lib_rglt")).toString());
    DBGrid8->hide();
    calcule_echeance();
}

void QV_gesbon::Option2_Click() {
    if (Option2_0->isChecked()) Txtport->setText(QStringLiteral("0"));
    if (!Frame4->isHidden() && Option2_1->isChecked()) focusTo(Txtport);
}

void QV_gesbon::footerBox_GotFocus(QLineEdit* box) {
    box->setText(money_text(read_number(box->text())));
    box->selectAll();
}

void QV_gesbon::footerBox_LostFocus(QLineEdit* box) {
    const double v = read_number(box->text());
    if (box == Txtport && v != 0) {
        txtfco->setText(QStringLiteral("N"));
        Option2_1->setChecked(true);
    }
    box->setText(money_text(v));
}

void QV_gesbon::Cmdvalpied_Click() {
    Cmdvalpied->hide();
    ui::busy_pointer();
    if (Option2_0->isChecked()) txtfco->setText(QStringLiteral("O"));
    else if (Option2_1->isChecked()) txtfco->setText(QStringLiteral("N"));
    ReturnFooter f;
    f.paymentMode = lblrgt->text();
    f.dueDate = Mskedat->isValidDate() ? Mskedat->text() : QString();
    f.carriagePaid = txtfco->text();
    f.discount = read_number(Txtrem->text());
    f.escompte = read_number(Txtesc->text());
    f.deposit = read_number(Txtacpt->text());
    f.carriage = read_number(Txtport->text());
    f.exempt = read_number(Txtexo->text());
    try {
        bl_ht = write_return_footer(Db1, txtno->text(), txtaa->text(), f);
    } catch (...) {
        ui::default_pointer();
        Cmdvalpied->show();
        throw;
    }
    bl_port = f.carriage;
    bl_exo = f.exempt;
    ui::default_pointer();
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

void QV_gesbon::Cmdvisupied_Click() {
    if (Frame4->isHidden()) {
        Frame4->show();
        Label31->setText(QStringLiteral("Total HT : ") + money_text(bl_ht));
    } else if (Cmdvalpied->isHidden()) {
        Frame4->hide();
    }
}

}  // namespace kv::purchasing
