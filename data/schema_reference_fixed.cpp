// Tables of the company database that the reference windows keep or that come with it:
// reimbursement codes, payment modes, and the fixed tables that many windows read (VAT and
// accounting codes, currencies, cross discounts, client special prices, TIPS codes).
#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

void declare_fixed_tables(SchemaRegistry& r) {
    const auto master = [&r](db::TableDef def) { r.table(QStringLiteral("mondrel.mdb"), Location::DataFolder, std::move(def)); };

    // lpp_201905 is not declared: the 2019 tariff integration adds it, and copies the tariffs
    // into it, when the table lacks it.
    master({"strlpp",
            {text("lpp_code", 7), text("lpp_lib", 80), dbl("lpp_ttc"), text("lpp_ancien", 7),
             text("lpp_tips", 20), dbl("lpp_201512")},
            {{"idx_strlpp_code", {"lpp_code"}, false}}});

    // A, B and C are whole numbers to their readers; stored as doubles so that nothing typed
    // is lost. Empty counts as 0.
    master({"strparrgt",
            {text("cde_rglt", 2), text("lib_rglt", 50), dbl("A"), dbl("B"), dbl("C")},
            {{"idx_strparrgt_code", {"cde_rglt"}, false}}});

    master({"strparfac", {text("par1_cde", 1), dbl("par1_tx"), text("par1_cpt", 9)}, {}});
    master({"strmonnaie", {text("mon_cle", 3), text("mon_lib", 30), dbl("mon_euro")}, {}});
    master({"strparrem", {text("rem_clt", 1), text("rem_art", 1), dbl("rem_rem")}, {}});
    master({"strtarifclt", {text("tar_clt", 6), text("tar_ref", 13), dbl("tar_pvt")}, {}});
    master({"strtariffam", {text("tar_clt", 6), text("tar_fam", 3), dbl("tar_pvt")}, {}});
    master({"strpartips", {text("cod_tips", 20), text("lib_tips", 80), dbl("ttc_tips")}, {}});
}

}  // namespace kv::data
