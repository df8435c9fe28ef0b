// The reservation card: showing a reservation, a new card, the client pickers and look-ups, and
// the checks of the dates and of the delivery hour when they are left.
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "reservation/QV_resa.h"
#include "reservation/resa_store.h"
#include "shell/QV_variable.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kv::reservation {

namespace {
// Brings a client code to the six-digit form that the combo entries start with: "42" becomes
// "000042", and a number of more than six digits stays whole. Text that is no number, a negative
// number or an empty text comes back only trimmed.
QString six_digits(const QString& code) {
    bool ok = false;
    const qlonglong n = code.trimmed().toLongLong(&ok);
    return ok && n >= 0 ? QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')) : code.trimmed();
}
}  // namespace

// Works in two steps. With false it prepares the bare card: list hidden, client combos refilled,
// line frames put away. With true it loads the lines, shows their frames and sets the flags to
// changing an existing reservation. show_reservation() fills the boxes between the two calls; a
// new card makes only the first call, so its flags stay as cmdajout_Click() set them.
void QV_resa::show_card(bool withLines) {
    if (withLines) {
        load_lines();
        Frame4->show();
        Frame5->show();
        DBGrid3->show();
        DBGrid4->show();
        Frame8->show();
        cmdannule->show();
        gv().aig_ajout = 0;
        gv().aig_modif = -1;
        return;
    }
    DBGrid2->hide();
    Frame2->hide();
    Frame5->hide();
    Frame4->hide();
    Frame6->hide();
    // The refill puts both combos back on their first entry, so a code can be selected in them
    // only after this call.
    charge_clients();
    Frame1->show();
    Frame7->hide();
    Frame8->hide();
    txtmat_ref->clear();
    txtmat_lib->clear();
}

// Reads both grids again for xresa_no_. The first row is made current when there is one, because
// the actions on a line take their line number from the grid's current row.
void QV_resa::load_lines() {
    const QString n = resa_number(xresa_no_);
    rs3_ = open_interventions(db2_, n);
    DBGrid3->bind(rs3_);
    if (rs3_.recordCount() > 0) DBGrid3->setCurrentRecord(0);
    rs7_ = open_materials(db2_, n);
    DBGrid4->bind(rs7_);
    if (rs7_.recordCount() > 0) DBGrid4->setCurrentRecord(0);
}

// duplication_ decides which reservation opens. At "N" it is the list's current row; at another
// value it is the number already in xresa_no_, which is how cmddup_Click() opens the copy it has
// just made. The flag falls back to "N" at once, so the next double-click follows the list again.
void QV_resa::DBGrid2_DblClick() {
    if (duplication_ == QLatin1String("N")) {
        if (DBGrid2->currentRecord() < 0) return;
        xresa_no_ = DBGrid2->currentText(QStringLiteral("resa_no"));
    }
    duplication_ = QStringLiteral("N");
    show_reservation();
}

// The query held for the list is replaced by one on this single reservation, and DBGrid2 is bound
// to its result. If the row is gone, the method stops before the card is touched, so the earlier
// frames stay as they were.
void QV_resa::show_reservation() {
    req_resa_ = QStringLiteral("Select * from strresa where resa_no = ?");
    req_params_ = {resa_number(xresa_no_)};
    rs2_ = db2_.openRecordset(req_resa_ + QStringLiteral(" order by resa_no"), req_params_);
    DBGrid2->bind(rs2_);
    if (rs2_.eof()) {
        ui::inform(QStringLiteral("Un problème est intervenu.. veuillez recommencer votre demande "));
        return;
    }
    const ResaHeader h = read_header(rs2_);
    // Taken from the same row as the boxes below, so it describes exactly what the operator is
    // shown.
    card_ = header_card(rs2_);
    // Must come before the boxes are filled: it reloads the combos in which follow_code() looks up
    // the two codes.
    show_card(false);
    txtcde->setText(six_digits(h.num_clt));
    follow_code(Combo1, txtcde->text());
    txtnom->setText(h.nom_clt);
    txtnom_emet->setText(h.nom_emetteur);
    txtliv_lieu_num->setText(six_digits(h.liv_lieu_num));
    follow_code(Combo2, txtliv_lieu_num->text());
    txtliv_lieu_nom->setText(h.liv_lieu_nom);
    for (int i = 0; i < 5; ++i) txtliv_lieu_ad[i]->setText(h.liv_lieu_ad[i]);
    txtretour_lieu_nom->setText(h.retour_lieu_nom);
    for (int i = 0; i < 5; ++i) txtretour_lieu_ad[i]->setText(h.retour_lieu_ad[i]);
    Mskdate->setText(h.date);
    mskliv_date->setText(h.liv_date);
    mskretour_date->setText(h.retour_date);
    // The placeholder for "no hour" is shown as an empty box; hour_text() turns an empty box back
    // into that placeholder.
    mskliv_heure->setText(h.liv_heure == QLatin1String(kEmptyHour) ? QString() : h.liv_heure);
    Frame1->setTitle(QStringLiteral("Fiche de la réservation -- N° ") + xresa_no_);
    show_card(true);
}

// Sets the add flag to -1, which makes txtcde_LostFocus() copy the client's name and address to
// the delivery and pick-up places. The boxes are cleared by hand because show_card(false) empties
// just the two material boxes.
void QV_resa::cmdajout_Click() {
    gv().aig_ajout = -1;
    gv().aig_modif = 0;
    xresa_no_.clear();  // no number until the card is saved
    show_card(false);
    for (QLineEdit* e : {txtcde, txtnom, txtnom_emet, txtliv_lieu_num, txtliv_lieu_nom, txtretour_lieu_nom}) e->clear();
    for (QLineEdit* e : txtliv_lieu_ad) e->clear();
    for (QLineEdit* e : txtretour_lieu_ad) e->clear();
    Mskdate->setText(QString());
    mskliv_date->setText(QString());
    mskretour_date->setText(QString());
    mskliv_heure->clear();
    cmdannule->show();
    Frame1->setTitle(QStringLiteral("Fiche de la réservation "));
    Mskdate->setFocus();
}

// Fills both client combos with entries of the form "code # name # clt_l5". When droit_zone is "O"
// the user gets only the clients of his own zone. The leading 999999 entry stands for no client,
// and the look-ups when a code box is left treat that code in the same way.
void QV_resa::charge_clients() {
    QVariantList p;
    req_clt_ = QStringLiteral("Select * from strclient");
    if (gv().droit_zone == QLatin1String("O")) {
        req_clt_ += QStringLiteral(" where clt_zone = ?");
        p << gv().user_abr;
    }
    req_clt_ += QStringLiteral(" order by clt_nom");
    QStringList entries = {QStringLiteral("999999 # Choisir un client")};
    for (db::Recordset r = db1_.openRecordset(req_clt_, p); !r.eof(); r.moveNext())
        entries << r.text("clt_cod") + QStringLiteral(" # ") + r.text("clt_nom") + QStringLiteral(" # ") +
                       r.text("clt_l5");
    for (QComboBox* c : {Combo1, Combo2}) {
        // Clearing and refilling a combo changes its index; with signals blocked, nothing
        // connected to the combo takes that for a choice by the operator.
        const QSignalBlocker block(c);
        c->clear();
        c->addItems(entries);
        c->setCurrentIndex(0);
    }
    nbre_combo1_ = static_cast<int>(entries.size());
}

// Moves the combo to the entry whose first six characters equal the code, without signals. A code
// missing from the list leaves the selection where it was, so the text box and the combo can then
// differ.
void QV_resa::follow_code(QComboBox* combo, const QString& code) {
    if (combo->currentText().left(6) == code) return;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).left(6) == code) {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(i);
            return;
        }
}

// Applies the same zone limit as charge_clients(), so a client of another zone is reported like
// one that does not exist. The recordset is handed over in both cases; it has a row to read only
// when the result is true.
bool QV_resa::client_lookup(const QString& code, db::Recordset* found) {
    QString sql = QStringLiteral("select * from strclient where clt_cod = ?");
    QVariantList p = {code};
    if (gv().droit_zone == QLatin1String("O")) {
        sql += QStringLiteral(" and clt_zone = ?");
        p << gv().user_abr;
    }
    *found = db1_.openRecordset(sql, p);
    return !found->eof();
}

// An empty code becomes 999999 and clears the name. On a reservation being changed, a code equal
// to the stored one ends the method early, so the name on the card is not replaced by the one in
// the client table; a different code renews the name alone.
void QV_resa::txtcde_LostFocus() {
    QString code = txtcde->text().trimmed();
    if (code.isEmpty()) code = QStringLiteral("999999");
    if (code == QLatin1String("999999")) {
        txtcde->setText(code);
        txtnom->clear();
        return;
    }
    code = six_digits(code);
    txtcde->setText(code);
    if (Combo1->currentText().left(6) != code)
        for (int i = 0; i < Combo1->count(); ++i)
            if (Combo1->itemText(i).left(6) == code) {
                // charge_clients() gives both combos the same entries in the same order, so one
                // index fits both.
                const QSignalBlocker b1(Combo1), b2(Combo2);
                Combo1->setCurrentIndex(i);
                Combo2->setCurrentIndex(i);
                break;
            }
    const bool adding = gv().aig_ajout == -1 || gv().aig_ajout_art == -1;
    if (!adding) {
        const QString stored =
            db2_.scalar(QStringLiteral("select resa_num_clt from strresa where resa_no = ?"), {resa_number(xresa_no_)})
                .toString();
        if (stored == code) return;
    }
    db::Recordset c;
    if (!client_lookup(code, &c)) {
        ui::inform(QStringLiteral("ce code client n'existe pas"));
        return;
    }
    txtnom->setText(c.text("clt_nom"));
    if (!adding) return;
    txtliv_lieu_num->setText(code);
    txtliv_lieu_nom->setText(c.text("clt_nom"));
    txtretour_lieu_nom->setText(c.text("clt_nom"));
    for (int i = 0; i < 5; ++i) {
        txtliv_lieu_ad[i]->setText(c.text(QStringLiteral("clt_liv%1").arg(i + 1)));
        txtretour_lieu_ad[i]->setText(c.text(QStringLiteral("clt_liv%1").arg(i + 1)));
    }
}

// The address is cleared before the code is examined, so an unknown code never stands beside the
// address of the client before it. A known client fills the pick-up place as well as the delivery
// place; 999999 leaves the pick-up place alone.
void QV_resa::txtliv_lieu_num_LostFocus() {
    for (QLineEdit* e : txtliv_lieu_ad) e->clear();
    QString code = txtliv_lieu_num->text().trimmed();
    if (code.isEmpty()) code = QStringLiteral("999999");
    if (code == QLatin1String("999999")) {
        txtliv_lieu_num->setText(code);
        txtliv_lieu_nom->clear();
        return;
    }
    code = six_digits(code);
    txtliv_lieu_num->setText(code);
    follow_code(Combo2, code);
    db::Recordset c;
    if (!client_lookup(code, &c)) {
        ui::inform(QStringLiteral("ce code client n'existe pas"));
        return;
    }
    txtliv_lieu_nom->setText(c.text("clt_nom"));
    txtretour_lieu_nom->setText(c.text("clt_nom"));
    for (int i = 0; i < 5; ++i) {
        txtliv_lieu_ad[i]->setText(c.text(QStringLiteral("clt_liv%1").arg(i + 1)));
        txtretour_lieu_ad[i]->setText(c.text(QStringLiteral("clt_liv%1").arg(i + 1)));
    }
}

// Only a typed text that is no date keeps the operator in the box. A box left empty lets the
// focus go where it was sent (the save asks for the dates it needs); a valid date sends a Tab
// on to the box that follows it, never over a click made elsewhere, or what is typed next
// would land in a box the operator did not choose.
void QV_resa::date_LostFocus(ui::DateEdit* box, QWidget* next) {
    if (box->isEmpty()) return;
    if (!box->isValidDate()) {
        box->setText(QString());
        box->setFocus();
        return;
    }
    if (ui::left_by_tab()) next->setFocus(Qt::TabFocusReason);
}

// Reduces the ways of having no hour (blank display, placeholder, lone colon) to kEmptyHour, so
// callers compare with one value. A typed hour is returned from displayText(), which keeps the
// blanks of an input mask that text() drops; check_hour() relies on the fixed positions.
QString QV_resa::hour_text() const {
    const QString shown = mskliv_heure->displayText();
    if (shown.isEmpty() || shown == QLatin1String(kEmptyHour) || mskliv_heure->text() == QLatin1String(":"))
        return QString::fromLatin1(kEmptyHour);
    return shown;
}

// An empty hour passes. Otherwise the two left characters must give 1 to 23 and the two right ones
// 0 to 59; a refused hour is cleared from the box.
bool QV_resa::check_hour() {
    QString t = hour_text();
    if (t == QLatin1String(kEmptyHour)) return true;
    // An hour typed without minutes gets full-hour minutes: "14:__" keeps "14:" and becomes
    // "14:00".
    if (t.right(2) == QLatin1String("__")) t = t.left(3) + QStringLiteral("00");
    bool okH = false, okM = false;
    const int h = t.left(2).toInt(&okH);
    const int m = t.right(2).toInt(&okM);
    if (okH && okM && h >= 1 && h <= 23 && m >= 0 && m <= 59) {
        mskliv_heure->setText(t);
        return true;
    }
    mskliv_heure->clear();
    return false;
}

// A refused hour is emptied but the focus is not called back, unlike a wrong date. After a valid
// one, the jump to the delivery code happens only when the box was left by Tab.
void QV_resa::hour_LostFocus() {
    if (hour_text() == QLatin1String(kEmptyHour)) return;
    if (check_hour() && ui::left_by_tab()) txtliv_lieu_num->setFocus(Qt::TabFocusReason);
}

}  // namespace kv::reservation
