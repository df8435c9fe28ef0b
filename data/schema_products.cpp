#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

namespace {

// The product file: one row per tracked unit, the same layout in the master database, in the
// template every zone database is copied from, and in the archive. The first 62 fields are
// those every whole-row copy carries, in that order; the others are carried by some databases.
db::TableDef product_table(const QString& suffix) {
    auto idx = [&suffix](const char* name) { return QStringLiteral("idx_strproduit_%1%2").arg(QLatin1String(name), suffix); };
    return {"strproduit",
            {text("imm_art", 8),      text("ref_art", 20),      text("num_cde", 20),
             text("dat_cde", 10),     text("tri_cde", 8),       text("fou_cde", 6),
             text("num_liv", 20),     text("dat_liv", 10),      text("tri_liv", 8),
             text("dat_dlv", 10),     text("tri_dlv", 8),       text("lot_art", 30),
             text("ino_cer", 30),     text("pee_cer", 30),      text("reg_art", 30),
             lng("pie_art"),          text("num_ste", 30),      text("dat_ste", 7),
             text("dat_per", 7),      text("num_dep", 3),       text("clt_dep", 6),
             text("nom_dep", 10),     text("nbl_dep", 10),      text("tes_vte", 1),
             text("num_vte", 10),     text("dat_vte", 10),      text("tri_vte", 8),
             text("clt_vte", 6),      text("ref_vte", 10),      dbl("pro_pac"),
             dbl("pro_vte"),          text("pro_li1", 50),      text("pro_tip", 20),
             text("pro_nho", 30),     text("pro_typ", 1),       text("pro_tar", 1),
             text("reg_pat", 30),     text("reg_clt", 50),      text("reg_dat", 10),
             text("fab_con", 1),      text("fab_cau", 3),       text("fou_imm", 20),
             text("fou_ref", 30),     text("pro_ann", 2),       text("nof_art", 30),
             text("dat_cre", 8),      text("mot_pas", 10),      text("pro_mon", 3),
             text("pro_lpp", 20),     text("ind_ste", 20),      text("fam_dep", 3),
             text("num_conf", 30),    text("imm_sam", 3),       text("fou_sam", 3),
             text("ann_sam", 10),     text("etat_chrono", 2, false), text("etat_num", 2, false),
             text("fac_datl", 10),    text("fac_datl_tri", 8),  text("fac_datlp", 10),
             text("fac_datlp_tri", 8), text("num_cde_clt", 6),
             // Carried by some databases only; whole-row copies leave them out.
             text("stk_anc_cod", 10), text("pro_ean", 13),      text("pro_ang", 50),
             text("dat_sel", 10),     text("dat_rel", 10),      text("tva_art", 1)},
            // imm_art also serves the next-number search: left(imm_art,4) = prefix is asked as the
            // range prefix0000..prefix9999.
            // A registration number names one unit in the whole company: the key is unique in
            // every product database (the archive keeps the units it took over as they were).
            {{idx("imm"), {"imm_art"}, false},
             {idx("key"), {"pro_ann", "imm_art"}, suffix.isEmpty()},
             {idx("line"), {"num_vte", "fou_sam"}, false},
             {idx("stock"), {"tes_vte", "ref_art", "num_dep"}, false},
             {idx("apart"), {"tes_vte", "num_vte"}, false},
             {idx("lot"), {"ref_art", "lot_art"}, false},
             {idx("client"), {"clt_dep"}, false},
             // The searches and lists by the supplier's number and reference.
             {idx("fou_imm"), {"fou_imm"}, false},
             {idx("fou_ref"), {"fou_ref", "fou_imm"}, false},
             // The single criteria of the product selection: lot, depot, patient (the beginning
             // of the name, asked as a range), supplier's delivery note and expiry limit; the
             // client documents' numbers are served by "apart".
             {idx("lotno"), {"lot_art"}, false},
             {idx("depot"), {"num_dep"}, false},
             {idx("patient"), {"reg_pat"}, false},
             {idx("bl"), {"num_liv"}, false},
             {idx("per"), {"dat_per"}, false},
             // The period of the supplier delivery index, read in every product file.
             {idx("liv"), {"tri_liv"}, false}}};
}

}  // namespace

void declare_products(SchemaRegistry& r) {
    r.table("mondrel.mdb", Location::DataFolder, product_table(QString()));
    r.table("produit_zone.mdb", Location::UserFolder, product_table(QString()));
    r.table("historic.mdb", Location::DataFolder, product_table(QStringLiteral("_hist")));
    // The conformity history of the units: one row per decision on a unit.
    r.table("mondrel.mdb", Location::DataFolder,
            {"strconform",
             {text("conf_ann", 2), text("conf_imm", 8), text("conf_li1", 50), text("conf_typ", 1),
              text("conf_lib", 20), text("conf_cau", 3), text("conf_lca", 30),
              text("conf_date", 10), text("conf_dat", 8)},
             {{"idx_strconform_key", {"conf_ann", "conf_imm"}, false}}});
}

}  // namespace kv::data
