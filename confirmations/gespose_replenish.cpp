// The end of line entry: a new confirmation left without a line is deleted; otherwise the
// lines to renew are offered to an automatic transfer note (made by the client-documents
// window) and those to order become supplier-order proposals (made into orders by the
// supplier-orders window).
#include "confirmations/QV_gespose.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kv::confirmations {

void QV_gespose::Cmdquitlig_Click() {
    if (!entryWindow()) return;
    DBGrid5->hide();
    Frame1->show();
    for (QWidget* w : std::initializer_list<QWidget*>{Frmopt, Frmmaj, Frment, frmlig}) w->hide();
    termine_confirmation();
}

void QV_gespose::termine_confirmation() {
    // Its lines are done: the confirmation is no longer being typed at this desk.
    endEntry();
    copyFlags();
    const QString no = txtno->text(), aa = txtaa->text();
    const int lines = Db1.scalar(QStringLiteral("select count(*) from strcdel where fac_no = ? and fac_aa = ? and "
                                                "fac_lg <> '000'"),
                                 {no, aa})
                          .toInt();
    if (lines == 0 && modAjout) {
        ui::inform(QStringLiteral("Aucune ligne sur ce document, nous le supprimons"));
        ui::busy_pointer();
        db::in_transaction(Db1, [&] {
            const QVariant first = Db1.scalar(QStringLiteral("select rowid from strcdel where fac_no = ? and fac_aa = ? "
                                                             "order by fac_lg, rowid limit 1"),
                                              {no, aa});
            if (first.isValid()) Db1.execute(QStringLiteral("delete from strcdel where rowid = ?"), {first});
            Db1.execute(QStringLiteral("delete from strcdee where fac_no = ? and fac_aa = ?"), {no, aa});
        });
        setFlags(false, false);
        copyFlags();
        Rs1.requery();
        const QVariant next = Db1.scalar(
            QStringLiteral("select rowid from strcdee where fac_no > ? order by fac_no, rowid limit 1"), {no});
        if (!next.isValid() || !Rs1.moveToRowId(next.toLongLong())) {
            if (Rs1.recordCount() > 0) Rs1.moveLast();
        }
        ui::default_pointer();
        if (Rs1.recordCount() > 0) {
            affiche_confirmation();
        } else {
            efface_saisie();
            DBGrid2->hide();
            Frmopt->show();
        }
        return;
    }
    ui::default_pointer();
    const int renewed = Db1.scalar(QStringLiteral("select count(*) from strcdel where fac_no = ? and fac_aa = ? and "
                                                  "fac_lg <> '000' and (fac_rnv = 'O' or fac_rnv = 'X')"),
                                   {no, aa})
                            .toInt();
    if (renewed > 0) {
        if (ui::ask_yes_no(QStringLiteral("Voulez-vous faire un Bon de Transfert automatique ? "))) {
            lance_bon_transfert();
            return;
        }
        const int ordered = Db1.scalar(QStringLiteral("select count(*) from strcdel where fac_no = ? and fac_aa = ? and "
                                                      "fac_lg <> '000' and fac_rnv = 'O'"),
                                       {no, aa})
                                .toInt();
        if (ordered > 0 &&
            ui::ask_yes_no(QStringLiteral("Voulez-vous générer le(s) commande(s) fournisseurs en automatique ? "))) {
            propose_cde_fou();
            return;
        }
    }
    backToBrowsing();
}

void QV_gespose::backToBrowsing() {
    cherche_confirmation();
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid3, DBGrid5, DBGrid6, Frmopt, Frment, Cmdclt, frmlig})
        w->hide();
    setFlags(false, false);
    copyFlags();
    Frmopt->show();
    focusTo(Cmdedt);
}

void QV_gespose::lance_bon_transfert() {
    GlobalContext& g = gv();
    cmdsuite_bt->show();
    hide();
    g.num_orig = txtno->text();
    // The confirmation stands in the files the window works in: the clinic's zone's, which may
    // not be the signed-in user's.
    g.zon_orig = windowZone_;
    g.aa_orig = txtaa->text();
    g.clt_orig = txtnclt->text();
    g.typ_doc = QStringLiteral("BTR");
    g.dos_orig = txtdos->text();
    g.pat_orig = txtpat->text();
    if (open_transfer_note) open_transfer_note();
}

void QV_gespose::propose_cde_fou() {
    std::vector<ProposalLine> lines;
    for (db::Recordset rs = Db1.openRecordset(QStringLiteral("select fac_no, fac_ref, fac_qte, fac_fou from strcdel "
                                                             "where fac_no = ? and fac_aa = ? and fac_lg <> '000' and "
                                                             "fac_rnv = 'O' order by fac_lg, rowid"),
                                              {txtno->text(), txtaa->text()});
         !rs.eof(); rs.moveNext())
        lines.push_back({rs.text("fac_no"), rs.text("fac_ref"), rs.text("fac_fou"), static_cast<int>(rs.number("fac_qte"))});
    // A line the main depot covers is proposed too while the line frame's supplier-order
    // choice shows "Oui".
    propose_orders(Db5, Db3, lines, Option2_0->isChecked());
    cmdsuite_bt_Click();
}

void QV_gespose::cmdsuite_bt_Click() {
    GlobalContext& g = gv();
    cmdsuite_bt->hide();
    const int proposals = Db3.scalar(QStringLiteral("select count(*) from cdefrs")).toInt();
    if (proposals == 0) {
        g.num_orig.clear();
        backToBrowsing();
        return;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid1, DBGrid3, DBGrid5, DBGrid6, Frmopt, Frment, Cmdclt, frmlig})
        w->hide();
    setFlags(false, false);
    copyFlags();
    Frmopt->show();
    // Cleared first: the supplier-orders window reads a number there as a client order.
    g.num_orig.clear();
    g.cre_auto = txtno->text();
    if (open_supplier_orders) open_supplier_orders();
}

}  // namespace kv::confirmations
