// The start of a new client document: the header's defaults, the client chooser, the header
// tab, and the values handed over by a pending order or a placement confirmation. Also the
// two-way copy between the header boxes and the header values the rules work on.
#include "documents/QV_facges.h"
#include "documents/facges_header_rules.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "platform/ui/waiting.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextEdit>

namespace kv::documents {

namespace {

QStringList header_combo_entries(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

}  // namespace

// ---- boxes <-> values --------------------------------------------------------------------------

HeaderValues QV_facges::header_values() const {
    HeaderValues v;
    v.txtno = txtno->text();
    v.Mskfdat = Mskfdat->text();
    v.txtcde = txtcde->text();
    v.txtnom = txtnom->text();
    v.txtnom_fac = txtnom_fac->text();
    v.txtl1 = txtl1->text();
    v.txtl2 = txtl2->text();
    v.txtl3 = txtl3->text();
    v.txtl4 = txtl4->text();
    v.txtl5 = txtl5->text();
    v.Txtrep = Txtrep->text();
    v.Txtfrn = Txtfrn->text();
    v.mskcdat = mskcdat->text();
    v.mskldat = mskldat->text();
    v.txtchr = txtchr->text();
    v.txttrs = txttrs->text();
    v.txtpat = txtpat->text();
    v.txtbtr = txtbtr->text();
    v.Txtnic = Txtnic->text();
    v.txtexp = txtexp->text();
    v.txtmemoc = txtmemoc->toPlainText();
    v.txtdep = txtdep->text();
    v.txtremc = txtremc->text();
    v.txtfam_clt = txtfam_clt->text();
    v.Txttar = Txttar;
    v.txtsai = txtsai;
    v.Txteur = Txteur;
    v.Txtrglt = Txtrglt->text();
    v.Mskedat = Mskedat->text();
    v.Txtrem = Txtrem->text();
    v.Txtesc = Txtesc->text();
    v.Txtacpt = Txtacpt->text();
    v.Txtport = Txtport->text();
    v.Txtexo = Txtexo->text();
    v.franco = Option2_[0]->isChecked();
    v.x_clt_zone_arrivee = x_clt_zone_arrivee;
    return v;
}

void QV_facges::set_name_box(const QString& text) {
    // The change this causes comes from the program: the name search lets it pass.
    if (txtnom->text() != text) {
        aig_clt = 1;
        txtnom->setText(text);
    }
}

void QV_facges::show_header_values(const HeaderValues& v) {
    txtno->setText(v.txtno);
    Mskfdat->setText(v.Mskfdat);
    txtcde->setText(v.txtcde);
    set_name_box(v.txtnom);
    txtnom_fac->setText(v.txtnom_fac);
    txtl1->setText(v.txtl1);
    txtl2->setText(v.txtl2);
    txtl3->setText(v.txtl3);
    txtl4->setText(v.txtl4);
    txtl5->setText(v.txtl5);
    Txtrep->setText(v.Txtrep);
    Txtfrn->setText(v.Txtfrn);
    mskcdat->setText(v.mskcdat);
    mskldat->setText(v.mskldat);
    txtchr->setText(v.txtchr);
    txttrs->setText(v.txttrs);
    txtpat->setText(v.txtpat);
    txtbtr->setText(v.txtbtr);
    Txtnic->setText(v.Txtnic);
    txtexp->setText(v.txtexp);
    txtmemoc->setPlainText(v.txtmemoc);
    txtdep->setText(v.txtdep);
    txtremc->setText(v.txtremc);
    txtfam_clt->setText(v.txtfam_clt);
    Txttar = v.Txttar;
    txtsai = v.txtsai;
    Txteur = v.Txteur;
    Txtrglt->setText(v.Txtrglt);
    Mskedat->setText(v.Mskedat);
    Txtrem->setText(v.Txtrem);
    Txtesc->setText(v.Txtesc);
    Txtacpt->setText(v.Txtacpt);
    Txtport->setText(v.Txtport);
    Txtexo->setText(v.Txtexo);
    Option2_[v.franco ? 0 : 1]->setChecked(true);
    x_clt_zone_arrivee = v.x_clt_zone_arrivee;
}

// ---- pick lists --------------------------------------------------------------------------------

void QV_facges::position_list(QComboBox* box, const QString& code, bool carrierList) {
    // Showing an entry this way runs none of the list's handlers.
    const QSignalBlocker block(box);
    if (box->count() == 0) return;
    const int i = position_on_code(header_combo_entries(box), code, carrierList);
    box->setCurrentIndex(i);
    box->setEditText(box->itemText(i));
}

QString QV_facges::exit_depot() const { return Combo7->currentText().left(3); }

QString QV_facges::header_zone_limit() const {
    const auto& g = gv();
    return client_zone_limit(g.zone_profil, g.droit_zone);
}

// The chooser holds the clients as first read (once per window); a new document only puts it
// back on its first entry, unless a name search replaced its entries by the clients found.
void QV_facges::rebuild_client_chooser() {
    const QSignalBlocker block(Combo1b);
    if (!client_chooser_full && !client_chooser_pending) {
        Combo1b->clear();
        if (client_entries_read) {
            Combo1b->addItems(client_chooser_entries);
            client_chooser_full = true;
        } else {
            Combo1b->addItem(QStringLiteral("999999 # Choisir un client"));
            client_chooser_pending = true;
        }
    }
    nbre_combo1b = Combo1b->count();
    Combo1b->setCurrentIndex(0);
}

// ---- the error report of the header routines ------------------------------------------------------

void QV_facges::header_error(const QString& tag, const std::exception& e) {
    // Another workstation held a file past the wait: one message that says so; the typed
    // document stays as it is, to be saved again.
    if (const QString refused = ui::refused_save_message(e); !refused.isEmpty()) {
        ui::default_pointer();
        ui::inform(refused);
        return;
    }
    int number = err_program::Unknown;
    QString text = QString::fromUtf8(e.what());
    if (const auto* d = dynamic_cast<const db::DbError*>(&e)) {
        number = d->number();
        text = d->text();
    }
    ui::default_pointer();
    ui::inform(tag + QString::number(number) + QStringLiteral("/") + text +
               QStringLiteral(" / xtypdoc = ") + xtypdoc + QStringLiteral(" / txtno = ") +
               txtno->text() + QStringLiteral(" - Transmettre ce message à ") +
               support_contact());
    aff_erreur(e);
}

// ---- defaults and the new document -------------------------------------------------------------

void QV_facges::init_entete() {
    const bool reload = gv().aig_modif == -1;
    HeaderValues v = header_values();
    init_header(v, kind() ? kind()->rules : xtypdoc, gv().cod_ste, reload);
    txtanccde.clear();
    txtmemo_clt->clear();
    show_header_values(v);
    Option4_[1]->setChecked(true);
    if (reload) {
        Frame13->hide();
        return;
    }
    Frame13->show();
    if (gv().cod_ste == QLatin1String("ZK")) {
        position_list(Combo4, entry_code(Combo4->itemText(0)));
        position_list(Combo16, entry_code(Combo16->itemText(0)));
        return;
    }
    // The representative list shows the new header's own code; "000" (none) has no entry, so
    // it shows none: passing through it then keeps "000" instead of taking the first entry's
    // or the last document's representative.
    const QSignalBlocker block(Combo16);
    Combo16->setCurrentIndex(-1);
    for (int i = 0; i < Combo16->count(); ++i)
        if (entry_code(Combo16->itemText(i)) == Txtrep->text()) {
            Combo16->setCurrentIndex(i);
            break;
        }
    if (Combo16->currentIndex() < 0) Combo16->setEditText(QString());
}

void QV_facges::nouveau_document() {
    try {
        auto& g = gv();
        txtno->clear();
        const DocKind* k = kind();
        if (!k || k->archive) return;  // no document is created in an archive
        if (!kind_can_be_created(k->rules)) {
            // A kind the window lists without a numbering of its own.
            ui::inform(QStringLiteral("Les %1 ne se créent pas dans cette fenêtre : aucun document n'a été créé.")
                           .arg(k->caption.mid(4).toLower()));
            return;
        }

        txtcde->setEnabled(true);
        txtnom->setEnabled(true);
        Combo1b->setEnabled(true);
        g.aig_modif = 0;
        g.aig_ajout = -1;
        entete_ecrit = false;
        document_cree = false;
        nouveau_en_cours = true;
        Combo10->setEnabled(false);
        init_entete();

        {
            const QSignalBlocker block(Combo7);
            if (Combo7->count() > 0) Combo7->setCurrentIndex(0);
        }
        x_clt_zone_depart = QStringLiteral("000");
        x_clt_zone = QStringLiteral("000");

        if (k->is("BTR") && !txtno_bl_trs->text().isEmpty()) {
            // A depot transfer: the exit depot is the depot of the source note's client.
            position_list(Combo7, txtdep_bl_trs->text());
            const auto clients = clients_of_depot(Db1, exit_depot(), header_zone_limit());
            if (clients.empty()) {
                refuse_depot(exit_depot());
                close();
                return;
            }
            x_clt_zone_depart = clients.front().value(QStringLiteral("clt_zone")).toString();
            Option1_[txtdep_bl_trs->text() == QLatin1String("001") ? 2 : 1]->setChecked(true);
        }

        lblht->setText(QStringLiteral("0"));
        DBGrid3->hide();
        Frame200->hide();
        Frame100->show();
        Frame1->show();
        select_tab(0);

        position_list(Combo2, txtsai);
        position_list(Combo3, QStringLiteral("000"));
        if (!txttrs->text().isEmpty()) position_list(Combo4, txttrs->text(), true);

        Mskfdat->setDate(QDate::currentDate());
        Label27->hide();
        rebuild_client_chooser();

        if (!g.cre_auto.isEmpty() || !g.num_orig.isEmpty()) {
            txtcde->setText(g.clt_orig);
            txtcde_LostFocus();
            Txtfrn->setText(g.dos_orig);
            txtpat->setText(g.pat_orig);
            if (!g.cre_auto.isEmpty()) {
                Txtfrn->setText(x_cde_refc);
                if (!x_cde_datc.isEmpty()) mskcdat->setText(x_cde_datc);
            }
        } else {
            txtcde->setText(QStringLiteral("999999"));
        }
    } catch (const std::exception& e) {
        header_error(QStringLiteral("cmdajout/err:"), e);
    }
}

// The depot of a transfer that no client of the user's reach holds: told, and the entry is
// over. The source note of a depot transfer was not marked yet (it is marked with the new note),
// so there is nothing to give back.
void QV_facges::refuse_depot(const QString& depot) {
    ui::inform(QStringLiteral("Ce depot : ") + depot +
               (gv().zone_profil != QLatin1String("X")
                    ? QStringLiteral("n'est pas dans votre zone commerciale.. Transfert impossible")
                    : QStringLiteral("n'existe plus.. Transfert impossible")));
    pointeur_cmdtransfert = QStringLiteral("N");
}

}  // namespace kv::documents
