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

namespace {

// At most thirty rows of a list in a message, and how many more there are.
QString shown_rows(const QStringList& rows) {
    QStringList shown = rows.mid(0, 30);
    if (rows.size() > 30) shown << QStringLiteral("... et %1 autres lignes").arg(rows.size() - 30);
    return shown.join(QLatin1Char('\n'));
}

// The lines of the file read that gave no unit, as the end of a run names them ("" for none).
QString passed_lines(const QStringList& passed) {
    if (passed.isEmpty()) return {};
    return QStringLiteral("\n\n%1 ligne(s) du fichier passée(s) :\n").arg(passed.size()) + shown_rows(passed);
}

}  // namespace

void QV_gesfouliv::txtchoix_LostFocus() {
    if (txtchoix->text().trimmed().isEmpty()) return;
    const std::optional<QString> number = delivery_file_number(txtchoix->text());
    if (!number) {
        // Only digits make a file name: anything else could name another file or folder.
        if (txtchoix->text().trimmed().rightJustified(6, QLatin1Char('0')) != QStringLiteral("000000"))
            tell(QStringLiteral("N° de fichier incorrect : six chiffres au plus"));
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
        tell(QStringLiteral("Saisir le N° du fichier à intégrer"));
        focusTo(txtchoix);
        return;
    }
    // The units of the file are tied to the order shown: it must be on display first.
    if (txtcde->text().trimmed().isEmpty() ||
        Db1.scalar(QStringLiteral("select count(*) from strcdee where fac_rep = 'CDE' and fac_no = ?"), {txtcde->text()})
                .toInt() == 0) {
        tell(QStringLiteral("Choisir d'abord la commande à livrer"));
        focusTo(txtcde);
        return;
    }
    // "CHEMIN.BL" is read again as the file is taken: a pipe or a link put in its place since
    // the window opened is refused, naming it, never waited on nor followed.
    QString problem;
    chemin_bl = delivery_folder(gv().chemin_app, &problem);
    if (!problem.isEmpty()) {
        tell(problem);
        close();
        return;
    }
    fname = delivery_file_path(chemin_bl, *number);
    txtfic->setText(fname);
    if (!QFileInfo::exists(fname)) {
        tell(QStringLiteral("Ce fichier n'existe pas"));
        close();
        return;
    }
    const DeliveryFile file = read_delivery_file(fname);
    if (file.error == QStringLiteral("fichier vide")) {
        tell(file.error + passed_lines(file.passed));
        close();
        return;
    }
    if (!file.error.isEmpty()) {
        tell(file.error);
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
    filePassed_ = file.passed;
    ui::default_pointer();
}

void QV_gesfouliv::Cmdint_Click() {
    if (!fileRead_) {
        tell(QStringLiteral("Lire d'abord le fichier à intégrer"));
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
    const FilePlan plan = plan_work_rows(Db2, Db5, context, d);
    ui::default_pointer();
    if (!plan.refusal.isEmpty()) {
        tell(plan.refusal);
        close();
        return;
    }
    // What the order's lines cannot take is said before anything is written: a client order
    // takes no more than it ordered, an order for stock takes it when the operator agrees.
    bool takeSurplus = false;
    if (!plan.surplus.isEmpty()) {
        const QString list = shown_rows(plan.surplus);
        if (plan.forClient) {
            tell(QStringLiteral("Cette commande correspondant à celle d'un client, vous devez rentrer les produits en "
                                     "sus par la gestion des stocks\n\n%1 produit(s) du fichier en sus, non créé(s) :\n")
                          .arg(plan.surplus.size()) +
                      list);
        } else {
            // Nothing is written on No; the file stays for another try.
            if (!ask(QStringLiteral("%1 produit(s) du fichier au-delà du reliquat de la commande :\n").arg(plan.surplus.size()) +
                     list + QStringLiteral("\n\nQté livrée > Qté reliquat!! Etes-vous sûr de entrer cette quantité en stock ? ")))
                return;
            takeSurplus = true;
        }
    }
    if (plan.zeroPrice > 0 &&
        !ask(QStringLiteral("%1 produit(s) du fichier ont un prix d'achat de 0 : le dernier prix d'achat et le prix moyen "
                            "de leurs articles en tiendront compte. Continuer l'intégration ?")
                 .arg(plan.zeroPrice)))
        return;
    d.file = fname;
    ui::busy_pointer();
    FileIntegration r;
    try {
        r = integrate_work_rows(Db2, Db5, context, d, takeSurplus);
    } catch (...) {
        ui::default_pointer();
        throw;
    }
    ui::default_pointer();
    if (!r.ok) {
        tell(r.message);
        if (r.message == QStringLiteral("Création impossible il y a deja 9999 entrees")) close();
        return;
    }
    const QString kept = finish_delivery_file(r);
    // The lines of the file that gave no unit are named with the end of the run, never passed
    // over in silence.
    const QString passed = passed_lines(filePassed_);
    if (!r.refused.isEmpty()) {
        tell(QStringLiteral("%1 produit(s) créé(s), %2 ligne(s) refusée(s) :\n").arg(r.created).arg(r.refused.size()) +
                  shown_rows(r.refused) + passed + QStringLiteral("\n\nLe fichier est conservé sous le nom : ") + kept);
    } else if (!passed.isEmpty()) {
        tell(QStringLiteral("%1 produit(s) créé(s)").arg(r.created) + passed);
    }
    close();
}

}  // namespace kv::purchasing
