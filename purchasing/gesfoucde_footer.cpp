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

void QV_gesfoucde::calc_echeance() { footer_due_date(Db2, footer_, Mskdatf->date()); }

void QV_gesfoucde::Cmdrgt_Click() { footer_list_modes(Db2, Rs8, footer_); }

void QV_gesfoucde::DBGrid8_DblClick(int row) {
    footer_take_mode(footer_, row);
    calc_echeance();
}

void QV_gesfoucde::Option2_Click() {
    if (footer_.Option2_0->isChecked()) {
        footer_.Txtport->setText(QStringLiteral("0"));
    } else if (footer_.Option2_1->isChecked() && !footer_.Frame4->isHidden() && !generating()) {
        focusTo(footer_.Txtport);
    }
}

void QV_gesfoucde::footerBox_LostFocus(QLineEdit* box) { footer_box_left(footer_, box, linesTotal()); }

void QV_gesfoucde::Cmdvalpied_Click() {
    // Nothing is written while a value of the footer is refused.
    const std::optional<FooterAmounts> amounts = footer_amounts(footer_, linesTotal());
    if (!amounts) return;
    footer_.Cmdvalpied->hide();
    ui::busy_pointer();
    footer_store_franco(footer_);
    // The total stored is the sum of the order's lines as they stand when the footer is
    // written; an order another desk deleted or transferred meanwhile takes no footer, said.
    if (header_.number != txtno->text() || header_.year != txtaa->text()) pinHeader(0);
    try {
        bl_ht = write_order_footer(Db1, header_,
                                   {{QStringLiteral("fac_rglt"), footer_.lblrgt->text()},
                                    {QStringLiteral("fac_ech"), footer_.Mskedat->text()},
                                    {QStringLiteral("fac_esc"), amounts->escompte},
                                    {QStringLiteral("fac_rem"), amounts->discount},
                                    {QStringLiteral("fac_acpt"), amounts->deposit},
                                    {QStringLiteral("fac_port"), amounts->carriage},
                                    {QStringLiteral("fac_exo"), amounts->exempt},
                                    {QStringLiteral("fac_fco"), footer_.txtfco->text()}});
    } catch (const data::CardChanged& refused) {
        ui::default_pointer();
        ui::inform(refused.text());
    }
    ui::default_pointer();
    // The order is complete: no longer being typed at this desk.
    entry_.end();
    rech_commande();
    for (QWidget* w :
         std::initializer_list<QWidget*>{DBGrid1, DBGrid3, DBGrid5, Frame2, Frment, frmlig, Cmdclt, footer_.Cmdrgt})
        w->hide();
    setMode(false, false);
    Frmopt->show();
    Cmdvisupied->show();
    if (!generating()) focusTo(Cmdedt);
}

void QV_gesfoucde::Cmdvisupied_Click() { footer_toggle(footer_, bl_ht); }

}  // namespace kv::purchasing
