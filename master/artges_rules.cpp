// Field rules of the card (reference, designations, kind, type, CE marking, sterilisation,
// dates) and the pickers of the family, manufacturer, supplier and the two coded lists.
#include "master/QV_artges.h"
#include "data/coded_lists.h"
#include "master/article_pricing.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kv::master {

namespace {


// A message box takes the focus from the box being left, which would run its rule again:
// a rule already running ignores that second call.
struct RuleGuard {
    // Held by reference, so the guard changes the window's own busy_rule, which the four rules
    // using it share: a message box opened by one of them silences the other three as well.
    bool& flag;
    bool entered;
    // entered takes the old state of the flag in the initialiser list, before the body raises it;
    // the other way round no rule would ever run.
    explicit RuleGuard(bool& f) : flag(f), entered(!f) { flag = true; }
    ~RuleGuard() {
        // Only the guard that raised the flag lowers it. A nested, refused guard that cleared it
        // would reopen the rule while the outer call is still running.
        if (entered) flag = false;
    }
    explicit operator bool() const { return entered; }
};

}  // namespace

// Checks the reference against strarticle according to the mode: outside entry it must exist, in
// add mode it must be new, in modify mode it must exist. The prefilling further down is reached
// only when none of these tests has refused.
void QV_artges::txtref_LostFocus() {
    RuleGuard guard(busy_rule);
    if (!guard) return;
    try {
        txtref->setText(txtref->text().toUpper());
        const QString ref = txtref->text();
        // A reference equal to ancref is not looked up again, so its own row is not reported as a
        // duplicate.
        if (ref == ancref) return;
        run_articles(QStringLiteral("select * from strarticle where art_ref = ?"), {ref});
        const bool found = !Rs1.eof();
        if (!entry_mode() && !found) {
            ui::inform(QStringLiteral("Référence inconnue"));
            txtref->setFocus();
            return;
        }
        if (add_mode() && found) {
            ui::inform(QStringLiteral("Ce code existe déjà"));
            txtref->setFocus();
            return;
        }
        // Unlike the two refusals above, this one goes to the article selection instead of
        // returning the focus to the box.
        if (modify_mode() && !found) {
            ui::inform(QStringLiteral("Ce code n'existe pas"));
            selection_articles();
            return;
        }
        // A duplicated card takes its quotes and supplier reference here and skips the QX
        // defaults, which would otherwise overwrite the type and CE marking it carries.
        if (aig_dupli == 1) {
            load_supplier_quotes(true);
            Txtrfou->setText(ref);
        } else if (company().qx() && add_mode()) {
            Txtrfou->setText(ref);
            Txttyp->setText(QStringLiteral("N"));
            Txthom->setText(QStringLiteral("O"));
            txtnho->setText(QStringLiteral("CE"));
        }
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// Turns the three radio groups (3 article or text, 4 stock, 5 tracing) into the letters of Txtop1
// to Txtop3 and the resulting kind in txtaig. The kind is T for a text, O when traced, K when
// stocked but not traced, N when neither. Outside entry mode a click changes nothing here.
void QV_artges::kind_clicked(int group, int index) {
    if (!entry_mode()) return;
    // Shared look of the stock and tracing choices. Losing tracking also resets the CE marking and
    // sterilisation letters to N, since their boxes are then disabled and could not be corrected
    // by hand. Frame7 is shown here but not hidden.
    const auto tracked_look = [this](bool tracked) {
        Label3->setText(tracked ? QStringLiteral("N° HOMOLOGATION :") : QStringLiteral("CODE CE :"));
        if (tracked) {
            Frame7->show();
        } else {
            Txthom->setText(QStringLiteral("N"));
            txtste->setText(QStringLiteral("N"));
        }
        for (QLineEdit* e : {Txttyp, Txthom, txtste}) e->setEnabled(tracked);
    };
    // Tracing is tested first and wins over stock: Txtop2 O with Txtop3 O gives O, Txtop2 O with
    // Txtop3 N gives K, and both N gives N.
    const auto kind_from_choices = [this] {
        if (Txtop3->text() == QLatin1String("O")) return QStringLiteral("O");
        return Txtop2->text() == QLatin1String("O") ? QStringLiteral("K") : QStringLiteral("N");
    };
    if (group == 3 && index == 0) {  // "Article"
        Txtop1->setText(QStringLiteral("A"));
        // The stock and tracing letters survive from the previous choice. After a passage through
        // "Texte" both are N, so coming back to "Article" gives the kind N until a stock or
        // tracing button is clicked.
        txtaig->setText(kind_from_choices());
        for (QWidget* w : std::initializer_list<QWidget*>{Frame7, Frame6, Frame2, Frame12}) w->show();
        Frame3->hide();
        for (QLineEdit* e : {Txttyp, Txthom, txtste}) e->setEnabled(true);
        // The family label is read again from list A; a code that is no longer in the list is
        // cleared and shown as unknown.
        const auto label = data::list_label(Db1, QStringLiteral("A"), txtfam->text());
        if (!label) txtfam->clear();
        Label8->setText(label.value_or(kUnknownCode));
    } else if (group == 3 && index == 1) {  // "Texte"
        Txtop1->setText(QStringLiteral("T"));
        set_radio(Option4, 1);
        // A text is neither stocked nor traced, so the "not kept in stock" branch is run to reset
        // both letters. It leaves txtaig at N, which is why T has to be written after this call.
        kind_clicked(4, 1);
        txtaig->setText(QStringLiteral("T"));
        Frame3->show();
        for (QWidget* w : std::initializer_list<QWidget*>{Frame7, Frame2, Frame12}) w->hide();
        for (QLineEdit* e : {Txttyp, Txthom, txtste}) e->setEnabled(false);
    } else if (group == 4 && index == 0) {  // kept in stock
        Txtop2->setText(QStringLiteral("O"));
        txtaig->setText(Txtop3->text() == QLatin1String("O") ? QStringLiteral("O") : QStringLiteral("K"));
        tracked_look(true);
    } else if (group == 4 && index == 1) {  // not kept in stock
        Txtop2->setText(QStringLiteral("N"));
        // An article out of stock cannot stay traced, so the tracing letter and its button are
        // turned off together.
        Txtop3->setText(QStringLiteral("N"));
        set_radio(Option5, 1);
        txtaig->setText(QStringLiteral("N"));
        tracked_look(false);
    } else if (group == 5 && index == 0) {  // traced
        Txtop3->setText(QStringLiteral("O"));
        txtaig->setText(QStringLiteral("O"));
        tracked_look(true);
    } else if (group == 5 && index == 1) {  // not traced
        Txtop3->setText(QStringLiteral("N"));
        txtaig->setText(kind_from_choices());
        tracked_look(false);
    }
}

// An empty box is accepted and leaves the controls as they are. The letter is raised to upper case
// before the test, so "f" passes as "F".
void QV_artges::Txttyp_LostFocus() {
    RuleGuard guard(busy_rule);
    if (!guard || !entry_mode() || Txttyp->text().isEmpty()) return;
    try {
        Txttyp->setText(Txttyp->text().toUpper());
        const QString t = Txttyp->text();
        if (t != QLatin1String("N") && t != QLatin1String("F")) {
            ui::inform(QStringLiteral("Taper F / N  !!"));
            Txttyp->setFocus();
        }
        const bool manufactured = t == QLatin1String("F");
        Label73->setVisible(!manufactured);
        Combo5->setVisible(!manufactured);
        if (manufactured) remplir_fabricant_legal();
        cmdfabrication->setVisible(manufactured);
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

void QV_artges::Txthom_LostFocus() {
    RuleGuard guard(busy_rule);
    if (!guard || !entry_mode() || Txthom->text().isEmpty()) return;
    Txthom->setText(Txthom->text().toUpper());
    const QString t = Txthom->text();
    if (t != QLatin1String("N") && t != QLatin1String("O")) {
        ui::inform(QStringLiteral("Taper O ou N !!"));
        Txthom->setFocus();
    }
    // N replaces the homologation text with a fixed wording; O leaves what was typed.
    if (t == QLatin1String("N")) txtnho->setText(QStringLiteral("NON SOUMIS"));
}

void QV_artges::txtste_LostFocus() {
    RuleGuard guard(busy_rule);
    if (!guard || !entry_mode() || txtste->text().isEmpty()) return;
    try {
        txtste->setText(txtste->text().toUpper());
        const QString t = txtste->text();
        if (t != QLatin1String("N") && t != QLatin1String("O")) {
            ui::inform(QStringLiteral("Taper O ou N !!"));
            txtste->setFocus();
        }
        // The list is filled only for a sterile article, with the code held in txttypste selected.
        if (t == QLatin1String("O")) remplir_type_sterilisation();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// Strips apostrophes as they are typed or pasted. Text without one returns at once, so a further
// call caused by the setText below ends there.
void QV_artges::designation_edited(QLineEdit* box, const QString& text) {
    if (!text.contains(QLatin1Char('\''))) return;
    // The cursor moves back by the number of apostrophes to its left: in "l'eau" with the cursor
    // at 2, one is removed before it and it lands at 1 in "leau". It is computed before setText,
    // which moves the cursor to the end.
    const int cursor = box->cursorPosition() - static_cast<int>(text.left(box->cursorPosition()).count(QLatin1Char('\'')));
    QString cleaned = text;
    cleaned.remove(QLatin1Char('\''));
    box->setText(cleaned);
    box->setCursorPosition(cursor);
    ui::inform(QStringLiteral("le symbole  ' est interdit"));
}

// An empty date is allowed; only an incomplete or impossible one brings the focus back.
void QV_artges::date_LostFocus(ui::DateEdit* box) {
    if (!box->isEmpty() && !box->isValidDate()) box->setFocus();
}

void QV_artges::hide_pickers() {
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid2, DBGrid3, DBGrid4, DBGrid6}) w->hide();
}

// DBGrid4 serves both families and manufacturers. fam_sfam records which list it holds, and
// DBGrid4_activated relies on it to choose the boxes to fill, so it must change together with the
// binding.
void QV_artges::open_family_grid() {
    DBGrid4->bind(Db1.openRecordset(
        QStringLiteral("select num_par, lib_par from strparam where cod_par = 'A' order by num_par")));
    DBGrid4->setWindowTitle(QStringLiteral("LES FAMILLES ARTICLES"));
    fam_sfam = QStringLiteral("A");
    // Hiding comes before showing because hide_pickers also hides DBGrid4.
    hide_pickers();
    DBGrid4->show();
}

void QV_artges::open_manufacturer_grid() {
    auto rs = Db1.openRecordset(
        QStringLiteral("select num_par, lib_par from strparam where cod_par = 'W' order by num_par"));
    // An empty list returns before the grid, its title or fam_sfam is touched, so a picker already
    // open stays consistent.
    if (rs.eof()) {
        ui::inform(QStringLiteral("Aucun fabricant"));
        return;
    }
    DBGrid4->bind(rs);
    DBGrid4->setWindowTitle(company().qx() ? QStringLiteral("Les fabricants") : QStringLiteral("LES FAMILLES ARTICLES"));
    hide_pickers();
    DBGrid4->show();
    fam_sfam = QStringLiteral("W");
}

// Outside entry mode a chosen row only closes the grids. In entry mode the code and label go to
// the family boxes or the manufacturer boxes, and a company-specific lookup may follow.
void QV_artges::DBGrid4_activated(int row) {
    try {
        const bool entry = entry_mode();
        if (entry) {
            const QString code = DBGrid4->valueAt(row, QStringLiteral("num_par")).toString();
            const QString label = DBGrid4->valueAt(row, QStringLiteral("lib_par")).toString();
            (fam_sfam == QLatin1String("A") ? txtfam : txtsfam)->setText(code);
            (fam_sfam == QLatin1String("A") ? Label8 : Label43)->setText(label);
        }
        // The grids are closed before the lookups, because an unknown code makes a lookup open
        // DBGrid4 again and hiding afterwards would close it.
        for (QWidget* w : std::initializer_list<QWidget*>{DBGrid2, DBGrid3, DBGrid4}) w->hide();
        if (!entry) return;
        const artges::Company c = company();
        if (c.code == QLatin1String("KJ") && fam_sfam == QLatin1String("A") && add_mode()) family_lookup();
        // This also runs after a family was picked: if the manufacturer code is then not found in
        // list W, the manufacturer list opens next.
        if (c.qx() && !c.tambrix()) manufacturer_lookup();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// Resolves the family code to its label and, for some companies, to ledger accounts. An unknown
// code is cleared and the family list is opened.
void QV_artges::family_lookup() {
    auto rs = data::list_entry(Db1, QStringLiteral("A"), txtfam->text());
    const artges::Company c = company();
    if (rs.eof()) {
        txtfam->clear();
        Label8->setText(kUnknownCode);
        open_family_grid();
    } else {
        Label8->setText(rs.text(QStringLiteral("lib_par")));
        const QString account = rs.text(QStringLiteral("cpt_par"));
        // A family without an account leaves the present one in place.
        if (c.code == QLatin1String("KJ") && add_mode() && !account.isEmpty()) Txtcpt->setText(account);
    }
    // After an unknown code the family box is already empty, so this test cannot match.
    if (c.qx() && c.name == QLatin1String("HALDERWYN") && txtfam->text() == QLatin1String("ANC")) {
        Txtcpt->setText(QStringLiteral("70702800"));
        Txtcptm->setText(QStringLiteral("70702800"));
    }
}

// An unknown code is cleared before the list opens; if the list itself is empty,
// open_manufacturer_grid only gives its message.
void QV_artges::manufacturer_lookup() {
    const auto label = data::list_label(Db1, QStringLiteral("W"), txtsfam->text());
    if (label) {
        Label43->setText(*label);
        return;
    }
    txtsfam->clear();
    Label43->setText(kUnknownCode);
    open_manufacturer_grid();
}

void QV_artges::open_supplier_grid(const QString& sortField) {
    // The sort field comes from the grid's own fixed columns only.
    static const QStringList allowed{QStringLiteral("fou_cod"), QStringLiteral("fou_nom"), QStringLiteral("fou_l5")};
    // A column name cannot be a bound parameter and is joined to the text, so a name outside the
    // list falls back to fou_cod.
    const QString field = allowed.contains(sortField) ? sortField : QStringLiteral("fou_cod");
    try {
        req_sql3 = QStringLiteral("select fou_cod, fou_nom, fou_l5 from strfournis order by ");
        // The query runs before the other pickers are hidden, so an error leaves the screen as it
        // was. req_sql3 is kept without its sort field.
        DBGrid3->bind(Db1.openRecordset(req_sql3 + field));
        for (QWidget* w : std::initializer_list<QWidget*>{DBGrid2, DBGrid4, DBGrid6}) w->hide();
        DBGrid3->show();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

void QV_artges::DBGrid3_activated(int row) {
    if (entry_mode()) {
        txtfou->setText(DBGrid3->valueAt(row, QStringLiteral("fou_cod")).toString());
        Label7->setText(DBGrid3->valueAt(row, QStringLiteral("fou_nom")).toString());
    }
    DBGrid2->hide();
    DBGrid3->hide();
}

// The code is padded before the search, so "41" finds "000041". Unlike the family and manufacturer
// lookups, an unknown code stays in the box while the list opens.
void QV_artges::supplier_lookup() {
    try {
        txtfou->setText(artges::six_digits(txtfou->text()));
        bool found = false;
        const QString name = lookup_label(QStringLiteral("select fou_nom from strfournis where fou_cod = ?"),
                                          {txtfou->text()}, QStringLiteral("fou_nom"), &found);
        if (found) {
            Label7->setText(name);
            return;
        }
        Label7->setText(kUnknownCode);
        open_supplier_grid();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

// A coded list in a drop-down: the entry for no value, then "code # label" in code order;
// the entry whose code equals `code` is shown (the first one when none does).
void QV_artges::fill_coded_combo(QComboBox* combo, const QString& list, const QString& none,
                                 const QString& code) {
    combo->clear();
    combo->addItem(none);
    auto rs = Db1.openRecordset(
        QStringLiteral("select num_par, lib_par from strparam where cod_par = ? order by num_par"), {list});
    // Index 0 is the entry for no value, so it also serves as "not found yet".
    int selected = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const QString num = rs.text(QStringLiteral("num_par"));
        combo->addItem(num + QStringLiteral(" # ") + rs.text(QStringLiteral("lib_par")));
        // The entry just added is at count() - 1; the first list row is therefore index 1. Testing
        // for 0 keeps the first match when a code occurs twice.
        if (num == code && selected == 0) selected = combo->count() - 1;
    }
    combo->setCurrentIndex(selected);
}

// Legal manufacturers come from list Q, not from list W used by manufacturer_lookup.
void QV_artges::remplir_fabricant_legal() {
    fill_coded_combo(Combo5, QStringLiteral("Q"), QStringLiteral("000 # Non défini"), txtfabriq->text());
}

void QV_artges::remplir_type_sterilisation() {
    fill_coded_combo(Combo1, QStringLiteral("T"), QStringLiteral("0 # Non défini"), txttypste->text());
}

}  // namespace kv::master
