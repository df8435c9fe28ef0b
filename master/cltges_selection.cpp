// The selection frame: its lists, and the client list built from the criteria.
#include "master/QV_cltges.h"

#include "platform/ui/datagrid.h"
#include "shell/QV_variable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace kv::master {

void QV_cltges::showList(const QString& sql, const QVariantList& params) {
    Rs1 = Db1.openRecordset(sql, params);
    DBGrid1->bind(Rs1);
}

// The code lists only: the client list itself is filled once, by the selection that the load
// runs after every list is ready.
void QV_cltges::remplit_sel_codes() {
    db::Recordset rs = Db1.openRecordset(
        QStringLiteral("select clt_cod, clt_nom, clt_l5 from strclient order by clt_cod"));
    for (QComboBox* c : {Combo10, Combo11}) {
        c->clear();
        c->addItem(QStringLiteral("999999 # Tous les clients"));
    }
    // The entries are added to each list at once (one by one is slow at thousands of clients).
    QStringList entries;
    for (; !rs.eof(); rs.moveNext())
        entries << rs.text("clt_cod") + QStringLiteral(" # ") + rs.text("clt_nom") + QStringLiteral(" - ") +
                       rs.text("clt_l5");
    Combo10->addItems(entries);
    Combo11->addItems(entries);
    Combo10->setCurrentIndex(0);
    Combo11->setCurrentIndex(0);
}

void QV_cltges::remplit_sel_list(QComboBox* combo, const QString& first, const QString& letter) {
    combo->clear();
    combo->addItem(first);
    db::Recordset rs = Db1.openRecordset(
        QStringLiteral("select num_par, lib_par from strparam where cod_par = ? order by num_par"), {letter});
    for (; !rs.eof(); rs.moveNext()) combo->addItem(rs.text("num_par") + QStringLiteral(" # ") + rs.text("lib_par"));
    combo->setCurrentIndex(0);
}

void QV_cltges::remplit_sel_rem() {
    Combo60->clear();
    Combo60->addItem(QStringLiteral("999 # Toutes les codes"));
    db::Recordset rs = Db1.openRecordset(
        QStringLiteral("select rem_clt, rem_art, rem_rem from strparrem order by rem_clt, rowid"));
    for (; !rs.eof(); rs.moveNext()) {
        const QVariant rem = rs.value(QStringLiteral("rem_rem"));
        Combo60->addItem(rs.text("rem_clt") + QStringLiteral(" # ") + rs.text("rem_art") + QStringLiteral(" # ") +
                         (rem.isNull() ? QString()
                                       : QString::number(rem.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','))));
    }
    Combo60->setCurrentIndex(0);
}

void QV_cltges::remplit_sel_zone() {
    remplit_sel_list(Combo70, QStringLiteral("999 # Toutes les zones"), QStringLiteral("Z"));
    const QString own = gv().zone_profil;
    for (int i = 1; i < Combo70->count(); ++i) {
        if (selection_code_part(Combo70->itemText(i)) == own) {
            Combo70->setCurrentIndex(i);
            return;
        }
    }
}

void QV_cltges::selection_clients() {
    if (selecting_ || !Db1.isOpen()) return;
    selecting_ = true;
    try {
        const QString trimmed = selnom->text().trimmed();
        if (!trimmed.isEmpty() && trimmed != selnom->text()) {
            // The trimmed text goes back into the box without running the selection twice.
            const QSignalBlocker block(selnom);
            selnom->setText(trimmed);
        }
        ClientCriteria c;
        c.codeFromBox = selcodd->text();
        c.codeFromList = Combo10->currentText();
        c.codeToBox = selcodf->text();
        c.codeToList = Combo11->currentText();
        if (!c.codeFromBox.isEmpty()) Combo10->setCurrentIndex(0);
        if (!c.codeToBox.isEmpty()) Combo11->setCurrentIndex(0);
        c.family = Combo30->currentText();
        c.depot = Combo40->currentText();
        c.representative = Combo50->currentText();
        c.discount = Combo60->currentText();
        c.zone = Combo70->currentText();
        c.name = trimmed;
        c.byCode = Option3_0->isChecked();
        c.companyCode = gv().cod_ste;
        c.zoneProfile = gv().zone_profil;
        req_clt = build_client_selection(c);
        req_edition = req_clt.ordered();
        req_edition_params = req_clt.params;
        showList(req_edition, req_clt.params);
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
    selecting_ = false;
}

}  // namespace kv::master
