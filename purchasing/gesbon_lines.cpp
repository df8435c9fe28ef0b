// The lines of a return note: a reference, the supplier's units in stock to pick from, the
// quantity, the commit that marks them returned, and the deletion of a line.
#include "purchasing/QV_gesbon.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "platform/ui/numbers.h"
#include "purchasing/gesbon_store.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace kv::purchasing {

void QV_gesbon::Cmdajoutlig_Click() {
    frmlig->hide();
    for (QLineEdit* e : {txtref, txtli1, txtqte, txtbl, txtlot}) e->clear();
    lblste->clear();
    Label4->clear();
    txtimm.clear();
    unitDepot_.clear();
    Frame2->show();
    Frame3->show();
    Frmmaj->show();
    focusTo(txtref);
}

void QV_gesbon::showUnits(const QString& conditions, const QVariantList& params, const QString& order,
                          const QString& none) {
    Rs10 = Db2.openRecordset(QStringLiteral("select * from strproduit where ") + conditions + QStringLiteral(" order by ") + order,
                             params);
    if (Rs10.recordCount() == 0) {
        ui::inform(none);
        return;
    }
    DBGrid10->bind(Rs10);
    DBGrid10->show();
}

void QV_gesbon::txtref_LostFocus() {
    if (txtref->text().trimmed().isEmpty() || !txtimm.isEmpty()) return;
    txtref->setText(txtref->text().toUpper());
    if (txtref->text() == QStringLiteral("TX")) {
        Frame3->hide();
        focusTo(txtli1);
        return;
    }
    const QString typed = txtref->text().trimmed();
    db::Recordset found = Db2.openRecordset(
        QStringLiteral("select * from strarticle where substr(art_ref, 1, ?) = ? and (art_fou = ? or art_aig = 'T') "
                       "order by art_ref"),
        {typed.size(), typed, Txtclt->text()});
    const int n = found.recordCount();
    if (n == 0) {
        ui::inform(QStringLiteral("Référence inconnue chez ce fournisseur"));
        focusTo(txtref);
        return;
    }
    if (n > 1) {
        Rs5 = found;
        DBGrid5->bind(Rs5);
        for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Frmmaj, DBGrid2}) w->hide();
        DBGrid5->show();
        return;
    }
    txtref->setText(found.text(QStringLiteral("art_ref")));
    Rs10 = Db2.openRecordset(
        QStringLiteral("select * from strproduit where ref_art = ? and tes_vte = 'N' and num_dep <> 'XXX' order by rowid"),
        {txtref->text()});
    if (Rs10.recordCount() == 0) {
        ui::inform(QStringLiteral("aucune immatriculation à retourner"));
        txtref->clear();
        focusTo(txtref);
        return;
    }
    DBGrid10->bind(Rs10);
    DBGrid10->show();
}

void QV_gesbon::DBGrid5_RowActivated(int row) {
    txtref->setText(DBGrid5->valueAt(row, QStringLiteral("art_ref")).toString());
    DBGrid5->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Frame3, DBGrid2, Frmmaj}) w->show();
    showUnits(QStringLiteral("ref_art = ? and tes_vte = 'N' and num_dep <> 'XXX'"), {txtref->text()},
              QStringLiteral("lot_art, rowid"), QStringLiteral("aucun produit à retourner"));
    if (DBGrid10->isHidden()) {
        txtref->clear();
        focusTo(txtref);
    }
}

void QV_gesbon::cmdbl_Click() {
    showUnits(QStringLiteral("tes_vte = 'N' and fou_cde = ? and num_dep <> 'XXX'"), {Txtclt->text()},
              QStringLiteral("num_liv, pro_ann, imm_art"), QStringLiteral("Aucune immatriculation à retourner "));
    if (DBGrid10->isHidden()) focusTo(txtref);
}

void QV_gesbon::DBGrid10_RowActivated(int row) {
    DBGrid10->hide();
    txtref->setText(DBGrid10->valueAt(row, QStringLiteral("ref_art")).toString());
    txtlot->setText(DBGrid10->valueAt(row, QStringLiteral("lot_art")).toString());
    lblste->setText(DBGrid10->valueAt(row, QStringLiteral("num_ste")).toString());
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
    txtimm = Rs10.text(QStringLiteral("imm_art"));
    txtli1->setText(Rs10.text(QStringLiteral("pro_li1")));
    Label4->setText(QStringLiteral("Bon Livraison: ") + Rs10.text(QStringLiteral("num_liv")) + QStringLiteral(" du ") +
                    Rs10.text(QStringLiteral("dat_liv")));
    txtqte->setText(QStringLiteral("1"));
    focusTo(txtqte);
}

void QV_gesbon::txtqte_LostFocus() {
    const double q = ui::parse_number(txtqte->text()).value_or(0);
    txtqte->setText(ui::format_number(q, 2));
    if (q > nbre_max_qte) {
        ui::inform(QStringLiteral("Maximum : ") + QString::number(nbre_max_qte));
        txtqte->setText(QStringLiteral("1"));
        focusTo(txtqte);
    }
}

void QV_gesbon::cmdValidlig_Click() {
    if (txtref->text().trimmed().isEmpty()) {
        ui::inform(QStringLiteral("Référence obligatoire"));
        focusTo(txtref);
        return;
    }
    ReturnRequest r;
    r.note = txtno->text();
    r.year = txtaa->text();
    r.date = Mskdatf->text();
    r.supplier = Txtclt->text();
    r.vatCode = txtexp->text();
    r.reference = txtref->text();
    const QString mondrel = QDir(gv().chemin_data).filePath(QStringLiteral("mondrel.mdb"));
    ReturnCommit c;
    if (txtref->text() == QStringLiteral("TX")) {
        c = commit_return_text(Db1, r, txtli1->text());
    } else {
        if (txtimm.isEmpty()) {
            ui::inform(QStringLiteral("Choisir le produit à retourner"));
            focusTo(txtref);
            return;
        }
        const double q = ui::parse_number(txtqte->text()).value_or(0);
        r.quantity = q > 0 ? static_cast<int>(std::floor(q)) : 0;
        if (r.quantity > nbre_max_qte) {
            ui::inform(QStringLiteral("Maximum : ") + QString::number(nbre_max_qte));
            return;
        }
        r.lot = txtlot->text();
        r.sterilNumber = lblste->text();
        r.depot = unitDepot_;
        r.deliveryNote = txtbl->text();
        c = commit_return_units(Db1, mondrel, r);
        if (!c.ok && c.returned == 0 && r.quantity > 0) {
            // Nothing was written: the entry stays open for a correction.
            if (!c.message.isEmpty()) ui::inform(c.message);
            return;
        }
    }
    if (!c.message.isEmpty()) ui::inform(c.message);
    cherche_bon();
    showLineOptions();
}

void QV_gesbon::cmdAnnlig_Click() {
    Frame2->hide();
    Frmmaj->hide();
    DBGrid10->hide();
    frmlig->show();
    focusTo(Cmdajoutlig);
}

void QV_gesbon::Cmdsuplig_Click() {
    if (gv().droit_supp_doc == QStringLiteral("N")) {
        ui::inform(QStringLiteral("Vous n'avez pas le droit de supprimer un document"));
        return;
    }
    const int row = DBGrid2->currentRecord();
    if (row < 0) return;
    if (!ui::ask_yes_no(QStringLiteral("Etes-vous sûr de vouloir supprimer cette ligne ? "))) return;
    delete_return_line(Db1, QDir(gv().chemin_data).filePath(QStringLiteral("mondrel.mdb")), txtno->text(), txtaa->text(),
                       DBGrid2->valueAt(row, QStringLiteral("fac_lg")).toString(),
                       DBGrid2->valueAt(row, QStringLiteral("fac_imm")).toString());
    cherche_bon();
    showLineOptions();
}

void QV_gesbon::Cmdquitlig_Click() {
    // A new note left without any line is removed.
    if (modAjout &&
        Db1.scalar(QStringLiteral("select count(*) from strcdel where fac_no = ? and fac_aa = ? and fac_lg <> '000'"),
                   {txtno->text(), txtaa->text()})
                .toInt() == 0) {
        ui::inform(QStringLiteral("Aucune ligne sur ce document, nous le supprimons"));
        delete_return_note(Db1, QDir(gv().chemin_data).filePath(QStringLiteral("mondrel.mdb")), txtno->text(), txtaa->text());
        openList(QStringLiteral("fac_no"));
        setMode(false, false);
        frmlig->hide();
        efface_entete();
        DBGrid2->hide();
        Frmopt->show();
        cmdLast_Click();
        return;
    }
    setMode(false, false);
    frmlig->hide();
    Frmopt->show();
    cherche_bon();
    focusTo(Cmdedt);
}

}  // namespace kv::purchasing
