// Delivery and transfer notes made from the units reserved for a pending client order or a
// placement confirmation: the new note is started, then each line is proposed in turn from
// the units still reserved, for the operator to complete and confirm.
#include "documents/QV_facges.h"
#include "documents/facges_header_rules.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace kv::documents {

// Counts units by runs: a row joins the last group only when article, lot and key all match it, so
// the result depends on the query's order. Within one lot and key, rows A, A, B give A with 2 and
// B with 1; an article that returns after another one starts a new group. No reserved unit gives
// an empty vector.
std::vector<ReservedGroup> reserved_groups(const db::Database& mondrel, const QString& number,
                                           bool byExpiry) {
    // A column name cannot be a bound parameter, so it is put into the text, from these two
    // literals only; the number stays bound.
    const QString key = byExpiry ? QStringLiteral("dat_per") : QStringLiteral("num_ste");
    db::Recordset rs = mondrel.openRecordset(
        QStringLiteral("select ref_art, lot_art, %1 as grp_key from strproduit "
                       "where tes_vte = 'A' and num_vte = ? order by lot_art, %1, rowid")
            .arg(key),
        {number});
    std::vector<ReservedGroup> out;
    for (; !rs.eof(); rs.moveNext()) {
        const QString ref = rs.text(QStringLiteral("ref_art"));
        const QString lot = rs.text(QStringLiteral("lot_art"));
        const QString k = rs.text(QStringLiteral("grp_key"));
        if (!out.empty() && out.back().ref == ref && out.back().lot == lot && out.back().key == k) {
            ++out.back().count;
        } else {
            out.push_back({lot, k, ref, 1});
        }
    }
    return out;
}

int reserved_count(const db::Database& mondrel, const QString& reference, const QString& number) {
    return mondrel
        .scalar(QStringLiteral("select count(*) from strproduit where ref_art = ? and "
                               "tes_vte = 'A' and num_vte = ?"),
                {reference, number})
        .toInt();
}

// When Rs7 is closed or at its end, x_cde_clt keeps the value it already had.
void QV_facges::prepare_bt_pose() {
    if (Rs7.isOpen() && !Rs7.eof()) x_cde_clt = Rs7.text(QStringLiteral("num_vte"));
    nouveau_document();
}

void QV_facges::prepare_bl_commande() {
    if (Rs7.isOpen() && !Rs7.eof()) x_cde_clt = Rs7.text(QStringLiteral("num_vte"));
    Data19.set(Db6,
               QStringLiteral("select * from strfacl where fac_no = ? and fac_ral > 0 "
                              "order by fac_no, fac_lg"),
               {x_cde_clt});
    Data19.refresh();
    rs19 = Data19.recordset;
    // An unknown order and one with nothing left to deliver both give an empty set here, and no
    // note is started.
    if (!rs19.eof()) {
        rs19.moveFirst();
        // Set before nouveau_document, so the client is already in the global context when the
        // note starts.
        gv().clt_orig = rs19.text(QStringLiteral("fac_clt"));
        nouveau_document();
        return;
    }
    ui::inform(QStringLiteral("Problème.. La commande N° : ") + x_cde_clt +
               QStringLiteral(" n'existe pas ou n'est plus en attente"));
}

// Proposes one order line per call. The return skips moveNext, so rs19 stays on the proposed line;
// a later call from there counts its units again and moves on once none is reserved.
void QV_facges::lit_reserves_ligne() {
    if (!rs19.isOpen()) return;
    for (; !rs19.eof(); rs19.moveNext()) {
        const QString reference = rs19.text(QStringLiteral("fac_ref"));
        Data7.set(Db1,
                  QStringLiteral("select * from strproduit where ref_art = ? and tes_vte = 'A' "
                                 "and num_vte = ? order by lot_art, %1, rowid")
                      .arg(gv().nom_ste == QLatin1String("TAMBRIX") ? QStringLiteral("dat_per")
                                                                     : QStringLiteral("num_ste")),
                  {reference, x_cde_clt});
        Data7.refresh();
        Rs7 = Data7.recordset;
        const int count = reserved_count(Db1, reference, x_cde_clt);
        if (count > 0) {
            const double remaining = rs19.number(QStringLiteral("fac_ral"));
            // The smaller of the two: 5 units reserved with 3 left to deliver propose 3, 2
            // reserved with 3 left propose 2.
            x_cde_qte = count > remaining ? remaining : count;
            x_cde_rem = rs19.number(QStringLiteral("fac_remx"));
            x_ref = reference;
            if (cmdajout_l_Click) cmdajout_l_Click();
            return;
        }
    }
}

// One byExpiry value serves both queries, so the units in Rs7 and the groups follow the same
// order. The groups are read in full before the first line entry opens.
void QV_facges::lit_reserves_cde() {
    const bool byExpiry = gv().nom_ste == QLatin1String("TAMBRIX");
    Data7.set(Db1,
              QStringLiteral("select * from strproduit where tes_vte = 'A' and num_vte = ? "
                             "order by lot_art, %1, rowid")
                  .arg(byExpiry ? QStringLiteral("dat_per") : QStringLiteral("num_ste")),
              {x_cde_clt});
    Data7.refresh();
    Rs7 = Data7.recordset;
    // Each group opens the line entry in turn, each opening replacing the one before: the
    // line left open is the last group's.
    for (const ReservedGroup& grp : reserved_groups(Db1, x_cde_clt, byExpiry)) {
        x_lot = grp.lot;
        // Holds the expiry date instead of num_ste when byExpiry is set.
        x_ste = grp.key;
        x_ref = grp.ref;
        x_cde_qte = grp.count;
        Option1_[0]->setChecked(true);
        if (cmdajout_l_Click) cmdajout_l_Click();
    }
}

}  // namespace kv::documents
