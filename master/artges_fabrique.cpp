// The follow-up of a manufactured reference (regulatory data, open lots, distributor list)
// and its materials.
#include "master/QV_artges.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dates.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace kv::master {

namespace {
const QString kNoFabRight = QStringLiteral("Vous n'avez pas le droit de modifier les données de fabrication");
// Any value other than "N" grants the right, an empty one included.
bool fab_right() { return gv().droit_fab != QLatin1String("N"); }
}  // namespace

// Opens the follow-up frame for the reference on the card. It refuses while the update frame is
// open, and for any type other than F.
void QV_artges::cmdfabrication_Click() {
    if (!Frmmaj->isHidden()) {
        ui::inform(QStringLiteral("Veuillez valider votre mise à jour"));
        return;
    }
    if (Txttyp->text() != QLatin1String("F")) {
        ui::inform(QStringLiteral("ce produit n'est pas fabriqué mais est un produit négoce"));
        return;
    }
    try {
        cmdvalide_fab->setVisible(entry_mode() && fab_right());
        Frame04->setTitle(QStringLiteral("Suivi d'une référence fabriquée :") + txtref->text());
        show_frame(Frame04);
        frmmaj_fab->show();
        for (QWidget* w : std::initializer_list<QWidget*>{Label34, Combo4, cmdvalmat}) w->hide();

        // A reference without a stored row yields a default Fabrique, so every box is still
        // written and nothing stays from the reference shown before.
        const artges::Fabrique f = artges::read_fabrique(Db1, txtref->text()).value_or(artges::Fabrique{});
        txtdm->setText(f.cdm);
        txtgmdn->setText(f.gmdn);
        txtmmperemp->setText(f.mmper);
        const std::pair<ui::DateEdit*, QString> dates[] = {
            {mskdatansm, f.datansm}, {mskdatarret, f.datarret}, {MskdatCE, f.datce}, {mskdatcertif, f.datexpce}};
        // An empty stored date is shown as the empty mask, which cmdvalide_fab_Click() accepts
        // through isEmpty().
        for (auto [box, value] : dates) box->setText(value.isEmpty() ? ui::empty_date() : value);
        txtmemospec->setPlainText(f.memospec);
        txtmemocarto->setPlainText(f.memocarto);
        txtmemoexi->setPlainText(f.memoexi);
        txtcdc->setText(f.refcdc);
        txtcontrat->setText(f.refcontrat);
        txtnoce->setText(f.noce);
        // Each reference shows its own authorisations; one without a stored choice shows the
        // choices of a new card rather than those of the reference shown before it.
        set_radio(Option9, f.achat == QLatin1String("N") ? 1 : 0);
        // R selects button 1, N button 2, anything else button 0. This is the inverse of the "ORN"
        // lookup in cmdvalide_fab_Click(), so the two must change together.
        set_radio(Option8, f.vente == QLatin1String("R") ? 1 : f.vente == QLatin1String("N") ? 2 : 0);

        // Some databases may lack the lot table; the grid is then emptied rather than the opening
        // of the frame failing.
        if (Db1.hasTable(QStringLiteral("strsuivilot")))
            DBGrid20->bind(Db1.openRecordset(
                QStringLiteral("select * from strsuivilot where suivi_ref = ? and suivi_etat = 'ENCOURS' "
                               "order by suivi_lot, suivi_chrono, suivi_num"),
                {txtref->text()}));
        else
            DBGrid20->clear();
        load_materials();
        remplit_classe_dm();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// Saves the follow-up as a whole: rights and mode first, then the dates, then one Fabrique filled
// from the boxes. A failed save returns with the frame still open and the typed values in place.
void QV_artges::cmdvalide_fab_Click() {
    // The button is hidden without the right or outside an entry; the handler holds too.
    if (!fab_right()) {
        ui::inform(kNoFabRight);
        return;
    }
    if (!entry_mode()) return;
    for (ui::DateEdit* d : {mskdatansm, mskdatarret, MskdatCE, mskdatcertif}) {
        // A date may be left blank; only one that is started and invalid stops the save, with the
        // focus put on it.
        if (d->isEmpty() || d->isValidDate()) continue;
        ui::inform(QStringLiteral("Date invalide"));
        d->setFocus();
        return;
    }
    artges::Fabrique f;
    f.cdm = txtdm->text();
    f.gmdn = txtgmdn->text();
    f.datansm = mskdatansm->text();
    f.datarret = mskdatarret->text();
    f.mmper = txtmmperemp->text();
    f.memospec = txtmemospec->toPlainText();
    f.memocarto = txtmemocarto->toPlainText();
    f.memoexi = txtmemoexi->toPlainText();
    f.refcdc = txtcdc->text();
    f.refcontrat = txtcontrat->text();
    f.datce = MskdatCE->text();
    f.datexpce = mskdatcertif->text();
    f.noce = txtnoce->text();
    const int achat = Option9->checkedId(), vente = Option8->checkedId();
    // checkedId() is -1 when nothing is checked; the field then keeps its default value, and "ORN"
    // is not indexed with -1. Otherwise 0, 1, 2 give O, R, N for the sale choice.
    if (achat >= 0) f.achat = achat == 0 ? QStringLiteral("O") : QStringLiteral("N");
    if (vente >= 0) f.vente = QString(QLatin1Char("ORN"[vente]));
    try {
        artges::save_fabrique(Db1, txtref->text(), f, gv().user_abr, QDate::currentDate());
    } catch (const std::exception& e) {
        aff_erreur(e);
        return;
    }
    cmdannule_fab_Click();
}

void QV_artges::remplit_classe_dm() {
    fill_coded_combo(Combo2, QStringLiteral("M"), QStringLiteral("000 # Non défini"), txtdm->text());
}

// Lists the clients of family 001 under a first line "Aucun" and selects the article's
// distributor.
void QV_artges::remplit_distributeur() {
    Combo3->clear();
    Combo3->addItem(QStringLiteral("000000 # Aucun"));
    if (!Db1.hasTable(QStringLiteral("strclient"))) return;
    auto rs = Db1.openRecordset(
        QStringLiteral("select clt_cod, clt_nom from strclient where clt_fam = '001' order by clt_nom"));
    // 0 is both the "Aucun" line and the mark for "not found yet", so the first match wins and a
    // blank or unknown code shows "Aucun". A match on the third client gives index 3, as "Aucun"
    // holds index 0.
    int selected = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = rs.text(QStringLiteral("clt_cod"));
        Combo3->addItem(code + QStringLiteral(" # ") + rs.text(QStringLiteral("clt_nom")));
        if (code == txtdistri->text() && selected == 0) selected = Combo3->count() - 1;
    }
    Combo3->setCurrentIndex(selected);
}

// Binds a fresh query each time, so calling it again after an addition is what makes the new
// material appear.
void QV_artges::load_materials() {
    DBGrid21->bind(Db1.openRecordset(QStringLiteral("select * from strmateriaux where mat_ref = ? order by rowid"),
                                     {txtref->text()}));
}

void QV_artges::cmdgesmat_Click() {
    try {
        load_materials();
        fill_coded_combo(Combo4, QStringLiteral("J"), QStringLiteral("000 # aucun autre matériau"), QString());
        Combo4->setCurrentIndex(0);
        for (QWidget* w : std::initializer_list<QWidget*>{cmdvalmat, Label34, Combo4}) w->show();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

void QV_artges::cmdvalmat_Click() {
    // Materials are manufacturing data: the right that guards the frame guards them too.
    if (!fab_right()) {
        ui::inform(kNoFabRight);
        return;
    }
    try {
        // The code is the first three characters of the line: "000 # aucun autre matériau" sends
        // "000".
        const auto outcome = artges::add_material(Db1, txtref->text(), Combo4->currentText().left(3));
        // An ignored choice leaves the selection controls open for another pick. The other
        // outcomes close them and reload the list, the refused ones after their message.
        if (outcome == artges::MaterialOutcome::Ignored) return;
        if (outcome == artges::MaterialOutcome::AlreadyListed) ui::inform(QStringLiteral("ce code a déjà été sélectionné"));
        if (outcome == artges::MaterialOutcome::UnknownCode)
            ui::inform(QStringLiteral("un problème est survenu- veuillez refaire votre ajout"));
        for (QWidget* w : std::initializer_list<QWidget*>{cmdvalmat, Label34, Combo4}) w->hide();
        load_materials();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// Hands over to the lot window. The reference travels through gv().ref_sel, which must be set
// before the callback since that takes no argument. Without a callback the button does nothing.
void QV_artges::cmdgeslot_Click() {
    if (!open_lot_followup) return;
    gv().ref_sel = txtref->text();
    open_lot_followup();
    hide();
    try {
        affiche_article();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

}  // namespace kv::master
