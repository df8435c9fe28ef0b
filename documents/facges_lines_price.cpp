// The article search, the pick of an article and the price frame of the line entry.
#include "documents/QV_facges.h"
#include "documents/facges_lines.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextEdit>

namespace kv::documents {

namespace {
// Takes a line from the article search to its price. Typing a reference or a label refills the
// article grid through Data2 and Rs2; a double click there, or a reference resolved on leaving the
// box, picks the article and opens either the price frame or the memo. The price handlers share
// one path: read the boxes into a LineEntry, let a plain function change it, show it again. Boxes
// filled by price_set emit no change signal, so a value written by the program starts no new
// search.
void price_set(QLineEdit* box, const QString& text) {
    const QSignalBlocker block(box);
    box->setText(text);
}
}  // namespace

void FacgesLines::txtref_Change() {
    // A one-shot mark: while aig_clt is 1, the next change of the reference is taken as the
    // program's own, starts no search and resets the mark.
    if (w_->aig_clt == 1) {
        w_->aig_clt = 0;
        return;
    }
    const ArticleSearch s = reference_search(txtref->text());
    // Kept without its order, so that a click on a grid heading can run the same search again
    // sorted by that column.
    search_ = s;
    w_->req_sql2 = s.where;
    w_->Data2.set(w_->Db1, s.sql(), s.params);
    w_->Data2.refresh();
    w_->Rs2 = w_->Data2.recordset;
    if (w_->Rs2.isOpen() && !w_->Rs2.eof()) w_->DBGrid2->show();
}

// The typed reference has three ways out: nothing to do, one article to pick, or a message with
// the grid refilled and the focus back in the box.
void FacgesLines::txtref_LostFocus() {
    const ReferenceResolution r = resolve_reference(w_->Db1, txtref->text());
    price_set(txtref, r.text);
    switch (r.outcome) {
    case ReferenceResolution::Outcome::Nothing:
        return;
    case ReferenceResolution::Outcome::Pick: {
        const ArticleSearch s = reference_search(r.ref);
        w_->Data2.set(w_->Db1, s.sql(), s.params);
        w_->Data2.refresh();
        w_->Rs2 = w_->Data2.recordset;
        // The grid on the wanted row.
        for (int row = 0; row < w_->DBGrid2->rowCountShown(); ++row) {
            // Case is ignored, so a row "ab12" matches the reference "AB12".
            if (w_->DBGrid2->valueAt(row, QStringLiteral("art_ref")).toString().compare(r.ref, Qt::CaseInsensitive) == 0) {
                w_->DBGrid2->setCurrentRecord(row);
                break;
            }
        }
        // The typed reference takes the same road as a row chosen in the grid, with the same
        // checks and the same filling of the line.
        DBGrid2_DblClick();
        return;
    }
    case ReferenceResolution::Outcome::Choose:
    case ReferenceResolution::Outcome::Unknown: {
        const ArticleSearch s = reference_search(r.text);
        search_ = s;
        w_->req_sql2 = s.where;
        w_->Data2.set(w_->Db1, s.sql(), s.params);
        w_->Data2.refresh();
        w_->Rs2 = w_->Data2.recordset;
        ui::inform(r.message);
        txtref->setFocus(Qt::OtherFocusReason);
        return;
    }
    }
}

void FacgesLines::Txtli1_Change() {
    // The label searches only while the reference is empty; once an article is named, editing its
    // label must not refill the grid.
    if (!txtref->text().isEmpty()) return;
    const ArticleSearch s = label_search(Txtli1->text());
    search_ = s;
    w_->req_sql2 = s.where;
    w_->Data2.set(w_->Db1, s.sql(), s.params);
    w_->Data2.refresh();
    w_->Rs2 = w_->Data2.recordset;
    w_->DBGrid2->show();
}

void FacgesLines::free_text_line(bool leaving) {
    // Upper case comes before the test, so "tx" counts as "TX" too. Such a line has no price: its
    // frames are hidden and it can be validated at once.
    price_set(txtref, txtref->text().toUpper());
    if (txtref->text() != QLatin1String("TX")) return;
    Frame11->hide();
    Frame12->hide();
    Frame4->hide();
    cmdvalide_l->show();
    if (leaving) txtli2->setFocus(Qt::OtherFocusReason);
}

void FacgesLines::DBGrid2_HeadClick(int column) {
    w_->Data2.set(w_->Db1, search_.sortedSql(column), search_.params);
    w_->Data2.refresh();
    w_->Rs2 = w_->Data2.recordset;
}

void FacgesLines::DBGrid2_DblClick() {
    const auto& g = gv();
    const int row = w_->DBGrid2->currentRecord();
    // A negative record means that the grid has no current row, so there is nothing to pick.
    if (row < 0) return;
    w_->aig_clt = 1;
    price_set(txtref, w_->DBGrid2->valueAt(row, QStringLiteral("art_ref")).toString().toUpper());
    w_->aig_clt = 0;
    price_set(txtaig, w_->DBGrid2->valueAt(row, QStringLiteral("art_aig")).toString());
    // The pick is checked against the company and the document date before any frame opens; a
    // refusal leaves the reference in its box but prices nothing.
    const PickCheck check = check_article_pick(w_->Db1, txtref->text(), g.cod_ste, w_->Mskfdat->text());
    if (!check.ok) {
        ui::inform(check.message);
        if (check.focusToReference) txtref->setFocus(Qt::OtherFocusReason);
        return;
    }
    const auto card = read_article_card(w_->Db1, txtref->text());
    price_set(txtfou, card ? card->fou : QString());
    // An article marked "T" is a text: it skips the pricing, shows its memo and can be validated
    // straight away. Any other mark leads to the price frame.
    if (txtaig->text() != QLatin1String("T")) {
        Frame11->show();
        Frame4->show();
        tarif_ligne();
        if (!g.num_orig.isEmpty() && w_->rs19.isOpen() && !w_->rs19.eof())
            price_set(Txtqtel, shortest_number(w_->rs19.number(QStringLiteral("fac_qte"))));
        // Written after the quantity from rs19, so this one wins when both conditions hold.
        if (!g.cre_auto.isEmpty()) price_set(Txtqtel, shortest_number(w_->x_cde_qte));
        Txtqtel->setFocus(Qt::OtherFocusReason);
    } else {
        Frame12->show();
        cmdvalide_l->show();
        price_set(Txtli1, card ? card->li1 : QString());
        txtmemo->setPlainText(w_->Db1.scalar(QStringLiteral("SELECT art_memo FROM strarticle WHERE art_ref = ? ORDER BY rowid LIMIT 1"),
                                             {txtref->text()})
                                  .toString());
        txtmemo->setFocus(Qt::OtherFocusReason);
    }
}

void FacgesLines::tarif_ligne() {
    const auto card = read_article_card(w_->Db1, txtref->text());
    // Without an article card the boxes stay as they are.
    if (!card) return;
    LineEntry e = entry();
    LineContext ctx = context();
    ctx.fromPendingOrder = !gv().cre_auto.isEmpty();
    ctx.pendingOrderDiscount = shortest_number(w_->x_cde_rem);
    // Db7 and Db8 are passed as null when they are not open, so the pricing is never handed a
    // closed database.
    const PricingDatabases dbs{&w_->Db1, w_->Db7.isOpen() ? &w_->Db7 : nullptr, w_->Db8.isOpen() ? &w_->Db8 : nullptr};
    // The namespace is needed: inside the class the bare name means this method, which takes no
    // arguments.
    documents::tarif_ligne(e, *card, ctx, dbs);
    show_entry(e);
    // An opened line puts the focus on its price itself: its quantity cannot change.
    if (!in_pricing_) Txtqtel->setFocus(Qt::OtherFocusReason);
}

void FacgesLines::Option3_Click(int member) {
    LineEntry e = entry();
    // Member 0 gives HT, 1 gives TTC and any other the starting price.
    select_price_basis(e, member == 0 ? PriceBasis::HT : member == 1 ? PriceBasis::TTC : PriceBasis::Start, context(),
                       w_->Db1);
    show_entry(e);
}

void FacgesLines::Txtpx_GotFocus() {
    // Keeps the price as it was on entering the box, before the operator edits it.
    w_->anc_txtpx = box_number(Txtpx->text());
    Txtpx->selectAll();
}

void FacgesLines::Txtpx_LostFocus() {
    LineEntry e = entry();
    // Taken before show_entry rewrites the box, as the message has to quote what was typed.
    const QString typed = Txtpx->text();
    const bool ok = leave_unit_price(e, context(), w_->Db1);
    show_entry(e);
    if (!ok) {
        not_a_number(Txtpx, typed);
        return;
    }
    // Quantity first, then price: the first refusal ends the handler, so the validate button
    // appears only when both are within bounds.
    if (!within_bounds(Txtpx, quantity_refusal(e))) return;
    if (!within_bounds(Txtpx, price_refusal(e))) return;
    cmdvalide_l->show();
}

void FacgesLines::Txtremx_LostFocus() {
    LineEntry e = entry();
    const QString typed = Txtremx->text();
    const bool ok = leave_discount(e, context(), w_->Db1);
    show_entry(e);
    if (!ok) {
        not_a_number(Txtremx, typed);
        return;
    }
    // The result is not needed, since nothing follows; a refusal has already put the discount back
    // to 0.
    within_bounds(Txtremx, discount_refusal(e));
}

// A box left with a text that is no number is put back to 0 by its rule; the operator is told
// why (an empty box is simply 0) and stays in it.
void FacgesLines::not_a_number(QLineEdit* box, const QString& typed) {
    if (!typed.trimmed().isEmpty())
        ui::inform(QStringLiteral("« %1 » n'est pas un nombre : saisissez par exemple 1 234,50.").arg(typed.trimmed()));
    box->setFocus(Qt::OtherFocusReason);
}

bool FacgesLines::within_bounds(QLineEdit* box, const QString& refusal) {
    if (refusal.isEmpty()) return true;
    ui::inform(refusal);
    price_set(box, QStringLiteral("0"));
    // The entry is read again after the box was set to 0, so the totals shown are worked out from
    // that 0 and not from the refused value.
    LineEntry e = entry();
    documents::calcul_ligne(e, context(), w_->Db1);
    show_entry(e);
    box->setFocus(Qt::OtherFocusReason);
    return false;
}

void FacgesLines::calcul_ligne() {
    LineEntry e = entry();
    const bool ok = documents::calcul_ligne(e, context(), w_->Db1);
    // Shown even when the calculation fails, so the boxes match the entry before the focus goes to
    // the quantity.
    show_entry(e);
    if (!ok) Txtqtel->setFocus(Qt::OtherFocusReason);
}

}  // namespace kv::documents
