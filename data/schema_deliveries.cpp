// Tables of the supplier deliveries: the register of the supplier delivery notes awaiting the
// accounting transfer ("cptfou.mdb") and the stock movements of the articles not followed unit
// by unit. The work copy of unit rows through which a delivery file passes is declared with the
// product selection (schema_selection.cpp).
#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

void declare_return_states(SchemaRegistry& r);

void declare_deliveries(SchemaRegistry& r) {
    // One row per supplier delivery note registered; rows are only added.
    r.table(QStringLiteral("cptfou.mdb"), Location::DataFolder,
            {"strbonliv",
             {text("liv_num", 20), text("liv_dat", 10), text("liv_fou", 6), text("liv_trs", 1),
              text("liv_lib", 30)},
             {{"idx_strbonliv_num", {"liv_num"}, false}}});

    // Movements of the articles not followed unit by unit: entries, exits and inventories.
    r.table(QStringLiteral("mondrel.mdb"), Location::DataFolder,
            {"strmvtstk",
             {text("ref_stk", 13), text("eta_stk", 1), dbl("qte_stk"), dbl("pri_stk"), text("com_stk", 30),
              memo("memo_stk"), text("dat_stk", 10), text("tri_stk", 8)},
             {{"idx_strmvtstk_tri", {"tri_stk", "ref_stk"}, false}}});

    declare_return_states(r);
}

}  // namespace kv::data

namespace kv::data {

void declare_return_states(SchemaRegistry& r) {
    // What a unit held before a return note took it: where it was and its last movement, so
    // that giving the line back puts it back as it was.
    r.table(QStringLiteral("bonfou.mdb"), Location::DataFolder,
            {"strbonetat",
             {text("eta_no", 8), text("eta_aa", 4), text("eta_lg", 3), text("imm_art", 8), text("pro_ann", 2),
              text("num_dep", 3), text("num_vte", 10), text("dat_vte", 10), text("tri_vte", 8), text("clt_vte", 6),
              text("ref_vte", 10), text("reg_pat", 30), text("reg_clt", 50), text("reg_dat", 10)},
             {{"idx_strbonetat_line", {"eta_no", "eta_aa", "eta_lg"}, false}}});
}

}  // namespace kv::data
