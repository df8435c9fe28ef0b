// The frame "Livraison de produits": a line of the order picked for delivery, its quantity,
// price, depot, lot and months, and its commit.
#include "purchasing/QV_gesfouliv.h"
#include "data/coded_lists.h"
#include "platform/ui/dates.h"
#include "reference/currency.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "platform/ui/numbers.h"
#include "shell/QV_variable.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>

namespace kv::purchasing {

namespace {

// Frees four companies from the limits on the sterilisation year. For the others the year must lie
// between the current one less 5 and the current one: in 2024, 2019 to 2024. The leaving of the
// box and the final validation both ask here, so the two checks agree on who is exempt.
bool gesfouliv_free_years(const QString& companyCode) {
    return companyCode == QStringLiteral("JV") || companyCode == QStringLiteral("JX") ||
           companyCode == QStringLiteral("QX") || companyCode == QStringLiteral("CH");
}

}  // namespace

// Takes the last four characters of xdatjour, so the working date must end with its year:
// "17/05/2024" gives "2024".
QString QV_gesfouliv::currentYear() const { return xdatjour.right(4); }

// Opens the frame for the row picked: everything optional is hidden, the article is read, the
// boxes are filled, then the parts its kind needs are shown. The values kept in xref, xlig and
// xrel are the ones Cmdcrepro_Click later delivers.
void QV_gesfouliv::DBGrid3_RowActivated(int row) {
    // While the validate button is still there, the order and its delivery note are not confirmed;
    // the operator is sent to it and no line opens.
    if (!cmdvalide->isHidden()) {
        focusTo(cmdvalide);
        return;
    }
    Frame3->show();
    Cmdcrepro->show();
    cmdabandon->show();
    // The code below mostly shows parts, so those left by the previous article must go first.
    for (QWidget* w : std::initializer_list<QWidget*>{Frame16, Frame17, Frame18, Frame21, Frame22, txtmemo}) w->hide();
    xref = DBGrid3->valueAt(row, QStringLiteral("fac_ref")).toString();
    // Takes no argument: xref is set before it, and the art_ values used below are read after it.
    lit_article();
    // xste begins as the sterile flag and is later overwritten by a month key or "0". Later tests
    // therefore compare it with "N" and take any other value as sterile.
    xste = art_.sterile;
    txtean->setText(art_.ean);
    lblligne->setText(QStringLiteral("Référence : ") + xref + QStringLiteral("  ") + art_.label);
    xrel = DBGrid3->valueAt(row, QStringLiteral("fac_qrel")).toDouble();
    Label6->setText(QStringLiteral("Quantité reliquat : ") + QString::number(std::llround(xrel)));
    xlig = DBGrid3->valueAt(row, QStringLiteral("fac_lg")).toString();
    // Proposes the whole remaining quantity, so a full delivery needs no typing: 12 left gives
    // "12".
    txtqteliv->setText(QString::number(std::llround(xrel)));
    Txtpa->setText(ui::format_number(DBGrid3->valueAt(row, QStringLiteral("fac_pv")).toDouble(), 2));
    Txtnumstestk->clear();
    txtdstestk->clear();
    txtdperstk->clear();
    // Kind "N" has its depot chosen by the operator and no sterilisation month to type; kind "F"
    // is fixed to depot "LIB" and has both sterilisation boxes open.
    if (art_.kind == QStringLiteral("F") || art_.kind == QStringLiteral("N")) {
        Frame18->show();
        if (art_.kind == QStringLiteral("N")) {
            Label10->hide();
            txtderog->hide();
            cmddepot->setEnabled(true);
            txtdepstk->setEnabled(true);
            txtdstestk->setEnabled(false);
            Txtnumstestk->setEnabled(false);
            focusTo(txtdepstk);
        } else {
            Label10->show();
            txtderog->show();
            cmddepot->setEnabled(false);
            txtdepstk->setEnabled(false);
            txtdstestk->setEnabled(true);
            Txtnumstestk->setEnabled(true);
            txtdepstk->setText(QStringLiteral("LIB"));
            // Called by hand to look up "LIB", show its name and move to the quantity. It works
            // only because Frame3 was shown at the top, as the handler does nothing while that
            // frame is hidden.
            txtdepstk_LostFocus();
        }
    }
    if (xste == QStringLiteral("O")) Frame21->show();
    // Must come after the choice by kind, since it hides again the lot frame just shown when the
    // article is not followed; no lot is then demanded.
    if (art_.follow != QStringLiteral("O")) {
        txtmemo->show();
        Frame18->hide();
    }
    if (txtdepstk->text().isEmpty()) txtdepstk->setText(QStringLiteral("001"));
}

// Accepts a whole number from 0 up; "2,5", a negative or an unreadable text puts the remaining
// quantity back. With 10 left, 10 passes silently, while 12 is refused for a client order and
// needs a confirmation for a stock order.
void QV_gesfouliv::txtqteliv_LostFocus() {
    const std::optional<double> q = ui::parse_number(txtqteliv->text());
    if (!q || *q < 0 || std::floor(*q) != *q) {
        tell(QStringLiteral("Quantité incorrecte"));
        txtqteliv->setText(QString::number(std::llround(xrel)));
        focusTo(txtqteliv);
        return;
    }
    if (*q <= xrel) return;
    if (txtblv->text() != QStringLiteral("000000")) {
        tell(QStringLiteral("Cette commande correspondant à celle d'un client, vous devez rentrer les produits en "
                                  "sus par la gestion des stocks"));
        txtqteliv->setText(QString::number(std::llround(xrel)));
        return;
    }
    // Answering no returns to the box with the typed quantity still in it; answering yes leaves it
    // for the commit.
    if (!ask(QStringLiteral("Qté livrée > Qté reliquat!! Etes-vous sûr de entrer cette quantité en stock ? ")))
        focusTo(txtqteliv);
}

// Gives the price to record. Outside company "CH" it is the typed amount, unrounded; for "CH" an
// amount in CHF is rounded and any other is converted at the order's rate first. Unreadable text
// counts as 0, so callers check the text beforehand.
double QV_gesfouliv::linePrice() const {
    const double typed = ui::parse_number(Txtpa->text()).value_or(0);
    if (gv().cod_ste != QStringLiteral("CH")) return typed;
    if (lblmonnaie->text() == QStringLiteral("CHF")) return ui::round_money(typed);
    // The order's stored rate, through the one counter-value of every print and delivery.
    const std::optional<double> converted =
        reference::to_euros(typed, reference::rate_from_stored(ui::parse_number(txteur->text()).value_or(0)));
    return ui::round_money(converted.value_or(typed));
}

// Only informs: it shows the counter-value or reports the missing rate without holding the
// operator. Cmdcrepro_Click repeats the rate check and does block.
void QV_gesfouliv::Txtpa_LostFocus() {
    if (gv().cod_ste != QStringLiteral("CH")) return;
    if (!ui::parse_number(Txtpa->text())) return;
    if (lblmonnaie->text() != QStringLiteral("CHF") && ui::parse_number(txteur->text()).value_or(0) == 0) {
        tell(QStringLiteral("Taux de change de la commande absent : conversion en CHF impossible"));
        return;
    }
    txtpachf->setText(ui::format_number(linePrice(), 2));
    if (lblmonnaie->text() != QStringLiteral("CHF"))
        lblchange->setText(QStringLiteral("soit ") + txtpachf->text() + QStringLiteral(" CHF"));
}

// Selecting the whole text lets the next key replace the proposed "001" instead of adding to it.
void QV_gesfouliv::txtdepstk_GotFocus() {
    txtdepstk->setText(txtdepstk->text().toUpper());
    if (txtdepstk->text().isEmpty()) txtdepstk->setText(QStringLiteral("001"));
    txtdepstk->selectAll();
}

// Besides answering, writes the depot's name or an error text in lbllibdep, so calling it changes
// the display. The article must have been read before, as its kind decides the lists searched.
bool QV_gesfouliv::depotKnown(const QString& code) {
    // A client-depot article is placed in a depot of list D, a lot-status one in list K; any
    // other kind in a depot of any list.
    QStringList lists;
    if (art_.kind == QStringLiteral("N")) lists = {QStringLiteral("D")};
    else if (art_.kind == QStringLiteral("F")) lists = {QStringLiteral("K")};
    db::Recordset rs = data::list_entry(Db2, lists, code);
    if (rs.eof()) {
        lbllibdep->setText(QStringLiteral("Ce dépôt n'existe pas"));
        return false;
    }
    lbllibdep->setText(rs.text(QStringLiteral("lib_par")));
    return true;
}

void QV_gesfouliv::txtdepstk_LostFocus() {
    // A client order accepts only "LIB" or "001": a typed "002" becomes "001" before it is looked
    // up.
    if (txtblv->text() != QStringLiteral("000000") && txtdepstk->text().toUpper() != QStringLiteral("LIB"))
        txtdepstk->setText(QStringLiteral("001"));
    // An empty depot is let through here, as Cmdcrepro_Click fills it with "001".
    if (Frame3->isHidden() || txtdepstk->text().isEmpty()) return;
    txtdepstk->setText(txtdepstk->text().toUpper());
    if (!depotKnown(txtdepstk->text())) {
        cmddepot_Click();
        return;
    }
    // Closes the list that an unknown code may have opened earlier, now that the code is known.
    DBGrid8->hide();
    // Left by the operator, the depot sends a Tab on to what follows it in the line (the list
    // button is for a depot not known) and lets a click elsewhere stand; the opening of a line
    // that fixes the depot puts the operator on the quantity.
    if (ui::left_by_tab()) focusTo(afterDepot());
    else if (!ui::lost_focus_running()) focusTo(txtqteliv);
}

// Follows Qt's focus chain, which is circular and covers the whole window, until it is back at the
// button. Boxes outside Frame3 are skipped, and the quantity box is the answer when nothing fits.
QWidget* QV_gesfouliv::afterDepot() const {
    for (QWidget* w = cmddepot->nextInFocusChain(); w && w != cmddepot; w = w->nextInFocusChain()) {
        if (!Frame3->isAncestorOf(w)) continue;
        // isVisible is needed rather than isHidden: a box inside a hidden frame is not itself
        // hidden, yet cannot take the focus. A disabled month box is passed over too.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) return w;
    }
    return txtqteliv;
}

void QV_gesfouliv::cmddepot_Click() {
    // The depot of a client order is not chosen from a list, so nothing opens.
    if (txtblv->text() != QStringLiteral("000000")) return;
    Rs8 = Db2.openRecordset(QStringLiteral("select * from strparam where cod_par = 'D' order by num_par"));
    DBGrid8->bind(Rs8);
    DBGrid8->show();
}

// Needs no lookup, since code and name come from the same row; the operator goes on as if Tab had
// been pressed after typing the code.
void QV_gesfouliv::DBGrid8_RowActivated(int row) {
    txtdepstk->setText(DBGrid8->valueAt(row, QStringLiteral("num_par")).toString().toUpper());
    lbllibdep->setText(DBGrid8->valueAt(row, QStringLiteral("lib_par")).toString());
    DBGrid8->hide();
    focusTo(afterDepot());
}

void QV_gesfouliv::txtlotartstk_LostFocus() {
    if (Frame18->isHidden() || !txtlotartstk->text().trimmed().isEmpty()) return;
    tell(QStringLiteral("N° Lot obligatoire"));
    focusTo(txtlotartstk);
}

// Puts "00/" and the current year in place of an empty or shapeless text, so only the month needs
// typing; "05/2023" is kept. The size is tested before the third character is read.
void QV_gesfouliv::txtdstestk_GotFocus() {
    const QString t = txtdstestk->text();
    if (t == QStringLiteral("__/____") || t.size() < 3 || t.at(2) != QLatin1Char('/'))
        txtdstestk->setText(QStringLiteral("00/") + currentYear());
    txtdstestk->selectAll();
}

void QV_gesfouliv::txtdstestk_LostFocus() {
    // The proposal left as it was means nothing was typed, so no error is raised here; month 00 is
    // still refused at validation.
    if (txtdstestk->text() == QStringLiteral("00/") + currentYear()) return;
    const bool freeYears = gesfouliv_free_years(gv().cod_ste);
    const int cy = currentYear().toInt();
    auto refuse = [this](bool focusBack) {
        tell(QStringLiteral("date stérilisation incorrecte"));
        txtdstestk->setText(QStringLiteral("__/____"));
        if (focusBack) focusTo(txtdstestk);
    };
    if (!freeYears && year_of(txtdstestk->text()) > cy) {
        refuse(false);
        return;
    }
    // Puts the text in its regular form before month and age are tested, and leaves that form in
    // the box.
    txtdstestk->setText(normalise_month(txtdstestk->text()));
    const int m = month_of(txtdstestk->text());
    if (m > 12 || m < 1 || !month_valid(txtdstestk->text())) {
        refuse(true);
        return;
    }
    if (!freeYears && year_of(txtdstestk->text()) < cy - 5) {
        refuse(true);
        return;
    }
    // Replaces any expiry already typed with the one derived from this month, then moves there so
    // it can be confirmed or changed.
    txtdperstk->setText(proposed_expiry(txtdstestk->text(), false));
    focusTo(txtdperstk);
}

void QV_gesfouliv::txtdperstk_LostFocus() {
    const QString cc = gv().cod_ste;
    // For this company the sterilisation month simply follows the expiry, so the order check below
    // compares equal months and passes.
    if (cc == QStringLiteral("QX")) txtdstestk->setText(txtdperstk->text());
    if (txtdstestk->text() == QStringLiteral("__/____") || txtdperstk->text() == QStringLiteral("__/____")) return;
    const bool noSterilMonth = txtdstestk->text().trimmed().isEmpty();
    if (!noSterilMonth) xste = month_key(txtdstestk->text());
    QString e = txtdperstk->text().trimmed();
    // The test is strict, so an expiry in the same month as the sterilisation is accepted. Without
    // a sterilisation month there is nothing to compare.
    bool bad = !noSterilMonth && month_key(e) < xste;
    if (!bad) {
        e = normalise_month(e);
        txtdperstk->setText(e);
        const int m = month_of(e);
        bad = m > 12 || m < 1 || e.size() != 7 || !month_valid(e) || ui::month_out_of_reach(e);
    }
    if (bad) {
        tell(QStringLiteral("date péremption incorrecte"));
        txtdperstk->setText(QStringLiteral("__/____"));
        focusTo(txtdperstk);
        return;
    }
    // Done only once the expiry is accepted, so that a refused month is not copied. "05/2027"
    // gives the sterilisation number "01/05/2027".
    if (cc == QStringLiteral("CH") || cc == QStringLiteral("QX") || cc == QStringLiteral("ZK")) {
        txtdstestk->setText(txtdperstk->text());
        Txtnumstestk->setText(QStringLiteral("01/") + txtdperstk->text());
    }
}

// Repeats the checks of the single boxes before writing, because those only run when a box is left
// and some let the operator go on. The first failure stops with the focus on the box concerned;
// deliver_line is reached when all have passed.
void QV_gesfouliv::Cmdcrepro_Click() {
    const QString cc = gv().cod_ste;
    // Depot.
    if (txtdepstk->text().trimmed().isEmpty()) txtdepstk->setText(QStringLiteral("001"));
    txtdepstk->setText(txtdepstk->text().trimmed().toUpper());
    if (!depotKnown(txtdepstk->text())) {
        cmddepot_Click();
        return;
    }
    DBGrid8->hide();
    const bool lotKind = art_.kind == QStringLiteral("F") || art_.kind == QStringLiteral("N");
    if (lotKind && !Frame18->isHidden() && txtlotartstk->text().trimmed().isEmpty()) {
        tell(QStringLiteral("Le N° LOT est obligatoire en saisie"));
        focusTo(txtlotartstk);
        return;
    }
    const bool freeYears = gesfouliv_free_years(cc);
    const int cy = currentYear().toInt();
    if (xste != QStringLiteral("N")) {
        // A sterile article: its months are checked here whether or not the boxes were left. A
        // trading article has no sterilisation month to type (its box is disabled): only its
        // expiry is then required.
        QString s = normalise_month(txtdstestk->text());
        const bool noSterilMonth = !txtdstestk->isEnabled() && (s.isEmpty() || s == QStringLiteral("__/____"));
        if (!noSterilMonth) {
            const bool sterilBad = s == QStringLiteral("__/____") || txtdperstk->text() == QStringLiteral("__/____") ||
                                   !month_valid(s) || (!freeYears && (year_of(s) < cy - 5 || year_of(s) > cy));
            if (sterilBad) {
                tell(QStringLiteral("date stérilisation incorrecte"));
                txtdstestk->setText(QStringLiteral("__/____"));
                focusTo(txtdstestk);
                return;
            }
            txtdstestk->setText(s);
            xste = month_key(s);
        } else {
            txtdstestk->clear();
            // No month to compare with, but still different from "N", so the line is delivered as
            // sterile.
            xste = QStringLiteral("0");
        }
        const QString e = normalise_month(txtdperstk->text());
        if (!month_valid(e) || ui::month_out_of_reach(e) || (!noSterilMonth && month_key(e) < xste)) {
            tell(QStringLiteral("date péremption incorrecte"));
            // With a sterilisation month known, a fresh expiry is proposed instead of an empty
            // mask; the operator still has to validate again.
            txtdperstk->setText(noSterilMonth ? QStringLiteral("__/____") : proposed_expiry(s, true));
            focusTo(txtdperstk);
            return;
        }
        txtdperstk->setText(e);
    }
    const std::optional<double> typed = ui::parse_number(Txtpa->text());
    if (!typed || *typed < 0) {
        tell(QStringLiteral("Prix d'achat incorrect"));
        focusTo(Txtpa);
        return;
    }
    // A price of 0 is allowed, for goods received free for instance, but only after a
    // confirmation.
    if (*typed == 0 && !ask(QStringLiteral("Prix d'achat de 0 : le dernier prix d'achat et le prix moyen de l'article en "
                                           "tiendront compte. Continuer ?"))) {
        focusTo(Txtpa);
        return;
    }
    // Must stop here: linePrice falls back to the typed amount when it gets no conversion, and a
    // foreign amount would be recorded as CHF.
    if (cc == QStringLiteral("CH") && lblmonnaie->text() != QStringLiteral("CHF") &&
        ui::parse_number(txteur->text()).value_or(0) == 0) {
        tell(QStringLiteral("Taux de change de la commande absent : conversion en CHF impossible"));
        focusTo(Txtpa);
        return;
    }

    DeliveredLine l;
    l.order = txtcde->text();
    l.year = txtaa->text();
    l.line = xlig;
    l.orderDate = xdatcde;
    l.plannedDate = xdatdlv;
    l.supplier = txtfou->text();
    l.supplierName = Lblfou->text();
    l.clientOrder = txtblv->text();
    l.note = txtnumliv->text();
    l.date = mskdatliv->text();
    l.reference = xref;
    l.quantity = txtqteliv->text();
    // More than the line had left, as the operator chose for an order for stock: the commit
    // still refuses it when the line changed since it was shown.
    if (ui::parse_number(l.quantity).value_or(0) > xrel) l.overRemaining = xrel;
    l.typedPrice = *typed;
    // Both prices travel: typedPrice in the order's currency, price as converted by linePrice.
    l.price = linePrice();
    if (cc == QStringLiteral("CH")) txtpachf->setText(ui::format_number(l.price, 2));
    l.depot = txtdepstk->text();
    // The box may still hold text while its frame is hidden, so the lot is sent only for an
    // article that must have one.
    l.lot = lotKind && art_.follow == QStringLiteral("O") ? txtlotartstk->text() : QString();
    l.derogation = txtderog->text();
    l.sterile = xste != QStringLiteral("N");
    l.sterilNumber = Txtnumstestk->text();
    l.sterilMonth = txtdstestk->text();
    l.expiryMonth = txtdperstk->text();
    l.sterilIndex = txtindste->text();
    l.memo = txtmemo->toPlainText();

    products::EntryContext context;
    const GlobalContext& g = gv();
    context.dataFolder = g.chemin_data;
    context.zoneRight = g.droit_zone;
    context.companyCode = g.cod_ste;
    context.companyName = g.nom_ste;
    context.currency = g.mon_ste;
    context.user = g.user_abr;
    ui::busy_pointer();
    const DeliveryResult r = deliver_line(Db2, context, l);
    ui::default_pointer();
    if (!r.ok) {
        tell(r.message);
        // The focus depends on the exact wording, so this text and the one deliver_line returns
        // must change together. The frame stays open with what was typed.
        if (r.message == QStringLiteral("Quantité incorrecte")) focusTo(txtqteliv);
        // The line changed at another desk: the order is shown again as it stands.
        if (r.stale) {
            Frame3->hide();
            affiche_commande();
        }
        return;
    }
    // A delivery that created no numbered unit leaves the last registration number as it was.
    if (!r.numbers.isEmpty()) gv().der_imm = r.lastRegistration();
    Frame3->hide();
    // Shows the order again so that the remaining quantities take this delivery into account
    // before another line is picked.
    affiche_commande();
}

// Nothing is written before Cmdcrepro_Click reaches deliver_line, so cancelling has nothing to
// undo and only shows the order again.
void QV_gesfouliv::cmdabandon_Click() { affiche_commande(); }

}  // namespace kv::purchasing
