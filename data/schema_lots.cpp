#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

// The lot follow-up of manufactured articles: one row per step of a sub-lot. An older
// database holds the reference and the step state and gains the other twelve fields at the
// upgrade, appended after them; a new installation gets the same column order, so that both
// kinds of database look alike.
void declare_lots(SchemaRegistry& r) {
    r.table("mondrel.mdb", Location::DataFolder,
            {"strsuivilot",
             {text("suivi_ref", 13), text("suivi_etat", 10, false),
              text("suivi_lot", 20, false), text("suivi_etat_dep", 3, false),
              text("suivi_etat_arr", 3, false), text("suivi_date", 10, false),
              text("suivi_date_tri", 8, false), dbl("suivi_qte"), text("suivi_user", 3, false),
              text("suivi_derog", 15), text("suivi_chrono", 2), text("suivi_num", 2),
              text("suivi_chrono_init", 2), text("suivi_num_init", 2)},
             {// The logical key: reference, lot, sub-lot, step.
              {"idx_strsuivilot_key", {"suivi_ref", "suivi_lot", "suivi_chrono", "suivi_num"}, false},
              // The list reads the current steps only.
              {"idx_strsuivilot_etat", {"suivi_etat", "suivi_ref", "suivi_lot"}, false}}});
}

}  // namespace kv::data
