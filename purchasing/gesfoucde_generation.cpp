// Supplier orders generated one per supplier, from the open lines of a client order or from
// the proposals of a placement confirmation: the window prepares each header, the operator
// validates it, and the window writes the supplier's lines through its own handlers, closes
// the order and goes on with the next supplier; at the end it marks the source and opens the
// print window on the range of the generated orders.
#include "purchasing/QV_gesfoucde.h"

#include "platform/ui/dateedit.h"
#include "platform/ui/messages.h"
#include "data/entries_in_progress.h"
#include "data/loaded_card.h"
#include "shell/QV_variable.h"

#include <QLineEdit>
#include <QTimer>
#include <utility>

namespace kv::purchasing {

void QV_gesfoucde::selectSource() {
    if (!gv().num_orig.isEmpty()) {
        if (!hasClientOrders_) throw db::DbError(db::err::FileNotFound, QStringLiteral("commande.mdb : commandes clients introuvables"));
        // The supplier of a line is the one written on it, or for a line written before lines
        // carried it, the supplier of its article (kv_ste).
        Rs4 = Db1.openRecordset(
            QStringLiteral("select l.rowid as kv_row, l.*, coalesce(nullif(trim(l.fac_ste), ''), (select a.art_fou from "
                           "m.strarticle a where a.art_ref = l.fac_ref order by a.rowid limit 1), '') as kv_ste "
                           "from c.strfacl l where l.fac_no = ? and l.fac_lg <> '000' and l.fac_ref <> 'TX' and "
                           "l.fac_cpt = 'N' order by kv_ste, l.fac_lg, l.rowid"),
            {gv().num_orig});
    } else {
        rs20 = Db5.openRecordset(QStringLiteral("select rowid as kv_row, * from cdefrs order by frs_fourn, rowid"));
    }
}

bool QV_gesfoucde::sourceLeft() const {
    return !gv().num_orig.isEmpty() ? Rs4.isOpen() && Rs4.recordCount() > 0 : rs20.isOpen() && rs20.recordCount() > 0;
}

void QV_gesfoucde::startGeneration() {
    GlobalContext& g = gv();
    g.num_deb = QStringLiteral("000000");
    g.num_fin = QStringLiteral("000000");
    selectSource();
    if (!g.num_orig.isEmpty()) {
        if (!sourceLeft()) {
            ui::inform(QStringLiteral("Aucune commande à générer"));
            // The request is done with: a later opening is not a generation again.
            g.num_orig.clear();
            return;
        }
        Rs4.moveFirst();
        cmdajout_Click();
        return;
    }
    if (!sourceLeft()) {
        g.cre_auto.clear();
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    rs20.moveFirst();
    cmdajout_Click();
}

void QV_gesfoucde::prepare_entete_auto() {
    show();
    Mskdatf->setText(xdatjour);
    Mskdatf_LostFocus();
    QString supplier;
    if (!gv().num_orig.isEmpty()) {
        supplier = Rs4.text(QStringLiteral("kv_ste"));
    } else {
        txtrefc->setText(QStringLiteral("Confirmation ") + rs20.text(QStringLiteral("frs_confirm")));
        supplier = rs20.text(QStringLiteral("frs_fourn"));
    }
    Txtclt->setText(supplier);
    Txtclt_LostFocus();
}

void QV_gesfoucde::genere_depuis_commande() {
    const QString number = txtno->text();
    markedRows_.clear();
    while (!Rs4.eof()) {
        if (Rs4.text(QStringLiteral("kv_ste")) != Txtclt->text()) break;
        Cmdajoutlig_Click();
        txtref->setText(Rs4.text(QStringLiteral("fac_ref")));
        txtref_LostFocus();
        txtli1->setText(Rs4.text(QStringLiteral("fac_li1")).left(txtli1->maxLength()));
        txtqte->setText(money_text(read_number(Rs4.text(QStringLiteral("fac_qte")))));
        showGeneratedPrice();
        // The client order line is marked ordered in the transaction of the line it gave, only
        // while it is still to order: a line another desk ordered since is not ordered twice.
        const QVariant row = Rs4.value(QStringLiteral("kv_row"));
        sourceMark_ = [this, row](const db::Database& d) {
            if (d.execute(QStringLiteral("update c.strfacl set fac_cpt = 'T' where rowid = ? and fac_cpt = 'N'"), {row}) == 0)
                throw data::CardChanged(data::LoadedCard::State::Changed, sourceTakenText());
        };
        lineWritten_ = false;
        try {
            cmdValidlig_Click();
        } catch (const data::CardChanged& refused) {
            // Nothing of this order stays: its lines, their quantities on order, the marks of
            // the client-order lines it took, its header and its number.
            sourceMark_ = nullptr;
            const std::vector<qint64> marked = std::exchange(markedRows_, {});
            deleteShownOrder(true, [&] {
                for (qint64 r : marked)
                    Db1.execute(QStringLiteral("update c.strfacl set fac_cpt = 'N' where rowid = ? and fac_cpt = 'T'"), {r});
            });
            refuseGeneration(refused.text());
            return;
        }
        sourceMark_ = nullptr;
        if (lineWritten_) markedRows_.push_back(row.toLongLong());
        Rs4.moveNext();
    }
    markedRows_.clear();
    closeGeneratedOrder(number);
    selectSource();
    if (sourceLeft()) {
        Rs4.moveFirst();
        cmdajout_Click();
        return;
    }
    endGeneration();
}

void QV_gesfoucde::genere_depuis_propositions() {
    const QString number = txtno->text();
    while (!rs20.eof()) {
        if (rs20.text(QStringLiteral("frs_fourn")) != Txtclt->text()) break;
        Cmdajoutlig_Click();
        txtref->setText(rs20.text(QStringLiteral("frs_ref")));
        txtref_LostFocus();
        txtqte->setText(money_text(read_number(rs20.text(QStringLiteral("frs_qte")))));
        showGeneratedPrice();
        // The proposal goes in the transaction of the line it gave.
        const QVariant row = rs20.value(QStringLiteral("kv_row"));
        sourceMark_ = [row](const db::Database& d) {
            d.execute(QStringLiteral("delete from t.cdefrs where rowid = ?"), {row});
        };
        cmdValidlig_Click();
        sourceMark_ = nullptr;
        rs20.moveNext();
    }
    closeGeneratedOrder(number);
    selectSource();
    if (sourceLeft()) {
        rs20.moveFirst();
        cmdajout_Click();
        return;
    }
    endGeneration();
}

std::vector<qint64> QV_gesfoucde::generatedFrom() const {
    std::vector<qint64> rows;
    if (!Rs4.isOpen() || Rs4.eof() || Rs4.bof()) return rows;
    const int row = Rs4.fieldIndex(QStringLiteral("kv_row"));
    const int supplier = Rs4.fieldIndex(QStringLiteral("kv_ste"));
    const QString shown = Rs4.text(QStringLiteral("kv_ste"));
    for (int i = Rs4.absolutePosition(), n = Rs4.recordCount(); i >= 0 && i < n; ++i) {
        if (Rs4.deletedAt(i) || Rs4.valueAt(i, supplier).toString() != shown) break;
        rows.push_back(Rs4.valueAt(i, row).toLongLong());
    }
    return rows;
}

void QV_gesfoucde::checkGenerationSource(const std::vector<qint64>& rows) const {
    const QString order = gv().num_orig;
    int open = 0;
    for (qint64 r : rows)
        open += Db1.scalar(QStringLiteral("select count(*) from c.strfacl where rowid = ? and fac_no = ? and fac_cpt = 'N'"),
                           {r, order})
                    .toInt();
    if (open < static_cast<int>(rows.size())) throw data::CardChanged(data::LoadedCard::State::Changed, sourceTakenText());
}

QString QV_gesfoucde::sourceTakenText() const {
    const QString order = gv().num_orig;
    const QString notWritten = QStringLiteral("la commande fournisseur n'est pas enregistrée.");
    if (!Db1.scalar(QStringLiteral("select 1 from c.strface where fac_no = ? limit 1"), {order}).isValid())
        return QStringLiteral("La commande client %1 a été supprimée sur un autre poste depuis sa lecture : %2")
            .arg(order, notWritten);
    // The orders generated from it elsewhere, and the desk that still types one.
    QStringList by;
    for (db::Recordset rs = Db1.openRecordset(QStringLiteral("select distinct fac_no from strcdee where fac_blv = ? and "
                                                             "fac_lg = 'ENT' and fac_no <> ? order by fac_no"),
                                              {order, header_.number});
         !rs.eof(); rs.moveNext()) {
        const QString number = rs.text(QStringLiteral("fac_no"));
        QString one = QStringLiteral("commande fournisseur ") + number;
        if (!gv().chemin_app.isEmpty())
            if (const auto held = data::entry_held_elsewhere(gv().chemin_app, {data::entry_kinds::supplierOrder, number}))
                one += QStringLiteral(", en cours de saisie sur le poste ") + data::entry_place(*held);
        by << one;
    }
    return QStringLiteral("Les lignes de la commande client %1 ont été commandées sur un autre poste depuis leur lecture%2 : %3")
        .arg(order, by.isEmpty() ? QString() : QStringLiteral(" (") + by.join(QStringLiteral(" ; ")) + QLatin1Char(')'),
             notWritten);
}

void QV_gesfoucde::refuseGeneration(const QString& text) {
    ui::inform(text);
    GlobalContext& g = gv();
    const bool sourceGone =
        !Db1.scalar(QStringLiteral("select 1 from c.strface where fac_no = ? limit 1"), {g.num_orig}).isValid();
    if (!sourceGone) {
        // What the other desk left to order is generated still.
        selectSource();
        if (sourceLeft()) {
            Rs4.moveFirst();
            cmdajout_Click();
            return;
        }
    }
    // The orders generated before it stand, and are printed; with none, the request ends here.
    if (g.num_deb != QLatin1String("000000")) {
        endGeneration();
        return;
    }
    g.num_orig.clear();
}

// The price and discount that the reference's lookup proposed, shown with two decimals, and
// the net price they give.
void QV_gesfoucde::showGeneratedPrice() {
    const double price = read_number(Txtpx->text());
    Txtpx->setText(money_text(price));
    const double discount = read_number(Txtremx->text());
    Txtremx->setText(money_text(discount));
    Txtpv->setText(money_text(discount != 0 ? net_price(price, discount) : price));
}

void QV_gesfoucde::closeGeneratedOrder(const QString& number) {
    orderRemoved_ = false;
    Cmdquitlig_Click();
    // An order removed for want of lines has no footer (no other order's is written) and
    // stays out of the print range.
    if (orderRemoved_) return;
    GlobalContext& g = gv();
    if (g.num_deb == QLatin1String("000000")) g.num_deb = number;
    else g.num_fin = number;
    Cmdvalpied_Click();
}

void QV_gesfoucde::endGeneration() {
    GlobalContext& g = gv();
    if (!g.num_orig.isEmpty()) {
        const QVariant header = Db4.scalar(
            QStringLiteral("select rowid from strface where fac_no = ? order by rowid limit 1"), {g.num_orig});
        if (header.isValid())
            Db4.execute(QStringLiteral("update strface set fac_cpt = 'T' where rowid = ?"), {header});
        g.num_orig.clear();
    } else {
        g.cre_auto.clear();
    }
    g.mode_edt = QStringLiteral("RED");
    g.typ_doc = QStringLiteral("CDE");
    if (g.num_fin == QLatin1String("000000")) g.num_fin = g.num_deb;
    if (open_print) open_print();
}

}  // namespace kv::purchasing
