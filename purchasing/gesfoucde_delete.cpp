// An order as a whole: the end of its lines (footer, or removal of an empty order), its
// deletion with the quantities on order it gives back, and its hand-off to printing.
#include "purchasing/QV_gesfoucde.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "purchasing/order_numbering.h"
#include "purchasing/order_store.h"
#include "shell/QV_variable.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kv::purchasing {

// The order is identified by the number and year on screen; the sum is computed from the stored
// lines, not from the grid.
double QV_gesfoucde::linesTotal() const { return order_lines_total(Db1, txtno->text(), txtaa->text()); }

// Closes the entry of lines. A new order without lines is removed, one whose total is zero is
// removed if the user agrees, and in all other cases the footer is filled in and shown.
void QV_gesfoucde::fin_lignes() {
    openLines(QStringLiteral("select * from strcdel where fac_no = ? and fac_aa = ? and fac_lg <> '000' order by fac_lg, rowid"),
              {txtno->text(), txtaa->text()});
    const int lines = Rs2.recordCount();
    // Removal is offered only for an order being created: an existing one emptied of its lines
    // goes on to the footer.
    const bool creating = gv().aig_ajout_doc != 0;
    if (lines == 0 && creating) {
        ui::inform(QStringLiteral("Aucune ligne sur ce document, nous le supprimons"));
        deleteShownOrder(true);
        return;
    }
    // The total is the sum of the lines as they stand, after deletions and price changes.
    bl_ht = linesTotal();
    // Lines all priced at 0 give this total. The question is skipped when the order is being
    // generated, as no user is there to answer; a "no" carries on to the footer.
    if (bl_ht == 0 && creating && !generating()) {
        if (ui::ask_yes_no(QStringLiteral("Montant HT = 0 ,voulez-vous supprimer ce document ? "))) {
            deleteShownOrder(true);
            return;
        }
    }
    footer_.Label31->setText(QStringLiteral("Total HT : ") + money_text(bl_ht));
    // Shown with a decimal comma: 12.5 becomes "12,5".
    footer_.Txtexo->setText(QString::number(bl_exo).replace(u'.', u','));
    footer_.Txtport->setText(QString::number(bl_port).replace(u'.', u','));
    footer_.lblrgt->setText(Txtrglt->text());
    calc_echeance();
    // Any value other than "O" or "N" selects neither button and leaves them as they are.
    QRadioButton* franco = footer_.txtfco->text() == QLatin1String("O")
                               ? footer_.Option2_0
                               : (footer_.txtfco->text() == QLatin1String("N") ? footer_.Option2_1 : nullptr);
    if (franco && !franco->isChecked()) {
        franco->setChecked(true);
        // setChecked does not emit clicked, so the handler is called by hand, and only when the
        // choice really changes.
        Option2_Click();
    }
    footer_.Frame4->show();
    footer_.Cmdvalpied->show();
    footer_.Cmdrgt->show();
    for (QWidget* w : std::initializer_list<QWidget*>{footer_.DBGrid8, footer_.Txtrem, footer_.Txtesc, footer_.Txtacpt})
        w->hide();
    // Each label is found through the box it is the buddy of, so that no caption is left beside a
    // hidden box.
    for (QLabel* l : footer_.Frame4->findChildren<QLabel*>())
        if (l->buddy() == footer_.Txtrem || l->buddy() == footer_.Txtesc || l->buddy() == footer_.Txtacpt) l->hide();
    if (!generating()) focusTo(footer_.Txtexo);
}

// Removes the order being entered, then shows its neighbour. With everyLine, each line first gives
// back its quantity on order; alsoUndo lets the caller add its own reversal, run while the order's
// rows still exist.
void QV_gesfoucde::deleteShownOrder(bool everyLine, const std::function<void()>& alsoUndo) {
    ui::busy_pointer();
    const QString number = txtno->text();
    const QString year = txtaa->text();
    // A new order abandoned without lines: its number goes back to the counter with it.
    const GlobalContext& g = gv();
    remove_new_order(Db1, g.chemin_data, g.droit_zone, g.user_abr, year, number, [&] {
        auto lines = Db1.openRecordset(QStringLiteral("select fac_lg, fac_ref, fac_qrel from strcdel where fac_no = ? "
                                                      "and fac_aa = ? order by fac_lg, rowid"),
                                       {number, year});
        if (everyLine) {
            // A line with fac_qrel at 10 lowers the article's quantity on order by 10. Lines '000'
            // carry none to give back.
            for (; !lines.eof(); lines.moveNext())
                if (lines.text(QStringLiteral("fac_lg")) != QLatin1String("000"))
                    change_on_order(Db1, QStringLiteral("m.strarticle"), lines.text(QStringLiteral("fac_ref")),
                                    -lines.number(QStringLiteral("fac_qrel")));
        }
        lines.close();
        if (alsoUndo) alsoUndo();
        Db1.execute(QStringLiteral("delete from strcdel where fac_no = ? and fac_aa = ?"), {number, year});
        Db1.execute(QStringLiteral("delete from strcdee where fac_no = ? and fac_aa = ?"), {number, year});
    });
    orderRemoved_ = true;
    entry_.end();
    setMode(false, false);
    // The list is read again first, so that moveToRowId searches without the order just removed.
    Rs1.requery();
    // The number comes first because it answers the first ? of the query. The order shown next is
    // the one with the next higher number in the user's band, failing that the last of the list,
    // failing that a blank header with the buttons disabled.
    QVariantList params{number};
    const QVariant next = Db1.scalar(QStringLiteral("select rowid from strcdee where fac_no > ?") +
                                         band_condition(band_, params, QStringLiteral(" and ")) +
                                         QStringLiteral(" order by fac_no, rowid limit 1"),
                                     params);
    ui::default_pointer();
    Frmopt->show();
    Cmdvisupied->show();
    if (next.isValid() && Rs1.moveToRowId(next.toLongLong())) {
        aff_commande();
    } else if (Rs1.recordCount() > 0) {
        Rs1.moveLast();
        aff_commande();
    } else {
        raz_entete();
        DBGrid2->hide();
        for (QPushButton* b : {cmdFirst, CmdPrecede, CmdSuivant, cmdLast, CmdModifier, cmdsup}) b->setEnabled(false);
    }
}

// Deletes an existing order. Unlike deleteShownOrder it does not go through remove_new_order, so
// the number is not handed back to the counter here.
void QV_gesfoucde::cmdsup_Click() {
    // The right is checked here, whatever the company: hiding the button is not enough.
    if (!mayDeleteDocuments()) {
        ui::inform(QStringLiteral("Vous n'avez pas le droit de supprimer des documents"));
        return;
    }
    if (heldElsewhere(QStringLiteral("elle n'est pas supprimée."))) return;
    if (!ui::ask_yes_no(QStringLiteral("Etes-vous sûr de vouloir supprimer cette commande? "))) return;
    // Asked again once answered: another desk may have started typing it meanwhile.
    if (heldElsewhere(QStringLiteral("elle n'est pas supprimée."))) return;
    const QString number = txtno->text();
    const QString year = txtaa->text();
    // Read with the deletion: a transfer or a delivery made at another desk since the question
    // keeps the order.
    QString refused;
    ui::busy_pointer();
    // The checks and the deletions share one transaction, so nothing can change between them. A
    // refusal only fills the text and leaves before the first delete, with nothing to undo.
    db::in_transaction(Db1, [&] {
        auto headers = Db1.openRecordset(
            QStringLiteral("select fac_cpt from strcdee where fac_no = ? and fac_aa = ? order by rowid"), {number, year});
        if (!headers.eof() && headers.text(QStringLiteral("fac_cpt")) == QLatin1String("T")) {
            refused = QStringLiteral("cde fourn transférée !!! impossible");
            return;
        }
        headers.close();
        // Units received on the order name it: an order delivered in part stays.
        if (Db1.scalar(QStringLiteral("select 1 from strcdel where fac_no = ? and fac_aa = ? and fac_lg <> '000' "
                                      "and coalesce(fac_qliv, 0) <> 0 limit 1"),
                       {number, year})
                .isValid()) {
            refused = QStringLiteral("Commande en partie livrée : suppression impossible");
            return;
        }
        Db1.execute(QStringLiteral("delete from strcdee where fac_no = ? and fac_aa = ?"), {number, year});
        // The lines are read before they are deleted, since their remaining quantities are what
        // must be taken off the articles.
        auto lines = Db1.openRecordset(QStringLiteral("select fac_lg, fac_ref, fac_qrel from strcdel where fac_no = ? "
                                                      "and fac_aa = ? order by fac_lg, rowid"),
                                       {number, year});
        for (; !lines.eof(); lines.moveNext())
            if (lines.text(QStringLiteral("fac_lg")) != QLatin1String("000"))
                change_on_order(Db1, QStringLiteral("m.strarticle"), lines.text(QStringLiteral("fac_ref")),
                                -lines.number(QStringLiteral("fac_qrel")));
        lines.close();
        // Deletes every line of the order, including those numbered '000' that the loop passed
        // over.
        Db1.execute(QStringLiteral("delete from strcdel where fac_no = ? and fac_aa = ?"), {number, year});
    });
    // The refusal is announced after the transaction has ended, so that an open message box does
    // not keep the database locked for other desks.
    if (!refused.isEmpty()) {
        ui::default_pointer();
        ui::inform(refused);
        return;
    }
    // The list stays within the user's number band.
    openList();
    ui::default_pointer();
    if (Rs1.recordCount() > 0) {
        cmdLast_Click();
    } else {
        raz_entete();
        DBGrid2->hide();
    }
}

// The number comes from the current record of the list, not from the box, which may have been
// retyped; the box is then aligned with it before rech_commande shows the order again.
void QV_gesfoucde::Cmdedt_Click() {
    const QString number = Rs1.text(QStringLiteral("fac_no"));
    // Its print writes its totals: not while another desk types it.
    if (held_at_another_desk({data::entry_kinds::supplierOrder, number}, QStringLiteral("elle n'est pas imprimée.")))
        return;
    GlobalContext& g = gv();
    g.typ_doc = QStringLiteral("CDE");
    g.mode_edt = QStringLiteral("EDT");
    // The same number at both ends limits the print to this order.
    g.num_deb = number;
    g.num_fin = number;
    txtno->setText(number);
    if (open_print) open_print();
    rech_commande();
}

}  // namespace kv::purchasing
