// The clinic's units of a line: the groups of the depot listed for the pick, the pick of a
// group (or of the row that opens the stock entry), and the line save that consumes the
// line's quantity of units of the group.
#include "confirmations/QV_gespose.h"

#include "data/client_units.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace kv::confirmations {

// txtnclt wins when it holds more than spaces, otherwise Txtclt is taken. Both come back trimmed,
// and lineDepot(), lineUnits() and the save go through here, so they all work for the same client.
QString QV_gespose::lineClient() const {
    return txtnclt->text().trimmed().isEmpty() ? Txtclt->text().trimmed() : txtnclt->text().trimmed();
}

// Takes clt_dep from the client's first row by rowid. An unknown client or a null depot falls back
// to the depot on screen; an empty but non-null clt_dep is returned as it is.
QString QV_gespose::lineDepot() const {
    const QVariant depot = Db2.scalar(
        QStringLiteral("select clt_dep from strclient where clt_cod = ? order by rowid limit 1"), {lineClient()});
    return depot.isValid() && !depot.isNull() ? depot.toString() : txtdep->text();
}

// The same filter feeds the listing in cumule_depot() and the consumption in enregistre_ligne().
// If the two differed, a group could offer units that save_line() would then not find.
data::UnitFilter QV_gespose::lineUnits() const {
    return data::client_units_filter(Db2, lineClient(), {txtdep->text()});
}

void QV_gespose::cumule_depot() {
    const GlobalContext& g = gv();
    const std::vector<DepotGroup> groups =
        depot_groups(Db5, txtref->text(), txtdep->text(), g.cod_ste, g.nom_ste, lineUnits());
    write_depot_groups(Db3, groups, txtdep->text(), g.cod_ste);
    if (groups.empty()) ui::inform(QStringLiteral("aucun produit pour cette sélection"));
    // The grid reads the groups back from the work table, not from the vector:
    // write_depot_groups() may have added the "SAISIE STOCK" row, so the grid can have a row even
    // when no group was found.
    Rs11 = Db3.openRecordset(depot_groups_query(g.cod_ste));
    DBGrid11->bind(Rs11);
    if (Rs11.recordCount() > 0) {
        DBGrid11->setCurrentRecord(0);
        DBGrid11->show();
    } else {
        // Reached when not even the stock entry row was written, which is the case of company "ZK"
        // with no unit.
        txtqte_max->setText(QStringLiteral("0"));
        txtqte->setText(QStringLiteral("0"));
    }
}

void QV_gespose::DBGrid11_DblClick(int row) {
    if (row < 0) return;
    // This row is no group of units: it is caught before its quantity of 0 and its lot "000" reach
    // the boxes.
    if (DBGrid11->valueAt(row, QStringLiteral("ref_tri")).toString() == QLatin1String("SAISIE STOCK")) {
        DBGrid11->hide();
        openStockEntry();
        return;
    }
    txtqte_max->setText(DBGrid11->valueAt(row, QStringLiteral("qte_tri")).toString());
    txtste->setText(DBGrid11->valueAt(row, QStringLiteral("ste_tri")).toString());
    txtlot->setText(DBGrid11->valueAt(row, QStringLiteral("lot_tri")).toString());
    // Groups are split by document for "ZK" alone; elsewhere doc_tri is a constant "000000" that
    // save_line() does not look at.
    if (gv().cod_ste == QLatin1String("ZK")) txtdoc->setText(DBGrid11->valueAt(row, QStringLiteral("doc_tri")).toString());
    DBGrid11->hide();
}

void QV_gespose::enregistre_ligne() {
    if (!entryWindow()) return;
    const GlobalContext& g = gv();
    // Numbers go up by three: "000" gives 1, then "001" gives 4 and "004" gives 7. The box takes
    // the bare number, while the row takes it padded, "004".
    const int lg = txtlg->text() == QLatin1String("000") ? 1 : leading_number(txtlg->text()) + 3;
    txtlg->setText(QString::number(lg));
    PoseLine line;
    // A line keeps the year of its confirmation's header, whatever the date on screen.
    line.aa = txtaa->text();
    line.no = txtno->text();
    line.lg = three_digits(lg);
    line.ref = txtref->text();
    line.li1 = txtli1->text();
    line.lot = txtlot->text();
    line.fou = txtfou->text();
    line.nfou = txtnfou->text();
    line.rnv = txtrnv->text();
    line.cde = order_reference(txtabr->text(), Mskdat->text(), txtno->text());
    line.qte = leading_number(txtqte->text());
    UnitGroup group;
    group.depot = txtdep->text();
    group.key = txtste->text();
    group.document = txtdoc->text();
    group.date = Mskdat->text();
    group.client = lineClient();
    group.owned = lineUnits();
    const LineSave r = save_line(files_.confirmations, files_.products, line, group, g.cod_ste, g.nom_ste);
    // The units created for a line saved are its own now; those of a line abandoned go with it.
    if (r.status == LineSave::Status::Saved) createdUnits_.clear();
    if (r.status == LineSave::Status::Moved)
        ui::inform(moved_confirmation_text(line.no, QStringLiteral("La ligne n'est pas enregistrée.")));
    else if (r.status == LineSave::Status::Invoiced)
        ui::inform(invoiced_confirmation_text(line.no, r.invoice, QStringLiteral("La ligne n'est pas enregistrée.")));
    else if (r.status == LineSave::Status::NoUnit)
        ui::inform(QStringLiteral("Il n'y a plus de produits pour cette référence en dépot - traitement de cette ligne "
                                  "abandonnée"));
    else if (r.status == LineSave::Status::TooFew)
        ui::inform(QStringLiteral("vous n'avez plus que ") + QString::number(r.found) +
                   QStringLiteral(" produits identiques (ref+lot+stérilisation+n° Doc) dans ce dépot- traitement de "
                                  "cette ligne abandonnée"));
}

}  // namespace kv::confirmations
