// Tables that the pricing of document lines reads beyond the fixed tables of the company
// database: the client price grids of "grille.mdb", and the work table in which each user's
// "tri.mdb" gathers the units of a tracked article group by group.
#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

void declare_pricing(SchemaRegistry& r) {
    // One row of a client's price grid: for the whole range (family "ZZZ", reference "GAMME"),
    // for a family ("GAMME"), for references by their beginning and end (reference name
    // "Références multiples"), or for one reference. A row gives a discount rate or a unit
    // price; the one it does not give is left without value.
    r.table(QStringLiteral("grille.mdb"), Location::DataFolder,
            {"strgrille",
             {text("grille_client_cod", 6), text("grille_client_nom", 30), text("grille_fam_cod", 3),
              text("grille_fam_nom", 30), text("grille_ref_cod", 20), text("grille_ref_fin", 20),
              text("grille_ref_nom", 50), dbl("grille_taux"), dbl("grille_montant")},
             {{"idx_strgrille_client", {"grille_client_cod", "grille_fam_cod"}, false}}});

    // Groups of identical units of one article (lot, sterilisation value, state, depot) with
    // the units still available and those chosen; emptied and rebuilt by each listing. The
    // lot follow-up and other windows of the same user rebuild it with their own contents; the
    // purchase statistics keep a supplier in num_tri and an average price with two decimals in
    // sel_tri, which the other windows use for a count.
    r.table(QStringLiteral("tri.mdb"), Location::UserFolder,
            {"cumul",
             {text("ref_tri", 20), text("lot_tri", 30), text("ste_tri", 30), text("tes_tri", 1),
              lng("qte_tri"), dbl("sel_tri"), text("dep_tri", 3), text("lib_tri", 50),
              text("per_tri", 10), text("num_tri", 10), text("doc_tri", 10)},
             {}});
}

}  // namespace kv::data
