#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

// The client file of the master database: 42 fields in the order the card writes them.
// Every field is text except the remarks; clt_zone refuses the empty text, as the schema
// upgrade creates it in older databases.
void declare_clients(SchemaRegistry& r) {
    r.table("mondrel.mdb", Location::DataFolder,
            {"strclient",
             {text("clt_cod", 6),   text("clt_nom", 30),  text("clt_resp", 30),
              text("clt_nic", 20),  text("clt_l1", 25),   text("clt_l2", 25),
              text("clt_l3", 25),   text("clt_l4", 25),   text("clt_l5", 30),
              text("clt_fax1", 15), text("clt_tel1", 15), text("clt_fax2", 15),
              text("clt_tel2", 15), text("clt_mail", 30), text("clt_fac1", 25),
              text("clt_fac2", 25), text("clt_fac3", 25), text("clt_fac4", 25),
              text("clt_fac5", 30), text("clt_liv1", 25), text("clt_liv2", 25),
              text("clt_liv3", 25), text("clt_liv4", 30), text("clt_liv5", 30),
              text("clt_bque", 5),  text("clt_guic", 5),  text("clt_ncpt", 11),
              text("clt_rib", 2),   text("clt_dom", 25),  text("clt_rgt", 2),
              text("clt_exp", 1),   text("clt_fam", 3),   text("clt_dep", 3),
              text("clt_rep", 3),   text("clt_rem", 1),   text("clt_rbl", 1),
              text("clt_edtr", 1),  text("clt_cpt", 6),   memo("clt_memo"),
              text("clt_ccmx", 15), text("clt_fac", 1),   text("clt_zone", 3, false)},
             {{"idx_strclient_cod", {"clt_cod"}, true},
              {"idx_strclient_nom", {"clt_nom"}, false},
              {"idx_strclient_dep", {"clt_dep"}, false}}});
}

}  // namespace kv::data
