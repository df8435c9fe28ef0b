// The purchase price quoted by each supplier for the card's reference ("fouach.mdb").
// The frame acts while the article is being added or modified; a change or a deletion
// applies to the very row opened from the grid.
#include "master/QV_artges.h"
#include "master/article_pricing.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace kv::master {

namespace {
// True tells the caller to stop: the message has already been shown. The handlers that open the
// frame, save or delete call this before touching any field.
bool quotes_refused(bool entry) {
    if (entry) return false;
    ui::inform(QStringLiteral("Les prix fournisseurs se modifient en ajout ou en modification de l'article"));
    return true;
}
}  // namespace

// The rowid travels under the alias quote_row because "*" does not bring it; DBGrid11_activated
// reads it back to know which stored row was opened. In the ordered form, rowid also settles the
// order of several quotes from one supplier.
void QV_artges::load_supplier_quotes(bool ordered) {
    DBGrid11->bind(Db5.openRecordset(
        QStringLiteral("select rowid as quote_row, * from strfouach where fouach_ref = ? order by ") +
            (ordered ? QStringLiteral("fouach_fou, rowid") : QStringLiteral("rowid")),
        {txtref->text()}));
}

// Entry 0 is a prompt, not a supplier: Combo12_chosen recognises it by its first word, so the two
// texts must stay in step.
void QV_artges::remplir_fournisseurs() {
    Combo12->clear();
    Combo12->addItem(QStringLiteral("Choisir un fournisseur "));
    auto rs = Db1.openRecordset(QStringLiteral("select fou_cod, fou_nom from strfournis order by rowid"));
    for (; !rs.eof(); rs.moveNext())
        Combo12->addItem(rs.text(QStringLiteral("fou_cod")) + QStringLiteral("- ") + rs.text(QStringLiteral("fou_nom")));
    Combo12->setCurrentIndex(0);
}

void QV_artges::Image3_Click() {
    if (quotes_refused(entry_mode())) return;
    try {
        txtfouachfou->clear();
        txtfouachnom->clear();
        txtfouachcode->setText(txtref->text());
        txtfouachpa->setText(QStringLiteral("0"));
        remplir_fournisseurs();
        Image3->hide();
        Frame10->show();
        Combo12->show();
        txtfouachfou->hide();
        txtfouachnom->hide();
        txtfouachcode->setEnabled(true);
        // These two flags carry the frame's mode to the buttons: -1 is on, 0 is off. Both are set
        // on each opening, so that a mode left by an earlier one cannot linger.
        gv().aig_ajout_fou = -1;
        gv().aig_modif_fou = 0;
        // No stored row is open yet; cmdsupval_Click deletes only from 0 upwards.
        quote_row = -1;
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// Undoes the "code- name" text built by remplir_fournisseurs: "F12- Durand" has its hyphen at 3,
// giving "F12" and, from position 5 past the hyphen and space, "Durand".
void QV_artges::Combo12_chosen() {
    const QString text = Combo12->currentText();
    if (text.startsWith(QLatin1String("Choisir"))) return;
    const auto p = text.indexOf(QLatin1Char('-'));
    if (p < 0) return;
    txtfouachfou->setText(text.left(p));
    txtfouachnom->setText(text.mid(p + 2));
}

void QV_artges::DBGrid11_activated(int row) {
    if (quotes_refused(entry_mode())) return;
    txtfouachfou->setText(DBGrid11->valueAt(row, QStringLiteral("fouach_fou")).toString());
    txtfouachnom->setText(DBGrid11->valueAt(row, QStringLiteral("fouach_nom")).toString());
    txtfouachcode->setText(DBGrid11->valueAt(row, QStringLiteral("fouach_code")).toString());
    txtfouachpa->setText(format_amount(DBGrid11->valueAt(row, QStringLiteral("fouach_pa")).toDouble()));
    // Only company "CH" chooses a currency. A stored value other than "EUR", even an empty one,
    // selects button 1, which saving writes as "CHF".
    if (gv().cod_ste == QLatin1String("CH"))
        set_radio(Option2, DBGrid11->valueAt(row, QStringLiteral("fouach_mon")).toString() == QLatin1String("EUR") ? 0 : 1);
    quote_row = DBGrid11->valueAt(row, QStringLiteral("quote_row")).toLongLong();
    const auto shown = [&](const char* field) { return DBGrid11->valueAt(row, QString::fromLatin1(field)); };
    // Built from the values the grid shows, not from a new read, so the card reflects what the
    // user saw on opening the row. The supplier's name is left empty in it.
    artges::SupplierQuote q{shown("fouach_ref").toString(), shown("fouach_fou").toString(), {},
                            shown("fouach_code").toString(), shown("fouach_pa").toDouble(), shown("fouach_mon").toString()};
    quote_card_ = artges::supplier_quote_card(quote_row, q);
    Image3->hide();
    Frame10->show();
    Combo12->hide();
    txtfouachfou->show();
    txtfouachnom->show();
    // The supplier of an existing quote is fixed: the update call is given the code, price and
    // currency, but no supplier.
    txtfouachfou->setEnabled(false);
    txtfouachnom->setEnabled(false);
    gv().aig_ajout_fou = 0;
    gv().aig_modif_fou = -1;
}

void QV_artges::close_quote_frame() {
    load_supplier_quotes(true);
    Image3->show();
    Frame10->hide();
}

void QV_artges::cmdfouval_Click() {
    if (quotes_refused(entry_mode())) return;
    // A quote belongs to the card's article: without a reference it would belong to none.
    if (txtref->text().trimmed().isEmpty()) {
        ui::inform(QStringLiteral(" Référence obligatoire"));
        txtref->setFocus();
        return;
    }
    const auto price = read_amount(txtfouachpa->text());
    // Tests for a missing number, not for zero: a price of 0 passes.
    if (!price) {
        ui::inform(QStringLiteral("Le prix d'achat doit être un nombre"));
        txtfouachpa->setFocus();
        return;
    }
    const bool adding = gv().aig_ajout_fou == -1;
    if (adding && txtfouachfou->text().isEmpty()) {
        ui::inform(QStringLiteral("Veuillez choisir un fournisseur"));
        Combo12->setFocus();
        return;
    }
    try {
        const QString mon = gv().cod_ste == QLatin1String("CH")
                                ? (Option2->checkedId() == 0 ? QStringLiteral("EUR") : QStringLiteral("CHF"))
                                : QString();
        // When adding, the update is never tried. When modifying, an update that returns false
        // leads to the insertion of the frame's values as a new quote.
        if (adding || !artges::update_supplier_quote(Db5, quote_row, txtfouachcode->text(), *price, mon, &quote_card_)) {
            artges::add_supplier_quote(Db5, {txtref->text(), txtfouachfou->text(), txtfouachnom->text(),
                                             txtfouachcode->text(), *price, mon});
        }
        close_quote_frame();
    } catch (const data::CardChanged& refused) {
        // Another desk's change of the quote stays; the grid shows the quotes as stored.
        ui::inform(refused.text());
        close_quote_frame();
    } catch (const std::exception& e) {
        // The frame stays open here with what was typed, unlike after a CardChanged refusal.
        aff_erreur(e);
    }
}

void QV_artges::cmdsupval_Click() {
    if (quotes_refused(entry_mode())) return;
    try {
        // The question comes last, so it is asked only when an opened row can be deleted.
        // Answering no still closes the frame and reloads the grid, dropping unsaved typing.
        if (gv().aig_modif_fou == -1 && quote_row >= 0 &&
            ui::ask_yes_no(QStringLiteral("Voulez-vous supprimer ce prix fournisseur ? ")))
            artges::delete_supplier_quote(Db5, quote_row, &quote_card_);
        close_quote_frame();
    } catch (const data::CardChanged& refused) {
        ui::inform(refused.text());
        close_quote_frame();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

}  // namespace kv::master
