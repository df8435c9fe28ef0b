// The order record of the purchasing side: one header table and one line table, with the
// same columns in every database that holds them (supplier orders and supplier return notes),
// and the proposals of supplier orders in the user's work database.
#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

namespace {

db::TableDef order_headers() {
    return {"strcdee",
            {text("fac_no", 8), text("fac_aa", 4), text("fac_lg", 3), text("fac_clt", 6),
             text("fac_nom", 30), text("fac_l1", 25), text("fac_l2", 25), text("fac_l3", 25),
             text("fac_l4", 25), text("fac_l5", 30), text("fac_refc", 30), text("fac_datf", 10),
             text("tri_datf", 8), text("fac_datc", 10), text("fac_pat", 25), text("fac_rep", 3),
             text("fac_mon", 3), dbl("fac_eur"), text("fac_clm", 4), text("fac_exp", 1),
             text("fac_blv", 8), text("fac_cpt", 1), text("fac_rglt", 2), text("fac_ech", 10),
             dbl("fac_rem"), dbl("fac_esc"), dbl("fac_acpt"), dbl("fac_port"), dbl("fac_exo"),
             text("fac_fco", 1), dbl("fac_ht"), dbl("fac_tv1"), dbl("fac_tv2"), dbl("fac_tv3"),
             dbl("fac_tvp"), dbl("fac_mes"), dbl("fac_ttc"), text("fac_btr", 20),
             text("fac_trs", 20), text("fac_chr", 3),
             // Columns that only the placement confirmations fill.
             text("fac_dat", 10), text("fac_dem", 30), text("fac_hre", 10), text("fac_dep", 3),
             text("fac_dos", 20), text("fac_int", 10), text("fac_liv", 10), text("fac_nclt", 6),
             text("fac_lvn", 30), text("fac_lv1", 25), text("fac_lv2", 25), text("fac_lv3", 25),
             text("fac_lv4", 25), text("fac_lv5", 30), text("fac_hor", 50), text("fac_text1", 50),
             text("fac_text2", 50), text("numero_fac", 6), text("x_nofac", 6),
             text("x_anc_nofac", 6),
             // Depot column of the return notes' list.
             text("fac_depa", 3)},
            {{"idx_strcdee_doc", {"fac_no", "fac_aa"}, false}}};
}

db::TableDef order_lines() {
    return {"strcdel",
            {text("fac_no", 8), text("fac_aa", 4), text("fac_lg", 3), text("fac_ref", 13),
             text("fac_li1", 40), text("fac_li2", 40), text("fac_imm", 8), dbl("fac_qte"),
             dbl("fac_qliv"), dbl("fac_qrel"), dbl("fac_px"), dbl("fac_remx"), dbl("fac_pv"),
             dbl("fac_ht"), dbl("fac_ttc"), text("fac_tva", 1), dbl("fac_pa"), text("fac_clt", 6),
             text("fac_imp", 6), text("fac_fref", 13), text("fac_nho", 15), text("fac_tip", 21),
             text("fac_dep", 3), text("fac_tar", 1), text("fac_nbl", 10), text("fac_id1", 30),
             text("fac_id2", 30), text("fac_pvt", 30), text("fac_typ", 1), text("fac_ste", 20),
             text("fac_dst", 7), text("fac_dpr", 7), text("fac_cpt", 1), text("fac_fimm", 8),
             // Columns that only the placement confirmations fill.
             text("fac_lot", 30), text("fac_fou", 6), text("fac_nfou", 40), text("fac_rnv", 1),
             text("fac_cde", 20), text("fac_fac", 6), text("x_nofac", 6), text("x_anc_nofac", 6)},
            {{"idx_strcdel_line", {"fac_no", "fac_aa", "fac_lg"}, false}}};
}

}  // namespace

void declare_purchasing(SchemaRegistry& r) {
    for (const char* file : {"cdefou.mdb", "bonfou.mdb"}) {
        r.table(QString::fromLatin1(file), Location::DataFolder, order_headers());
        r.table(QString::fromLatin1(file), Location::DataFolder, order_lines());
    }
    // Supplier-order proposals left by the replenishment of a placement confirmation.
    r.table("tri.mdb", Location::UserFolder,
            {"cdefrs",
             {text("frs_confirm", 6), text("frs_fourn", 6), text("frs_ref", 13), dbl("frs_qte")},
             {}});
}

}  // namespace kv::data
