// The quantity of the line, the choice of its units, the commit of the line and the deletion.
#include "documents/QV_facges.h"
#include "documents/facges_lines.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextEdit>
#include <cmath>

namespace kv::documents {

namespace {
// Signals are blocked so that a text written by the code does not run the box's change handlers as
// typing would. QLineEdit::setText also clears the modified flag, and Txtqtel_LostFocus relies on
// that flag to tell typed text from text placed here.
void units_set(QLineEdit* box, const QString& text) {
    const QSignalBlocker block(box);
    box->setText(text);
}

QString units_number(double v) {
    return QString::number(v, 'g', 15);
}

// Lines of these two kinds never go through the choice of units: Txtqtel_LostFocus stops before
// the stock lists, and valide_ligne sends even an article marked "O" to add_untracked_line.
bool units_kind_without_units(const QString& kind) {
    return kind == QLatin1String("CDE") || kind == QLatin1String("DEV");
}
}  // namespace

// Binds both grids again after units have moved between them, since the recordsets hold the
// earlier result. The caller must update txtqtesel first, because the label and the title are
// computed from it.
void FacgesLines::refresh_units(bool outgoing) {
    db::Database t = tri();
    w_->Data11.set(t, cumul_available_sql(by_expiry()));
    w_->Data11.refresh();
    w_->rs11 = w_->Data11.recordset;
    w_->Data12.set(t, cumul_selected_sql(by_expiry()));
    w_->Data12.refresh();
    w_->Rs12 = w_->Data12.recordset;
    w_->DBGrid1->show();
    w_->DBGrid7->show();
    Label39->setText(QStringLiteral("Quantité sélectionnée : ") + units_number(w_->txtqtesel));
    // The title shows what is left to pick: with nb_pro at 12 and 5 selected it reads 7. For a
    // return the title is not touched, as nb_pro then counts sold units and txtqtesel goes below
    // zero.
    if (outgoing)
        w_->DBGrid7->setWindowTitle(QStringLiteral("QUANTITES EN STOCK : ") + units_number(w_->nb_pro - w_->txtqtesel));
}

void FacgesLines::Txtqtel_GotFocus() {
    if (gv().aig_modif == -1) {
        ui::inform(QStringLiteral("impossible de modifier la quantité"));
        return;
    }
    // Once units are selected the quantity is left alone. Txtqtel_LostFocus makes the same test,
    // otherwise passing through the box would rebuild the lists and put txtqtesel back to 0 under
    // an existing selection.
    if (w_->txtqtesel != 0) return;
    if (Txtqtel->text().isEmpty()) units_set(Txtqtel, QStringLiteral("0"));
    if (holds_number(Txtqtel->text())) {
        calcul_ligne();
        Txtqtel->selectAll();
    }
}

// Leaving the box checks the text, then the bounds, then computes the line, and for a tracked
// article the sign picks the list: 5 opens the stock to take from, -5 the units sold to this
// client. Each failed check stops before the next step.
void FacgesLines::Txtqtel_LostFocus() {
    if (gv().aig_modif == -1 || w_->txtqtesel != 0) return;
    // A quantity the operator typed; the box left as the line put it (the picker's double click
    // moving the focus on) is refused only when the line is validated.
    const bool typed = Txtqtel->isModified();
    // The modified flag has to be read before this call, which clears it. A box emptied by hand
    // thus still counts as typed and gets the zero quantity message below.
    if (Txtqtel->text().isEmpty()) units_set(Txtqtel, QStringLiteral("0"));
    if (!holds_number(Txtqtel->text())) {
        // The refused text is kept because the box is reset to 0 before the message that quotes
        // it.
        const QString typed = Txtqtel->text();
        units_set(Txtqtel, QStringLiteral("0"));
        not_a_number(Txtqtel, typed);
        return;
    }
    if (!within_bounds(Txtqtel, quantity_refusal(entry()))) return;
    calcul_ligne();
    // For an untracked article, or a kind without units, the computed line is enough and no list
    // opens.
    if (units_kind_without_units(w_->xtypdoc) || txtaig->text() != QLatin1String("O")) return;
    const double q = box_number(Txtqtel->text());
    if (q == 0) {
        // Said, unless the line is being given up (the cancel reached, or the entry closed).
        if (!typed) return;
        if (Txtqtel->isVisible() && QApplication::focusWidget() != cmdannul_l)
            ui::inform(QStringLiteral("La quantité d'une ligne d'article suivi ne peut pas être nulle : saisissez le "
                                      "nombre de produits (négatif pour un retour)."));
        Txtqtel->setFocus(Qt::OtherFocusReason);
    } else if (q > 0) {
        charge_cumul_ajout();
    } else {
        liste_unites_vendues();
    }
}

// Expects a quantity above zero in Txtqtel. It is reached on leaving that box, and again from
// valide_ligne when an outgoing line is validated with no lot chosen. The outcome of the check
// decides whether the picker opens, the quantity is lowered or refused, or the line is cancelled.
void FacgesLines::charge_cumul_ajout() {
    const auto& g = gv();
    StockCheckInput in;
    in.lookup.ref = txtref->text();
    in.lookup.state = g.cre_auto.isEmpty() ? QStringLiteral("N") : QStringLiteral("A");
    in.lookup.depots = depot_condition(w_->xtypdoc, scope().option, w_->txtdep->text(), w_->exit_depot());
    in.lookup.byExpiry = by_expiry();
    // An automatic transfer is held to the single lot and ste already in hand, so the check does
    // not count units of other lots.
    if (w_->xtypdoc == QLatin1String("BTR") && !g.cre_auto.isEmpty()) {
        in.lookup.oneLot = true;
        in.lookup.lot = w_->x_lot;
        in.lookup.ste = w_->x_ste;
    }
    in.wanted = box_number(Txtqtel->text());
    in.fromConfirmation = !g.num_orig.isEmpty();
    in.outputDepot = w_->exit_depot();
    in.zone = w_->x_clt_zone;
    Label35->setText(QStringLiteral("Quantité souhaitée : "));
    Label39->setText(QStringLiteral("Quantité sélectionnée : 0 "));
    const StockCheck c = check_new_tracked_line(tri(), product_database(), in);
    // The whole quantity wanted goes to the picker's own box. Its sign later tells the grid
    // handlers which way units move: below zero DBGrid7 ignores double clicks and DBGrid1 takes
    // back sold units.
    units_set(w_->txtqtel2, QString::number(c.wantedWhole));
    // A shortage is passed on as an order proposal only when the line comes from an original
    // document whose current row has fac_rnv at "O". The rs19 tests come first because a field
    // cannot be read from a closed or finished recordset.
    const bool proposal = !g.num_orig.isEmpty() && w_->rs19.isOpen() && !w_->rs19.eof() &&
                          w_->rs19.text(QStringLiteral("fac_rnv")) == QLatin1String("O");
    switch (c.outcome) {
    case StockCheck::Outcome::NoUnit:
        ui::inform(c.message);
        // Nothing was found, so the full wanted quantity is proposed, then the line is cancelled.
        if (proposal) add_order_proposal(tri(), g.num_orig, txtref->text(), in.wanted, txtfou->text());
        cmdannul_l_Click();
        return;
    case StockCheck::Outcome::Enough:
        w_->nb_pro = c.found;
        w_->DBGrid7->setWindowTitle(c.caption);
        w_->Frame400->show();
        // Frame6 goes with the return depots that liste_unites_vendues fills, so it must not stay
        // visible from an earlier return.
        Frame6->hide();
        w_->Data11.set(tri(), QStringLiteral("SELECT * FROM cumul ORDER BY ") + cumul_order(by_expiry()));
        w_->Data11.refresh();
        w_->rs11 = w_->Data11.recordset;
        w_->Data12.set(tri(), cumul_selected_sql(by_expiry()));
        w_->Data12.refresh();
        w_->DBGrid7->show();
        w_->txtqtesel = 0;
        return;
    case StockCheck::Outcome::Lowered:
        w_->nb_pro = c.found;
        w_->DBGrid7->setWindowTitle(c.caption);
        ui::inform(c.message);
        // Only the missing part is proposed: 10 wanted and 7 found proposes 3, and the line then
        // goes on with 7.
        if (proposal) add_order_proposal(tri(), g.num_orig, txtref->text(), in.wanted - c.found, txtfou->text());
        units_set(Txtqtel, QString::number(c.found));
        // The picker is not opened here. The focus returns to the lowered quantity, and leaving
        // the box runs the check again with a number the stock can meet.
        Txtqtel->setFocus(Qt::OtherFocusReason);
        return;
    case StockCheck::Outcome::Refused:
        w_->nb_pro = c.found;
        w_->DBGrid7->setWindowTitle(c.caption);
        ui::inform(c.message);
        Txtqtel->setFocus(Qt::OtherFocusReason);
        return;
    }
}

// The return side of the picker, for a quantity below zero. When fewer units were sold than are
// returned, it stops after the message, before the frames are shown.
void FacgesLines::liste_unites_vendues() {
    Label35->setText(QStringLiteral("Quantité souhaitée : "));
    Label39->setText(QStringLiteral("Quantité sélectionnée : "));
    // The sold units are those of the client's depot: its option is selected (its rule runs).
    w_->Option1_[1]->setChecked(true);
    const double q = box_number(Txtqtel->text());
    const ReturnListing r = list_sold_units(tri(), product_database(), txtref->text(), w_->current_document_number(),
                                            w_->txtdep->text(), q, by_expiry());
    units_set(w_->txtqtel2, QString::number(r.wantedWhole));
    w_->nb_pro = r.found;
    if (!r.enough) {
        ui::inform(r.message);
        return;
    }
    Combo5->clear();
    // The first three characters of the chosen entry become the return depot when valide_ligne
    // commits the line, so the items must keep the depot code in front.
    const QStringList depots = return_depot_items(w_->Db1);
    Combo5->addItems(depots);
    w_->nbre_combo5 = depots.size();
    if (!depots.isEmpty()) Combo5->setCurrentIndex(0);
    Frame6->show();
    w_->Frame400->show();
    // Reset before refresh_units, which writes this count in the label.
    w_->txtqtesel = 0;
    refresh_units(false);
}

namespace {
// Copies the current grid row into the form the unit moves expect. With no current row the result
// is a default row, so both callers test currentRecord first. For the grid of selected units qte
// is forced to 0 and sel carries the count.
CumulRow units_row(const ui::DataGrid* grid, bool selectedColumn) {
    CumulRow r;
    const int row = grid->currentRecord();
    if (row < 0) return r;
    r.depot = grid->valueAt(row, QStringLiteral("dep_tri")).toString();
    r.doc = grid->valueAt(row, QStringLiteral("lib_tri")).toString();
    r.ref = grid->valueAt(row, QStringLiteral("ref_tri")).toString();
    r.ste = grid->valueAt(row, QStringLiteral("ste_tri")).toString();
    r.lot = grid->valueAt(row, QStringLiteral("lot_tri")).toString();
    r.qte = grid->valueAt(row, QStringLiteral("qte_tri")).toInt();
    r.sel = grid->valueAt(row, QStringLiteral("sel_tri")).toInt();
    if (selectedColumn) r.qte = 0;
    return r;
}
}  // namespace

// Picks stock for an outgoing line. Returns are ignored here, because their units are moved from
// DBGrid1.
void FacgesLines::DBGrid7_DblClick() {
    if (gv().aig_modif == -1 || box_number(w_->txtqtel2->text()) < 0) return;
    if (w_->DBGrid7->currentRecord() < 0) return;
    const CumulRow row = units_row(w_->DBGrid7, false);
    w_->x_lot = row.lot;
    // What the line still needs: 10 wanted with 4 selected asks for 6. The count added to
    // txtqtesel is what take_available reports, not what was asked, so a lot of 2 brings the
    // selection to 6 and a further double click goes on from there.
    const int remaining = static_cast<int>(box_number(Txtqtel->text()) - w_->txtqtesel);
    w_->txtqtesel += take_available(tri(), row, remaining);
    refresh_units(true);
}

// The same grid serves two directions: on a new return it takes back sold units, otherwise it puts
// selected units back in stock.
void FacgesLines::DBGrid1_DblClick() {
    const auto& g = gv();
    if (g.aig_modif == -1) {
        ui::inform(QStringLiteral("impossible de modifier la quantité"));
        return;
    }
    if (w_->DBGrid1->currentRecord() < 0) return;
    const CumulRow row = units_row(w_->DBGrid1, true);
    w_->x_lot = row.lot;
    if (g.aig_ajout == -1 && box_number(w_->txtqtel2->text()) < 0) {
        w_->x_ref = row.ref;
        w_->x_ste = row.ste;
        // On a return both numbers are zero or negative. For -3 wanted and nothing selected, 0 -
        // (-3) asks for 3; if 1 is taken back txtqtesel becomes -1, and the next double click asks
        // for 2.
        const int remaining = static_cast<int>(w_->txtqtesel - box_number(Txtqtel->text()));
        w_->txtqtesel -= take_back_sold(tri(), row, remaining);
        refresh_units(false);
        return;
    }
    // The outgoing case: the units given back leave the selection count, and the refreshed title
    // shows them as available again.
    w_->txtqtesel -= give_back_selected(tri(), row);
    refresh_units(true);
}

// Only the list of available units is sorted; the selection and its count stay as they are. The
// order lasts until the next refresh_units, which binds its own query again.
void FacgesLines::DBGrid7_HeadClick(int column) {
    w_->Data11.set(tri(), cumul_sorted_sql(column, by_expiry()));
    w_->Data11.refresh();
    w_->rs11 = w_->Data11.recordset;
}

// While a stored line is being modified, or when the box holds no number, it shows the line's
// quantity instead of being opened for typing.
void FacgesLines::txtqtel2_GotFocus() {
    if (gv().aig_modif == -1 || !holds_number(w_->txtqtel2->text())) {
        units_set(w_->txtqtel2, Txtqtel->text());
        return;
    }
    w_->txtqtel2->selectAll();
}

// Both boxes are written from one result, so the line quantity and the wanted quantity cannot be
// left half updated. The units already selected are passed in because they bear on what may be
// accepted.
void FacgesLines::txtqtel2_LostFocus() {
    const WantedQuantity q =
        leave_wanted_quantity(Txtqtel->text(), w_->txtqtel2->text(), w_->txtqtesel, gv().aig_modif == -1);
    units_set(Txtqtel, q.line);
    units_set(w_->txtqtel2, q.wanted);
    if (q.focusBack) w_->txtqtel2->setFocus(Qt::OtherFocusReason);
}

// Closes the picker once the selection matches the wanted quantity. This does not write the line:
// that is left to cmdvalide_l_Click.
void FacgesLines::cmdval_sel_Click() {
    units_set(Txtqtel, w_->txtqtel2->text());
    // The test is on the difference, so it serves both signs: 5 wanted with 3 selected leaves 2
    // and keeps the picker open, while -3 against -3 gives 0 and closes it.
    if (box_number(Txtqtel->text()) - w_->txtqtesel != 0) {
        ui::inform(QStringLiteral("Sélection non terminée"));
        return;
    }
    calcul_ligne();
    w_->Frame400->hide();
}

// Giving up the selection gives up the whole line, as a tracked line cannot be committed without
// its units.
void FacgesLines::cmdsup_sel_Click() {
    w_->Frame400->hide();
    cmdannul_l_Click();
}

// ---- the commit of the line ----------------------------------------------------------------

void FacgesLines::cmdvalide_l_Click() {
    // Runs the checks in order and reaches valide_ligne only when all pass. A missing reference or
    // a confirmation refusal cancels the line, while a bound or a zero quantity leaves it open to
    // be corrected. The pointer goes back to normal before each message.
    try {
        ui::busy_pointer();
        if (txtref->text().trimmed().isEmpty()) {
            ui::default_pointer();
            ui::inform(QStringLiteral("la référence est obligatoire"));
            ui::inform(QStringLiteral("Opération abandonnée"));
            cmdannul_l_Click();
            return;
        }
        // Computed before the bounds are read, so that entry() reflects the last text typed.
        calcul_ligne();
        // The bounds again: the leave rules refuse them, but the button can be reached without
        // leaving the box that holds them.
        for (const QString& bound : {discount_refusal(entry()), quantity_refusal(entry()), price_refusal(entry())}) {
            if (!bound.isEmpty()) {
                ui::default_pointer();
                ui::inform(bound);
                return;
            }
        }
        // A new line of no quantity is no line: refused for every article, as for a tracked one
        // (a text line has none).
        const bool textLine =
            txtaig->text() == QLatin1String("T") || txtref->text().compare(QLatin1String("TX"), Qt::CaseInsensitive) == 0;
        if (gv().aig_ajout == -1 && !textLine && box_number(Txtqtel->text()) == 0) {
            ui::default_pointer();
            ui::inform(QStringLiteral("La quantité d'une ligne ne peut pas être nulle : saisissez le nombre d'articles "
                                      "(négatif pour un retour)."));
            Txtqtel->setFocus(Qt::OtherFocusReason);
            return;
        }
        const QString refusal = confirmation_refusal(w_->Db2, w_->current_document_number(), txtref->text(),
                                                     Txtlg->text(), gv().aig_ajout == -1);
        if (!refusal.isEmpty()) {
            ui::default_pointer();
            ui::inform(refusal);
            ui::inform(QStringLiteral("Opération abandonnée"));
            cmdannul_l_Click();
            return;
        }
        valide_ligne();
    } catch (const DocumentGone& e) {
        document_gone(e);
    } catch (const std::exception& e) {
        line_error(e);
    }
}

// Writes the line, then closes the entry and moves on to the next prepared line if there is one.
// An early return skips that ending, so a path that writes must not return before it.
void FacgesLines::valide_ligne() {
    auto& g = gv();
    ui::busy_pointer();
    // Only the units placed by this line count for the pending order.
    w_->tot_qte_liv = 0;
    DocumentHeader h = header();
    h.headerRequired = true;  // never a line under a header removed meanwhile
    const int lineNo = static_cast<int>(box_number(Txtlg->text()));
    LineEntry e = entry();
    // Kept in a local because aig_ajout is cleared in the ending, before the choice of what
    // follows.
    const bool added = g.aig_ajout == -1;
    bool orderWritten = false;  // the order line was written with the delivery line
    double orderRemaining = 0;
    if (g.aig_modif == -1) {
        modify_line(w_->Db2, w_->Db1, scope(), h, lineNo, e);
        show_entry(e);
    } else if (added) {
        const bool tracked = e.aig == QLatin1String("O") && !units_kind_without_units(h.kind);
        if (e.aig == QLatin1String("T")) {
            add_text_line(w_->Db2, h, lineNo, e);
        } else if (tracked) {
            // Validated before its lot is chosen, an outgoing line keeps what it holds (a line
            // prepared from an order or a confirmation above all): the lot is asked for.
            if (box_number(e.qtel) > 0 && w_->txtqtesel == 0) {
                ui::default_pointer();
                ui::inform(QStringLiteral("Veuillez choisir le lot des produits de la ligne avant de la valider"));
                // A picker already open keeps its lists and selection; a hidden one is built by
                // the stock check.
                if (w_->Frame400->isHidden()) charge_cumul_ajout();
                return;
            }
            TrackedLineInput in;
            in.lineNo = lineNo;
            in.entry = e;
            in.returnDepot = Combo5->currentText().left(3);
            in.order.active = !g.cre_auto.isEmpty();
            in.order.orderNo = w_->x_cde_no;
            in.order.plannedDate = w_->x_cde_datl.isEmpty() ? kEmptyDate : w_->x_cde_datl;
            // A delivery built from an order line may leave a remainder line after the lots; the
            // order line and the remainder are written with the delivery line.
            if (in.order.active && h.kind == QLatin1String("LIV") && w_->rs19.isOpen() && !w_->rs19.eof()) {
                in.order.orderDatabase = w_->Db6.path();
                in.order.orderLine = w_->rs19.rowId();
                // With 10 still due on the order and 4 delivered, one line number is reserved
                // after the lots for the remaining 6. With 10 delivered none is.
                if (w_->rs19.number(QStringLiteral("fac_ral")) > box_number(e.qtel)) in.followingLines = 1;
            }
            const TrackedLineResult r =
                commit_tracked_line(w_->Db2, tri(), w_->Db1, product_database_path(w_->Db1, scope()), h, in);
            if (r.outcome == TrackedLineResult::Outcome::Refused) {
                ui::default_pointer();
                // The refused line is cancelled before the entry or the delivered count is
                // updated.
                ui::inform(r.message);
                cmdannul_l_Click();
                return;
            }
            show_entry(r.entry);
            units_set(Txtlg, QString::number(r.nextLineNo));
            w_->tot_qte_liv = r.placed;
            if (in.order.orderLine >= 0) {
                // Remembered so that the ending does not apply the delivery to the order line a
                // second time.
                orderWritten = true;
                orderRemaining = r.remaining;
            }
        } else {
            add_untracked_line(w_->Db2, h, lineNo, e);
        }
    }

    // The ending.
    g.aig_modif = 0;
    g.aig_ajout = 0;
    ui::default_pointer();
    w_->Frame5->hide();
    w_->Frame400->hide();
    Frame4->show();
    w_->relit_entete();
    txtref->setEnabled(true);
    Frame7_l->hide();
    w_->show_line_buttons();
    // A modified line ends here: what follows advances through the source rows, which only an
    // added line may do.
    if (!added) return;
    if (!g.num_orig.isEmpty() && w_->rs19.isOpen()) {
        // Each added line uses up one row of the original document: the next row starts a new
        // line, and the end of the rows switches tab.
        w_->rs19.moveNext();
        if (w_->rs19.eof())
            w_->select_tab(2);
        else
            cmdajout_l_Click();
        return;
    }
    if (orderWritten) {
        // The order line was already written by the commit. Returning from this block keeps the
        // one below from changing fac_liv and fac_ral again.
        w_->x_cde_qte = orderRemaining;
        if (orderRemaining > 0) w_->relit_entete();
        w_->rs19.moveNext();
        w_->lit_reserves_ligne();
        return;
    }
    if (!g.cre_auto.isEmpty() && h.kind == QLatin1String("LIV") && w_->rs19.isOpen() && !w_->rs19.eof()) {
        const double ral = w_->rs19.number(QStringLiteral("fac_ral")) - w_->tot_qte_liv;
        w_->rs19.edit();
        w_->rs19.setValue(QStringLiteral("fac_liv"), w_->rs19.number(QStringLiteral("fac_liv")) + w_->tot_qte_liv);
        w_->rs19.setValue(QStringLiteral("fac_ral"), ral);
        w_->rs19.update();
        w_->x_cde_qte = ral;
        if (ral > 0) {
            add_remainder_line(w_->Db2, h, static_cast<int>(box_number(Txtlg->text())), txtref->text(), ral);
            w_->relit_entete();
        }
        w_->rs19.moveNext();
        w_->lit_reserves_ligne();
        return;
    }
    if (!g.cre_auto.isEmpty() && h.kind == QLatin1String("BTR")) w_->lit_reserves_cde();
}

// Nothing was written: the entry of a document that is no longer there (or no longer
// modifiable) ends, back on the list.
void FacgesLines::document_gone(const DocumentGone& e) {
    ui::default_pointer();
    ui::inform(e.text());
    // The same flags and frames as the ending of valide_ligne, but the header is abandoned rather
    // than read again, since its document can no longer be used.
    gv().aig_modif = 0;
    gv().aig_ajout = 0;
    w_->Frame5->hide();
    w_->Frame400->hide();
    txtref->setEnabled(true);
    Frame7_l->hide();
    w_->abandon_header();
}

// ---- deletion ------------------------------------------------------------------------------

void FacgesLines::Cmdsupprime_l_Click() {
    auto& g = gv();
    // The right to delete in documents is checked here, not only by hiding the button.
    if (g.droit_supp_doc != QLatin1String("O") && g.aig_ajout == 0) {
        ui::inform(QStringLiteral("Vous n'avez pas le droit de supprimer une ligne de document"));
        return;
    }
    g.aig_modif = 0;
    g.aig_ajout = 0;
    const int row = w_->DBGrid4->currentRecord();
    if (row < 0) return;
    // Read before Data4 is bound to the single line below, while the grid still stands on the
    // chosen row.
    const QVariant lg = w_->DBGrid4->valueAt(row, QStringLiteral("fac_lg"));
    if (!lg.isValid() || lg.isNull()) return;
    units_set(Txtlg, lg.toString());
    const QString number = w_->current_document_number();
    w_->Data4.set(w_->Db2, QStringLiteral("SELECT * FROM strfacl WHERE fac_no = ? AND fac_lg = ?"), {number, lg.toString()});
    w_->Data4.refresh();
    if (!ui::ask_yes_no(QStringLiteral("êtes-vous sûr de vouloir supprimer cette ligne ?"))) {
        ui::default_pointer();
        cmdannul_l_Click();
        return;
    }
    // Asked before the detailed question, so the operator is not made to confirm a deletion that
    // would be refused anyway.
    const LineDeletion refusal = deletion_refusal(w_->Db2, w_->Db1, header(), lg.toString());
    if (refusal.outcome == LineDeletion::Outcome::CopiedLine || refusal.outcome == LineDeletion::Outcome::ReturnLine) {
        ui::inform(refusal.message);
    } else {
        // If several rows share the document and line numbers, the lowest rowid decides; a null
        // reference is read as an empty text.
        w_->x_ref = w_->Db2.scalar(QStringLiteral("SELECT coalesce(fac_ref, '') FROM strfacl WHERE fac_no = ? AND "
                                                  "fac_lg = ? ORDER BY rowid LIMIT 1"),
                                   {number, lg.toString()})
                        .toString();
        // An empty question means nothing more to confirm, and the deletion goes on with the first
        // answer.
        const QString question = deletion_question(w_->Db2, w_->Db1, scope(), header(), lg.toString(), w_->btr_depot_depart);
        if (!question.isEmpty() && !ui::ask_yes_no(question)) {
            ui::default_pointer();
            cmdannul_l_Click();
            return;
        }
        w_->Option1_[1]->setChecked(true);
        DocumentHeader h = header();
        h.headerRequired = true;  // never a line of a header removed or transferred meanwhile
        try {
            // The outcome is examined again although deletion_refusal has passed, as delete_line
            // makes its own decision at the moment of writing and can also report units that have
            // moved.
            const LineDeletion d = delete_line(w_->Db2, w_->Db1, scope(), h, lg.toString(), w_->btr_depot_depart);
            if (d.outcome == LineDeletion::Outcome::CopiedLine || d.outcome == LineDeletion::Outcome::ReturnLine ||
                d.outcome == LineDeletion::Outcome::UnitsMoved)
                ui::inform(d.message);
        } catch (const DocumentGone& e) {
            document_gone(e);
            // Returns at once: document_gone has already closed the entry, so the common ending
            // must not cancel it again.
            return;
        } catch (const std::exception& e) {
            // A give-back the files refused (rolled back whole): said, the line kept.
            ui::default_pointer();
            aff_erreur(e);
        }
    }
    // Shared by a refusal, a completed deletion and a reported error: all three leave through the
    // cancel.
    ui::default_pointer();
    cmdannul_l_Click();
}

}  // namespace kv::documents
