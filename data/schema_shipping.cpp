#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

// The shipping records of the transfer and delivery notes, written by the edition when a note
// is first printed and dated by the shipping follow-up when the note is taken in charge; and
// the user's work table that the shipping control (and the traceability view) rebuilds at
// each run.
void declare_shipping(SchemaRegistry& r) {
    // Numbers are six digits, but a counter may pass 999999: the number field keeps room.
    // The name and the town are sized as the document header holds them.
    r.table("expedition.mdb", Location::DataFolder,
            {"strexpedition",
             {text("exp_type", 2), text("exp_numero", 10), text("exp_client", 6),
              text("exp_nom", 50), text("exp_l5", 50), text("exp_date_fac", 10),
              text("exp_date_fac_tri", 8), text("exp_date_charge", 10),
              text("exp_date_charge_tri", 8), text("exp_date_exp", 10),
              text("exp_date_exp_tri", 8), text("exp_zone", 3), text("exp_abr", 3)},
             {// One record per note, found by its type and number.
              {"idx_strexpedition_key", {"exp_type", "exp_numero"}, false},
              // The list is ordered by the document date.
              {"idx_strexpedition_datefac", {"exp_date_fac_tri"}, false}}});

    // Twelve text fields; each writer empties the table first. The control writes the note
    // number, the client code, the client name cut in two halves of ten characters and the
    // two dates of the shipping record; the traceability view writes a unit's documents (the
    // reference of a placed unit names its confirmation and patient).
    r.table("tri.mdb", Location::UserFolder,
            {"tracadoc",
             {text("num_bt", 10), text("num_cde", 20), text("num_liv", 20), text("dat_liv", 10),
              text("dat_cde", 10), text("dat_vte", 10), text("tri_cde", 8), text("tri_liv", 8),
              text("num_bl", 10), text("num_fa", 10), text("tri_vte", 8), text("ref_vte", 40)},
             {{"idx_tracadoc_bt", {"num_bt"}, false}}});

    // The delivery addresses of one site's delivery notes, five lines per note number. Its rows
    // come from outside the system; no window writes them. The file lies in the company data
    // folder unless a second company's folder is set.
    r.table("blent.mdb", Location::DataFolder,
            {"strbl",
             {text("bl_cod", 10), text("bl_l1", 50), text("bl_l2", 50), text("bl_l3", 50),
              text("bl_l4", 50), text("bl_l5", 50)},
             {{"idx_strbl_cod", {"bl_cod"}, false}}});
}

}  // namespace kv::data
