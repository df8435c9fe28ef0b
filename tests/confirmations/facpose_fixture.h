#pragma once
// Placement confirmations ready to invoice: the clinic company of the confirmation tests with
// prices of the reimbursement tariffs, a payment mode, a VAT code, a client grid, the invoice
// counter, and confirmations whose lines have placed their units.
#include "confirmations/QV_docpose.h"
#include "confirmations/QV_facpose.h"
#include "confirmations/facpose_rules.h"
#include "data/settings.h"
#include "tests/confirmations/pose_fixture.h"

namespace kv::test::pose {

using confirmations::QV_facpose;

class FacposeCompany : public PoseCompany {
protected:
    void SetUp() override {
        PoseCompany::SetUp();
        vente = inst->open(QStringLiteral("vente.mdb"));
        conf = confirmations();
        // Prices excluding VAT (H) for IMP100, including VAT (T) for IMP200; earlier tariffs.
        mondrel.execute("update strarticle set art_tar = 'H', art_pv1 = 100, art_ttc = 120, art_tva = '1', "
                        "art_cat = 'L', art_lpp = 'LPP100', art_hom = 'O', art_nho = 'CE0123', art_typ = 'F', "
                        "art_fam = 'HAN', art_rem = 'A', art_pv1_201603 = 90, art_pv1_201701 = 95, "
                        "art_li2 = 'TITANE' where art_ref = 'IMP100'");
        mondrel.execute("update strarticle set art_tar = 'T', art_pv1 = 10, art_ttc = 12, art_tva = '1', "
                        "art_cat = 'T', art_tip = 'TIPS200', art_hom = 'N', art_typ = 'N', art_fam = 'VIS', "
                        "art_rem = 'B' where art_ref = 'IMP200'");
        mondrel.execute("insert into strparfac (par1_cde, par1_tx) values ('1', 20)");
        mondrel.execute("insert into strparrgt (cde_rglt, lib_rglt, A, B, C) values ('30', '30 JOURS FIN DE MOIS', 1, 1, 0)");
        mondrel.execute("update strclient set clt_rgt = '30', clt_exp = 'M', clt_rep = 'R01', clt_rem = 'C' "
                        "where clt_cod = '000100'");
        addClient("000120", "CLINIQUE DES ALPES", "121", "000", "002", "O");
        mondrel.execute("update strclient set clt_exp = 'I', clt_fac1 = 'SERVICE COMPTABLE', clt_fac5 = '38000 GRENOBLE' "
                        "where clt_cod = '000120'");
        // A cross discount of the client class C on the articles of class A.
        mondrel.execute("insert into strparrem (rem_clt, rem_art, rem_rem) values ('C', 'A', 10)");
        // The clinic 000120 has a grid price on the family VIS.
        db::Database grille = inst->open(QStringLiteral("grille.mdb"));
        grille.execute("insert into strgrille (grille_client_cod, grille_fam_cod, grille_ref_cod, grille_ref_nom, "
                       "grille_taux, grille_montant) values ('000120', 'VIS', 'GAMME', 'VIS', NULL, 9)");
        addUnits(mondrel, "26010010", "IMP200", "LOTVIS123456", "2027/11", "121", 4);
        invoiceCounter("2026", "000041");
    }

    void invoiceCounter(const QString& year, const QString& last, const QString& file = "numerotation_fac.mdb") {
        db::Database c = inst->open(file);
        if (c.execute("update strnumero set doc_num = ? where doc_typ = 'FAC' and doc_aa = ?", {last, year}) == 0)
            c.execute("insert into strnumero (doc_typ, doc_aa, doc_num) values ('FAC', ?, ?)", {year, last});
    }
    QString counterValue(const QString& year = "2026") {
        return inst->open("numerotation_fac.mdb")
            .scalar("select doc_num from strnumero where doc_typ = 'FAC' and doc_aa = ?", {year})
            .toString();
    }

    // A confirmation saved as the entry does: its header, its placeholder, its lines, each line
    // having placed its quantity of the clinic's units (from the first unit given on).
    struct Line {
        QString lg, ref, lot, firstUnit;
        int qte;
    };
    void addConfirmation(const db::Database& c, const db::Database& products, const QString& aa, const QString& no,
                         const QString& client, const QString& date, const std::vector<Line>& lines,
                         const QString& pat = QStringLiteral("DUPONT JEAN")) {
        c.execute("insert into strcdee (fac_aa, fac_no, fac_lg, fac_clt, fac_nom, fac_dat, fac_int, fac_pat, fac_dos, "
                  "fac_chr, fac_lvn, fac_lv5, fac_cpt) values (?, ?, 'ENT', ?, 'NOM ' || ?, ?, '14/03/2026', ?, "
                  "'DOS-' || ?, '005', 'BLOC DU PARC', '69000 LYON', 'N')",
                  {aa, no, client, client, date, pat, no});
        c.execute("insert into strcdel (fac_aa, fac_no, fac_lg) values (?, ?, '000')", {aa, no});
        for (const Line& l : lines) {
            c.execute("insert into strcdel (fac_aa, fac_no, fac_lg, fac_ref, fac_li1, fac_lot, fac_fou, fac_rnv, fac_qte) "
                      "values (?, ?, ?, ?, 'LIGNE', ?, '000001', 'O', ?)",
                      {aa, no, l.lg, l.ref, l.lot, l.qte});
            if (l.ref == QLatin1String("TX")) continue;
            for (int i = 0; i < l.qte; ++i)
                products.execute("update strproduit set tes_vte = 'L', nbl_dep = ?, imm_sam = ?, dat_vte = ?, "
                                 "ann_sam = ?, fou_cde = '000001' where imm_art = ?",
                                 {no, l.lg, date, confirmations::placement_mark(aa, no),
                                  QString::number(l.firstUnit.toLongLong() + i).rightJustified(8, '0')});
        }
    }

    // The confirmation print window, opened from the menu (mode "RED", a range typed) or for the
    // confirmation handed over (mode "EDT": the year and numbers of the context).
    confirmations::QV_docpose* openPrint(const QString& mode) {
        gv().typ_doc = mode;
        auto* w = new confirmations::QV_docpose;
        windows.push_back(w);
        w->show();
        settle();
        return w;
    }

    QV_facpose* openInvoicing() {
        auto* w = new QV_facpose;
        windows.push_back(w);
        w->show();
        settle();
        return w;
    }

    // The operator invoices the confirmations of a day at an invoice date.
    void invoiceDay(QV_facpose* w, const QString& day, const QString& invoiceDate) {
        type_into(w, "mskdatcon", day);
        click(w, "cmdvalide");
        type_into(w, "Mskdatfac", invoiceDate);
        click(w, "cmdvalfac");
        settle();
    }

    QString header(const QString& no, const char* field) const {
        return vente.scalar(QStringLiteral("select %1 from strface where fac_no = ? and fac_lg = 'ENT'").arg(field), {no})
            .toString();
    }
    QVariant line(const QString& no, const QString& lg, const char* field) const {
        return vente.scalar(QStringLiteral("select %1 from strfacl where fac_no = ? and fac_lg = ?").arg(field), {no, lg});
    }
    QString confField(const QString& aa, const QString& no, const char* field) const {
        return conf.scalar(QStringLiteral("select %1 from strcdee where fac_aa = ? and fac_no = ?").arg(field), {aa, no})
            .toString();
    }

    db::Database vente, conf;
};

}  // namespace kv::test::pose
