// The client of a document: the code box, the name search and its result list, the loading of
// the client into the header, and the three small pick lists of the header (representatives,
// surgeons, carriers).
#include "documents/QV_facges.h"
#include "documents/facges_header_rules.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextEdit>

namespace kv::documents {

namespace {

bool client_creation_from_outside() {
    return !gv().cre_auto.isEmpty() || !gv().num_orig.isEmpty();
}

}  // namespace

void QV_facges::txtcde_GotFocus() {
    if (client_creation_from_outside()) txtcde->setText(gv().clt_orig);
}

// The code-box validation.
void QV_facges::txtcde_LostFocus() {
    txtnom->setEnabled(true);
    if (client_creation_from_outside()) txtcde->setText(gv().clt_orig);
    QString code = txtcde->text();
    if (code.isEmpty()) {
        code = QStringLiteral("999999");
        txtcde->setText(code);
    }
    if (code == QLatin1String("999999")) {
        txtnom->clear();
        return;
    }
    code = pad_client_code(code);
    txtcde->setText(code);
    aig_clt = 1;
    if (code == txtanccde) return;

    std::optional<ClientRecord> client;
    const ClientRefusal refusal = client_refusal(code, &client);
    if (refusal == ClientRefusal::Unknown || refusal == ClientRefusal::NotBillable) {
        ui::inform(client_refusal_text(refusal));
        return;
    }
    if (refusal == ClientRefusal::SameDepot) {
        ui::inform(client_refusal_text(refusal));
        aig_clt = 0;
        txtcde->setText(QStringLiteral("999999"));
        txtnom->clear();
        txtnom->setEnabled(true);
        return;
    }
    charge_client(*client);
    aig_clt = 1;
}

ClientRefusal QV_facges::client_refusal(const QString& code, std::optional<ClientRecord>* found) const {
    std::optional<ClientRecord> client = find_client(Db1, code, header_zone_limit());
    if (found) *found = client;
    if (!client) return ClientRefusal::Unknown;
    const QString transferDepot =
        txtno_bl_trs->text().isEmpty() ? QString() : txtdep_bl_trs->text();
    return check_client(*client, kind() ? kind()->rules : xtypdoc, transferDepot);
}

// What the code box holds is what the header is written for: a code refused when it was typed
// (another zone's client, one that may not be invoiced) stays refused, whatever the boxes still
// show of a client loaded before it.
bool QV_facges::header_client_accepted(const QString& code) {
    const ClientRefusal refusal = client_refusal(pad_client_code(code), nullptr);
    if (refusal == ClientRefusal::None) return true;
    ui::inform(client_refusal_text(refusal));
    return false;
}

void QV_facges::charge_client(const ClientRecord& client) {
    auto& g = gv();
    if (client.value(QStringLiteral("clt_resp")).toString() == QLatin1String("FICHE SUPPRIMEE")) {
        ui::inform(client_refusal_text(ClientRefusal::Deleted));
        txtcde->clear();
        return;
    }
    HeaderValues v = header_values();
    load_client(v, client, kind() ? kind()->rules : xtypdoc, g.nom_ste, g.cod_ste);
    show_header_values(v);
    position_list(Combo6, Txtrglt->text());
    if (g.aig_ajout == -1) calcul_echeance();
    position_list(Combo16, Txtrep->text());
    // The chooser shows the client loaded, so that passing through it keeps that client.
    fill_client_chooser();
    position_list(Combo1b, txtcde->text());
    txtmemo_clt->setPlainText(txtmemoc->toPlainText());
    x_distri = QStringLiteral("N");

    // Which frame the line entry takes its units from.
    const int defaultOption = g.droit_zone == QLatin1String("N") ? 0 : 2;
    if (client_creation_from_outside()) {
        Frame8->show();
        Frame7->hide();
        Option1_[static_cast<size_t>(defaultOption)]->setChecked(true);
    } else if (g.cod_ste != QLatin1String("QX")) {
        // These companies choose the exit depot of every document.
        Frame7->show();
        Frame8->hide();
        Option1_[static_cast<size_t>(defaultOption)]->setChecked(true);
    } else if (txtfam_clt->text() == QLatin1String("001") && !(kind() && kind()->is("BTR")) &&
               g.aig_ajout == -1) {
        if (ui::ask_yes_no(QStringLiteral(
                "Ce client est un distributeur -- voulez-vous accéder à un autre dépot ? "))) {
            Frame7->show();
            Frame8->hide();
            Option1_[1]->setChecked(true);
            x_distri = QStringLiteral("O");
        } else {
            Frame8->show();
            Frame7->hide();
            Option1_[static_cast<size_t>(defaultOption)]->setChecked(true);
        }
    }
    x_clt_zone_arrivee = client.value(QStringLiteral("clt_zone")).toString();
}

void QV_facges::txtnom_GotFocus() {
    if (txtnom->text().isEmpty()) aig_clt = 0;
}

// The name search.
void QV_facges::txtnom_Change() {
    if (aig_clt == 1) {
        aig_clt = 0;
        return;
    }
    const QString code = txtcde->text();
    if (!code.isEmpty() && code != QLatin1String("999999")) return;
    const auto rows = search_clients(Db1, txtnom->text(), header_zone_limit());
    {
        const QSignalBlocker block(Combo1b);
        Combo1b->clear();
        client_chooser_full = false;
        client_chooser_pending = false;
        for (const ClientRecord& c : rows) {
            if (c.value(QStringLiteral("clt_fac")).toString() == QLatin1String("O"))
                Combo1b->addItem(client_entry(c));
        }
        nbre_combo1b = Combo1b->count();
        if (Combo1b->count() > 0) Combo1b->setCurrentIndex(0);
        Combo1b->setEditText(Combo1b->count() > 0 ? Combo1b->itemText(0) : QString());
    }
    if (rows.size() == 1) Combo1b_LostFocus();
}

void QV_facges::txtnom_LostFocus() {
    if (aig_clt != 1) Combo1b_LostFocus();
}

// The pick in the result list.
void QV_facges::Combo1b_LostFocus() {
    txtcde->setText(Combo1b->currentText().left(6));
    txtcde_LostFocus();
}

void QV_facges::Combo16_LostFocus() {
    const QString t = Combo16->currentText();
    if (t.contains(QLatin1Char('#'))) Txtrep->setText(entry_code(t));
}

void QV_facges::Combo4_LostFocus() {
    const QString t = Combo4->currentText();
    if (t.contains(QLatin1Char('#'))) txttrs->setText(entry_code(t));
}

// The surgeon, and the representative who follows him.
void QV_facges::Combo3_LostFocus() {
    const QString t = Combo3->currentText();
    if (!t.contains(QLatin1Char('#'))) {
        ui::inform(QStringLiteral("sélectionner SVP"));
        Combo3->setFocus();
        return;
    }
    txtchr->setText(entry_code(t));
    const int first = t.indexOf(QLatin1Char('#'));
    const int second = t.indexOf(QLatin1Char('#'), first + 1);
    Txtrep->setText(second < 0 ? QString() : t.mid(second + 2));
    position_list(Combo16, Txtrep->text());
}

}  // namespace kv::documents
