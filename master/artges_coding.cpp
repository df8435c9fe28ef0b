// Reimbursement coding of the card: the category, the TIPS and LPP pickers and lookups, and
// the codes of a multi-LPP article (kept on the card, stored by the article's validation).
#include "master/QV_artges.h"
#include "master/article_pricing.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

namespace kv::master {

namespace {


// A number in its ordinary text form, with the decimal comma: 150.5 -> "150,5".
QString plain_number(double v) {
    // Fifteen significant digits hide the binary noise of a sum: 0.1 + 0.2 gives "0,3". No
    // trailing zeros are added, so 150.0 gives "150".
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

bool QV_artges::eventFilter(QObject* watched, QEvent* event) {
    // The filter acts only when a box gains the focus in an entry mode and no rule is running. It
    // never swallows the event: the base class still receives it after any redirection.
    if (event->type() != QEvent::FocusIn || busy_rule || !entry_mode()) return QWidget::eventFilter(watched, event);
    const int cat = Option1->checkedId();
    try {
        // The category decides which code box may hold the focus: 1 sends it from TIPS to LPP, 0
        // from LPP to TIPS. In category 2 either box opens the five slots, but only while Frame8
        // is hidden, because affiche_multi_lpp empties and reloads them and would wipe codes being
        // typed.
        if (watched == txttip && cat == 1) txtlpp->setFocus();
        else if (watched == txtlpp && cat == 0) txttip->setFocus();
        else if ((watched == txttip || watched == txtlpp) && cat == 2 && aig_dupli != 1 && Frame8->isHidden())
            affiche_multi_lpp();
        else if (watched == txtfam && add_mode()) open_family_grid();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
    return QWidget::eventFilter(watched, event);
}

void QV_artges::category_clicked(int index) {
    // Only the TIPS category empties the LPP box. Category 1 keeps the TIPS code, which lpp_lookup
    // replaces when the LPP code carries one.
    if (index == 0) {
        txtlpp->clear();
        txttip->setFocus();
    } else if (index == 1) {
        txtlpp->setFocus();
    } else {
        try {
            affiche_multi_lpp();
        } catch (const std::exception& e) {
            aff_erreur(e);
        }
    }
}

void QV_artges::open_tips_grid() {
    try {
        DBGrid2->bind(Db1.openRecordset(QStringLiteral("select * from strpartips order by cod_tips")));
        for (QWidget* w : std::initializer_list<QWidget*>{DBGrid3, DBGrid4, DBGrid6}) w->hide();
        DBGrid2->show();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

void QV_artges::DBGrid2_activated(int row) {
    const bool entry = entry_mode();
    if (entry) {
        txttip->setText(DBGrid2->valueAt(row, QStringLiteral("cod_tips")).toString());
        Label2->setText(DBGrid2->valueAt(row, QStringLiteral("lib_tips")).toString());
    }
    // The focus is placed while the grid is still visible; hiding a focused widget first would let
    // Qt choose the next box and run that box's rule.
    if (entry) txttip->setFocus();
    DBGrid2->hide();
    DBGrid8->hide();
}

void QV_artges::tips_lookup() {
    try {
        // The lookup has meaning only in category 0. In the others the label is dropped and the
        // focus goes on to the LPP box.
        if (Option1->checkedId() != 0) {
            Label2->clear();
            txtlpp->setFocus();
            return;
        }
        auto rs = Db1.openRecordset(QStringLiteral("select * from strpartips where cod_tips = ?"), {txttip->text()});
        // An unknown code stops here with the picker open: prices and focus are left as they were.
        if (rs.eof()) {
            Label2->setText(kUnknownCode);
            open_tips_grid();
            return;
        }
        if (!rs.value(QStringLiteral("lib_tips")).isNull()) Label2->setText(rs.text(QStringLiteral("lib_tips")));
        const QString code = gv().cod_ste;
        // For these three company codes the TIPS tariff also sets the price. With a null tariff
        // the price including VAT stays, and the responsibility price is still aligned on it.
        if (code == QLatin1String("JX") || code == QLatin1String("KJ") || code == QLatin1String("ZJ")) {
            if (!rs.value(QStringLiteral("ttc_tips")).isNull())
                txtttc->setText(format_amount(rs.number(QStringLiteral("ttc_tips"))));
            Txtres->setText(txtttc->text());
            set_radio(Option7, 1);
            // Checking a button from code does not emit Qt's clicked signal, so the option's rule
            // is called by hand after set_radio.
            Option7_clicked();
        }
        txtfou->setFocus();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

void QV_artges::cmdlpp_Click() {
    if (!entry_mode()) return;
    const int cat = Option1->checkedId();
    if (cat == 2) {
        // affiche_multi_lpp would load the slots but return before showing the frame in this
        // state, so the operator gets an explanation instead.
        if (aig_dupli == 1) {
            ui::inform(QStringLiteral(
                "les codes LPP seront disponibles après la validation de cet article (complément de gamme)"));
            return;
        }
        try {
            affiche_multi_lpp();
        } catch (const std::exception& e) {
            aff_erreur(e);
        }
    } else if (cat == 1) {
        open_lpp_grid();
    }
}

void QV_artges::open_lpp_grid(const QString& sortField) {
    // A column name cannot be bound as a query parameter, so it is joined to the SQL text. Only
    // these four names get that far; anything else, including an empty field, sorts by lpp_code.
    static const QStringList allowed{QStringLiteral("lpp_code"), QStringLiteral("lpp_tips"),
                                     QStringLiteral("lpp_lib"), QStringLiteral("lpp_ttc")};
    const QString field = allowed.contains(sortField) ? sortField : QStringLiteral("lpp_code");
    try {
        DBGrid8->bind(Db1.openRecordset(QStringLiteral("select * from strlpp order by ") + field));
        for (QWidget* w : std::initializer_list<QWidget*>{DBGrid3, DBGrid4, DBGrid6}) w->hide();
        DBGrid8->show();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

void QV_artges::DBGrid8_activated(int row) {
    const bool entry = entry_mode();
    if (entry) {
        txtlpp->setText(DBGrid8->valueAt(row, QStringLiteral("lpp_code")).toString());
        txttip->setText(DBGrid8->valueAt(row, QStringLiteral("lpp_tips")).toString());
        Label41->setText(DBGrid8->valueAt(row, QStringLiteral("lpp_lib")).toString());
    }
    DBGrid2->hide();
    DBGrid8->hide();
    // The lookup comes after the grids are hidden because it may reopen DBGrid8 for an unknown
    // code; in the other order that picker would be closed at once.
    if (entry) lpp_lookup();
}

void QV_artges::lpp_lookup() {
    try {
        // Only category 1 has a single LPP code to look up, so "MULTI" is not searched for here in
        // category 2.
        if (Option1->checkedId() != 1) {
            Label41->clear();
            txtfou->setFocus();
            return;
        }
        auto rs = Db1.openRecordset(QStringLiteral("select * from strlpp where lpp_code = ?"), {txtlpp->text()});
        if (rs.eof()) {
            Label41->setText(kUnknownCode);
            open_lpp_grid();
            return;
        }
        if (!rs.value(QStringLiteral("lpp_lib")).isNull()) Label41->setText(rs.text(QStringLiteral("lpp_lib")));
        // The code's tariff sets the sale prices: a price the operator typed is replaced, and he
        // is told so rather than finding another price on the card.
        const QString typedTtc = txtttc->text(), typedHt = Txtpv1->text();
        if (!rs.value(QStringLiteral("lpp_ttc")).isNull())
            txtttc->setText(format_amount(rs.number(QStringLiteral("lpp_ttc"))));
        if (const auto ttc = read_amount(txtttc->text()); ttc && *ttc != 0)
            Txtpv1->setText(format_amount(ht_from_ttc(*ttc, xtaux)));
        // When the price including VAT is zero or unreadable, the price before VAT is not
        // recomputed and only its format is renewed here.
        Txtpv1->setText(reformat_amount(Txtpv1->text()));
        txtttc->setText(reformat_amount(txtttc->text()));
        Txtres->setText(txtttc->text());
        set_radio(Option7, 1);
        Option7_clicked();
        // A TIPS code linked to the LPP code replaces the one on the card together with its label.
        // Without a link both stay.
        const QString tips = rs.text(QStringLiteral("lpp_tips"));
        if (!tips.isEmpty()) {
            txttip->setText(tips);
            Label2->setText(lookup_label(QStringLiteral("select lib_tips from strpartips where cod_tips = ?"), {tips},
                                         QStringLiteral("lib_tips")));
        }
        // Company QX ends on option 0, the "H" side of Txttar, whatever was set above. This step
        // must therefore follow the one that selects 1.
        if (company().qx()) {
            set_radio(Option7, 0);
            Option7_clicked();
        }
        // A price counts as replaced only if it was readable and not zero before. The half-cent
        // margin ignores mere reformatting: "12,5" to "12,50" is silent, "12,50" to "13,00" is
        // reported, and a box at "0" never is. A new value that cannot be read also counts.
        const auto replaced = [](const QString& before, const QString& after) {
            const auto b = read_amount(before), a = read_amount(after);
            return b && *b != 0 && (!a || std::abs(*a - *b) >= 0.005);
        };
        if (replaced(typedTtc, txtttc->text()) || replaced(typedHt, Txtpv1->text())) {
            // When both prices were replaced, the message quotes the one including VAT; the price
            // before VAT is quoted only when it alone changed.
            const bool ttcTyped = replaced(typedTtc, txtttc->text()) && read_amount(typedTtc).value_or(0) != 0;
            ui::inform(QStringLiteral("Le prix saisi (%1 %2) est remplacé par le tarif du code LPP %3 : %4 TTC, %5 HT.")
                           .arg(reformat_amount(ttcTyped ? typedTtc : typedHt),
                                ttcTyped ? QStringLiteral("TTC") : QStringLiteral("HT"), txtlpp->text(),
                                txtttc->text(), Txtpv1->text()));
        }
        txtfou->setFocus();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// "MULTI" in the LPP box is a marker, not a code: fill_from_row tests for it when it labels the
// box. The slots are emptied before reading so that no code of a previous article remains.
void QV_artges::affiche_multi_lpp() {
    txtlpp->setText(QStringLiteral("MULTI"));
    txttip->clear();
    Label41->setText(QStringLiteral(" Plusieurs LPP"));
    for (size_t i = 0; i < 5; ++i) {
        txtlpp_slots[i]->clear();
        lbllpp[i]->clear();
    }
    // The codes stored for the reference; a reference without codes starts with five empty
    // slots, and its row is written with the article by the validation.
    if (const auto codes = artges::read_lpp_codes(Db1, txtref->text())) {
        for (size_t i = 0; i < 5; ++i) {
            const QString& code = (*codes)[i];
            // Blank positions are skipped, not closed up, so a code stored in third place comes
            // back in the third slot.
            if (code.isEmpty()) continue;
            txtlpp_slots[i]->setText(code);
            bool found = false;
            const QString label = lookup_label(QStringLiteral("select lpp_lib from strlpp where lpp_code = ?"), {code},
                                               QStringLiteral("lpp_lib"), &found);
            // A stored code that strlpp no longer holds stays in its slot with a warning label,
            // whereas slot_LostFocus empties an unknown code that was typed.
            lbllpp[i]->setText(found ? label : QStringLiteral("Code Inconnu"));
        }
    }
    // raz_fiche lowers this flag when it blanks the slots, which separates slots that were never
    // loaded from slots read and found empty.
    lpp_loaded = true;
    if (card_.isSet()) artges::add_lpp_codes(card_, Db1, txtref->text());
    // The slots are loaded by now, but in this state neither the frame nor the grid is opened.
    if (aig_dupli == 1) return;
    DBGrid9->bind(Db1.openRecordset(QStringLiteral("select * from strlpp order by rowid")));
    Frame8->show();
    DBGrid9->show();
}

// The slot number must be 0 to 4; it indexes both arrays without a check.
void QV_artges::slot_LostFocus(int slot) {
    QLineEdit* box = txtlpp_slots[static_cast<size_t>(slot)];
    QLabel* label = lbllpp[static_cast<size_t>(slot)];
    if (busy_rule) return;
    if (box->text().isEmpty()) {
        label->clear();
        return;
    }
    busy_rule = true;
    try {
        bool found = false;
        QString xlpp = box->text();
        const QString xlib = lookup_label(QStringLiteral("select lpp_lib from strlpp where lpp_code = ?"), {xlpp},
                                          QStringLiteral("lpp_lib"), &found);
        // An unknown code is removed from the slot. The label is blanked by the same path, since
        // lookup_label returns an empty text when there is no row.
        if (!found) {
            ui::inform(kUnknownCode);
            xlpp.clear();
        }
        box->setText(xlpp);
        label->setText(xlib);
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
    busy_rule = false;
}

void QV_artges::DBGrid9_activated(int row) {
    const QString xlpp = DBGrid9->valueAt(row, QStringLiteral("lpp_code")).toString();
    const QString xlib = DBGrid9->valueAt(row, QStringLiteral("lpp_lib")).toString();
    // Starting at the last slot gives the fallback. With slots 0 and 1 filled the code goes to 2;
    // with the first four filled it goes to 4, replacing whatever is there.
    size_t slot = 4;
    for (size_t i = 0; i < 4; ++i) {
        if (txtlpp_slots[i]->text().isEmpty()) {
            slot = i;
            break;
        }
    }
    txtlpp_slots[slot]->setText(xlpp);
    lbllpp[slot]->setText(xlib);
}

// "&Fin codification": the sum of the tariffs of the codes becomes the price including VAT
// and the responsibility price. The codes themselves are stored by the validation.
void QV_artges::cmdfinlpp_Click() {
    // Each filled slot adds its tariff, so a code entered twice counts twice and one absent from
    // strlpp adds nothing. Tariffs of 100.5 and 50 give 150.5, shown as "150,5" in the message.
    double sum = 0;
    for (QLineEdit* slot : txtlpp_slots) {
        if (slot->text().isEmpty()) continue;
        auto rs = Db1.openRecordset(QStringLiteral("select lpp_ttc from strlpp where lpp_code = ?"), {slot->text()});
        if (!rs.eof()) sum += rs.number(QStringLiteral("lpp_ttc"));
    }
    txtttc->setText(plain_number(sum));
    Txtres->setText(txtttc->text());
    // A sum of zero, as with five empty slots, sets the price including VAT to 0 but leaves the
    // price before VAT as it was.
    if (const auto ttc = read_amount(txtttc->text()); ttc && *ttc != 0)
        Txtpv1->setText(format_amount(ht_from_ttc(*ttc, xtaux)));
    Txtpv1->setText(reformat_amount(Txtpv1->text()));
    txtttc->setText(reformat_amount(txtttc->text()));
    Txtres->setText(reformat_amount(txtttc->text()));
    ui::inform(QStringLiteral(" Prix Multi LPP TTC : ") + plain_number(sum) +
               QStringLiteral(" - ce tarif devient le TTC et le t.responsabilité de cet article"));
    // The focus goes on before the frame that holds it hides, so that it does not pass
    // through another box (and its rule) on its way.
    txtfou->setFocus();
    Frame8->hide();
    DBGrid9->hide();
}

}  // namespace kv::master
