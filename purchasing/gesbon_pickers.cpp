// The unit pickers of a return line (a delivery note, every unit of the supplier by delivery
// note or by lot, the units of one article), the sort of the unit list by a click on its
// header, the choice of a unit and the values it puts into the line.
#include "purchasing/QV_gesbon.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "purchasing/gesbon_store.h"
#include "purchasing/order_rules.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <array>

namespace kv::purchasing {

namespace {

// The fields of the unit list's columns, in their order: a header click sorts by one of
// them, never by a text taken from the screen.
constexpr std::array<const char*, 14> kGesbonUnitFields = {
    "pro_ann", "imm_art", "ref_art", "lot_art", "fou_cde", "num_dep", "num_liv",
    "dat_liv", "tes_vte", "num_vte", "dat_vte", "num_ste", "dat_per", "pro_li1"};

const QString& gesbon_supplier_units() {
    static const QString c = QStringLiteral("tes_vte = 'N' and fou_cde = ? and num_dep <> 'XXX'");
    return c;
}

}  // namespace

bool QV_gesbon::showUnits(const QString& conditions, const QVariantList& params, const QString& order,
                          const QString& none) {
    req_pro = conditions;
    req_pro_params = params;
    Rs10 = Db2.openRecordset(QStringLiteral("select * from strproduit where ") + conditions + QStringLiteral(" order by ") + order,
                             params);
    if (Rs10.recordCount() == 0) {
        ui::inform(none);
        return false;
    }
    DBGrid10->bind(Rs10);
    DBGrid10->show();
    DBGrid10->setFocus(Qt::OtherFocusReason);
    return true;
}

void QV_gesbon::txtbl_LostFocus() {
    if (txtbl->text().isEmpty()) return;
    const bool any = showUnits(gesbon_supplier_units() + QStringLiteral(" and num_liv = ?"), {Txtclt->text(), txtbl->text()},
                               QStringLiteral("num_liv, pro_ann, imm_art"),
                               QStringLiteral("Aucune immatriculation à retourner "));
    // A sort of this list shows every returnable unit of the supplier.
    req_pro = gesbon_supplier_units();
    req_pro_params = {Txtclt->text()};
    if (!any) focusTo(txtref);
}

// The article chosen, its reference and kind shown: a text article takes its text; any other
// lists its units in stock, of every supplier (the supplier is checked when one is chosen).
void QV_gesbon::takeArticle(const db::Recordset& article, const QString& order, const QString& none) {
    if (txtaig->text() == QStringLiteral("T")) {
        Txtmemo->show();
        Frame3->hide();
        txtli1->setText(article.text(QStringLiteral("art_li1")));
        Txtmemo->setPlainText(
            article.text(QStringLiteral("art_memo")).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        focusTo(Txtmemo);
        return;
    }
    if (!showUnits(QStringLiteral("ref_art = ? and tes_vte = 'N' and num_dep <> 'XXX'"), {txtref->text()}, order,
                   none)) {
        txtref->clear();
        focusTo(txtref);
    }
}

void QV_gesbon::cmdbl_Click() {
    if (!showUnits(gesbon_supplier_units(), {Txtclt->text()}, QStringLiteral("num_liv, pro_ann, imm_art"),
                   QStringLiteral("Aucune immatriculation à retourner ")))
        focusTo(txtref);
}

void QV_gesbon::Cmdlot_Click() {
    if (!showUnits(gesbon_supplier_units(), {Txtclt->text()}, QStringLiteral("lot_art, rowid"),
                   QStringLiteral("Aucun produit à retourner ")))
        focusTo(txtref);
}

void QV_gesbon::DBGrid5_RowActivated(int row) {
    txtref->setText(DBGrid5->valueAt(row, QStringLiteral("art_ref")).toString());
    txtaig->setText(DBGrid5->valueAt(row, QStringLiteral("art_aig")).toString());
    DBGrid5->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Frame3, DBGrid2, Frmmaj}) w->show();
    Frame3->setTitle(QString());
    Rs5 = Db2.openRecordset(QStringLiteral("select * from strarticle where art_ref = ? order by rowid"), {txtref->text()});
    takeArticle(Rs5, QStringLiteral("lot_art, rowid"), QStringLiteral("aucun produit à retourner"));
}

void QV_gesbon::DBGrid10_HeaderClicked(int column) {
    if (column < 0 || column >= static_cast<int>(kGesbonUnitFields.size()) || req_pro.isEmpty()) return;
    const QString field = QString::fromLatin1(kGesbonUnitFields[static_cast<size_t>(column)]);
    Rs10 = Db2.openRecordset(QStringLiteral("select * from strproduit where ") + req_pro + QStringLiteral(" order by ") +
                                 field + QStringLiteral(", rowid"),
                             req_pro_params);
    DBGrid10->bind(Rs10);
}

void QV_gesbon::DBGrid10_RowActivated(int row) {
    DBGrid10->hide();
    txtref->setText(DBGrid10->valueAt(row, QStringLiteral("ref_art")).toString());
    txtlot->setText(DBGrid10->valueAt(row, QStringLiteral("lot_art")).toString());
    lblste->setText(DBGrid10->valueAt(row, QStringLiteral("num_ste")).toString());
    // The commit takes the units of the depot of the row chosen.
    unitDepot_ = DBGrid10->valueAt(row, QStringLiteral("num_dep")).toString();
    cherche_lot();
}

void QV_gesbon::cherche_lot() {
    QString sql = QStringLiteral("select * from strproduit where ref_art = ? and tes_vte = 'N' and num_dep <> 'XXX' and fou_cde = ?");
    QVariantList params = {txtref->text(), Txtclt->text()};
    if (!txtlot->text().isEmpty()) {
        sql += QStringLiteral(" and lot_art = ?");
        params << txtlot->text();
    }
    if (!lblste->text().isEmpty()) {
        sql += QStringLiteral(" and num_ste = ?");
        params << lblste->text();
    }
    if (!txtbl->text().isEmpty()) {
        sql += QStringLiteral(" and num_liv = ?");
        params << txtbl->text();
    }
    Rs10 = Db2.openRecordset(sql + QStringLiteral(" order by rowid"), params);
    if (Rs10.recordCount() == 0) {
        ui::inform(QStringLiteral("Aucun produit avec ce N° lot"));
        txtref->clear();
        return;
    }
    Rs10.moveLast();
    nbre_max_qte = Rs10.recordCount();
    lit_produit();
    focusTo(txtqte);
}

void QV_gesbon::lit_produit() {
    if (Rs10.eof() || Rs10.bof()) return;
    // A field that is Null leaves the control as it was.
    auto put = [this](auto* control, const char* field) {
        const QVariant v = Rs10.value(QString::fromLatin1(field));
        if (!v.isNull()) control->setText(v.toString());
    };
    txtimm = Rs10.text(QStringLiteral("imm_art"));
    put(txtref, "ref_art");
    put(txtli1, "pro_li1");
    put(lblste, "num_ste");
    put(lbldst, "dat_ste");
    put(lbldpr, "dat_per");
    // Months stored "yyyy/mm" are shown as every other screen shows them.
    for (QLabel* month : {lbldst, lbldpr}) month->setText(shown_month(month->text()));
    put(lbltyp, "pro_typ");
    put(txtnho, "pro_nho");

    const ReturnArticle article = read_return_article(Db2, QString(), txtref->text());
    if (article.exists) txttip->setText(article.code);
    const ReturnUnitIds ids = return_unit_ids(
        lbltyp->text(), Rs10.text(QStringLiteral("lot_art")), Rs10.text(QStringLiteral("ino_cer")),
        Rs10.text(QStringLiteral("pee_cer")), Rs10.text(QStringLiteral("reg_art")), Rs10.text(QStringLiteral("pie_art")),
        article.exists && article.noPiece == QStringLiteral("N"));
    if (ids.known) {
        Label10->setText(ids.caption1);
        Label11->setText(ids.caption2);
        Label12->setText(ids.caption3);
        Lblid1->setText(ids.id1);
        if (ids.hasId2) lblid2->setText(ids.id2);
        lblpvt->setText(ids.pvt);
    }

    txtqte->setText(QStringLiteral("1"));
    Txttar->setText(QStringLiteral("H"));
    Frame3->setTitle(QStringLiteral("ce prix d'achat est HT"));
    txtpa->setText(QStringLiteral("0"));
    put(txtpa, "pro_pac");
    txtpx->setText(txtpa->text());
    txtpv->setText(money_text(read_number(txtpx->text())));
    Label4->setText(QStringLiteral("Bon Livraison: ") + Rs10.text(QStringLiteral("num_liv")) + QStringLiteral(" du ") +
                    Rs10.text(QStringLiteral("dat_liv")));
    Txttva->setText(txtexp->text() == QStringLiteral("O") ? QStringLiteral("0") : QStringLiteral("2"));
    if (article.exists) {
        txtaig->setText(article.kind);
        txtli2->setText(article.label2);
        Txttva->setText(return_vat_code(article, txtexp->text()));
        Frame3->setTitle(QStringLiteral("ce prix de vente est HT"));
    }
    txtremx->setText(money_text(0));
    txtpx->setText(money_text(read_number(txtpx->text())));
}

void QV_gesbon::txtqte_LostFocus() {
    const QWidget* next = QApplication::focusWidget();
    // Leaving for the cancel: nothing to check. Leaving for the validation: it reports itself.
    if (next == cmdAnnlig) return;
    const std::optional<double> quantity = next == cmdValidlig
                                               ? box_value(NumberBox::ReturnQuantity, txtqte->text())
                                               : checked_box(txtqte, NumberBox::ReturnQuantity);
    if (!quantity) return;
    const double q = *quantity;
    txtqte->setText(money_text(q));
    if (q > nbre_max_qte) {
        ui::inform(QStringLiteral("Maximum : ") + QString::number(nbre_max_qte));
        txtqte->setText(QStringLiteral("1"));
        focusTo(txtqte);
    }
}

void QV_gesbon::txtpx_LostFocus() { txtpx->setText(money_text(read_number(txtpx->text()))); }

// The price and the discount come from the unit and cannot be typed: each unit line carries
// its own purchase price when it is written, and the net shown is what is written.
void QV_gesbon::txtremx_LostFocus() {
    const double discount = read_number(txtremx->text());
    txtremx->setText(money_text(discount));
    const double price = read_number(txtpx->text());
    txtpv->setText(money_text(price));
    if (discount != 0) txtpv->setText(money_text(net_price(price, discount)));
    focusTo(cmdValidlig);
}

}  // namespace kv::purchasing
