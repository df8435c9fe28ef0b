// The delivery file in the delivery window: its number, its reading into the work rows and
// their integration into the order shown.
#include "purchasing/QV_gesfouliv.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "purchasing/gesfouliv_import.h"
#include "shell/QV_variable.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kv::purchasing {

void QV_gesfouliv::txtchoix_LostFocus() {
    if (txtchoix->text().trimmed().isEmpty()) return;
    const std::optional<QString> number = delivery_file_number(txtchoix->text());
    if (!number) {
        // Only digits make a file name: anything else could name another file or folder.
        if (txtchoix->text().trimmed().rightJustified(6, QLatin1Char('0')) != QStringLiteral("000000"))
            ui::inform(QStringLiteral("N° de fichier incorrect : six chiffres au plus"));
        txtchoix->clear();
        focusTo(txtchoix);
        return;
    }
    txtchoix->setText(*number);
    fname = delivery_file_path(chemin_bl, *number);
    txtfic->setText(fname);
    focusTo(cmdok2);
}

void QV_gesfouliv::cmdok2_Click() {
    const std::optional<QString> number = delivery_file_number(txtchoix->text());
    if (!number) {
        ui::inform(QStringLiteral("Saisir le N° du fichier à intégrer"));
        focusTo(txtchoix);
        return;
    }
    // The units of the file are tied to the order shown: it must be on display first.
    if (txtcde->text().trimmed().isEmpty() ||
        Db1.scalar(QStringLiteral("select count(*) from strcdee where fac_rep = 'CDE' and fac_no = ?"), {txtcde->text()})
                .toInt() == 0) {
        ui::inform(QStringLiteral("Choisir d'abord la commande à livrer"));
        focusTo(txtcde);
        return;
    }
    fname = delivery_file_path(chemin_bl, *number);
    txtfic->setText(fname);
    if (!QFileInfo::exists(fname)) {
        ui::inform(QStringLiteral("Ce fichier n'existe pas"));
        close();
        return;
    }
    QFile f(fname);
    if (!f.open(QIODevice::ReadOnly)) {
        ui::inform(QStringLiteral("Le fichier %1 ne peut pas être lu").arg(fname));
        return;
    }
    const DeliveryFile file = parse_delivery_file(f.readAll());
    f.close();
    if (file.error == QStringLiteral("fichier vide")) {
        ui::inform(file.error);
        close();
        return;
    }
    if (!file.error.isEmpty()) {
        ui::inform(file.error);
        return;
    }
    ui::busy_pointer();
    load_work_rows(Db5, file.rows);
    Frame3->hide();
    db::Recordset h = Db1.openRecordset(
        QStringLiteral("select fac_aa from strcdee where fac_rep = 'CDE' and fac_no = ? order by fac_aa, fac_no, rowid"),
        {txtcde->text()});
    txtaa->setText(h.text(QStringLiteral("fac_aa")));
    h.close();
    affiche_commande();
    const DeliveryFileRow& first = file.rows.front();
    if (!first.note.isEmpty()) txtnumliv->setText(first.note);
    if (!first.noteDate.isEmpty()) mskdatliv->setText(first.noteDate);
    Frame6->hide();
    fileRead_ = true;
    ui::default_pointer();
}

void QV_gesfouliv::Cmdint_Click() {
    if (!fileRead_) {
        ui::inform(QStringLiteral("Lire d'abord le fichier à intégrer"));
        return;
    }
    FileDelivery d;
    d.order = txtcde->text();
    d.orderDate = xdatcde;
    d.supplier = txtfou->text();
    d.supplierName = Lblfou->text();
    d.clientOrder = txtblv->text().isEmpty() ? QStringLiteral("000000") : txtblv->text();
    d.note = txtnumliv->text();
    d.date = mskdatliv->text();
    products::EntryContext context;
    const GlobalContext& g = gv();
    context.dataFolder = g.chemin_data;
    context.zoneRight = g.droit_zone;
    context.companyCode = g.cod_ste;
    context.companyName = g.nom_ste;
    context.currency = g.mon_ste;
    context.user = g.user_abr;
    ui::busy_pointer();
    FileIntegration r;
    try {
        r = integrate_work_rows(Db2, Db5, context, d);
    } catch (...) {
        ui::default_pointer();
        throw;
    }
    ui::default_pointer();
    if (!r.ok) {
        ui::inform(r.message);
        if (r.message == QStringLiteral("Création impossible il y a deja 9999 entrees")) close();
        return;
    }
    const QString kept = dispose_delivery_file(fname, !r.refused.isEmpty());
    if (!r.refused.isEmpty()) {
        QStringList shown = r.refused.mid(0, 30);
        if (r.refused.size() > 30) shown << QStringLiteral("... et %1 autres lignes refusées").arg(r.refused.size() - 30);
        ui::inform(QStringLiteral("%1 produit(s) créé(s), %2 ligne(s) refusée(s) :\n").arg(r.created).arg(r.refused.size()) +
                   shown.join(QLatin1Char('\n')) + QStringLiteral("\n\nLe fichier est conservé sous le nom : ") + kept);
    }
    close();
}

}  // namespace kv::purchasing
