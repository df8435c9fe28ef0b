// The header of a supplier order: its display, clearing and search by number, the document
// date, the supplier by code, by name or from the list, the orders of one supplier, the
// currency and the VAT regime.
#include "purchasing/QV_gesfoucde.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace kv::purchasing {

namespace {

// A stored date shown in a masked box: nothing for no value, an empty text or "  /  /".
bool gesfoucde_shown_date(const QVariant& v) {
    if (v.isNull()) return false;
    const QString t = v.toString();
    return !t.isEmpty() && t != QLatin1String("  /  /");
}

// The rate of a currency as the order stores it: units per euro times 100000.
QString gesfoucde_rate_text(double perEuro) {
    // The product is rounded to six decimals before it is printed with up to 15 significant
    // digits, which keeps multiplication noise out of the text. A rate of 6.55957 per euro gives
    // "655957", with no decimal point or trailing zeros.
    const double v = std::round(perEuro * 100000.0 * 1e6) / 1e6;
    return QString::number(v, 'g', 15);
}

}  // namespace

// Works in two steps: the database gives the rowid of the lowest matching row within the user's
// number band, then Rs1 is moved to that row. False therefore means either that the band holds no
// such number or that Rs1 has no such row, for instance because it was read before the order was
// written.
bool QV_gesfoucde::findNumber(const QString& number) {
    QVariantList params{number};
    // number has to stay the first value of params, since its placeholder comes first;
    // band_condition receives the same list for the placeholders of the condition it adds.
    const QString sql = QStringLiteral("select rowid from strcdee where fac_no = ?") +
                        band_condition(band_, params, QStringLiteral(" and ")) +
                        QStringLiteral(" order by rowid limit 1");
    const QVariant row = Db1.scalar(sql, params);
    return row.isValid() && Rs1.moveToRowId(row.toLongLong());
}

// Displays the order on the current row of Rs1, so callers must position Rs1 first, as
// rech_commande does through findNumber. The screen is reset, the header boxes are filled from the
// row, and the lines are opened last from the number and year just read.
void QV_gesfoucde::aff_commande() {
    ui::busy_pointer();
    for (QWidget* w :
         std::initializer_list<QWidget*>{DBGrid1, DBGrid2, DBGrid3, DBGrid5, footer_.Frame4, Frame2, Frame5})
        w->hide();
    Frame1->show();
    Cmdclt->hide();
    for (QPushButton* b : {cmdFirst, CmdPrecede, CmdSuivant, cmdLast, CmdModifier, cmdsup}) b->setEnabled(true);
    // The reset must come before the copies: copy and number skip null columns, so without it a
    // null field would go on showing the previous order's value.
    raz_entete();
    Lbltypdoc->setText(QStringLiteral("CDE"));

    const auto copy = [this](QLineEdit* box, const char* field) {
        const QVariant v = Rs1.value(QString::fromLatin1(field));
        if (!v.isNull()) box->setText(v.toString());
    };
    txtno->setText(Rs1.text(QStringLiteral("fac_no")));
    orderCard_ = data::LoadedCard(data::CardName::feminine(QStringLiteral("La commande fournisseur ") + txtno->text()));
    // The card is built from the row as it has just been read, before any box can be edited.
    // Number and year together form its key, because a number alone may belong to orders of two
    // years.
    orderCard_.add(Rs1, QStringLiteral("strcdee"), {QStringLiteral("fac_no"), QStringLiteral("fac_aa")},
                   {QStringLiteral("fac_clt"), QStringLiteral("fac_nom"), QStringLiteral("fac_refc"), QStringLiteral("fac_datc"),
                    QStringLiteral("fac_datf"), QStringLiteral("fac_pat"), QStringLiteral("fac_eur"), QStringLiteral("fac_mon"),
                    QStringLiteral("fac_cpt")});
    copy(Txtclt, "fac_clt");
    txtaa->setText(Rs1.text(QStringLiteral("fac_aa")));
    txtdep->setText(QStringLiteral("001"));
    // A fallback that remains when fac_rglt is null; the copy further down replaces it otherwise.
    // The depot above has no such copy and shows "001" for whatever order is displayed.
    Txtrglt->setText(QStringLiteral("01"));
    copy(txtnom, "fac_nom");
    copy(Txtl1, "fac_l1");
    copy(Txtl2, "fac_l2");
    copy(txtl3, "fac_l3");
    copy(txtl4, "fac_l4");
    copy(txtl5, "fac_l5");
    copy(txtpat, "fac_pat");
    copy(txtrefc, "fac_refc");
    copy(Txtrglt, "fac_rglt");
    copy(txtexp, "fac_exp");
    copy(txtmon, "fac_mon");

    const QVariant datf = Rs1.value(QStringLiteral("fac_datf"));
    if (gesfoucde_shown_date(datf)) Mskdatf->setText(datf.toString());
    const QVariant datc = Rs1.value(QStringLiteral("fac_datc"));
    if (gesfoucde_shown_date(datc)) Mskdatc->setText(datc.toString());
    const QVariant ech = Rs1.value(QStringLiteral("fac_ech"));
    if (gesfoucde_shown_date(ech)) footer_.Mskedat->setText(ech.toString());

    // The regime depends on txtexp as well as on fac_clm, so this has to follow the copy of
    // fac_exp; the label in turn needs both boxes filled.
    txtclm->setText(displayed_regime(Rs1.value(QStringLiteral("fac_clm")), txtexp->text()));
    Label6->setText(regime_text(txtexp->text(), txtclm->text()));

    auto currency = Db2.openRecordset(QStringLiteral("select mon_lib from strmonnaie where mon_cle = ? order by rowid"),
                                      {txtmon->text()});
    // An unknown currency code leaves the label blank, as raz_entete set it, and the display goes
    // on.
    if (!currency.eof()) lblmon->setText(currency.text(QStringLiteral("mon_lib")));
    bindCurrencies();

    const auto number = [this](QLineEdit* box, const char* field) {
        const QVariant v = Rs1.value(QString::fromLatin1(field));
        // A null amount keeps the "0" written by raz_entete.
        if (!v.isNull()) box->setText(money_text(v.toDouble()));
    };
    number(footer_.Txtrem, "fac_rem");
    number(footer_.Txtesc, "fac_esc");
    number(footer_.Txtacpt, "fac_acpt");
    number(footer_.Txtexo, "fac_exo");
    number(footer_.Txtport, "fac_port");
    copy(footer_.txtfco, "fac_fco");
    if (footer_.txtfco->text() == QLatin1String("O")) {
        if (!footer_.Option2_0->isChecked()) {
            // setChecked does not emit clicked, so the handler is called by hand. Option2_Click
            // then puts "0" in the carriage box, which is why this comes after fac_port has been
            // copied. An option already checked is left alone and the handler does not run.
            footer_.Option2_0->setChecked(true);
            Option2_Click();
        }
    }

    // The stored totals are taken over while browsing only; during a creation or a modification
    // these members keep the values they already have. A null column counts as 0.
    // Cmdvisupied_Click later hands bl_ht to the footer.
    if (gv().aig_ajout_doc == 0 && gv().aig_modif_doc == 0) {
        const auto amount = [this](const char* field) {
            const QVariant v = Rs1.value(QString::fromLatin1(field));
            return v.isNull() ? 0.0 : v.toDouble();
        };
        bl_ht = amount("fac_ht");
        bl_port = amount("fac_port");
        bl_exo = amount("fac_exo");
    }

    const QString aa = Rs1.text(QStringLiteral("fac_aa"));
    // Already on a row of that number (orders of two years may share it): stay there, so that
    // browsing goes past the first of them.
    if (Rs1.text(QStringLiteral("fac_no")) != txtno->text()) findNumber(txtno->text());
    // The year is part of the condition so that the lines of another year's order with the same
    // number are not mixed in. Line '000' is kept out of the list.
    openLines(QStringLiteral("select * from strcdel where fac_no = ? and fac_lg <> '000' and fac_aa = ? "
                             "order by fac_no, fac_lg"),
              {txtno->text(), aa});

    Lbltypdoc->setText(QStringLiteral("CDE"));
    DBGrid2->show();
    Frmopt->show();
    Cmdvisupied->show();
    ui::default_pointer();
}

// Returns the header and footer boxes to their starting values, which are not all blank: the
// currency becomes the company's own, the amounts "0" and the franco "N". The option buttons,
// Label6 and the rate in Txteur are not touched, so a caller that needs them changed must do it
// itself.
void QV_gesfoucde::raz_entete() {
    for (QLineEdit* e : {txtno, Txtclt, txtnom, Txtl1, Txtl2, txtl3, txtl4, txtl5, txtpat, txtrefc, txtexp, Txtrglt,
                         txtdep})
        e->clear();
    Mskdatf->setText(QString());
    Mskdatc->setText(QString());
    txtmon->setText(gv().mon_ste);
    lblmon->clear();
    Txtrep->setText(QStringLiteral("CDE"));
    for (QLineEdit* e : {footer_.Txtrem, footer_.Txtesc, footer_.Txtacpt, footer_.Txtport, footer_.Txtexo})
        e->setText(QStringLiteral("0"));
    footer_.txtfco->setText(QStringLiteral("N"));
    footer_.Mskedat->setText(QString());
}

// Reloads and shows the order whose number is in txtno. When the number is not found, the user is
// told, cmdLast_Click takes over the display and false is returned, so a caller must not assume
// that the order it asked for is on screen.
bool QV_gesfoucde::rech_commande() {
    // The requery comes first because findNumber can only move to rows that Rs1 holds;
    // Cmdvalpied_Click, for one, calls this just after writing the footer and needs the fresh
    // values.
    Rs1.requery();
    if (!findNumber(txtno->text())) {
        ui::inform(QStringLiteral("N° inconnu"));
        cmdLast_Click();
        return false;
    }
    aff_commande();
    return true;
}

void QV_gesfoucde::liste_doc_fou() {
    // Only the orders of the user's own number band.
    QVariantList params{Txtclt->text()};
    RsList = Db1.openRecordset(QStringLiteral("select * from strcdee where fac_clt = ?") +
                                   band_condition(band_, params, QStringLiteral(" and ")) +
                                   QStringLiteral(" order by rowid"),
                               params);
    // Tested before the grid is bound and the frames are hidden, so a supplier without orders in
    // the band never leads to an empty list.
    if (RsList.eof()) {
        ui::inform(QStringLiteral(" Aucun document pour ce client"));
        cmdLast_Click();
        return;
    }
    DBGrid1->bind(RsList);
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid2, DBGrid3, DBGrid5, Frame1, Frame2, Frmopt, Frmmaj, Frment,
                                                      frmlig})
        w->hide();
    DBGrid1->show();
}

// Serves both modes from the code in Txtclt: while browsing it lists the supplier's orders, while
// an order is being entered it fills the header from the supplier's record. An unknown code is
// reported by emptying Txtclt, and that is what Txtclt_LostFocus and DBGrid3_DblClick test
// afterwards.
void QV_gesfoucde::lit_fournisseur() {
    Rs3 = Db2.openRecordset(QStringLiteral("select * from strfournis where fou_cod = ? order by rowid"), {Txtclt->text()});
    DBGrid3->bind(Rs3);
    if (Rs3.eof()) {
        Txtclt->clear();
        ui::inform(QStringLiteral("Ce code n'existe pas"));
        return;
    }
    if (gv().aig_ajout_doc == 0 && gv().aig_modif_doc == 0) {
        liste_doc_fou();
        return;
    }
    // Defaults for a supplier whose record has null here; the loop below overwrites a box only
    // with a value that is not null.
    txtexp->setText(QStringLiteral("N"));
    Txtrglt->setText(QStringLiteral("01"));
    const std::pair<QLineEdit*, const char*> fields[] = {
        {txtnom, "fou_nom"}, {Txtl1, "fou_l1"}, {Txtl2, "fou_l2"}, {txtl3, "fou_l3"}, {txtl4, "fou_l4"},
        {txtl5, "fou_l5"},   {txtexp, "fou_exp"}, {Txtrglt, "fou_rglt"}};
    for (const auto& [box, field] : fields) {
        const QVariant v = Rs3.value(QString::fromLatin1(field));
        if (!v.isNull()) box->setText(v.toString());
    }
    Frame5->show();
    if (txtexp->text() == QLatin1String("N")) {
        selectOption(Option1_0);
        Frame6->hide();
    } else {
        selectOption(Option1_1);
        Frame6->show();
        // When Option1_1 has just been selected, Option1_Click has already checked Option3_0 and
        // this call returns at once. It matters when Option1_1 was checked before with, say,
        // Option3_1: the choice goes back to Option3_0 and Label6 is rewritten.
        selectOption(Option3_0);
    }
}

// Checks an option from code and runs its handler as a click would; an option already checked is
// skipped, so its handler does not run again. Whatever is not one of the two Option1 buttons is
// sent to Option3_Click, so a button of another group must not be passed here.
void QV_gesfoucde::selectOption(QRadioButton* option) {
    if (option->isChecked()) return;
    option->setChecked(true);
    if (option == Option1_0 || option == Option1_1) Option1_Click();
    else Option3_Click();
}

// The number is not typed during a creation or a modification: the focus moves on to the date for
// a new order, or to the reference for an existing one.
void QV_gesfoucde::txtno_GotFocus() {
    if (gv().aig_ajout_doc != 0) focusTo(Mskdatf);
    else if (gv().aig_modif_doc != 0) focusTo(txtrefc);
}

void QV_gesfoucde::txtno_LostFocus() {
    if (gv().aig_ajout_doc != 0 || gv().aig_modif_doc != 0) return;
    if (txtno->text().isEmpty()) {
        focusTo(Txtclt);
        return;
    }
    // A click that left the box acts only on the order shown when it was made: once the number
    // is refused (the order gone meanwhile) or names another one, the click stops at the message.
    const qint64 shown = Rs1.isOpen() && !Rs1.eof() && !Rs1.bof() ? Rs1.rowId() : -1;
    txtno->setText(six_digits(txtno->text()));
    // shown is read before rech_commande, which requeries and moves Rs1. With the order of rowid
    // 12 on screen, typing a number that leads to rowid 15 displays that order but still voids the
    // click. The value -1 stands for no current row and voids it too.
    if (!rech_commande() || shown < 0 || Rs1.rowId() != shown) ui::void_click();
}

void QV_gesfoucde::Mskdatf_GotFocus() {
    // Only an empty date is filled in, so coming back to the box does not replace one already
    // typed.
    if (gv().aig_ajout_doc != 0 && Mskdatf->isEmpty()) Mskdatf->setText(xdatjour);
    Mskdatf->selectAll();
}

void QV_gesfoucde::Mskdatf_LostFocus() {
    // The date is checked while an order is being created; browsing leaves it as shown.
    if (gv().aig_ajout_doc == 0) return;
    if (!Mskdatf->isValidDate()) {
        // Leaving for the cancel needs no date; the header's validation reports it itself.
        const QWidget* next = QApplication::focusWidget();
        if (next != cmdannule && next != cmdvalide) {
            ui::inform(QStringLiteral("Date invalide"));
            focusTo(Mskdatf);
        }
        return;
    }
    // Reached only with a valid date, so a refused one leaves xjour as it was. 15 March 2024 is
    // kept as "20240315", a form whose text order is also date order.
    xjour = Mskdatf->date().toString(QStringLiteral("yyyyMMdd"));
}

void QV_gesfoucde::Txtclt_LostFocus() {
    // The supplier of an existing order is not looked up again while that order is being modified.
    if (gv().aig_modif_doc != 0 || Txtclt->text().isEmpty()) return;
    Txtclt->setText(six_digits(Txtclt->text()));
    if (gv().aig_ajout_doc != 0) {
        lit_fournisseur();
        // An empty box here means that lit_fournisseur refused the code, so the focus returns for
        // another try. Otherwise it goes to the reference, provided neither that box nor its frame
        // is hidden.
        if (Txtclt->text().isEmpty()) focusTo(Txtclt);
        else if (!txtrefc->isHidden() && !Frame1->isHidden()) focusTo(txtrefc);
    } else {
        liste_doc_fou();
    }
}

void QV_gesfoucde::txtnom_LostFocus() {
    // A supplier code takes precedence: the search by name runs only while the code is empty or
    // "000000".
    if (!Txtclt->text().isEmpty() && Txtclt->text() != QLatin1String("000000")) return;
    const QString t = txtnom->text().trimmed();
    // Compares the start of the name over the length typed, ignoring the case of ASCII letters:
    // "mar" is bound with length 3 and finds "MARTEAU". No pattern is involved, so a % or _ in the
    // text is matched as an ordinary character.
    Rs3 = Db2.openRecordset(QStringLiteral("select * from strfournis where substr(fou_nom, 1, ?) = ? collate nocase "
                                           "order by fou_nom, rowid"),
                            {static_cast<int>(t.size()), t});
    DBGrid3->bind(Rs3);
    Frame1->hide();
    DBGrid3->show();
}

void QV_gesfoucde::txtpat_LostFocus() {
    if (!Frment->isHidden()) focusTo(cmdvalide);
}

void QV_gesfoucde::Cmdclt_Click() {
    if (gv().aig_ajout_doc == 0 && gv().aig_modif_doc == 0) return;
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1, DBGrid2, DBGrid3, DBGrid5, Frment}) w->hide();
    Rs3 = Db2.openRecordset(QStringLiteral("select * from strfournis order by rowid"));
    DBGrid3->bind(Rs3);
    DBGrid3->show();
}

void QV_gesfoucde::DBGrid3_DblClick(int row) {
    // The code is read first because lit_fournisseur binds this grid to a new result, after which
    // row no longer points to the line that was clicked.
    Txtclt->setText(DBGrid3->valueAt(row, QStringLiteral("fou_cod")).toString());
    if (gv().aig_ajout_doc == 0 && gv().aig_modif_doc == 0) {
        lit_fournisseur();
        return;
    }
    lit_fournisseur();
    // Only entry mode gets here: it undoes what Cmdclt_Click hid. While browsing, liste_doc_fou
    // arranges the screen itself.
    DBGrid3->hide();
    Frame1->show();
    Frment->show();
    focusTo(Txtclt->text().isEmpty() ? static_cast<QWidget*>(Txtclt) : txtrefc);
}

void QV_gesfoucde::DBGrid1_DblClick(int row) {
    txtno->setText(DBGrid1->valueAt(row, QStringLiteral("fac_no")).toString());
    rech_commande();
}

void QV_gesfoucde::txtmon_GotFocus() {
    if (txtmon->text().isEmpty()) txtmon->setText(gv().mon_ste);
    txtmon->selectAll();
}

void QV_gesfoucde::txtmon_LostFocus() {
    // For company "CH" an order in euros takes its rate from the CHF row, that is, francs per
    // euro: 0.95 is stored as "95000". The currency label is not changed on this path.
    if (gv().cod_ste == QLatin1String("CH") && txtmon->text() == QLatin1String("EUR")) {
        auto chf = Db2.openRecordset(QStringLiteral("select mon_euro from strmonnaie where mon_cle = 'CHF' order by rowid"));
        if (!chf.eof()) Txteur->setText(gesfoucde_rate_text(chf.number(QStringLiteral("mon_euro"))));
    } else {
        auto rs = Db2.openRecordset(
            QStringLiteral("select mon_lib, mon_euro from strmonnaie where mon_cle = ? order by rowid"), {txtmon->text()});
        if (!rs.eof()) {
            lblmon->setText(rs.text(QStringLiteral("mon_lib")));
            Txteur->setText(gesfoucde_rate_text(rs.number(QStringLiteral("mon_euro"))));
        } else {
            // An unknown code sends the user back to the box, with the previous label and rate
            // still in place.
            focusTo(txtmon);
        }
    }
    bindCurrencies();
}

void QV_gesfoucde::bindCurrencies() {
    Rs7 = Db2.openRecordset(QStringLiteral("select * from strmonnaie order by rowid"));
    DBGrid7->bind(Rs7);
}

void QV_gesfoucde::Cmdmon_Click() {
    if (gv().aig_ajout_doc == 0 && gv().aig_modif_doc == 0) return;
    // Frame1 stays hidden while the currency list is open; DBGrid7_DblClick shows it again once a
    // currency is taken.
    Frame1->hide();
    bindCurrencies();
    DBGrid7->show();
}

void QV_gesfoucde::DBGrid7_DblClick(int row) {
    txtmon->setText(DBGrid7->valueAt(row, QStringLiteral("mon_cle")).toString());
    lblmon->setText(DBGrid7->valueAt(row, QStringLiteral("mon_lib")).toString());
    // The rate is taken as the number it is, never through its text.
    Txteur->setText(gesfoucde_rate_text(DBGrid7->valueAt(row, QStringLiteral("mon_euro")).toDouble()));
    DBGrid7->hide();
    Frame1->show();
}

void QV_gesfoucde::Option1_Click() {
    if (Option1_0->isChecked()) {
        Frame6->hide();
        Label6->setText(QStringLiteral("Cette commande est soumise à TVA"));
    } else {
        Frame6->show();
        // This checks the first exemption without running Option3_Click, so the label is written
        // here with the matching CEE wording.
        Option3_0->setChecked(true);
        Label6->setText(QStringLiteral("Cette commande n'est pas soumise à TVA / CEE"));
    }
}

void QV_gesfoucde::Option3_Click() {
    // The label is rebuilt whole from the base sentence, so endings do not pile up when the choice
    // changes; with no option checked the base sentence stands alone.
    QString t = QStringLiteral("Cette commande n'est pas soumise à TVA");
    if (Option3_0->isChecked()) t += QStringLiteral(" /  CEE");
    else if (Option3_1->isChecked()) t += QStringLiteral(" /  Hors CEE");
    else if (Option3_2->isChecked()) t += QStringLiteral(" / Art.275");
    Label6->setText(t);
}

}  // namespace kv::purchasing
