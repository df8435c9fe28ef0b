// Header entry: the dates and hour proposed and checked, the invoiced client chosen by name,
// list or code (which also gives the depot client), the distributor list, and, outside an
// entry, the search of the confirmations of a client or a patient.
#include "confirmations/QV_gespose.h"

#include "data/zone_files.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QDate>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kv::confirmations {

namespace {

const QStringList& header_client_fields() {
    static const QStringList fields = {"clt_cod", "clt_nom", "clt_l5"};
    return fields;
}

}  // namespace

QString QV_gespose::hourText() const { return Mskhre->displayText(); }

void QV_gespose::Mskdat_GotFocus() {
    copyFlags();
    if (!modAjout) return;
    if (Mskdat->isEmpty()) Mskdat->setText(xdatjour);
    Mskdat->selectAll();
}

void QV_gespose::Mskhre_GotFocus() {
    copyFlags();
    if (!modAjout) return;
    if (hourText() == QLatin1String("__:__")) Mskhre->setText(xtime);
    Mskhre->selectAll();
}

void QV_gespose::Mskdat_LostFocus() {
    if (Mskdat->isValidDate()) return;
    copyFlags();
    if (!consultation()) ui::inform(QStringLiteral("Date commande invalide"));
    focusTo(Mskdat);
}

void QV_gespose::Mskint_LostFocus() {
    copyFlags();
    if (!modAjout) return;
    if (!Mskint->isValidDate()) {
        ui::inform(QStringLiteral("Date intervention invalide"));
        focusTo(Mskint);
        return;
    }
    if (mskliv->isEmpty()) mskliv->setDate(Mskint->date().addDays(1));
}

void QV_gespose::mskliv_LostFocus() {
    if (!mskliv->isEmpty() && !mskliv->isValidDate()) {
        ui::inform(QStringLiteral("Date livraison invalide"));
        focusTo(mskliv);
    }
}

// For a user who works by zone, the clients of the window's zone: his own in the entry window,
// the opened confirmation's in the consultation window (a confirmation of the main files: the
// clients without a zone).
void QV_gespose::restrictToZone(QString& sql, QVariantList& params) const {
    const GlobalContext& g = gv();
    if (g.droit_zone != QLatin1String("O") || crossZoneEntry()) return;
    const QString zone = entryWindow() ? g.user_abr : windowZone_;
    if (zone.isEmpty()) {
        sql += QStringLiteral(" and coalesce(clt_zone, '') in ('', ?)");
        params << data::kNoZone;
        return;
    }
    sql += QStringLiteral(" and clt_zone = ?");
    params << zone;
}

// The clients of a list, restricted to the window's zone for a user who works by zone.
void QV_gespose::openClients(QString sql, QVariantList params, const QString& order) {
    restrictToZone(sql, params);
    sql += QStringLiteral(" order by ") + (order.isEmpty() ? QStringLiteral("rowid") : order + QStringLiteral(", rowid"));
    Rs3 = Db2.openRecordset(sql, params);
}

void QV_gespose::txtnom_LostFocus() {
    if (!Txtclt->text().isEmpty() && Txtclt->text() != QLatin1String("000000")) return;
    openClients(QStringLiteral("select clt_cod, clt_nom, clt_l5 from strclient where ") + db::folded_like(QStringLiteral("clt_nom")) +
                    QStringLiteral(" and clt_fac = 'O'"),
                {db::like_escape(txtnom->text().trimmed()) + QLatin1Char('%')}, QStringLiteral("clt_nom"));
    DBGrid3->bind(Rs3);
    Frame1->hide();
    DBGrid3->show();
}

void QV_gespose::Cmdclt_Click() {
    copyFlags();
    if (consultation()) return;
    Frame1->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{DBGrid2, DBGrid3, DBGrid5, DBGrid6}) w->hide();
    openClients(QStringLiteral("select clt_cod, clt_nom, clt_l5 from strclient where clt_fac = 'O'"), {}, QString());
    DBGrid3->bind(Rs3);
    Frment->hide();
    DBGrid3->show();
}

void QV_gespose::DBGrid3_HeadClick(int column) {
    if (column < 0 || column >= header_client_fields().size()) return;
    openClients(QStringLiteral("select clt_cod, clt_nom, clt_l5 from strclient where clt_fac = 'O'"), {},
                header_client_fields().at(column));
    DBGrid3->bind(Rs3);
}

void QV_gespose::DBGrid3_DblClick(int row) {
    if (row < 0) return;
    Txtclt->setText(DBGrid3->valueAt(row, QStringLiteral("clt_cod")).toString());
    charge_client();
    if (consultation()) return;
    DBGrid3->hide();
    Frame1->show();
    Frment->show();
    focusTo(Txtclt->text().isEmpty() ? static_cast<QWidget*>(Txtclt) : txtdos);
}

void QV_gespose::Txtclt_LostFocus() {
    copyFlags();
    if (modEdit || Txtclt->text().isEmpty()) return;
    Txtclt->setText(six_digits(Txtclt->text()));
    copyFlags();
    if (modAjout) {
        charge_client();
        // A code refused is typed again; a client found lets the focus go on where the
        // operator sent it (Tab goes on in reading order, never back up to "N° Dossier").
        if (Txtclt->text().isEmpty()) focusTo(Txtclt);
    } else if (consultation()) {
        filtre_client();
    }
}

void QV_gespose::txtpat_LostFocus() {
    copyFlags();
    if (modEdit || txtpat->text().isEmpty()) return;
    if (consultation()) filtre_patient();
}

void QV_gespose::charge_client() {
    QString sql = QStringLiteral("select * from strclient where clt_cod = ?");
    QVariantList params = {Txtclt->text()};
    restrictToZone(sql, params);
    db::Recordset rs = Db2.openRecordset(sql + QStringLiteral(" order by rowid"), params);
    if (rs.eof()) {
        Txtclt->clear();
        ui::inform(QStringLiteral("Ce code n'existe pas"));
        copyFlags();
        if (!consultation()) focusTo(Txtclt);
        return;
    }
    if (rs.text("clt_fac") == QLatin1String("N")) {
        ui::inform(QStringLiteral("Ce client n'est pas facturable"));
        return;
    }
    copyFlags();
    if (consultation()) {
        rs.close();
        filtre_client();
        return;
    }
    if (!clientZoneAccepted(rs)) {
        Txtclt->clear();
        focusTo(Txtclt);
        return;
    }
    auto put = [&rs](QLineEdit* box, const char* field) {
        const QVariant v = rs.value(QString::fromLatin1(field));
        if (!v.isNull()) box->setText(v.toString());
    };
    put(txtnom, "clt_nom");
    put(Txtl1, "clt_l1");
    put(Txtl2, "clt_l2");
    put(txtl3, "clt_l3");
    put(txtl4, "clt_l4");
    put(txtl5, "clt_l5");
    txtlivn->setText(txtnom->text());
    txtnclt->setText(Txtclt->text());
    put(Txtliv1, "clt_liv1");
    put(Txtliv2, "clt_liv2");
    put(Txtliv3, "clt_liv3");
    put(Txtliv4, "clt_liv4");
    put(Txtliv5, "clt_liv5");
    put(txtdep, "clt_dep");
    txtnom_aff->setText(txtnom->text());
    txtfam->setText(QStringLiteral("000"));
    put(txtfam, "clt_fam");
    Lbldep->setText(txtdep->text());
    copyFlags();
}

bool QV_gespose::clientZoneAccepted(const db::Recordset& client) {
    QString zone = client.text("clt_zone").trimmed().toUpper();
    if (zone == data::kNoZone) zone.clear();
    if (zone.compare(windowZone_, Qt::CaseInsensitive) == 0) return true;
    // The clinic's consigned units stand in the file of its zone: its confirmation consumes
    // them there, is numbered and kept there, and is invoiced there. A new confirmation has
    // nothing written yet, so the window follows the clinic.
    const QString zoneText = zone.isEmpty() ? QStringLiteral("n'a pas de zone commerciale")
                                            : QStringLiteral("est un client de la zone %1").arg(zone);
    if (!modAjout) {
        // A confirmation already written stays in its files with the units it consumed.
        const QString products = zone.isEmpty()
                                     ? QStringLiteral("mondrel.mdb")
                                     : QFileInfo(data::zone_database_path(Db2, gv().chemin_data, zone)).fileName();
        ui::inform(QStringLiteral("Le client %1 (%2) %3 : ses produits en dépôt sont dans %4, hors des fichiers de cette "
                                  "confirmation ; le client n'est pas changé.")
                       .arg(client.text("clt_cod"), client.text("clt_nom"), zoneText, products));
        return false;
    }
    const bool home = zone.compare(homeZone(), Qt::CaseInsensitive) == 0;
    if (!openDatabases(zone)) return false;
    ensure_invoice_number_field(Db1);
    openAll();
    if (!home && !crossZoneEntry())
        ui::inform(QStringLiteral("Le client %1 (%2) %3 : ses produits en dépôt sont dans %4. Sa confirmation de pose "
                                  "se saisit dans les fichiers %5 : la saisie se fait dans %6 et %4.")
                       .arg(client.text("clt_cod"), client.text("clt_nom"), zoneText,
                            QFileInfo(files_.products).fileName(),
                            zone.isEmpty() ? QStringLiteral("principaux") : QStringLiteral("de la zone ") + zone,
                            QFileInfo(files_.confirmations).fileName()));
    return true;
}

void QV_gespose::liste_distributeurs() {
    Rs3 = Db2.openRecordset(QStringLiteral("select clt_cod, clt_nom, clt_l5 from strclient where clt_fam = '001' "
                                           "order by clt_nom, rowid"));
    DBGrid3d->bind(Rs3);
    DBGrid3d->show();
}

void QV_gespose::DBGrid3d_HeadClick(int column) {
    if (column < 0 || column >= header_client_fields().size()) return;
    openClients(QStringLiteral("select clt_cod, clt_nom, clt_l5 from strclient where clt_fam = '001'"), {},
                header_client_fields().at(column));
    DBGrid3d->bind(Rs3);
}

void QV_gespose::DBGrid3d_DblClick(int row) {
    if (row < 0) return;
    const QString code = DBGrid3d->valueAt(row, QStringLiteral("clt_cod")).toString();
    DBGrid3d->hide();
    db::Recordset rs = Db2.openRecordset(QStringLiteral("select * from strclient where clt_cod = ? order by rowid"), {code});
    if (rs.eof()) {
        Txtclt->clear();
        ui::inform(QStringLiteral("Ce code n'existe pas"));
        return;
    }
    // The clinic stays the depot client; the distributor becomes the invoiced client, none of
    // the clinic's address lines left among its own.
    txtnclt->setText(Txtclt->text());
    Txtclt->setText(code);
    txtnom->setText(rs.text("clt_nom"));
    Txtl1->setText(rs.text("clt_l1"));
    Txtl2->setText(rs.text("clt_l2"));
    txtl3->setText(rs.text("clt_l3"));
    txtl4->setText(rs.text("clt_l4"));
    txtl5->setText(rs.text("clt_l5"));
    txtnom_aff->setText(txtnom->text());
    txtfam->setText(rs.text("clt_fam"));
    Frame4->hide();
}

}  // namespace kv::confirmations
