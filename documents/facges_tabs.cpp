// The entry tabs: header, lines, footer. An entry moves one way; each move locks what lies
// behind it. The move to the lines checks, numbers and writes the header; the move to the
// footer offers an invoice the notes to invoice, and ends a transfer note's entry.
#include "documents/QV_facges.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace kv::documents {

int QV_facges::selected_tab() const { return Option100->checkedId(); }

void QV_facges::select_tab(int index) {
    Option100_[static_cast<size_t>(index)]->setChecked(true);
    Option100_Click();
}

// The header lock: the client, its name, its chooser and the date are fixed; the header tab
// is closed and the footer tab open.
void QV_facges::lock_header(bool linesEnabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{txtcde, txtnom, Combo1b, Mskfdat}) w->setEnabled(false);
    Option100_[0]->setEnabled(false);
    Option100_[2]->setEnabled(true);
    Option100_[1]->setEnabled(linesEnabled);
}

void QV_facges::Option100_Click() {
    auto& g = gv();
    const int tab = selected_tab();
    // On the way to the footer the lines stay in view behind its questions; it hides them.
    if (tab != 2) DBGrid4->hide();
    Frame9->hide();

    if (tab == 0) {
        Frame1->show();
        Mskfdat->setEnabled(true);
        Option100_[0]->setEnabled(true);
        Option100_[1]->setEnabled(true);
        Option100_[2]->setEnabled(false);
        Frame300->hide();
        return;
    }

    if (tab == 1) {
        if (aig_affi == QLatin1String("O")) {
            // A transferred document: its lines, read-only; nothing is checked or written.
            lock_header(true);
            // The header is locked behind the lines: the lines take its height.
            Frame1->hide();
            if (Db2.isOpen()) {
                Data3.set(Db2, QStringLiteral("select * from ") + kind()->header_table + QStringLiteral(" where fac_no = ?"),
                          {txtno->text()});
                Data3.refresh();
                Rs3 = Data3.recordset;
            }
            g.aig_modif = 0;
            ui::default_pointer();
            DBGrid4->show();
            relit_entete();
            return;
        }
        // A header already written for this entry is never numbered again: the second move
        // to the lines (after a footer question answered Yes, for instance) only reopens them.
        if (!entete_ecrit) {
            const HeaderCheck outcome = controle_entete();
            if (outcome == HeaderCheck::Abandoned) return;
            if (outcome != HeaderCheck::Accepted) {
                Option100_[0]->setChecked(true);
                Option100_Click();
                return;
            }
            entete_ecrit = true;
        }
        lock_header(true);
        Frame1->hide();
        show_line_buttons();
        DBGrid4->show();
        if (!g.num_orig.isEmpty()) {
            if (rs19.isOpen() && rs19.recordCount() > 0) rs19.moveFirst();
            if (cmdajout_l_Click) cmdajout_l_Click();
        }
        if (!g.cre_auto.isEmpty()) {
            if (xtypdoc == QLatin1String("LIV")) lit_reserves_ligne();
            else if (xtypdoc == QLatin1String("BTR")) lit_reserves_cde();
        }
        return;
    }

    // The footer.
    pointeur_cmdtransfert = QStringLiteral("N");
    if (aig_affi == QLatin1String("N")) {
        if (kind() && kind()->is("BTR")) {
            g.aig_modif = -1;
            g.aig_ajout = 0;
            if (close_request()) {
                close_accepted_ = true;
                close();
            }
            return;
        }
        txtmemo_clt->hide();
        bl_txtport = 0;
        bl_txtexo = 0;
        if (kind() && kind()->is("FAC")) {
            if (ui::ask_yes_no(QStringLiteral("Voulez-vous facturer un Bon de Livraison ?"))) {
                DBGrid4->hide();
                if (liste_bl_a_facturer) liste_bl_a_facturer();
                return;
            }
            if (ui::ask_yes_no(QStringLiteral("Voulez-vous facturer un Bon de Transfert ?"))) {
                DBGrid4->hide();
                if (liste_bt_a_facturer) liste_bt_a_facturer();
                return;
            }
        }
    }
    DBGrid4->hide();
    affiche_pied();
    lock_header(false);
    Frame300->hide();
}

void QV_facges::show_line_buttons() {
    const GlobalContext& g = gv();
    Cmdsupprime_l->setVisible(g.droit_supp_doc == QLatin1String("O") || g.aig_ajout != 0);
    Frame300->show();
}

}  // namespace kv::documents
