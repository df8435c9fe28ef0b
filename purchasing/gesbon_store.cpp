// The return note's writes: number and header, units returned, lines given back.
#include "purchasing/gesbon_store.h"

#include "platform/ui/dates.h"
#include "platform/ui/numbers.h"

#include <QRegularExpression>

namespace kv::purchasing {

namespace {

constexpr int kGesbonLastLine = 999;

QString gesbon_three(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

int gesbon_highest_line(const db::Database& d, const QString& no, const QString& aa) {
    const QVariant v = d.scalar(QStringLiteral("select max(fac_lg) from strcdel where fac_no = ? and fac_aa = ?"), {no, aa});
    return v.isNull() ? -1 : v.toString().toInt();
}

double gesbon_rate(const db::Database& d, const QString& schema, const QString& vatCode, const QString& code,
                   const QString& date) {
    if (vatCode != QStringLiteral("N")) return 0;
    const QVariant r =
        d.scalar(QStringLiteral("select par1_tx from %1.strparfac where par1_cde = ? order by rowid").arg(schema), {code});
    if (r.isValid() && !r.isNull()) return r.toDouble();
    return date.right(4).toInt() >= 2014 ? 20 : 19.6;
}

void gesbon_give_back(const db::Database& d, const QString& m, const QString& no, const QString& aa, const QString& lg,
                      const QString& imm, const QString& ref) {
    if (!imm.isEmpty()) {
        db::Recordset prior = d.openRecordset(
            QStringLiteral("select * from strbonetat where eta_no = ? and eta_aa = ? and eta_lg = ? and imm_art = ? order by rowid"),
            {no, aa, lg, imm});
        if (!prior.eof()) {
            // Back to the depot and the last movement it had before the return.
            d.execute(QStringLiteral("update %1.strproduit set tes_vte = 'N', num_dep = ?, num_vte = ?, dat_vte = ?, "
                                     "tri_vte = ?, clt_vte = ?, ref_vte = ?, reg_pat = ?, reg_clt = ?, reg_dat = ? "
                                     "where imm_art = ? and pro_ann = ? and tes_vte = 'O' and num_dep = 'XXX'").arg(m),
                      {prior.value(QStringLiteral("num_dep")), prior.value(QStringLiteral("num_vte")),
                       prior.value(QStringLiteral("dat_vte")), prior.value(QStringLiteral("tri_vte")),
                       prior.value(QStringLiteral("clt_vte")), prior.value(QStringLiteral("ref_vte")),
                       prior.value(QStringLiteral("reg_pat")), prior.value(QStringLiteral("reg_clt")),
                       prior.value(QStringLiteral("reg_dat")), imm, prior.value(QStringLiteral("pro_ann"))});
        } else {
            d.execute(QStringLiteral("update %1.strproduit set tes_vte = 'N', num_dep = '001', ref_vte = 'annul BR', "
                                     "num_vte = '', dat_vte = '', clt_vte = '', reg_pat = '', reg_clt = '', reg_dat = '', "
                                     "tri_vte = '' where imm_art = ? and tes_vte = 'O' and num_dep = 'XXX'").arg(m),
                      {imm});
        }
        d.execute(QStringLiteral("delete from strbonetat where eta_no = ? and eta_aa = ? and eta_lg = ? and imm_art = ?"),
                  {no, aa, lg, imm});
    }
    if (!ref.isEmpty() && ref != QStringLiteral("TX"))
        d.execute(QStringLiteral("update %1.strarticle set art_stk = coalesce(art_stk, 0) + 1 where art_ref = ? "
                                 "and art_aig in ('K', 'O')").arg(m),
                  {ref});
}

void gesbon_insert_line(const db::Database& d, const QVariantMap& f) {
    QStringList cols, marks;
    QVariantList values;
    for (auto it = f.begin(); it != f.end(); ++it) {
        cols << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    d.execute(QStringLiteral("insert into strcdel (%1) values (%2)").arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
              values);
}

}  // namespace

QString next_return_number(const db::Database& bonfou) {
    const QVariant v = bonfou.scalar(QStringLiteral("select max(cast(fac_no as integer)) from strcdee"));
    const qlonglong n = v.isNull() ? 0 : v.toLongLong();
    return QStringLiteral("%1").arg(n + 1, 6, 10, QLatin1Char('0'));
}

QString create_return_note(const db::Database& bonfou, const ReturnHeader& h) {
    return db::in_transaction(bonfou, [&] {
        const QString no = next_return_number(bonfou);
        bonfou.execute(QStringLiteral("insert into strcdee (fac_aa, fac_no, fac_datf, fac_lg, fac_clt, fac_nom, fac_l1, fac_l2, "
                                      "fac_l3, fac_l4, fac_l5, fac_refc, fac_rep, fac_exp, fac_mon, fac_eur, tri_datf, fac_blv, "
                                      "fac_cpt, fac_ht, fac_exo, fac_port) values (?, ?, ?, 'ENT', ?, ?, ?, ?, ?, ?, ?, ?, 'BON', "
                                      "?, ?, ?, ?, '000000', 'N', 0, 0, 0)"),
                       {h.date.right(4), no, h.date, h.supplier, h.name, h.l1, h.l2, h.l3, h.l4, h.l5, h.reference,
                        h.vatCode, h.currency, h.rate, ui::date_sort_key(h.date)});
        return no;
    });
}

ReturnCommit commit_return_text(const db::Database& bonfou, const ReturnRequest& r, const QString& text) {
    ReturnCommit out;
    db::in_transaction(bonfou, [&] {
        int base = gesbon_highest_line(bonfou, r.note, r.year);
        if (base < 0) {
            bonfou.execute(QStringLiteral("insert into strcdel (fac_aa, fac_no, fac_lg) values (?, ?, '000')"), {r.year, r.note});
            base = 0;
        }
        const int lg = base == 0 ? 1 : base + 3;
        if (lg > kGesbonLastLine) {
            out.message = QStringLiteral("Document plein - ligne non crée");
            return;
        }
        gesbon_insert_line(bonfou, {{"fac_aa", r.year}, {"fac_no", r.note}, {"fac_lg", gesbon_three(lg)}, {"fac_imm", ""},
                                    {"fac_ref", "TX"}, {"fac_li1", text.left(40)}, {"fac_li2", ""}, {"fac_qte", 0},
                                    {"fac_pa", 0}, {"fac_px", 0}, {"fac_remx", 0}, {"fac_pv", 0}, {"fac_ht", 0},
                                    {"fac_tva", "0"}, {"fac_clt", r.supplier}, {"fac_ttc", 0}, {"fac_nbl", "000000"},
                                    {"fac_cpt", ""}, {"fac_fimm", ""}});
        out.lines << gesbon_three(lg);
        out.ok = true;
    });
    return out;
}

ReturnCommit commit_return_units(const db::Database& bonfou, const QString& mondrelPath, const ReturnRequest& r) {
    ReturnCommit out;
    if (r.quantity < 1) {
        out.ok = true;
        return out;
    }
    db::Attached m(bonfou, mondrelPath, QStringLiteral("kv_bon_m"));
    const QString M = m.name();
    db::in_transaction(bonfou, [&] {
        QString sql = QStringLiteral("select p.rowid as kv_row, p.* from %1.strproduit p where p.ref_art = ? and p.tes_vte = 'N' "
                                     "and p.num_dep = ? and p.lot_art = ? and p.fou_cde = ? and coalesce(p.num_ste, '') = ?")
                          .arg(M);
        QVariantList params = {r.reference, r.depot, r.lot, r.supplier, r.sterilNumber};
        if (!r.deliveryNote.isEmpty()) {
            sql += QStringLiteral(" and p.num_liv = ?");
            params << r.deliveryNote;
        }
        sql += QStringLiteral(" order by p.num_liv, p.imm_art limit ?");
        params << r.quantity;
        db::Recordset units = bonfou.openRecordset(sql, params);
        if (units.eof()) {
            out.message = QStringLiteral("Aucun produit à retourner pour la référence %1, lot %2, dépôt %3, fournisseur %4")
                              .arg(r.reference, r.lot, r.depot, r.supplier);
            return;
        }
        db::Recordset art = bonfou.openRecordset(
            QStringLiteral("select * from %1.strarticle where art_ref = ? order by rowid").arg(M), {r.reference});
        const bool hasArticle = !art.eof();
        const QString aig = hasArticle ? art.text(QStringLiteral("art_aig")) : QString();
        const bool marks = aig == QStringLiteral("O") || aig == QStringLiteral("K");
        QString tva = r.vatCode == QStringLiteral("O") ? QStringLiteral("0") : QStringLiteral("2");
        if (hasArticle && r.vatCode != QStringLiteral("O")) tva = art.text(QStringLiteral("art_tva"));
        QString tip;
        if (hasArticle) {
            const QString cat = art.text(QStringLiteral("art_cat"));
            if (cat == QStringLiteral("T")) tip = art.text(QStringLiteral("art_tip"));
            else if (cat == QStringLiteral("L")) tip = art.text(QStringLiteral("art_lpp"));
            else {
                db::Recordset lpp = bonfou.openRecordset(
                    QStringLiteral("select lpp_1, lpp_2, lpp_3 from %1.strartlpp where lpp_ref = ? order by rowid").arg(M),
                    {r.reference});
                if (lpp.eof()) tip = QStringLiteral("MULTI");
                else
                    for (int i = 0; i < 3; ++i) tip += lpp.value(i).toString();
            }
        }
        const QString li2 = hasArticle ? art.text(QStringLiteral("art_li2")) : QString();
        const bool noPiece = hasArticle && art.text(QStringLiteral("art_gpie")) == QStringLiteral("N");
        art.close();
        const double rate = gesbon_rate(bonfou, M, r.vatCode, tva, r.date);

        int lg = gesbon_highest_line(bonfou, r.note, r.year);
        if (lg < 0) {
            bonfou.execute(QStringLiteral("insert into strcdel (fac_aa, fac_no, fac_lg) values (?, ?, '000')"), {r.year, r.note});
            lg = 0;
        }
        const int step = r.quantity == 1 ? 3 : 1;
        QString lastNote = QStringLiteral("000000");
        bool first = true;
        for (; !units.eof(); units.moveNext()) {
            const QString noteNo = units.text(QStringLiteral("num_liv"));
            const bool heading = !noteNo.isEmpty() && noteNo != lastNote;
            const int next = lg == 0 ? 1 : lg + (first ? step : 1);
            if (next + (heading ? 1 : 0) > kGesbonLastLine) {
                out.message = QStringLiteral("Document plein - ligne non crée");
                break;
            }
            lg = next;
            first = false;
            if (heading) {
                lastNote = noteNo;
                gesbon_insert_line(bonfou,
                                   {{"fac_aa", r.year}, {"fac_no", r.note}, {"fac_lg", gesbon_three(lg)}, {"fac_imm", ""},
                                    {"fac_ref", "TX"},
                                    {"fac_li1", (QStringLiteral("Bon Livraison: ") + noteNo + QStringLiteral(" du ") +
                                                 units.text(QStringLiteral("dat_liv"))).left(40)},
                                    {"fac_li2", ""}, {"fac_qte", 0}, {"fac_pa", 0}, {"fac_px", 0}, {"fac_remx", 0},
                                    {"fac_pv", 0}, {"fac_ht", 0}, {"fac_tva", "0"}, {"fac_clt", r.supplier},
                                    {"fac_ttc", 0}, {"fac_nbl", lastNote.left(10)}, {"fac_cpt", ""}, {"fac_fimm", ""}});
                out.lines << gesbon_three(lg);
                ++lg;
            }
            // The unit is taken only if it is still in stock now.
            const qint64 row = units.value(QStringLiteral("kv_row")).toLongLong();
            const QString imm = units.text(QStringLiteral("imm_art"));
            if (marks) {
                bonfou.execute(QStringLiteral("insert into strbonetat (eta_no, eta_aa, eta_lg, imm_art, pro_ann, num_dep, num_vte, "
                                              "dat_vte, tri_vte, clt_vte, ref_vte, reg_pat, reg_clt, reg_dat) select ?, ?, ?, "
                                              "imm_art, pro_ann, num_dep, num_vte, dat_vte, tri_vte, clt_vte, ref_vte, reg_pat, "
                                              "reg_clt, reg_dat from %1.strproduit where rowid = ?").arg(M),
                               {r.note, r.year, gesbon_three(lg), row});
                const int changed = bonfou.execute(
                    QStringLiteral("update %1.strproduit set tes_vte = 'O', num_dep = 'XXX', num_vte = ?, dat_vte = ?, tri_vte = ?, "
                                   "clt_vte = ?, ref_vte = 'retour frn', reg_pat = '', reg_clt = '', reg_dat = '' "
                                   "where rowid = ? and tes_vte = 'N'").arg(M),
                    {r.note, r.date, ui::date_sort_key(r.date), r.supplier, row});
                if (changed != 1) throw db::DbError(0, QStringLiteral("L'immatriculation %1 n'est plus en stock").arg(imm));
            }
            const QString type = units.text(QStringLiteral("pro_typ"));
            QString id1, id2, pvt;
            if (type == QStringLiteral("G")) {
                id1 = units.text(QStringLiteral("ino_cer"));
                id2 = units.text(QStringLiteral("pee_cer"));
                pvt = units.text(QStringLiteral("reg_art"));
            } else if (type == QStringLiteral("N")) {
                const QString lot = units.text(QStringLiteral("lot_art"));
                id1 = lot.left(10);
                if (lot.size() > 10) id2 = lot.mid(10);
            } else if (type == QStringLiteral("F")) {
                id1 = units.text(QStringLiteral("reg_art"));
                id2 = noPiece ? QString() : units.text(QStringLiteral("pie_art"));
            }
            const double pa = units.number(QStringLiteral("pro_pac"));
            const double pv = ui::round_money(pa);
            const double ht = ui::round_money(pv);
            const double ttc = r.vatCode == QStringLiteral("N") ? ui::round_money(ht + ht * rate / 100) : ht;
            gesbon_insert_line(bonfou, {{"fac_aa", r.year}, {"fac_no", r.note}, {"fac_lg", gesbon_three(lg)},
                                        {"fac_imm", imm}, {"fac_ref", r.reference},
                                        {"fac_li1", units.text(QStringLiteral("pro_li1")).left(40)}, {"fac_li2", li2},
                                        {"fac_id1", id1}, {"fac_id2", id2}, {"fac_pvt", pvt}, {"fac_typ", type},
                                        {"fac_ste", units.text(QStringLiteral("num_ste")).left(20)},
                                        {"fac_dst", units.text(QStringLiteral("dat_ste"))},
                                        {"fac_dpr", units.text(QStringLiteral("dat_per"))}, {"fac_qte", 1},
                                        {"fac_pa", pa}, {"fac_px", pa}, {"fac_remx", 0}, {"fac_pv", pv},
                                        {"fac_ht", ht}, {"fac_tva", tva}, {"fac_clt", r.supplier},
                                        {"fac_nho", units.text(QStringLiteral("pro_nho")).left(15)},
                                        {"fac_tip", tip.left(21)}, {"fac_dep", "001"}, {"fac_tar", "H"},
                                        {"fac_ttc", ttc}, {"fac_nbl", lastNote.left(10)}, {"fac_cpt", ""},
                                        {"fac_fref", r.supplierRef}});
            out.lines << gesbon_three(lg);
            ++out.returned;
        }
        if (marks && out.returned > 0)
            bonfou.execute(QStringLiteral("update %1.strarticle set art_stk = coalesce(art_stk, 0) - ? where art_ref = ?").arg(M),
                           {out.returned, r.reference});
        out.ok = out.returned > 0;
    });
    return out;
}

std::optional<QString> delete_return_note(const db::Database& bonfou, const QString& mondrelPath, const QString& no,
                                          const QString& aa) {
    db::Attached m(bonfou, mondrelPath, QStringLiteral("kv_bon_m"));
    return db::in_transaction(bonfou, [&]() -> std::optional<QString> {
        const QVariant cpt = bonfou.scalar(
            QStringLiteral("select fac_cpt from strcdee where fac_no = ? and fac_aa = ? order by fac_lg, rowid"), {no, aa});
        if (cpt.toString() == QStringLiteral("T")) return QStringLiteral("cde fourn transférée !!! impossible");
        bonfou.execute(QStringLiteral("delete from strcdee where fac_no = ? and fac_aa = ?"), {no, aa});
        db::Recordset lines = bonfou.openRecordset(
            QStringLiteral("select fac_lg, fac_imm, fac_ref from strcdel where fac_no = ? and fac_aa = ? order by fac_lg, rowid"),
            {no, aa});
        for (; !lines.eof(); lines.moveNext())
            gesbon_give_back(bonfou, m.name(), no, aa, lines.value(0).toString(), lines.value(1).toString(),
                             lines.value(2).toString());
        lines.close();
        bonfou.execute(QStringLiteral("delete from strcdel where fac_no = ? and fac_aa = ?"), {no, aa});
        return std::nullopt;
    });
}

void delete_return_line(const db::Database& bonfou, const QString& mondrelPath, const QString& no, const QString& aa,
                        const QString& lg, const QString& imm) {
    db::Attached m(bonfou, mondrelPath, QStringLiteral("kv_bon_m"));
    db::in_transaction(bonfou, [&] {
        db::Recordset row = bonfou.openRecordset(
            QStringLiteral("select rowid, fac_ref from strcdel where fac_no = ? and fac_aa = ? and fac_lg = ? "
                           "and coalesce(fac_imm, '') = ? order by rowid"),
            {no, aa, lg, imm});
        if (row.eof()) return;
        const qint64 id = row.value(0).toLongLong();
        const QString ref = row.value(1).toString();
        row.close();
        bonfou.execute(QStringLiteral("delete from strcdel where rowid = ?"), {id});
        gesbon_give_back(bonfou, m.name(), no, aa, lg, imm, ref);
    });
}

}  // namespace kv::purchasing
