// The equipment lines of the reservation card: the list, the equipment card with its supplier
// list, the save, the deletion; every change ends with the availability roll-up.
#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/places.h"
#include "reservation/QV_resa.h"
#include "reservation/resa_store.h"
#include "shell/QV_variable.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace kv::reservation {

namespace {
// The designation as stored: lines separated by CR LF.
QString stored_lines(const QString& text) {
    QString t = text;
    // Existing CR LF pairs are reduced to LF first; otherwise the next replacement would turn
    // "a\r\nb" into "a\r\r\nb". Text that mixes both endings therefore comes out uniform.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}
// The reverse of stored_lines, applied when a stored text goes into an edit box;
// cmdvalide_mat_Click puts the CR back before saving.
QString shown_lines(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}
}  // namespace

// An entry reads "code # name # fou_l5". show_material matches the first six characters and
// cmdvalide_mat_Click cuts the name out between the # signs, so the three must keep the same
// layout. Entry 0 is the prompt, not a supplier.
void QV_resa::liste_fournisseurs() {
    Combo4->clear();
    Combo4->addItem(QStringLiteral("999999 # Choisir un fournisseur"));
    for (db::Recordset r = db1_.openRecordset(
             QStringLiteral("select fou_cod, fou_nom, fou_l5 from strfournis order by fou_nom, rowid"));
         !r.eof(); r.moveNext())
        Combo4->addItem(r.text("fou_cod") + QStringLiteral(" # ") + r.text("fou_nom") + QStringLiteral(" # ") +
                        r.text("fou_l5"));
    // The count includes the prompt line.
    nbre_combo4_ = Combo4->count();
    Combo4->setCurrentIndex(0);
    // The list opens as wide as its longest supplier: no name cut in its middle.
    ui::show_entries_whole(Combo4);
}

void QV_resa::Cmdajout_mat_Click() {
    // The value -1 here sends cmdvalide_mat_Click to add_material; any other value sends it to
    // change_material.
    gv().aig_ajout_art = -1;
    gv().aig_modif_art = 0;
    liste_fournisseurs();
    txtmat_ref->clear();
    txtmat_lib->clear();
    txt_memo->clear();
    Option1_1->setChecked(true);
    Frame8->hide();
    Frame7->show();
    Combo4->setFocus();
}

void QV_resa::DBGrid4_DblClick() {
    if (DBGrid4->currentRecord() < 0) return;
    show_material(DBGrid4->currentText(QStringLiteral("mat_resa_lig")));
}

// Loads one equipment line into the card and leaves behind what a later save needs: the line
// number in xresa_lig_mat_ and the row as read in material_card_.
void QV_resa::show_material(const QString& lig) {
    liste_fournisseurs();
    xresa_lig_mat_ = line_number(lig);
    txtmat_ref->clear();
    txtmat_lib->clear();
    txt_memo->clear();
    Option1_1->setChecked(true);
    db::Recordset m = db2_.openRecordset(
        QStringLiteral("select * from strmateriel where mat_resa_num = ? and mat_resa_lig = ?"),
        {resa_number(xresa_no_), xresa_lig_mat_});
    // Leaves before the frames and flags are switched, so a line that no longer exists does not
    // open the card.
    if (m.eof()) {
        ui::inform(QStringLiteral("un problème est survenu, veuillez recommencer "));
        return;
    }
    // Taken from the same row that fills the boxes. change_material receives it on save and throws
    // CardChanged when another desk has saved the line since.
    material_card_ = material_card(m);
    const QString code = m.text("mat_frs_cod");
    // If no entry carries the stored code, the list stays on the prompt and the save is refused
    // until a supplier is chosen.
    for (int i = 0; i < Combo4->count(); ++i)
        if (Combo4->itemText(i).left(6) == code) {
            Combo4->setCurrentIndex(i);
            break;
        }
    txtmat_ref->setText(m.text("mat_resa_ref"));
    txtmat_lib->setPlainText(shown_lines(m.text("mat_resa_lib")));
    txt_memo->setPlainText(shown_lines(m.text("mat_memo")));
    (m.text("mat_frs_dispo") == QLatin1String("O") ? Option1_0 : Option1_1)->setChecked(true);
    Frame8->hide();
    Frame7->show();
    gv().aig_ajout_art = 0;
    gv().aig_modif_art = -1;
}

void QV_resa::Cmdsup_mat_Click() {
    const QString lig = DBGrid4->currentText(QStringLiteral("mat_resa_lig"));
    // The line is looked up again in the database because the grid may still show one that is
    // already gone. With no current line the text is empty and the query is not run.
    const bool found =
        !lig.isEmpty() &&
        db2_.scalar(QStringLiteral("select 1 from strmateriel where mat_resa_num = ? and mat_resa_lig = ?"),
                    {resa_number(xresa_no_), lig})
            .isValid();
    if (!found) {
        ui::inform(QStringLiteral("Veuillez refaire la suppression."));
        return;
    }
    if (ui::ask_yes_no(QStringLiteral("Etes-vous sûr de vouloir supprimer ce matériel ? ")))
        delete_material(db2_, xresa_no_, lig);
    // Runs whichever answer was given; only the "not found" case returns before it.
    maj_dispo();
}

// Besides cancelling, this closes the card when a save finds the reservation deleted, so it reads
// the lines again before showing the list.
void QV_resa::cmdannule_mat_Click() {
    rs7_ = open_materials(db2_, resa_number(xresa_no_));
    DBGrid4->bind(rs7_);
    Frame8->show();
    Frame7->hide();
}

void QV_resa::cmdvalide_mat_Click() {
    // The supplier comes from the list only: a typed text that is no entry is refused.
    const QString text = Combo4->currentText();
    // findText gives -1 for a text that is not in the list and 0 for the prompt, so only an entry
    // from 1 up is accepted.
    const int entry = Combo4->findText(text, Qt::MatchExactly);
    if (text.left(6) == QLatin1String("999999") || entry <= 0) {
        ui::inform(QStringLiteral(" Veuillez sélectionner un fournisseur"));
        return;
    }
    // Converted before the lines are counted, so the limit is checked on exactly the text that is
    // stored.
    const QString lib = stored_lines(txtmat_lib->toPlainText());
    if (designation_lines(lib) > kMaxDesignationLines) {
        ui::inform(QStringLiteral("il y a trop de lignes dans le libellé - maxi 9"));
        return;
    }
    MaterialEntry e;
    e.ref = txtmat_ref->text();
    e.lib = lib;
    e.frsCod = text.left(6);
    // For "000012 # ABCD # L", p1 is 7 and p2 is 14: the name starts at 9 and has 14 - 7 - 3 = 4
    // characters, "ABCD". The 3 covers the first # and the spaces around the name.
    const int p1 = text.indexOf(QLatin1Char('#'));
    const int p2 = text.indexOf(QLatin1Char('#'), p1 + 1);
    e.frsNom = p2 > p1 ? text.mid(p1 + 2, p2 - p1 - 3) : text.mid(p1 + 2);
    e.dispo = Option1_0->isChecked();
    e.memo = stored_lines(txt_memo->toPlainText());
    if (gv().aig_ajout_art == -1) {
        try {
            add_material(db2_, xresa_no_, e);
        } catch (const data::CardChanged& refused) {
            // The reservation was deleted at another desk: the line is not written.
            ui::inform(refused.text());
            cmdannule_mat_Click();
            retour_liste();
            return;
        }
    } else {
        bool changed = false;
        try {
            changed = change_material(db2_, xresa_no_, xresa_lig_mat_, e, &material_card_);
        } catch (const data::CardChanged& refused) {
            ui::inform(refused.text());
            // Removed means there is no reservation left to return to, so the view goes back to
            // the list. In any other state the line is reloaded and the user can enter the change
            // again.
            if (refused.state() == data::LoadedCard::State::Removed) {
                cmdannule_mat_Click();
                retour_liste();  // the reservation itself was deleted meanwhile
                return;
            }
            // Another desk saved it since it was shown: shown again as it is stored.
            rs7_ = open_materials(db2_, resa_number(xresa_no_));
            DBGrid4->bind(rs7_);
            // Also renews material_card_, so the next save is compared with the row now on view;
            // what was typed is replaced.
            show_material(xresa_lig_mat_);
            return;
        }
        // A false result, unlike an exception, does not stop the method: the message is shown and
        // the roll-up still follows.
        if (!changed) ui::inform(QStringLiteral("un problème est survenu, veuillez recommencer "));
    }
    maj_dispo();
}

}  // namespace kv::reservation
