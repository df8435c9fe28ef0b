#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

// The article catalogue and the tables that hang on an article reference.
void declare_articles(SchemaRegistry& r) {
    // One row per article reference. The base fields first, in the order of the card, then
    // the fields that an older database gains from the schema upgrade, in the order in which
    // the upgrade appends them (so both kinds of database have the same column order).
    r.table("mondrel.mdb", Location::DataFolder,
            {"strarticle",
             {text("art_ref", 13), text("art_rfou", 13),
              text("art_cpt", 9), text("art_cpte", 9), text("art_cpta", 9), text("art_cpts", 9),
              text("art_cptm", 9),
              text("art_li1", 40), text("art_li2", 40),
              text("art_typ", 1), text("art_hom", 1), text("art_ste", 1), text("art_nho", 15),
              text("art_fam", 3), text("art_sfam", 3), text("art_fou", 6), text("art_tip", 21),
              text("art_lpp", 7), text("art_tva", 1),
              dbl("art_pv1"), dbl("art_ttc"), dbl("art_res"), text("art_tar", 1), text("art_rem", 1),
              dbl("art_pam"), dbl("art_dpa"), dbl("art_stk"), dbl("art_min"), dbl("art_cdec"),
              dbl("art_cdef"), text("art_aig", 1), text("art_crp", 0), memo("art_memo"),
              text("art_cat", 1),
              dbl("art_pv1_201603"), dbl("art_ttc_201603"), dbl("art_pv1_201701"),  // earlier reimbursement tariffs
              // Fields the card does not write.
              text("art_ang", 0), text("art_ori", 1), text("art_anc", 1), text("art_ean", 0),
              text("art_gpie", 1), text("art_pays", 0),
              // Added by the schema upgrade of older databases.
              text("art_refeq", 13), text("art_typste", 1, false), text("art_li3", 40),
              text("art_li1a", 40), text("art_li2a", 40), text("art_li3a", 40), text("art_fab", 3),
              text("art_datexpce", 10), text("art_noce", 5), text("art_distri", 6),
              text("art_creation", 3), text("art_dat_creation", 8), text("art_maj", 3),
              text("art_dat_maj", 8),
              // Availability for sale and for purchase ("O"/"N"), written by the article data
              // maintenance tool; added by the schema upgrade.
              text("art_dispo_vte", 1), text("art_dispo_ach", 1)},
             {{"idx_strarticle_ref", {"art_ref"}, true}}});

    // Up to five LPP codes of a multi-LPP article; "" marks an empty slot.
    r.table("mondrel.mdb", Location::DataFolder,
            {"strartlpp",
             {text("lpp_ref", 13), text("lpp_1", 7), text("lpp_2", 7), text("lpp_3", 7),
              text("lpp_4", 7), text("lpp_5", 7)},
             {{"idx_strartlpp_ref", {"lpp_ref"}, false}}});

    // Materials of a manufactured reference (codes of the coded list "J").
    r.table("mondrel.mdb", Location::DataFolder,
            {"strmateriaux",
             {text("mat_ref", 13, false), text("mat_code", 3), text("mat_lib", 30)},
             {{"idx_strmateriaux_ref", {"mat_ref"}, false}}});

    // Regulatory data of a manufactured reference, one row per reference.
    r.table("mondrel.mdb", Location::DataFolder,
            {"strfabrique",
             {text("fab_art", 13, false), text("fab_gmdn", 5), text("fab_datansm", 10),
              text("fab_datarret", 10), text("fab_mmper", 2), memo("fab_memospec", false),
              memo("fab_memocarto", false), memo("fab_memoexi", false),
              text("fab_refcdc", 20, false), text("fab_refcontrat", 20, false),
              text("fab_datce", 10), text("fab_datexpce", 10), text("fab_noce", 5),
              text("fab_vente", 1), text("fab_achat", 1), text("fab_cdm", 3)},
             {{"idx_strfabrique_art", {"fab_art"}, false}}});

    // Purchase price quoted by each supplier for an article (one row per quote; the company
    // that buys in two currencies may hold one row per currency). `top_maj` is the mark a
    // price tool writes.
    r.table("fouach.mdb", Location::DataFolder,
            {"strfouach",
             {text("fouach_ref", 13), text("fouach_fou", 6), text("fouach_nom", 30),
              text("fouach_code", 20), dbl("fouach_pa"), text("fouach_mon", 3), dbl("fouach_taux"),
              dbl("fouach_pv"), text("fouach_fam", 3), text("top_maj", 1)},
             {{"idx_strfouach_ref", {"fouach_ref", "fouach_fou"}, false}}});
}

}  // namespace kv::data
