// The footer of an order: payment mode and due date, carriage and franco, exempt amount,
// and its write into the order header.
#include "purchasing/QV_gesfoucde.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "purchasing/order_store.h"
#include "shell/QV_variable.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kv::purchasing {

void QV_gesfoucde::calc_echeance() {
    auto rs = Db2.openRecordset(QStringLiteral("select lib_rglt, A, B, C from strparrgt where cde_rglt = ? order by rowid limit 1"),
                                {lblrgt->text()});
    if (rs.eof()) {
        ui::inform(QStringLiteral("mode reglement inconnu"));
        return;
    }
    lbllibrgt->setText(rs.text(QStringLiteral("lib_rglt")));
    const QDate due = order_due_date(Mskdatf->date(), rs.number(QStringLiteral("A")), rs.number(QStringLiteral("B")),
                                     rs.number(QStringLiteral("C")));
    Mskedat->setDate(due);
}

void QV_gesfoucde::Cmdrgt_Click() {
    Rs8 = Db2.openRecordset(QStringLiteral("select * from strparrgt order by rowid"));
    DBGrid8->bind(Rs8);
    DBGrid8->show();
}

void QV_gesfoucde::DBGrid8_DblClick(int row) {
    lblrgt->setText(DBGrid8->valueAt(row, QStringLiteral("cde_rglt")).toString());
    lbllibrgt->setText(DBGrid8->valueAt(row, QStringLiteral("lib_rglt")).toString());
    DBGrid8->hide();
    calc_echeance();
}

void QV_gesfoucde::Option2_Click() {
    if (Option2_0->isChecked()) {
        Txtport->setText(QStringLiteral("0"));
    } else if (Option2_1->isChecked() && !Frame4->isHidden() && !generating()) {
        focusTo(Txtport);
    }
}

void QV_gesfoucde::footerBox_LostFocus(QLineEdit* box) {
    const double v = read_number(box->text());
    if (box == Txtport && v != 0) {
        txtfco->setText(QStringLiteral("N"));
        Option2_1->setChecked(true);
    }
    box->setText(money_text(v));
}

void QV_gesfoucde::Cmdvalpied_Click() {
    Cmdvalpied->hide();
    ui::busy_pointer();
    if (Option2_0->isChecked()) txtfco->setText(QStringLiteral("O"));
    else if (Option2_1->isChecked()) txtfco->setText(QStringLiteral("N"));
    // The total stored is the sum of the order's lines as they stand.
    bl_ht = linesTotal();
    write_order_footer(Db1, txtno->text(), txtaa->text(),
                       {{QStringLiteral("fac_rglt"), lblrgt->text()},
                        {QStringLiteral("fac_ech"), Mskedat->text()},
                        {QStringLiteral("fac_esc"), read_number(Txtesc->text())},
                        {QStringLiteral("fac_rem"), read_number(Txtrem->text())},
                        {QStringLiteral("fac_acpt"), read_number(Txtacpt->text())},
                        {QStringLiteral("fac_port"), read_number(Txtport->text())},
                        {QStringLiteral("fac_exo"), read_number(Txtexo->text())},
                        {QStringLiteral("fac_fco"), txtfco->text()},
                        {QStringLiteral("fac_ht"), bl_ht}});
    ui::default_pointer();
    rech_commande();
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid3, DBGrid5, Frame2, Frment, frmlig, Cmdclt, Cmdrgt})
        w->hide();
    setMode(false, false);
    Frmopt->show();
    Cmdvisupied->show();
    if (!generating()) focusTo(Cmdedt);
}

void QV_gesfoucde::Cmdvisupied_Click() {
    if (Frame4->isHidden()) {
        Frame4->show();
        Label31->setText(QStringLiteral("Total HT : ") + money_text(bl_ht));
    } else if (Cmdvalpied->isHidden()) {
        Frame4->hide();
    }
}

}  // namespace kv::purchasing
