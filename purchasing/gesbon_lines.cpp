// The lines of a return note: a line appended or inserted under a free number, the reference
// with its article search, the commit that writes the units' lines and marks them returned,
// the cancel, and the deletion of a line.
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
#include <QTextEdit>
#include <algorithm>
#include <cmath>

namespace kv::purchasing {

namespace {

// Pads with zeros to three digits, so 7 becomes "007". Line numbers are compared and sorted as
// text, and with this padding the text order matches the numeric order up to 999.
QString gesbon_lines_three(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

}  // namespace

// Amounts and codes go back to "0" rather than empty, while texts are emptied.
void QV_gesbon::efface_ligne() {
    for (QLabel* l : {Label4, lbllg, Lblid1, lblid2, lblpvt, lbltyp, lblste, lbldst, lbldpr}) l->clear();
    for (QLineEdit* e : {txtlg, txtbl, txtref, txtli1, txtli2, txtnho, txttip, Txttar, txtaig, txtfref}) e->clear();
    for (QLineEdit* e : {txtqte, txtpa, txtpx, txtremx, txtpv, Txtht, Txttva, txtttc}) e->setText(QStringLiteral("0"));
    Txtmemo->clear();
    // An empty txtimm means that no unit is chosen. A value left from the previous line would make
    // txtref_LostFocus skip its article search and would let the commit pass its check for a
    // chosen unit.
    txtimm.clear();
    unitDepot_.clear();
}

// The frames of a line entry: the line with its price frame, and its commit buttons.
void QV_gesbon::openLineEntry() {
    frmlig->hide();
    efface_ligne();
    Frame2->show();
    Frame3->show();
    Frame3->setTitle(QString());
    Txtmemo->hide();
    Frmmaj->show();
}

void QV_gesbon::reloadLines() {
    // Number '000' is kept out of the list, so a note without real lines gives an empty recordset,
    // which Cmdajoutlig_Click tests for.
    Rs2 = Db1.openRecordset(QStringLiteral("select * from strcdel where fac_no = ? and fac_aa = ? and fac_lg <> '000' "
                                           "order by fac_lg, rowid"),
                            {txtno->text(), txtaa->text()});
    DBGrid2->bind(Rs2);
}

// Appending leaves typ_num alone: the commit and the cancel both put it back to "AJT". The number
// shown is that of the last line stored, not the next one, and the commit request gets no
// insertAt.
void QV_gesbon::Cmdajoutlig_Click() {
    openLineEntry();
    txtlg->hide();
    lbllg->show();
    reloadLines();
    if (Rs2.recordCount() > 0) {
        Rs2.moveLast();
        txtlg->setText(Rs2.text(QStringLiteral("fac_lg")));
    } else {
        add_return_placeholder(Db1, txtno->text(), txtaa->text(), header_);
        placeholderInList_ = true;
        txtlg->setText(QStringLiteral("000"));
    }
    lbllg->setText(gesbon_lines_three(txtlg->text().toInt()));
    focusTo(txtref);
}

// While txtlg is visible the number is still pending. txtlg_LostFocus accepts it and hides the
// box, and cmdValidlig_Click reads that visibility.
void QV_gesbon::Cmdinsertlig_Click() {
    typ_num = QStringLiteral("INS");
    openLineEntry();
    txtlg->show();
    lbllg->hide();
    // The proposal follows the highest line stored, three further on.
    const QVariant highest = Db1.scalar(
        QStringLiteral("select max(fac_lg) from strcdel where fac_no = ? and fac_aa = ? and fac_lg <> '000'"),
        {txtno->text(), txtaa->text()});
    // max() gives Null when the note has no line, and the proposal is then 1 + 3 = 4. With "012"
    // as the highest line it is 15.
    int base = 1;
    if (!highest.isNull()) {
        base = highest.toString().toInt();
    } else {
        add_return_placeholder(Db1, txtno->text(), txtaa->text(), header_);
        placeholderInList_ = true;
    }
    txtlg->setText(QString::number(base + 3));
    lbllg->setText(gesbon_lines_three(base + 3));
    // Forgets the number accepted for an earlier insertion, so that it cannot reach this commit.
    insertLine_.clear();
    focusTo(txtlg);
}

void QV_gesbon::txtlg_LostFocus() {
    // A hidden box means an append, or a number already accepted, so there is nothing left to
    // check.
    if (typ_num != QStringLiteral("INS") || txtlg->isHidden()) return;
    const int n = static_cast<int>(read_number(txtlg->text()));
    // The bounds keep the number within three digits and away from 000.
    if (n <= 0 || n > 999) {
        txtlg->clear();
        focusTo(txtlg);
        return;
    }
    txtlg->setText(gesbon_lines_three(n));
    if (return_line_taken(Db1, txtno->text(), txtaa->text(), txtlg->text())) {
        ui::inform(QStringLiteral("Cette ligne existe pas"));
        focusTo(txtlg);
        return;
    }
    // The number is free: the line entry goes on with the reference.
    insertLine_ = txtlg->text();
    lbllg->setText(insertLine_);
    lbllg->show();
    // The commit takes the number from insertLine_; txtlg now only has to be non-empty to pass its
    // first check. For an accepted 15, insertLine_ holds "015" and txtlg "12".
    txtlg->setText(QString::number(n - 3));
    focusTo(txtref);
    txtlg->hide();
}

void QV_gesbon::txtref_LostFocus() {
    // Once a unit is chosen the reference comes from that unit, and searching again would reopen
    // the pickers over it.
    if (txtref->text().trimmed().isEmpty() || !txtimm.isEmpty()) return;
    txtref->setText(txtref->text().toUpper());
    // "TX" is free text without an article: no search and no price frame, only the text typed in
    // txtli1.
    if (txtref->text() == QStringLiteral("TX")) {
        Frame3->hide();
        txtaig->setText(QStringLiteral("T"));
        focusTo(txtli1);
        return;
    }
    // The typed text begins the reference; both values reach the query bound.
    const QString typed = txtref->text().trimmed();
    // The search is by prefix: "AB1" finds AB1 and AB10, and two matches open the list even though
    // one of them is exact. Text articles are found whatever their supplier.
    db::Recordset found = Db2.openRecordset(
        QStringLiteral("select * from strarticle where substr(art_ref, 1, ?) = ? and (art_fou = ? or art_aig = 'T') "
                       "order by art_ref"),
        {static_cast<int>(typed.size()), typed, Txtclt->text()});
    const int n = found.recordCount();
    if (n == 0) {
        ui::inform(QStringLiteral("Référence inconnue chez ce fournisseur"));
        focusTo(txtref);
        return;
    }
    if (n > 1) {
        Rs5 = found;
        DBGrid5->bind(Rs5);
        // DBGrid5_RowActivated shows these again once an article is picked.
        for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Frmmaj, DBGrid2}) w->hide();
        DBGrid5->show();
        DBGrid5->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The full reference and its kind must be in place before takeArticle, which reads txtaig to
    // tell text from units and txtref to list the units.
    txtref->setText(found.text(QStringLiteral("art_ref")));
    txtaig->setText(found.text(QStringLiteral("art_aig")));
    takeArticle(found, QStringLiteral("rowid"), QStringLiteral("aucune immatriculation à retourner"));
}

void QV_gesbon::Cmdref_Click() {
    DBGrid5->hide();
    Rs5 = Db2.openRecordset(
        QStringLiteral("select * from strarticle where art_fou = ? or art_aig = 'T' order by art_ref, rowid"), {Txtclt->text()});
    DBGrid5->bind(Rs5);
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Frmmaj, DBGrid2}) w->hide();
    DBGrid5->show();
    DBGrid5->setFocus(Qt::OtherFocusReason);
}

void QV_gesbon::cmdValidlig_Click() {
    const bool inserting = typ_num == QStringLiteral("INS");
    const bool numberPending = inserting && !txtlg->isHidden();
    // A text article with a pending number is let through here so that it meets its own message
    // below.
    if (txtlg->text().trimmed().isEmpty() || (numberPending && txtaig->text() != QStringLiteral("T"))) {
        // An insertion needs its free number accepted first.
        ui::inform(QStringLiteral("N° ligne obligatoire"));
        focusTo(txtlg);
        return;
    }
    if (txtref->text().trimmed().isEmpty()) {
        ui::inform(QStringLiteral("Référence obligatoire"));
        focusTo(txtref);
        return;
    }
    if (txtaig->text() == QStringLiteral("T") && numberPending) {
        ui::inform(QStringLiteral("impossible d'insérer du texte, il faut l'ajouter"));
        txtref->clear();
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
    r.supplierRef = txtfref->text();
    if (inserting) r.insertAt = insertLine_;
    r.under = header_;
    const QString mondrel = QDir(gv().chemin_data).filePath(QStringLiteral("mondrel.mdb"));
    ReturnCommit c;
    // Tested before the article kind, because "TX" also sets the kind to "T" and would otherwise
    // be committed as a memo.
    if (txtref->text() == QStringLiteral("TX")) {
        c = commit_return_text(Db1, r, txtli1->text());
    } else if (txtaig->text() == QStringLiteral("T") && txtimm.isEmpty()) {
        // A text article: its memo becomes text lines of the note.
        c = commit_return_texts(Db1, r, return_memo_lines(txtli1->text(), Txtmemo->toPlainText()));
    } else {
        if (txtimm.isEmpty()) {
            ui::inform(QStringLiteral("Choisir le produit à retourner"));
            focusTo(txtref);
            return;
        }
        // A quantity that is no number, or below one unit, is refused before anything is read.
        const std::optional<double> q = checked_box(txtqte, NumberBox::ReturnQuantity);
        if (!q) return;
        // Part units are dropped, 2.7 giving 2, and the cap keeps the conversion within the range
        // of int; a huge entry then meets the maximum below.
        r.quantity = static_cast<int>(std::min(std::floor(*q), 1e9));
        // nbre_max_qte is the number of units cherche_lot counted for the chosen reference,
        // narrowed by lot, sterile number and delivery note where those are filled.
        if (r.quantity > nbre_max_qte) {
            ui::inform(QStringLiteral("Maximum : ") + QString::number(nbre_max_qte));
            focusTo(txtqte);
            return;
        }
        r.lot = txtlot->text();
        r.sterilNumber = lblste->text();
        r.depot = unitDepot_;
        r.deliveryNote = txtbl->text();
        c = commit_return_units(Db1, mondrel, r);
        // A commit that stopped is not held here: it goes on to show its message and reload the
        // note.
        if (!c.ok && !c.stopped && !c.gone && r.quantity > 0) {
            // Nothing was written: the entry stays open for a correction.
            if (!c.message.isEmpty()) ui::inform(c.message);
            return;
        }
    }
    if (c.gone) {
        // Deleted or transferred at another desk: nothing was written, the line entry ends.
        ui::inform(c.message);
        cmdAnnlig_Click();
        return;
    }
    if (!c.message.isEmpty()) ui::inform(c.message);
    typ_num = QStringLiteral("AJT");
    Label4->clear();
    bl_ht = return_lines_total(Db1, txtno->text(), txtaa->text());
    cherche_bon();
    showLineOptions();
}

// Writes nothing and leaves the boxes filled; openLineEntry clears them when the next entry
// starts.
void QV_gesbon::cmdAnnlig_Click() {
    typ_num = QStringLiteral("AJT");
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, Frmmaj, DBGrid10, DBGrid5}) w->hide();
    Frame1->show();
    DBGrid2->show();
    frmlig->show();
    focusTo(Cmdajoutlig);
}

void QV_gesbon::Cmdsuplig_Click() {
    // Only an explicit "O" grants the right: an empty or unknown value does not.
    if (gv().droit_supp_doc != QStringLiteral("O")) {
        ui::inform(QStringLiteral("Vous n'avez pas le droit de supprimer un document"));
        return;
    }
    const int row = DBGrid2->currentRecord();
    // A negative row means that no line is selected.
    if (row < 0) return;
    if (!ui::ask_yes_no(QStringLiteral("Etes-vous sûr de vouloir supprimer cette ligne ? "))) return;
    trapped([&] {
        // The line is identified by its number together with its unit, both read from the selected
        // row. A text returned is the reason for a refusal.
        const std::optional<QString> refused =
            delete_return_line(Db1, QDir(gv().chemin_data).filePath(QStringLiteral("mondrel.mdb")), txtno->text(),
                               txtaa->text(), DBGrid2->valueAt(row, QStringLiteral("fac_lg")).toString(),
                               DBGrid2->valueAt(row, QStringLiteral("fac_imm")).toString());
        if (refused) ui::inform(*refused);
    });
    // The total follows the lines that remain.
    bl_ht = return_lines_total(Db1, txtno->text(), txtaa->text());
    cherche_bon();
    showLineOptions();
}

}  // namespace kv::purchasing
