// The price frame of the card: VAT code, reference price, the two prices and the
// responsibility price. The computations are the plain functions of article_pricing.h.
#include "master/QV_artges.h"
#include "master/article_pricing.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>

namespace kv::master {

// The rate goes into xtaux before the code is judged, because calcul_prix takes it from there.
// When the check does not ask for a recompute, the label, code and rate are already replaced,
// while the prices and accounts stay as they were.
void QV_artges::Txttva_LostFocus() {
    try {
        const VatCodeCheck check = check_vat_code(Db1, Txttva->text());
        Label10->setText(check.label);
        Txttva->setText(check.code);
        xtaux = check.rate;
        if (!check.recompute()) {
            Txttva->setFocus();
            return;
        }
        const auto& g = gv();
        // With no account for this VAT code and family, both account boxes keep their text.
        if (auto account = sales_account_for_vat(g.nom_ste, g.cod_ste, Txttva->text(), txtfam->text())) {
            Txtcpt->setText(*account);
            Txtcptm->setText(*account);
        }
        calcul_prix();
        (Option7->checkedId() == 0 ? Txtpv1 : txtttc)->setFocus();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// The letter in Txttar follows the choice even outside entry mode; the prices are recomputed in
// entry mode only.
void QV_artges::Option7_clicked() {
    Txttar->setText(Option7->checkedId() == 1 ? QStringLiteral("T") : QStringLiteral("H"));
    if (!entry_mode()) return;
    calcul_prix();
    if (txtfou->text().isEmpty()) txtfou->setFocus();
    else (Option7->checkedId() == 1 ? txtttc : Txtpv1)->setFocus();
}

void QV_artges::price_LostFocus() {
    calcul_prix();
    Txtres->setFocus();
}

// The three boxes are input and output at once. Button id 0 computes from HT, another id from TTC.
void QV_artges::calcul_prix() {
    const PriceBasis basis = Option7->checkedId() == 0 ? PriceBasis::HT : PriceBasis::TTC;
    const PriceResult r = compute_prices(basis, xtaux, {Txtpv1->text(), txtttc->text(), Txtres->text()}, add_mode());
    Txtpv1->setText(r.boxes.ht);
    txtttc->setText(r.boxes.ttc);
    Txtres->setText(r.boxes.res);
}

}  // namespace kv::master
