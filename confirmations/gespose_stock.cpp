// The automatic stock entry of a line: the units of the placed implant that the clinic's depot
// lacks, created there in stock (lot, expiry, quantity, supplier order, purchase price), then
// the depot listed again for the pick.
#include "confirmations/QV_gespose.h"

#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "platform/ui/numbers.h"
#include "shell/QV_variable.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <optional>

namespace kv::confirmations {

void QV_gespose::openStockEntry() {
    txtdperstk->setText(QString());
    stk_lot->clear();
    stk_qte->setText(QStringLiteral("1"));
    Frame5->show();
    focusTo(stk_lot);
}

void QV_gespose::txtdperstk_LostFocus() {
    if (txtdperstk->isEmpty()) return;
    const QString checked = checked_expiry(txtdperstk->text());
    if (checked.isEmpty()) {
        ui::inform(QStringLiteral("date péremption incorrecte"));
        txtdperstk->setText(QString());
        focusTo(txtdperstk);
        return;
    }
    txtdperstk->setText(checked);
}

namespace {

// The purchase price of the units created: a number that is not negative, as a delivered line
// takes it.
std::optional<double> stock_price(const QString& text) {
    const std::optional<double> v = ui::parse_number(text.trimmed());
    if (!v || *v < 0) return std::nullopt;
    return v;
}

}  // namespace

void QV_gespose::stk_pa_LostFocus() {
    if (Frame5->isHidden() || stock_price(stk_pa->text())) return;
    ui::inform(QStringLiteral("Prix d'achat incorrect"));
    focusTo(stk_pa);
}

void QV_gespose::cmdval_stk_Click() {
    if (!entryWindow() || Frame5->isHidden()) return;
    if (stk_lot->text().trimmed().isEmpty()) return;
    // Exactly the whole number of units typed, and never units without a real expiry.
    if (!products::parse_quantity(stk_qte->text())) {
        ui::inform(QStringLiteral("Quantité incorrecte"));
        focusTo(stk_qte);
        return;
    }
    if (checked_expiry(txtdperstk->text()).isEmpty()) {
        ui::inform(QStringLiteral("date péremption incorrecte"));
        txtdperstk->setText(QString());
        focusTo(txtdperstk);
        return;
    }
    const std::optional<double> price = stock_price(stk_pa->text());
    if (!price) {
        ui::inform(QStringLiteral("Prix d'achat incorrect"));
        focusTo(stk_pa);
        return;
    }
    // No unit is created in a file the confirmation has left (its clinic changed zone meanwhile),
    // nor for a confirmation another desk invoiced meanwhile.
    const HeaderState header = header_state(Db1, QStringLiteral("main"), txtaa->text(), txtno->text());
    if (!header.found || header.invoiced) {
        const QString refused = QStringLiteral("Les produits ne sont pas créés.");
        ui::inform(header.found ? invoiced_confirmation_text(txtno->text(), header.invoice, refused)
                                : moved_confirmation_text(txtno->text(), refused));
        Frame5->hide();
        cmdAnnlig_Click();
        return;
    }
    const GlobalContext& g = gv();
    products::EntryContext context;
    context.dataFolder = g.chemin_data;
    // The window's files are those of the clinic's zone, whoever enters the confirmation.
    context.zoneRight = windowZone_.isEmpty() ? QStringLiteral("N") : QStringLiteral("O");
    context.companyCode = g.cod_ste;
    context.user = g.user_abr;
    // The units go where the window reads the clinic's units.
    const products::EntryTarget target = products::entry_target(Db2, context, txtdep->text());
    if (!target.refusal.isEmpty()) {
        ui::inform(target.refusal);
        return;
    }
    if (QFileInfo(target.path).absoluteFilePath() != QFileInfo(files_.products).absoluteFilePath()) {
        ui::inform(QStringLiteral("Le dépôt %1 n'est pas un dépôt de la zone de cette confirmation : "
                                  "les produits ne peuvent pas y être créés.")
                       .arg(txtdep->text()));
        return;
    }
    PlacedStock stock;
    stock.reference = txtref->text();
    stock.depot = txtdep->text();
    stock.number = txtno->text();
    stock.date = Mskdat->text();
    stock.lot = stk_lot->text();
    stock.expiry = txtdperstk->text();
    stock.quantity = stk_qte->text();
    stock.order = stk_cde->text();
    stock.purchasePrice = *price;
    const products::EntryResult r = entree_stock_auto(Db2, context, stock);
    if (!r.ok) {
        ui::inform(r.message);
        return;
    }
    createdUnits_ << r.numbers;
    if (!r.message.isEmpty()) ui::inform(r.message);
    Frame5->hide();
    cumule_depot();
}

void QV_gespose::cmdabd_profil_Click() {
    Frame5->hide();
    cmdAnnlig_Click();
}

}  // namespace kv::confirmations
