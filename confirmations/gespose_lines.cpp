// Line entry: a line started at the end or under a chosen number, the article found by its
// reference, its designation or in a list and loaded into the line (designation, supplier,
// purchase price of units that may be created), the supplier lookup, the renewal choice, the
// quantity check, the validation and the abandon of a line; and the print hand-off.
#include "confirmations/QV_gespose.h"

#include "data/client_units.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "platform/ui/numbers.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <utility>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

namespace kv::confirmations {

namespace {

const QString kLinesMarker = QStringLiteral("0000000000000");  // a designation search is under way

// The quantity of a line box: its whole part, 0 made 1; none for a text that is not a number
// or a quantity below 1.
std::optional<int> lines_quantity(const QString& text) {
    const std::optional<double> v = ui::parse_number(text.trimmed());
    // The cap comes before the cast, so the whole part fits an int. 100000 itself passes; 2.9
    // gives 2, 0.4 gives 0 and so 1, and -0.5 gives -1, which is refused below.
    if (!v || *v > 100000) return std::nullopt;
    int q = static_cast<int>(std::floor(*v));
    if (q == 0) q = 1;
    if (q < 1) return std::nullopt;
    return q;
}

const QString kLinesBadQuantity = QStringLiteral("Quantité incorrecte : la quantité doit être un nombre entier d'au moins 1");

// Why a quantity box is refused: above what a line places, or not a quantity of at least 1.
QString lines_quantity_refusal(const QString& text) {
    const std::optional<double> v = ui::parse_number(text.trimmed());
    if (v && *v > 100000) return QStringLiteral("Quantité incorrecte : une ligne place au plus 100 000 produits");
    return kLinesBadQuantity;
}

}  // namespace

void QV_gespose::efface_ligne() {
    for (QLineEdit* e : {txtlg, txtref, txtli1, txtlot, txtfou, txtnfou}) e->clear();
    lbllg->clear();
    // With ancref left filled, the same reference typed for the next line would be taken as
    // unchanged by txtref_LostFocus, and its article would not be loaded.
    ancref.clear();
    txtrnv->setText(QStringLiteral("O"));
    txtqte->setText(QStringLiteral("0"));
    Option1_0->setChecked(true);
    Option2_1->setChecked(true);
    Label9->show();
    txtlot->show();
}

void QV_gespose::writePlaceholder() {
    Db1.execute(QStringLiteral("insert into strcdel (fac_aa, fac_no, fac_lg) values (?, ?, '000')"),
                {txtaa->text(), txtno->text()});
}

// Opens the line frame. Both ways end with a base number in txtlg, not the line's own: the last
// line's number when adding at the end, the chosen number less 3 when inserting.
void QV_gespose::startLine(bool inserting) {
    if (!entryWindow()) return;
    inserting_ = inserting;
    frmlig->hide();
    efface_ligne();
    Frame2->show();
    Frmmaj->show();
    txtlg->setVisible(inserting);
    lbllg->setVisible(!inserting);
    openLines();
    QString last;
    if (Rs2.recordCount() > 0) {
        Rs2.moveLast();
        last = Rs2.text("fac_lg");
    }
    if (!inserting) {
        // A confirmation without a line starts from 000, so that txtlg is not left empty, which
        // cmdValidlig_Click refuses.
        if (last.isEmpty()) {
            writePlaceholder();
            last = QStringLiteral("000");
        }
        txtlg->setText(last);
        lbllg->setText(three_digits(leading_number(last)));
        focusTo(txtref);
        return;
    }
    if (last.isEmpty()) {
        writePlaceholder();
        last = QStringLiteral("001");
    }
    // The offered number is 3 past the last line: 012 gives 15, and a confirmation without a line
    // gives 4 from the 001 above.
    txtlg->setText(QString::number(leading_number(last) + 3));
    lbllg->setText(three_digits(leading_number(txtlg->text())));
    focusTo(txtlg);
    txtlg->selectAll();
}

void QV_gespose::Cmdajoutlig_Click() { startLine(false); }

void QV_gespose::Cmdinsertlig_Click() { startLine(true); }

// Checks the number chosen for an inserted line. Once it is accepted the box is hidden, and later
// losses of focus do nothing.
void QV_gespose::txtlg_LostFocus() {
    if (!inserting_ || txtlg->isHidden()) return;
    const std::optional<double> typed = ui::parse_number(txtlg->text().trimmed());
    if (!typed || *typed < 1 || *typed > 999 || *typed != std::floor(*typed)) {
        ui::inform(QStringLiteral("Numéro de ligne incorrect : un nombre entier de 1 à 999"));
        txtlg->clear();
        focusTo(txtlg);
        return;
    }
    const int n = static_cast<int>(*typed);
    const QString lg = three_digits(n);
    txtlg->setText(lg);
    // The set is narrowed to this one number, so an empty result means the number is free. The
    // grid shows all lines again when affiche_confirmation next runs.
    openLines(lg);
    if (Rs2.recordCount() == 0) {
        txtlg->hide();
        // 15 typed is held as 12, the form a line added at the end has when the last line is 012.
        txtlg->setText(QString::number(n - 3));
        focusTo(txtref);
        return;
    }
    ui::inform(QStringLiteral("Cette ligne existe deja"));
    focusTo(txtlg);
}

// One match is loaded at once, several open the list for DBGrid5_DblClick to finish, and none
// empties the box. ancref holds the last loaded reference, so leaving the box unchanged does not
// reload the article and set the quantity back to 1.
void QV_gespose::txtref_LostFocus() {
    if (txtref->text().isEmpty() || txtref->text() == ancref) return;
    txtref->setText(txtref->text().toUpper());
    // TX marks a text line: no article is looked up, and cmdValidlig_Click asks neither a lot nor
    // a quantity for it.
    if (txtref->text() == QLatin1String("TX")) {
        focusTo(txtli1);
        return;
    }
    // The typed text is a prefix: AB1 finds AB1 and AB10, and two matches open the list even
    // though one is exact.
    Rs5 = Db2.openRecordset(QStringLiteral("select * from strarticle where ") + db::folded_like(QStringLiteral("art_ref")) +
                                QStringLiteral(" order by art_ref, rowid"),
                            {db::like_escape(txtref->text().trimmed()) + QLatin1Char('%')});
    DBGrid5->bind(Rs5);
    const int n = Rs5.recordCount();
    if (n == 0) {
        ui::inform(QStringLiteral("Référence inconnue"));
        txtref->clear();
        focusTo(txtref);
        return;
    }
    if (n > 1) {
        DBGrid5->show();
        return;
    }
    Rs5.moveFirst();
    if (saleRefused()) return;
    txtref->setText(Rs5.text("art_ref"));
    charge_article();
}

// Reads the current row of Rs5, so the caller must have moved to the article first. Only cod_ste
// QX applies the rule, and only the exact value NON refuses.
bool QV_gespose::saleRefused() {
    if (gv().cod_ste == QLatin1String("QX") && Rs5.text("art_fab") == QLatin1String("NON")) {
        ui::inform(QStringLiteral("cet article n'est pas autorisé à la vente"));
        return true;
    }
    return false;
}

void QV_gespose::Cmdref_Click() {
    DBGrid5->hide();
    if (!txtfou->text().isEmpty()) {
        txtfou->setText(six_digits(txtfou->text()));
        Rs5 = Db2.openRecordset(QStringLiteral("select * from strarticle where art_fou = ? order by art_ref, rowid"),
                                {txtfou->text()});
    } else {
        Rs5 = Db2.openRecordset(QStringLiteral("select * from strarticle order by art_ref, rowid"));
    }
    DBGrid5->bind(Rs5);
    DBGrid5->show();
}

// The marker in place of a reference tells txtli1_LostFocus to open the list of matches;
// DBGrid5_DblClick then writes the chosen reference over it.
void QV_gespose::cmdli1_Click() {
    txtref->setText(kLinesMarker);
    focusTo(txtli1);
}

void QV_gespose::txtli1_LostFocus() {
    txtli1->setText(txtli1->text().toUpper());
    if (gv().aig_modif_art == -1) return;
    Rs5 = Db2.openRecordset(QStringLiteral("select * from strarticle where ") + db::folded_like(QStringLiteral("art_li1")) +
                                QStringLiteral(" order by art_li1, rowid"),
                            {db::like_escape(txtli1->text().trimmed()) + QLatin1Char('%')});
    DBGrid5->bind(Rs5);
    // Without the marker the user is only editing the designation, as on a TX line or after an
    // article was loaded, so the text stays and no list opens.
    if (txtref->text() != kLinesMarker) return;
    if (Rs5.recordCount() > 0) {
        DBGrid5->show();
    } else {
        ui::inform(QStringLiteral("Aucun article sélectionné"));
        focusTo(txtli1);
    }
}

void QV_gespose::DBGrid5_DblClick(int row) {
    if (row < 0) return;
    txtref->setText(DBGrid5->valueAt(row, QStringLiteral("art_ref")).toString().toUpper());
    DBGrid5->hide();
    // The article is read again by its prefix, as in txtref_LostFocus. The sort puts the chosen
    // reference first: AB1 comes before AB10, and moveFirst lands on it.
    Rs5 = Db2.openRecordset(QStringLiteral("select * from strarticle where ") + db::folded_like(QStringLiteral("art_ref")) +
                                QStringLiteral(" order by art_ref, rowid"),
                            {db::like_escape(txtref->text().trimmed()) + QLatin1Char('%')});
    DBGrid5->bind(Rs5);
    if (Rs5.eof()) return;
    Rs5.moveFirst();
    if (saleRefused()) return;
    charge_article();
}

// Rs5 must stand on the article and txtref must hold its reference. The method ends in one of
// three ways: cumule_depot when the client has units in the depot, openStockEntry when the user
// accepts an entry, or the line abandoned.
void QV_gespose::charge_article() {
    const GlobalContext& g = gv();
    ancref = txtref->text();
    if (!Rs5.value(QStringLiteral("art_pam")).isNull()) stk_pa->setText(ui::format_number(Rs5.number("art_pam"), 2));
    if (!Rs5.value(QStringLiteral("art_li1")).isNull()) txtli1->setText(Rs5.text("art_li1"));
    if (!Rs5.value(QStringLiteral("art_fou")).isNull()) txtfou->setText(Rs5.text("art_fou"));
    Rs7 = Db2.openRecordset(QStringLiteral("select * from strfournis where fou_cod = ? order by rowid"), {txtfou->text()});
    DBGrid7->bind(Rs7);
    DBGrid5->hide();
    txtabr->setText(QStringLiteral("XX"));
    if (!Rs7.eof()) {
        if (!Rs7.value(QStringLiteral("fou_nom")).isNull()) txtnfou->setText(Rs7.text("fou_nom"));
        if (!Rs7.value(QStringLiteral("fou_abr")).isNull()) txtabr->setText(Rs7.text("fou_abr"));
    } else {
        txtnfou->setText(QStringLiteral("Fournisseur inconnu"));
    }
    // The purchase price of units created for the line: the supplier's catalogue price, else
    // the article's average purchase price.
    const QString catalogue = QDir(g.chemin_data).filePath(QStringLiteral("fouach.mdb"));
    if (QFileInfo::exists(catalogue)) {
        db::Database fouach = db::Database::open(catalogue);
        db::Recordset rs = fouach.openRecordset(
            QStringLiteral("select fouach_pa from strfouach where fouach_fou = ? and fouach_ref = ? order by rowid"),
            {txtfou->text(), txtref->text()});
        // A missing file, no row or a null price leaves stk_pa as it is. An article averaging 12.5
        // with a catalogue price of 11 ends at 11.
        if (!rs.eof() && !rs.value(QStringLiteral("fouach_pa")).isNull())
            stk_pa->setText(ui::format_number(rs.number("fouach_pa"), 2));
    }
    // Catches a supplier found with an empty abbreviation; the XX set before the lookup already
    // covers an unknown supplier and a null abbreviation.
    if (txtabr->text().isEmpty()) txtabr->setText(QStringLiteral("XX"));
    Label9->show();
    txtlot->show();
    txtqte->show();
    txtqte->setText(QStringLiteral("1"));
    if (g.cod_ste == QLatin1String("ZK")) {
        const int main = Db5.scalar(QStringLiteral("select count(*) from strproduit where ref_art = ? and num_dep = '001' "
                                                   "and tes_vte = 'N'"),
                                    {txtref->text()})
                             .toInt();
        ui::inform(QStringLiteral("il reste : ") + QString::number(main) + QStringLiteral(" produits en stock dans le dépôt 001"));
    }
    // The line takes the client's own units in its current depot (a depot change since the
    // confirmation was written moved them there), never another client's.
    if (const QString depot = lineDepot(); depot != txtdep->text()) {
        txtdep->setText(depot);
        Lbldep->setText(depot);
    }
    const data::UnitFilter owned = lineUnits();
    // The values are bound in the order of the question marks: reference, depot, then those of the
    // ownership condition. The parentheses keep an "or" inside that condition from reaching past
    // the other tests.
    const int here = Db5.scalar(QStringLiteral("select count(*) from strproduit where ref_art = ? and num_dep = ? and "
                                               "tes_vte = 'N' and (%1)")
                                    .arg(owned.condition),
                                QVariantList{txtref->text(), txtdep->text()} + owned.values)
                         .toInt();
    if (here > 0) {
        cumule_depot();
        return;
    }
    if (ui::ask_yes_no(QStringLiteral("aucun produit pour cette référence, voulez-vous faire l'entrée en stock automatique ? "))) {
        openStockEntry();
        return;
    }
    txtqte_max->setText(QStringLiteral("0"));
    txtqte->setText(QStringLiteral("0"));
    cmdAnnlig_Click();
}

void QV_gespose::Option1_Click() {
    if (Option1_0->isChecked()) {
        txtrnv->setText(QStringLiteral("O"));
        Option2_0->setChecked(true);
    } else {
        txtrnv->setText(QStringLiteral("N"));
        Option2_1->setChecked(true);
    }
}

void QV_gespose::Option2_Click() { txtrnv->setText(Option2_0->isChecked() ? QStringLiteral("O") : QStringLiteral("X")); }

// Does nothing while Frame5 is shown or once Frame2 is hidden, so closing the line raises no
// message about its quantity. A maximum of 0 leaves nothing to place and abandons the line.
void QV_gespose::txtqte_LostFocus() {
    if (!Frame5->isHidden() || Frame2->isHidden()) return;
    if (leading_number(txtqte_max->text()) == 0) {
        cmdAnnlig_Click();
        return;
    }
    const std::optional<int> q = lines_quantity(txtqte->text());
    if (!q) {
        ui::inform(lines_quantity_refusal(txtqte->text()));
        focusTo(txtqte);
        return;
    }
    txtqte->setText(QString::number(*q));
    if (*q <= leading_number(txtqte_max->text())) {
        focusTo(cmdValidlig);
        return;
    }
    ui::inform(QStringLiteral("quantité en dépot : ") + txtqte_max->text());
    // More than the depot holds is brought down to the maximum and the focus returns to the box: 5
    // typed with 3 available becomes 3.
    txtqte->setText(txtqte_max->text());
    focusTo(txtqte);
}

void QV_gespose::cmdValidlig_Click() {
    if (!entryWindow() || Frame2->isHidden()) return;
    const bool text = txtref->text() == QLatin1String("TX");
    const std::optional<int> q = lines_quantity(txtqte->text());
    if (q) txtqte->setText(QString::number(*q));
    if (txtlg->text().isEmpty()) {
        ui::inform(QStringLiteral("veuillez ressaisir votre ligne"));
        affiche_confirmation();
        cmdAnnlig_Click();
        return;
    }
    if (txtref->text().isEmpty()) {
        ui::inform(QStringLiteral("Référence obligatoire"));
        focusTo(txtref);
        return;
    }
    if (!text && txtlot->text().isEmpty()) {
        ui::inform(QStringLiteral("N° Lot "));
        return;
    }
    // An article line places a whole number of units, at least one.
    if (!text && !q) {
        ui::inform(lines_quantity_refusal(txtqte->text()));
        focusTo(txtqte);
        return;
    }
    // The renewal code is worked out again from the buttons, whatever txtrnv held.
    // termine_confirmation offers O and X lines for a transfer note but only O lines for supplier
    // orders; N lines are left out of both.
    txtrnv->setText(QStringLiteral("N"));
    if (Option1_0->isChecked()) txtrnv->setText(Option2_0->isChecked() ? QStringLiteral("O") : QStringLiteral("X"));
    if (leading_number(txtlg->text()) > 996) ui::inform(QStringLiteral("Document plein - ligne non crée"));
    else enregistre_ligne();
    backToLineOptions();
}

// Removes the units still listed in createdUnits_ when the line is left. The list is emptied
// before the removal, so a second call finds nothing to remove.
void QV_gespose::drop_created_units() {
    const QStringList numbers = std::exchange(createdUnits_, {});
    if (numbers.isEmpty()) return;
    remove_created_units(deletion(), txtno->text(), txtref->text(), numbers);
}

void QV_gespose::backToLineOptions() {
    // Comes first because it reads txtno and txtref, and affiche_confirmation clears and refills
    // txtno.
    drop_created_units();
    affiche_confirmation();
    Frame2->hide();
    // affiche_confirmation shows Frmopt, so hiding it has to come after that call.
    Frmopt->hide();
    Frmmaj->hide();
    frmlig->show();
    inserting_ = false;
    focusTo(Cmdajoutlig);
}

void QV_gespose::cmdAnnlig_Click() {
    if (!entryWindow()) return;
    backToLineOptions();
}

void QV_gespose::Cmdfou_Click() {
    Rs7 = Db2.openRecordset(QStringLiteral("select * from strfournis order by rowid"));
    DBGrid7->bind(Rs7);
    DBGrid7->show();
}

void QV_gespose::DBGrid7_DblClick(int row) {
    if (row < 0) return;
    DBGrid7->hide();
    txtfou->setText(DBGrid7->valueAt(row, QStringLiteral("fou_cod")).toString());
    txtnfou->setText(DBGrid7->valueAt(row, QStringLiteral("fou_nom")).toString());
}

// A TX line has no supplier to check. Otherwise the code must exist; an unknown one is cleared,
// which also lets txtnfou_LostFocus search by name.
void QV_gespose::txtfou_LostFocus() {
    if (txtref->text() == QLatin1String("TX")) return;
    txtfou->setText(six_digits(txtfou->text()));
    Rs7 = Db2.openRecordset(QStringLiteral("select * from strfournis where fou_cod = ? order by rowid"), {txtfou->text()});
    DBGrid7->bind(Rs7);
    if (!Rs7.eof()) {
        txtnfou->setText(Rs7.text("fou_nom"));
        return;
    }
    ui::inform(QStringLiteral("Fournisseur inconnu"));
    txtfou->clear();
    focusTo(txtfou);
}

// Searches by the start of the name, and only while no code is entered. Even a single match opens
// the list, and DBGrid7_DblClick then fills in code and name.
void QV_gespose::txtnfou_LostFocus() {
    if (!txtfou->text().isEmpty()) return;
    txtnfou->setText(txtnfou->text().trimmed());
    Rs7 = Db2.openRecordset(QStringLiteral("select * from strfournis where ") + db::folded_like(QStringLiteral("fou_nom")) +
                                QStringLiteral(" order by rowid"),
                            {db::like_escape(txtnfou->text()) + QLatin1Char('%')});
    DBGrid7->bind(Rs7);
    if (Rs7.recordCount() > 0) {
        DBGrid7->show();
        return;
    }
    ui::inform(QStringLiteral("Fournisseur inconnu"));
    txtnfou->clear();
    focusTo(txtnfou);
}

void QV_gespose::Cmdedt_Click() {
    GlobalContext& g = gv();
    g.typ_doc = QStringLiteral("EDT");
    g.num_deb = txtno->text();
    g.num_fin = txtno->text();
    g.num_aa = txtaa->text();
    // The confirmation on screen stands in the files the window works in.
    g.num_zone = windowZone_;
    // The request is complete in the context before the call; with open_print unset nothing opens.
    if (open_print) open_print();
}

}  // namespace kv::confirmations
