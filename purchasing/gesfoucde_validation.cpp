// The end of a header entry: its checks, the rate of the currency, the number of a new order
// and its header row, the permitted changes of an existing order, and the cancel.
#include "purchasing/QV_gesfoucde.h"

#include "data/loaded_card.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dates.h"
#include "platform/ui/messages.h"
#include "purchasing/order_numbering.h"
#include "shell/QV_variable.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace kv::purchasing {

void QV_gesfoucde::cmdvalide_Click() {
    if (Txtclt->text().isEmpty()) {
        ui::inform(QStringLiteral("Fournisseur obligatoire"));
        focusTo(Txtclt);
        return;
    }
    if (gv().aig_ajout_doc != 0) {
        // The supplier is read again by its code: an unknown code is refused, and a known one
        // whose card was never read (name left empty) fills the header as a typed code does.
        Txtclt->setText(six_digits(Txtclt->text()));
        const bool known = Db2.scalar(QStringLiteral("select 1 from strfournis where fou_cod = ? limit 1"),
                                      {Txtclt->text()})
                               .isValid();
        if (!known) {
            ui::inform(QStringLiteral("Fournisseur inconnu : ") + Txtclt->text());
            focusTo(Txtclt);
            return;
        }
        if (txtnom->text().trimmed().isEmpty()) lit_fournisseur();
    }
    if (!Mskdatc->isEmpty() && !Mskdatc->isValidDate()) {
        ui::inform(QStringLiteral("Date invalide"));
        focusTo(Mskdatc);
        return;
    }
    if (!Mskdatf->isValidDate()) {
        ui::inform(QStringLiteral("Date invalide"));
        focusTo(Mskdatf);
        return;
    }
    xcdat = Mskdatc->isEmpty() ? QString() : ui::date_sort_key(Mskdatc->text());
    if (!xcdat.isEmpty() && xcdat < ui::date_sort_key(Mskdatf->text())) {
        ui::inform(QStringLiteral("Date livraison < date du document"));
        focusTo(Mskdatc);
        return;
    }

    // The rate of the currency, read as a number from the currency table; an unknown currency
    // is refused so that no order carries a code without its rate.
    if (gv().cod_ste != QLatin1String("CH") || txtmon->text() != QLatin1String("EUR")) {
        auto rs = Db2.openRecordset(
            QStringLiteral("select mon_lib, mon_euro from strmonnaie where mon_cle = ? order by rowid"), {txtmon->text()});
        if (rs.eof()) {
            ui::inform(QStringLiteral("Monnaie inconnue : ") + txtmon->text());
            focusTo(txtmon);
            return;
        }
        lblmon->setText(rs.text(QStringLiteral("mon_lib")));
        Txteur->setText(QString::number(std::round(rs.number(QStringLiteral("mon_euro")) * 100000.0 * 1e6) / 1e6, 'g', 15));
    } else {
        auto chf = Db2.openRecordset(QStringLiteral("select mon_euro from strmonnaie where mon_cle = 'CHF' order by rowid"));
        if (!chf.eof())
            Txteur->setText(QString::number(std::round(chf.number(QStringLiteral("mon_euro")) * 100000.0 * 1e6) / 1e6, 'g', 15));
    }

    modAjout = gv().aig_ajout_doc != 0;
    modEdit = gv().aig_modif_doc != 0;
    ui::busy_pointer();
    if (modAjout) {
        if (!writeNewHeader()) return;
        // A desk that cannot record its entry does not start the order: it goes, its number
        // given back.
        if (!entry_.record({data::entry_kinds::supplierOrder, txtno->text()})) {
            const GlobalContext& g = gv();
            remove_new_order(Db1, g.chemin_data, g.droit_zone, g.user_abr, txtaa->text(), txtno->text(), [&] {
                Db1.execute(QStringLiteral("delete from strcdel where fac_no = ? and fac_aa = ?"), {txtno->text(), txtaa->text()});
                Db1.execute(QStringLiteral("delete from strcdee where fac_no = ? and fac_aa = ?"), {txtno->text(), txtaa->text()});
            });
            ui::default_pointer();
            cmdannule_Click();
            return;
        }
    } else if (modEdit) {
        try {
            writeChange();
        } catch (const data::CardChanged& refused) {
            // Another desk changed, delivered or removed it since it was shown: nothing of the
            // boxes is written, and it is shown again as it is stored.
            ui::default_pointer();
            ui::inform(refused.text());
            entry_.end();
            setMode(false, false);
            Frment->hide();
            Frmopt->show();
            Cmdvisupied->show();
            rech_commande();
            return;
        }
    }

    Frame5->hide();
    ui::default_pointer();
    // A change writes its lines under the header row it opened.
    if (modEdit && !modAjout) pinHeader(0);
    rech_commande();
    // The new order may lie outside the user's band: then the lines do not open on the order
    // shown instead.
    if (modAjout && txtno->text() != Rs1.text(QStringLiteral("fac_no"))) {
        entry_.end();
        setMode(false, false);
        return;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid3, DBGrid5, Frame2, Frmopt, Frment, Cmdclt})
        w->hide();
    if (modEdit && aig_frs == QLatin1String("1")) {
        entry_.end();  // only its delivery date changed: no line is typed
        frmlig->hide();
        setMode(false, false);
        Frmopt->show();
        Cmdvisupied->show();
        return;
    }
    Cmdsuplig->setVisible(mayDeleteDocuments() || gv().aig_ajout_doc != 0);
    frmlig->show();
    if (!gv().num_orig.isEmpty()) genere_depuis_commande();
    else if (!gv().cre_auto.isEmpty()) genere_depuis_propositions();
    else focusTo(Cmdajoutlig);
}

bool QV_gesfoucde::writeNewHeader() {
    const QString year = Mskdatf->text().right(4);
    QString blv = QStringLiteral("000000");
    if (!gv().num_orig.isEmpty()) blv = gv().num_orig;
    if (!gv().cre_auto.isEmpty()) blv = gv().cre_auto;
    int which = 2;
    if (Option3_0->isChecked()) which = 0;
    else if (Option3_1->isChecked()) which = 1;
    const QString clm = regime_code(Option1_0->isChecked(), which);
    QVariantMap row;
    row[QStringLiteral("fac_aa")] = year;
    row[QStringLiteral("fac_lg")] = QStringLiteral("ENT");
    row[QStringLiteral("fac_clt")] = Txtclt->text();
    row[QStringLiteral("fac_nom")] = txtnom->text();
    row[QStringLiteral("fac_l1")] = Txtl1->text();
    row[QStringLiteral("fac_l2")] = Txtl2->text();
    row[QStringLiteral("fac_l3")] = txtl3->text();
    row[QStringLiteral("fac_l4")] = txtl4->text();
    row[QStringLiteral("fac_l5")] = txtl5->text();
    row[QStringLiteral("fac_refc")] = txtrefc->text();
    row[QStringLiteral("fac_datc")] = Mskdatc->isEmpty() ? QString() : Mskdatc->text();
    row[QStringLiteral("fac_datf")] = Mskdatf->text();
    row[QStringLiteral("fac_pat")] = txtpat->text();
    row[QStringLiteral("fac_rep")] = Txtrep->text();
    row[QStringLiteral("fac_mon")] = txtmon->text();
    row[QStringLiteral("fac_eur")] = read_number(Txteur->text());
    row[QStringLiteral("tri_datf")] = ui::date_sort_key(Mskdatf->text());
    row[QStringLiteral("fac_blv")] = blv;
    row[QStringLiteral("fac_cpt")] = QStringLiteral("N");
    row[QStringLiteral("fac_ht")] = 0.0;
    row[QStringLiteral("fac_exo")] = 0.0;
    row[QStringLiteral("fac_port")] = 0.0;
    row[QStringLiteral("fac_clm")] = clm;
    row[QStringLiteral("fac_exp")] = clm.startsWith(u'O') ? QStringLiteral("N") : QStringLiteral("O");
    row[QStringLiteral("fac_rglt")] = Txtrglt->text();
    // The number is taken in the transaction that writes the header: a write that fails gives
    // it back.
    // An order generated from a client order is written only while the lines it is made of are
    // still to order: another desk may have generated them since they were read.
    std::function<void()> check;
    if (!gv().num_orig.isEmpty()) check = [this, rows = generatedFrom()] { checkGenerationSource(rows); };
    OrderNumber n;
    try {
        n = add_numbered_order(Db1, gv().chemin_data, gv().droit_zone, gv().user_abr, year, row, check);
    } catch (const data::CardChanged& refused) {
        ui::default_pointer();
        cmdannule_Click();
        refuseGeneration(refused.text());
        return false;
    }
    ui::default_pointer();
    switch (n.status) {
    case OrderNumber::Status::Given:
        break;
    case OrderNumber::Status::Refused:
        // Nothing was taken (counter held by another workstation, zone not valid, a number out
        // of the zone's band): the entry
        // stays as typed and the operator validates again.
        ui::inform(n.message);
        return false;
    case OrderNumber::Status::NotSet:
        ui::inform(n.message);
        ui::inform(QStringLiteral("Opération abandonnée"));
        cmdannule_Click();
        return false;
    case OrderNumber::Status::Duplicate:
        txtno->setText(n.number);
        ui::inform(QStringLiteral("cette commande existe déjà"));
        ui::inform(QStringLiteral("Opération abandonnée"));
        cmdannule_Click();
        return false;
    }
    txtno->setText(n.number);
    txtclm->setText(clm);
    txtaa->setText(year);
    pinHeader(n.row);
    return true;
}

void QV_gesfoucde::writeChange() {
    auto rs = Db1.openRecordset(
        QStringLiteral("select rowid, fac_datc from strcdee where fac_no = ? and fac_aa = ? order by rowid limit 1"),
        {txtno->text(), txtaa->text()});
    if (rs.eof()) {
        orderCard_.check(Db1);  // removed since it was shown: said
        return;
    }
    const QVariant row = rs.value(QStringLiteral("rowid"));
    const bool dateChanged = Mskdatc->text() != rs.text(QStringLiteral("fac_datc"));
    rs.close();
    db::in_transaction(Db1, [&] {
        orderCard_.check(Db1);
        if (aig_frs == QLatin1String("1")) {
            Db1.execute(QStringLiteral("update strcdee set fac_datc = ? where rowid = ?"), {Mskdatc->text(), row});
        } else {
            Db1.execute(QStringLiteral("update strcdee set fac_eur = ?, fac_refc = ?, fac_datc = ?, fac_pat = ?, "
                                       "fac_cpt = 'N' where rowid = ?"),
                        {read_number(Txteur->text()), txtrefc->text(), Mskdatc->text(), txtpat->text(), row});
            if (gv().cod_ste == QLatin1String("CH"))
                Db1.execute(QStringLiteral("update strcdee set fac_mon = ? where rowid = ?"), {txtmon->text(), row});
        }
        if (dateChanged)
            Db1.execute(QStringLiteral("update strcdel set fac_imm = ? where fac_no = ? and fac_aa = ?"),
                        {xcdat, txtno->text(), txtaa->text()});
    });
}

void QV_gesfoucde::cmdannule_Click() {
    entry_.end();
    raz_entete();
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid2, DBGrid3, DBGrid5}) w->hide();
    Frame1->show();
    Frame2->hide();
    Frmopt->show();
    Cmdvisupied->show();
    Frmmaj->hide();
    Frment->hide();
    setMode(false, false);
    Rs1.requery();
    cmdLast_Click();
    focusTo(cmdajout);
}

}  // namespace kv::purchasing
