// The lines stage of an order: a line started at the end or under a chosen number, the
// article found from a typed reference or picked from the list, quantity, price and
// discount, the change of a line's price, the deletion of a line and the end of the lines.
#include "purchasing/QV_gesfoucde.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kv::purchasing {

// Replaces Rs2 and shows it in DBGrid2, so the grid and the line handlers work on the same result.
// A lookup of one number, as in txtlg_LostFocus, therefore also narrows the grid to that number
// until the order's lines are read again.
void QV_gesfoucde::openLines(const QString& sql, const QVariantList& params) {
    Rs2 = Db1.openRecordset(sql, params);
    DBGrid2->bind(Rs2);
}

// A line is being changed while its validation bar is up; there is no separate flag. isHidden
// looks at the bar's own state, so the answer does not depend on the window being on screen.
bool QV_gesfoucde::modifying() const { return !frmmaj_maj->isHidden(); }

// Remembers which stored header the lines belong to: number, year, row, supplier and date. A row
// of 0 accepts the first header with that number and year; any other value accepts that row alone.
// header_ is rebuilt first, so supplier and date stay empty when no header is found.
void QV_gesfoucde::pinHeader(qint64 row) {
    header_ = OrderHeaderRow{txtno->text(), txtaa->text()};
    db::Recordset rs = Db1.openRecordset(
        QStringLiteral("select rowid, fac_clt, fac_datf from strcdee where fac_no = ? and fac_aa = ? and fac_lg = 'ENT' "
                       "and (? = 0 or rowid = ?) order by rowid limit 1"),
        {header_.number, header_.year, row, row});
    if (rs.eof()) {
        // A known row is kept although it is gone: 57 stays 57, while a search with 0 leaves -1.
        header_.row = row > 0 ? row : -1;  // gone already: no line goes under it
        return;
    }
    header_.row = rs.value(0).toLongLong();
    header_.supplier = rs.text(QStringLiteral("fac_clt"));
    header_.date = rs.text(QStringLiteral("fac_datf"));
}

// The pinned header is reused as long as the window shows the same number and year. Pinning again
// each time would take whatever header carries the number now, instead of the one the work began
// on.
void QV_gesfoucde::writePlaceholder() {
    // Nothing goes under an order deleted meanwhile: the line's save says so.
    if (header_.number != txtno->text() || header_.year != txtaa->text()) pinHeader(0);
    write_order_placeholder(Db1, header_);
}

// Resets the entry for a new line. The line number is wiped as well, so callers set txtlg and
// lbllg after this call, not before.
void QV_gesfoucde::efface_ligne() {
    for (QLineEdit* e : {txtlg, txtref, txtli1, txtli2, txtnho, txttip, Txttar, txtaig, txtfref}) e->clear();
    lbllg->clear();
    for (QLabel* l : {Lblid1, lblid2, lblpvt, lbltyp, lblste, lbldst, lbldpr}) l->clear();
    txtmemo->clear();
    for (QLineEdit* e : {txtqte, Txtpa, Txtpx, Txtremx, Txtpv, Txtht, txtttc, Txttva}) e->setText(QStringLiteral("0"));
    txtnbl->setText(QStringLiteral("000000"));
}

// Starts a line after the last one. The lines are read again first, and txtlg receives the number
// of the last existing line, which is also what lbllg shows. The typed-number box is hidden, which
// makes txtlg_LostFocus leave the value alone.
void QV_gesfoucde::Cmdajoutlig_Click() {
    frmlig->hide();
    efface_ligne();
    Frame2->show();
    Frame3->show();
    Frame3->setTitle(QString());
    txtmemo->hide();
    Frmmaj->show();
    txtlg->hide();
    lbllg->show();
    inserting_ = false;
    // fac_lg is compared as text and the placeholder '000' is left out. The order is right because
    // numbers are padded to three digits: "009" comes before "012", whereas "9" would come after
    // it.
    openLines(QStringLiteral("select * from strcdel where fac_no = ? and fac_lg <> '000' and fac_aa = ? order by fac_lg, rowid"),
              {txtno->text(), Rs1.text(QStringLiteral("fac_aa"))});
    if (Rs2.recordCount() > 0) {
        Rs2.moveLast();
        txtlg->setText(Rs2.text(QStringLiteral("fac_lg")));
    } else {
        // An order without lines gets its placeholder, and the count starts from 000.
        writePlaceholder();
        txtlg->setText(QStringLiteral("000"));
    }
    lbllg->setText(QStringLiteral("%1").arg(txtlg->text().toInt(), 3, 10, QChar(u'0')));
    tranche = QStringLiteral("N");
    // While generating() is true the focus is left alone. Moving it would also run the lost-focus
    // handler of the box being left.
    if (!generating()) focusTo(txtref);
}

// Starts a line under a number the user chooses. Unlike Cmdajoutlig_Click it shows txtlg for
// typing, and the number is checked only when that box is left.
void QV_gesfoucde::Cmdinsertlig_Click() {
    tranche = QStringLiteral("N");
    frmlig->hide();
    efface_ligne();
    Frame2->show();
    Frame3->show();
    Frame3->setTitle(QString());
    txtmemo->hide();
    Frmmaj->show();
    txtlg->show();
    lbllg->hide();
    inserting_ = true;
    int last = 1;
    if (Rs2.isOpen() && Rs2.recordCount() > 0) {
        Rs2.moveLast();
        last = Rs2.text(QStringLiteral("fac_lg")).toInt();
    } else {
        writePlaceholder();
    }
    txtlg->setText(QString::number(last + 3));
    lbllg->setText(QStringLiteral("%1").arg(last + 3, 3, 10, QChar(u'0')));
    focusTo(txtlg);
}

// Accepts a typed line number if it is free, then moves on to the reference. During a change the
// number is fixed and the focus goes back to the price.
void QV_gesfoucde::txtlg_LostFocus() {
    if (modifying()) {
        focusTo(Txtpx);
        return;
    }
    // A hidden box means the number was not typed or has already been accepted. Checking it again
    // would treat the lowered value set below as a new entry.
    if (txtlg->isHidden()) return;
    bool ok = false;
    const int n = txtlg->text().trimmed().toInt(&ok);
    if (!ok || n <= 0 || n > 999) {
        txtlg->clear();
        focusTo(txtlg);
        return;
    }
    // Stored numbers have three digits and are compared as text, so 7 must be looked up as "007".
    // This is also why 999 is the upper limit.
    const QString number = QStringLiteral("%1").arg(n, 3, 10, QChar(u'0'));
    txtlg->setText(number);
    openLines(QStringLiteral("select * from strcdel where fac_no = ? and fac_aa = ? and fac_lg = ? order by rowid"),
              {txtno->text(), txtaa->text(), number});
    if (!Rs2.eof()) {
        ui::inform(QStringLiteral("Cette ligne existe deja"));
        focusTo(txtlg);
        return;
    }
    // From here txtlg holds three less than the number chosen, the counterpart of the three added
    // in Cmdinsertlig_Click: 8 is checked as "008", then kept as "5".
    txtlg->hide();
    txtlg->setText(QString::number(n - 3));
    focusTo(txtref);
}

// Turns a typed reference into an article. The supplier's own articles and text articles are tried
// first, then, if the user agrees, those of other suppliers. Rs5 ends on the article when there is
// one match, and on the list to pick from when there are several.
void QV_gesfoucde::txtref_LostFocus() {
    if (modifying()) {
        focusTo(Txtpx);
        return;
    }
    if (txtref->text().isEmpty()) return;
    txtref->setText(txtref->text().toUpper());
    // "TX" is not looked up: it opens a free text line, without numbers, and goes straight to the
    // wording.
    if (txtref->text() == QLatin1String("TX")) {
        Frame3->hide();
        txtaig->setText(QStringLiteral("T"));
        if (!generating()) focusTo(txtli1);
        return;
    }
    // The reference is matched on its first n characters: "AB1" finds AB1 and AB12. With substr, a
    // % or _ in the reference is an ordinary character, which LIKE would take as a wildcard.
    const QString t = txtref->text().trimmed();
    const int n = static_cast<int>(t.size());
    Rs5 = Db2.openRecordset(QStringLiteral("select * from strarticle where substr(art_ref, 1, ?) = ? collate nocase "
                                           "and (art_fou = ? or art_aig = 'T') order by art_ref, rowid"),
                            {n, t, Txtclt->text()});
    if (Rs5.eof()) {
        ui::inform(QStringLiteral("Référence inconnue chez ce fournisseur"));
        if (!ui::ask_yes_no(QStringLiteral(
                "Voulez-vous commander une référence habituellement commandée chez un autre fournisseur ? "))) {
            if (!generating()) focusTo(txtref);
            return;
        }
        Rs5 = Db2.openRecordset(
            QStringLiteral("select * from strarticle where substr(art_ref, 1, ?) = ? collate nocase order by art_ref, rowid"),
            {n, t});
        if (Rs5.eof()) {
            ui::inform(QStringLiteral("Référence inconnue"));
            if (!generating()) focusTo(txtref);
            return;
        }
    }
    // While generating() is true the whole reference must match, so AB1 does not bring up AB12.
    // For a typed reference the beginning is enough, and the list settles the rest.
    if (generating())
        Rs5 = Db2.openRecordset(QStringLiteral("select * from strarticle where art_ref = ? order by art_ref, rowid"), {t});
    else
        Rs5 = Db2.openRecordset(
            QStringLiteral("select * from strarticle where substr(art_ref, 1, ?) = ? collate nocase order by art_ref, rowid"),
            {n, t});
    DBGrid5->bind(Rs5);
    if (Rs5.eof()) {
        ui::inform(QStringLiteral("Référence inconnue"));
        if (!generating()) focusTo(txtref);
        return;
    }
    // With several matches the method stops here, and DBGrid5_DblClick carries on once a row is
    // chosen.
    if (Rs5.recordCount() > 1) {
        for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Frmmaj, DBGrid2}) w->hide();
        DBGrid5->show();
        return;
    }
    takeArticle();
}

// Needs Rs5 on a record. An ordinary article goes to lit_article_ligne, whose result is not needed
// because a refusal has already been announced and the focus returned to the reference. A text
// article shows its memo and hides the numbers.
void QV_gesfoucde::takeArticle() {
    txtref->setText(Rs5.text(QStringLiteral("art_ref")));
    txtaig->setText(Rs5.text(QStringLiteral("art_aig")));
    if (txtaig->text() != QLatin1String("T")) {
        lit_article_ligne();
        return;
    }
    txtmemo->show();
    txtmemo->setPlainText(Rs5.text(QStringLiteral("art_memo")));
    Frame3->hide();
    txtli1->setText(Rs5.text(QStringLiteral("art_li1")));
    if (!generating()) focusTo(txtmemo);
}

// Offers the supplier's articles and the text articles without a reference being typed. A line
// being changed keeps its article, so there the button only returns to the price.
void QV_gesfoucde::Cmdref_Click() {
    if (modifying()) {
        focusTo(Txtpx);
        return;
    }
    DBGrid5->hide();
    Rs5 = Db2.openRecordset(QStringLiteral("select * from strarticle where art_fou = ? or art_aig = 'T' order by rowid"),
                            {Txtclt->text()});
    DBGrid5->bind(Rs5);
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Frmmaj, DBGrid2}) w->hide();
    DBGrid5->show();
}

void QV_gesfoucde::DBGrid5_DblClick(int row) {
    const QString ref = DBGrid5->valueAt(row, QStringLiteral("art_ref")).toString();
    txtref->setText(ref);
    DBGrid5->hide();
    // Frame3 must be shown before takeArticle runs, since that call hides it again for a text
    // article.
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, Frame2, Frame3, DBGrid2, Frmmaj}) w->show();
    Frame3->setTitle(QString());
    Rs5 = Db2.openRecordset(QStringLiteral("select * from strarticle where art_ref = ? order by rowid"), {ref});
    if (Rs5.eof()) return;
    takeArticle();
}

// Checks a number box on leaving it and rewrites the value in the common format. It returns true
// only when the value was accepted, so a caller can tell whether to go on computing.
bool QV_gesfoucde::leaveLineBox(QLineEdit* box, NumberBox kind) {
    const QWidget* next = QApplication::focusWidget();
    // Leaving for the cancel: nothing to check. Leaving for the validation: it reports itself.
    if (next == cmdAnnlig || next == cmannul_maj) return false;
    // If the focus has left the application, next is null and equals none of the buttons, so the
    // box is checked as usual.
    const bool reported = next != cmdValidlig && next != cmdvalid_maj;
    const std::optional<double> v = reported ? checked_box(box, kind) : box_value(kind, box->text());
    if (!v) return false;
    box->setText(money_text(*v));
    return true;
}

// Checks the boxes one by one, then the three numbers together. A refused price skips the
// discount, so the user deals with one box at a time. Without withQuantity the quantity is not
// checked alone but still counts in the joint check.
bool QV_gesfoucde::lineNumbersAccepted(bool withQuantity) {
    if (withQuantity && !checked_box(txtqte, NumberBox::Quantity)) return false;
    const std::optional<double> price = checked_box(Txtpx, NumberBox::PurchasePrice);
    const std::optional<double> discount = price ? checked_box(Txtremx, NumberBox::Discount) : std::nullopt;
    if (!discount) return false;
    const QString refusal = order_line_refusal(read_number(txtqte->text()), *price, *discount);
    if (refusal.isEmpty()) return true;
    ui::inform(refusal);
    focusTo(Txtpx);
    return false;
}

void QV_gesfoucde::txtqte_LostFocus() { leaveLineBox(txtqte, NumberBox::Quantity); }

void QV_gesfoucde::Txtpx_LostFocus() { leaveLineBox(Txtpx, NumberBox::PurchasePrice); }

// Shows the net price as soon as the discount is known; a discount of 0 leaves the price as it is.
// The focus then goes to the button of the bar in use, so Return can validate.
void QV_gesfoucde::Txtremx_LostFocus() {
    if (!leaveLineBox(Txtremx, NumberBox::Discount)) return;
    const double discount = read_number(Txtremx->text());
    const double price = read_number(Txtpx->text());
    Txtpv->setText(money_text(price));
    if (discount != 0) Txtpv->setText(money_text(net_price(price, discount)));
    if (!generating()) focusTo(modifying() ? cmdvalid_maj : cmdValidlig);
}

void QV_gesfoucde::DBGrid2_DblClick(int row) {
    if (row < 0 || row >= DBGrid2->rowCountShown()) return;
    txtlg->setText(DBGrid2->valueAt(row, QStringLiteral("fac_lg")).toString());
    openLines(QStringLiteral("select * from strcdel where fac_no = ? and fac_aa = ? and fac_lg = ? order by rowid"),
              {txtno->text(), txtaa->text(), txtlg->text()});
    if (Rs2.eof()) return;
    // The card records the line as it was read, before any edit. The save receives it so that a
    // change made elsewhere in the meantime can be recognised; it must come from this same
    // reading.
    lineCard_ = order_line_card(Rs2);
    txtref->setText(Rs2.text(QStringLiteral("fac_ref")));
    txtli1->setText(Rs2.text(QStringLiteral("fac_li1")));
    txtfref->setText(Rs2.text(QStringLiteral("fac_fref")));
    // The quantity box shows what remains to be delivered, fac_qrel, and not the quantity first
    // ordered.
    txtqte->setText(money_text(Rs2.number(QStringLiteral("fac_qrel"))));
    Frame2->show();
    Frame3->show();
    Txtpa->setText(money_text(Rs2.number(QStringLiteral("fac_pa"))));
    Txtpx->setText(money_text(Rs2.number(QStringLiteral("fac_px"))));
    Txtremx->setText(money_text(Rs2.number(QStringLiteral("fac_remx"))));
    Txtpv->setText(money_text(Rs2.number(QStringLiteral("fac_pv"))));
    Txtht->setText(money_text(Rs2.number(QStringLiteral("fac_ht"))));
    Txttar->setText(Rs2.text(QStringLiteral("fac_tar")));
    Txttva->setText(Rs2.text(QStringLiteral("fac_tva")));
    frmlig->hide();
    Frmmaj->hide();
    // From this line on modifying() is true, and the number and reference boxes send the focus
    // back to the price.
    frmmaj_maj->show();
    focusTo(Txtpx);
}

// Saves the new price and discount of a line. The line is read again first: reference, wording,
// remaining quantity, tariff and VAT code come from the table, while price and discount stay as
// typed. Saved, refused or gone, the change ends in cmannul_maj_Click, which reads the lines
// again.
void QV_gesfoucde::cmdvalid_maj_Click() {
    if (!lineNumbersAccepted(false)) return;
    auto rs = Db1.openRecordset(
        QStringLiteral("select rowid, * from strcdel where fac_no = ? and fac_aa = ? and fac_lg = ? order by rowid"),
        {txtno->text(), txtaa->text(), txtlg->text()});
    if (rs.eof()) {
        cmannul_maj_Click();
        return;
    }
    txtref->setText(rs.text(QStringLiteral("fac_ref")));
    txtli1->setText(rs.text(QStringLiteral("fac_li1")));
    txtfref->setText(rs.text(QStringLiteral("fac_fref")));
    txtqte->setText(money_text(rs.number(QStringLiteral("fac_qrel"))));
    Txttar->setText(rs.text(QStringLiteral("fac_tar")));
    Txttva->setText(rs.text(QStringLiteral("fac_tva")));
    const QVariant row = rs.value(QStringLiteral("rowid"));
    rs.close();
    // The amounts must be computed before the save, which reads them back from the boxes.
    calc_ligne();
    if (header_.number != txtno->text() || header_.year != txtaa->text()) pinHeader(0);
    try {
        write_order_line_prices(Db1, row.toLongLong(),
                                {read_number(Txtpa->text()), read_number(Txtpx->text()), read_number(Txtremx->text()),
                                 read_number(Txtpv->text()), read_number(Txtht->text()), read_number(txtttc->text())},
                                &lineCard_, header_);
    } catch (const data::CardChanged& refused) {
        // Another desk's change of the line or of its order stays; the lines show as stored.
        ui::inform(refused.text());
    }
    cmannul_maj_Click();
}

// Closes a change, whether saved or given up. The bar is hidden first so that modifying() is
// already false when the lines are displayed again.
void QV_gesfoucde::cmannul_maj_Click() {
    frmmaj_maj->hide();
    backToLineOptions();
}

void QV_gesfoucde::backToLineOptions() {
    // The line looked at stays the current one once the lines are read again.
    const int looked = DBGrid2->currentRecord();
    // The line is remembered by its number because its row can move: when 003 goes, 006 passes
    // from row 1 to row 0. If the line itself is gone, no row matches and the current record is
    // left as the reading set it.
    const QString lookedLine = looked < 0 ? QString() : DBGrid2->valueAt(looked, QStringLiteral("fac_lg")).toString();
    aff_commande();
    if (!lookedLine.isEmpty())
        for (int r = 0; r < DBGrid2->rowCountShown(); ++r)
            if (DBGrid2->valueAt(r, QStringLiteral("fac_lg")).toString() == lookedLine) {
                DBGrid2->setCurrentRecord(r);
                break;
            }
    for (QWidget* w : std::initializer_list<QWidget*>{Frmopt, Frame2, Frmmaj, frmmaj_maj}) w->hide();
    frmlig->show();
    if (!generating()) focusTo(Cmdajoutlig);
}

void QV_gesfoucde::Cmdsuplig_Click() {
    // The right to delete lines: the user's, for an order that is not being created.
    if (!mayDeleteDocuments() && gv().aig_ajout_doc == 0) {
        ui::inform(QStringLiteral("Vous n'avez pas le droit de supprimer des lignes de documents"));
        return;
    }
    const int current = DBGrid2->currentRecord();
    if (current < 0) return;
    const QString shownRef = DBGrid2->valueAt(current, QStringLiteral("fac_ref")).toString();
    // The question names the line it is about.
    const QString named = QStringLiteral("Ligne %1 : %2")
                              .arg(DBGrid2->valueAt(current, QStringLiteral("fac_lg")).toString(),
                                   shownRef.trimmed().isEmpty() ? QStringLiteral("(sans référence)") : shownRef.trimmed());
    if (!ui::ask_yes_no(QStringLiteral("Etes-vous sûr de vouloir supprimer cette ligne ? ") + QLatin1Char('\n') + named))
        return;
    txtlg->setText(DBGrid2->valueAt(current, QStringLiteral("fac_lg")).toString());
    // The line's remaining quantity is read with its deletion: a delivery made at another desk
    // since lowers what goes off the article's quantity on order.
    bool gone = false;
    // The article's quantity on order and the line change in one transaction, so that a failure
    // between the two cannot leave one without the other.
    db::in_transaction(Db1, [&] {
        auto rs = Db1.openRecordset(
            QStringLiteral("select rowid, fac_ref, fac_qrel from strcdel where fac_no = ? and fac_aa = ? and fac_lg = ? "
                           "order by rowid limit 1"),
            {txtno->text(), txtaa->text(), txtlg->text()});
        // The assignment is intended: it tells the code after the transaction that the line no
        // longer exists, in which case nothing is written.
        if ((gone = rs.eof())) return;
        txtref->setText(rs.text(QStringLiteral("fac_ref")));
        txtqte->setText(money_text(rs.number(QStringLiteral("fac_qrel"))));
        const QVariant row = rs.value(QStringLiteral("rowid"));
        const double remaining = rs.number(QStringLiteral("fac_qrel"));
        rs.close();
        // Only the undelivered part is taken off: with 10 ordered and 4 received, the quantity on
        // order drops by 6. The call goes through Db1 to belong to the same transaction as the
        // deletion.
        change_on_order(Db1, QStringLiteral("m.strarticle"), txtref->text(), -remaining);
        Db1.execute(QStringLiteral("delete from strcdel where rowid = ?"), {row});
    });
    if (gone) return;
    if (shownRef.isEmpty()) {
        rech_commande();
        return;
    }
    backToLineOptions();
}

// The article list may still be open and Frame1 hidden behind it, so both are put right before
// fin_lignes takes over.
void QV_gesfoucde::Cmdquitlig_Click() {
    DBGrid5->hide();
    Frame1->show();
    for (QWidget* w : std::initializer_list<QWidget*>{Frame2, Frmopt, Frmmaj, Frment, frmlig}) w->hide();
    fin_lignes();
}

}  // namespace kv::purchasing
