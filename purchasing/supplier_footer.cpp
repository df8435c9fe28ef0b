/*
 * Builds the footer's controls and applies its rules to them; the controls themselves hold the
 * state, so build_supplier_footer must fill the SupplierFooter before any other function uses it.
 * Numbers are checked twice by the same path, checked_box and then box_value: one box at a time
 * when it is left, and all of them in footer_amounts before a write. A payment mode goes from the
 * list into lblrgt through footer_take_mode, and footer_due_date reads it there to work out the
 * date.
 */
#include "purchasing/supplier_footer.h"

#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "platform/ui/numbers.h"
#include "platform/ui/widgets.h"
#include "purchasing/order_rules.h"
#include "reference/due_date.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kv::purchasing {

QGroupBox* build_supplier_footer(QWidget* parent, SupplierFooter& f, ExemptRow exempt,
                                 std::vector<ui::DataGrid::Column> modes) {
    // Frame4 belongs to parent, and the controls are made under Frame4 or Frame10, so Qt deletes
    // them together. The pointers in f own nothing and must not be used after that.
    f.Frame4 = ui::make_frame("Frame4", QString(), parent);
    auto* g = new QGridLayout(f.Frame4);
    f.Cmdrgt = ui::make_button("Cmdrgt", QStringLiteral("&Mode règlement"), f.Frame4);
    f.lblrgt = ui::make_label("lblrgt", QString(), f.Frame4);
    f.lbllibrgt = ui::make_label("lbllibrgt", QString(), f.Frame4);
    g->addWidget(f.Cmdrgt, 0, 0);
    g->addWidget(f.lblrgt, 0, 1);
    g->addWidget(f.lbllibrgt, 0, 2, 1, 2);
    g->addWidget(ui::make_label(nullptr, QStringLiteral("Echéance "), f.Frame4), 1, 0);
    f.Mskedat = new ui::DateEdit(f.Frame4);
    f.Mskedat->setObjectName(QStringLiteral("Mskedat"));
    g->addWidget(f.Mskedat, 1, 1);
    f.Txtrem = ui::make_edit(QStringLiteral("Txtrem"), 8, f.Frame4);
    f.Txtesc = ui::make_edit(QStringLiteral("Txtesc"), 8, f.Frame4);
    f.Txtacpt = ui::make_edit(QStringLiteral("Txtacpt"), 12, f.Frame4);
    const std::pair<const char*, QLineEdit*> rates[] = {
        {"Taux de Remise", f.Txtrem}, {"Taux d'escompte", f.Txtesc}, {"Acompte", f.Txtacpt}};
    int rateRow = 2;
    for (const auto& [caption, box] : rates) {
        // The caption knows its box, so that a window hiding the box can hide it too.
        QLabel* l = ui::make_label(nullptr, QString::fromUtf8(caption), f.Frame4);
        l->setBuddy(box);
        g->addWidget(l, rateRow, 0);
        g->addWidget(box, rateRow++, 1);
    }

    f.Frame10 = ui::make_frame("Frame10", QStringLiteral("Frais de Port"), f.Frame4);
    auto* c = new QGridLayout(f.Frame10);
    // The boxes are made in the order they stand, the franco choice after them.
    const auto exemptBox = [&] { f.Txtexo = ui::make_edit(QStringLiteral("Txtexo"), 12, f.Frame10); };
    const auto carriageBox = [&] { f.Txtport = ui::make_edit(QStringLiteral("Txtport"), 12, f.Frame10); };
    // Qt's default tab order follows creation, so this choice also decides which of the two boxes
    // the Tab key reaches first.
    if (exempt == ExemptRow::First) {
        exemptBox();
        carriageBox();
    } else {
        carriageBox();
        exemptBox();
    }
    // First gives exempt in row 0, carriage in 1 and franco in 2; Last gives carriage in 0, franco
    // in 1 and exempt in 2. Row 3 is left for the hidden flag in both cases.
    const int exemptRow = exempt == ExemptRow::First ? 0 : 2;
    const int carriageRow = exempt == ExemptRow::First ? 1 : 0;
    c->addWidget(ui::make_label(nullptr, QStringLiteral("Montant HT"), f.Frame10), carriageRow, 0);
    c->addWidget(f.Txtport, carriageRow, 1);
    c->addWidget(ui::make_label(nullptr, QStringLiteral("Franco :"), f.Frame10), carriageRow + 1, 0);
    f.Option2_0 = ui::make_option(QStringLiteral("Option2_0"), QStringLiteral("oui"), f.Frame10);
    f.Option2_1 = ui::make_option(QStringLiteral("Option2_1"), QStringLiteral("non"), f.Frame10);
    c->addWidget(f.Option2_0, carriageRow + 1, 1);
    c->addWidget(f.Option2_1, carriageRow + 1, 2);
    c->addWidget(ui::make_label(nullptr, QStringLiteral("Montant Exonéré"), f.Frame10), exemptRow, 0);
    c->addWidget(f.Txtexo, exemptRow, 1);
    // Holds the franco flag "O" or "N" as text, kept hidden because the user chooses with the two
    // option buttons.
    f.txtfco = ui::make_edit(QStringLiteral("txtfco"), 1, f.Frame10);
    f.txtfco->hide();
    c->addWidget(f.txtfco, 3, 0);
    g->addWidget(f.Frame10, 1, 2, 4, 2);
    f.Label31 = ui::make_label("Label31", QString(), f.Frame4);
    g->addWidget(f.Label31, 5, 0, 1, 2);
    f.Cmdvalpied = ui::make_button("Cmdvalpied", QStringLiteral("&Valider"), f.Frame4);
    g->addWidget(f.Cmdvalpied, 5, 3);
    f.DBGrid8 = ui::make_grid("DBGrid8", std::move(modes), f.Frame4);
    g->addWidget(f.DBGrid8, 6, 0, 1, 4);
    return f.Frame4;
}

bool footer_due_date(const db::Database& master, const SupplierFooter& f, const QDate& documentDate) {
    // The code is taken from the label, so lblrgt must be set before the call. Should a code stand
    // twice in strparrgt, the row stored first counts.
    db::Recordset rs = master.openRecordset(
        QStringLiteral("select lib_rglt, A, B, C from strparrgt where cde_rglt = ? order by rowid limit 1"),
        {f.lblrgt->text()});
    // Leaving here, before either control is touched, keeps the earlier name and date on screen.
    if (rs.eof()) {
        ui::inform(QStringLiteral("mode reglement inconnu"));
        return false;
    }
    f.lbllibrgt->setText(rs.text(QStringLiteral("lib_rglt")));
    f.Mskedat->setDate(reference::due_date(documentDate, rs.number(QStringLiteral("A")), rs.number(QStringLiteral("B")),
                                           rs.number(QStringLiteral("C"))));
    return true;
}

void footer_list_modes(const db::Database& master, db::Recordset& rs, const SupplierFooter& f) {
    // rs is the caller's recordset, and whatever it held before is replaced.
    rs = master.openRecordset(QStringLiteral("select * from strparrgt order by rowid"));
    f.DBGrid8->bind(rs);
    f.DBGrid8->show();
}

void footer_take_mode(const SupplierFooter& f, int row) {
    // Only code and name are taken over. The due date still belongs to the previous mode until
    // footer_due_date is called.
    f.lblrgt->setText(f.DBGrid8->valueAt(row, QStringLiteral("cde_rglt")).toString());
    f.lbllibrgt->setText(f.DBGrid8->valueAt(row, QStringLiteral("lib_rglt")).toString());
    f.DBGrid8->hide();
}

std::optional<double> checked_box(QLineEdit* box, NumberBox kind) {
    const std::optional<double> v = box_value(kind, box->text());
    if (!v) {
        ui::inform(box_refusal(kind));
        // footer_amounts also checks boxes that are hidden or disabled; for those the message is
        // all the user gets, as the focus cannot usefully go there.
        if (box->isVisible() && box->isEnabled()) box->setFocus(Qt::OtherFocusReason);
    }
    return v;
}

namespace {

NumberBox supplier_footer_kind(const SupplierFooter& f, const QLineEdit* box) {
    if (box == f.Txtrem) return NumberBox::Discount;
    if (box == f.Txtesc) return NumberBox::Escompte;
    if (box == f.Txtacpt) return NumberBox::Deposit;
    if (box == f.Txtport) return NumberBox::Carriage;
    // A box that is none of the four above is treated as the exempt amount, so only boxes of this
    // footer may be passed.
    return NumberBox::Exempt;
}

}  // namespace

void footer_box_entered(QLineEdit* box) {
    // Only the form changes here, the bounds are not looked at: a discount of 120 becomes "120,00"
    // on entry and is refused when the box is left.
    if (const std::optional<double> v = ui::parse_number(box->text())) box->setText(money_text(*v));
    box->selectAll();
}

namespace {
// The deposit against the document's total: said, the focus put back, when above it.
bool deposit_accepted(const SupplierFooter& f, double deposit, double total) {
    // A window that hides the box writes the stored deposit back unchanged.
    if (f.Txtacpt->isHidden()) return true;
    // With a total of 100,00 a deposit of 120,00 is refused, and one of 100,00 passes because only
    // a deposit above the total is too much.
    const QString refusal = deposit_refusal(deposit, total);
    if (refusal.isEmpty()) return true;
    ui::inform(refusal);
    if (f.Txtacpt->isVisible() && f.Txtacpt->isEnabled()) f.Txtacpt->setFocus(Qt::OtherFocusReason);
    return false;
}
}  // namespace

void footer_box_left(const SupplierFooter& f, QLineEdit* box, double total) {
    // The footer's own validation reports a value left for it.
    if (QApplication::focusWidget() == f.Cmdvalpied) return;
    const std::optional<double> v = checked_box(box, supplier_footer_kind(f, box));
    if (!v) return;
    if (box == f.Txtacpt && !deposit_accepted(f, *v, total)) return;
    // Button and flag are set together so that screen and stored value agree. A carriage of 0
    // changes neither, leaving an earlier choice in place.
    if (box == f.Txtport && *v != 0) {
        f.txtfco->setText(QStringLiteral("N"));
        f.Option2_1->setChecked(true);
    }
    // Reached only by an accepted value, so a refused text remains for correction. An empty box
    // counts as 0 and comes back as "0,00".
    box->setText(money_text(*v));
}

std::optional<FooterAmounts> footer_amounts(const SupplierFooter& f, double total) {
    FooterAmounts a;
    // The order of this table is the order of checking, so it decides which refusal the user sees
    // when several boxes are wrong.
    const std::pair<QLineEdit*, double*> boxes[] = {{f.Txtrem, &a.discount}, {f.Txtesc, &a.escompte},
                                                    {f.Txtacpt, &a.deposit}, {f.Txtport, &a.carriage},
                                                    {f.Txtexo, &a.exempt}};
    for (const auto& [box, out] : boxes) {
        const std::optional<double> v = checked_box(box, supplier_footer_kind(f, box));
        if (!v) return std::nullopt;
        *out = *v;
    }
    // Compared after the loop, once the deposit is known to be a number within its own bounds.
    if (!deposit_accepted(f, a.deposit, total)) return std::nullopt;
    // An empty date passes, since a footer may go without a due date; only a typed one has to
    // exist in the calendar.
    if (!f.Mskedat->isEmpty() && !f.Mskedat->isValidDate()) {
        ui::inform(QStringLiteral("Date d'échéance invalide"));
        if (f.Mskedat->isVisible()) f.Mskedat->setFocus(Qt::OtherFocusReason);
        return std::nullopt;
    }
    return a;
}

void footer_store_franco(const SupplierFooter& f) {
    // Call this before txtfco is read for a write: footer_box_left sets the flag for a nonzero
    // carriage only, not for a choice made on the buttons.
    if (f.Option2_0->isChecked()) f.txtfco->setText(QStringLiteral("O"));
    else if (f.Option2_1->isChecked()) f.txtfco->setText(QStringLiteral("N"));
}

void footer_toggle(const SupplierFooter& f, double total) {
    // A visible Cmdvalpied means the footer is being entered, and then nothing happens, so typed
    // values do not vanish from view. The total is written only on showing and is not refreshed
    // while the footer stays open.
    if (f.Frame4->isHidden()) {
        f.Frame4->show();
        f.Label31->setText(QStringLiteral("Total HT : ") + money_text(total));
    } else if (f.Cmdvalpied->isHidden()) {
        f.Frame4->hide();
    }
}

}  // namespace kv::purchasing
