// Equipment reservations of the company's "reservation.mdb": the reservation, its surgical
// interventions, its equipment lines and the planning rows exported to the planning tool; and
// the reception window's work table of each user's "resa/tri_resa.mdb".
#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

// Field order in each table follows the order of the list and of the push_back calls, so moving a
// loop moves its columns. Reservation numbers are 8 wide in resa_no, int_resa_num and
// mat_resa_num; change the three together. The declarations set no link between the tables, so
// writers must keep the numbers matching.
void declare_reservation(SchemaRegistry& r) {
    const QString file = QStringLiteral("reservation.mdb");
    std::vector<db::FieldDef> resa = {
        text("resa_no", 8), text("resa_num_clt", 6), text("resa_nom_clt", 50), text("resa_nom_emetteur", 50),
        text("resa_date", 10), text("resa_date_tri", 8), text("resa_liv_date", 10), text("resa_liv_date_tri", 8),
        text("resa_liv_heure", 5), text("resa_liv_lieu_num", 6), text("resa_liv_lieu_nom", 50)};
    // Adds resa_liv_lieu_ad1 to resa_liv_lieu_ad5, right after the name of the delivery place.
    for (int i = 1; i <= 5; ++i) resa.push_back(text(QStringLiteral("resa_liv_lieu_ad%1").arg(i), 50));
    for (const auto& f : {text("resa_retour_date", 10), text("resa_retour_date_tri", 8),
                          text("resa_retour_lieu_nom", 50)})
        resa.push_back(f);
    for (int i = 1; i <= 5; ++i) resa.push_back(text(QStringLiteral("resa_retour_lieu_ad%1").arg(i), 50));
    resa.push_back(text("resa_frs_dispo", 1));
    resa.push_back(text("resa_mat_ref", 50));
    // The number is the key: two workstations can never store one number twice.
    r.table(file, Location::DataFolder,
            {"strresa", resa, {{"idx_strresa_no", {"resa_no"}, true}}});

    // The same chirurgien is held twice, as a 3-character code and as a 50-character name; nothing
    // here keeps the two in step.
    std::vector<db::FieldDef> inter = {text("int_resa_num", 8),         text("int_resa_lig", 3),
                                       text("int_resa_date", 10),       text("int_resa_date_tri", 8),
                                       text("int_resa_chirurgien", 3), text("int_resa_chirurgien_nom", 50)};
    for (int i = 1; i <= 5; ++i) inter.push_back(text(QStringLiteral("int_resa_mat%1").arg(i), 3));
    inter.push_back(text("int_ok_planning", 1));
    // Each loop adds one kind in full: int_acc_pret1 to 5, then int_acc_dat1 to 5, then
    // int_ver_dat1 to 5. The columns are not grouped by number.
    for (int i = 1; i <= 5; ++i) inter.push_back(text(QStringLiteral("int_acc_pret%1").arg(i), 30));
    for (int i = 1; i <= 5; ++i) inter.push_back(text(QStringLiteral("int_acc_dat%1").arg(i), 30));
    for (int i = 1; i <= 5; ++i) inter.push_back(text(QStringLiteral("int_ver_dat%1").arg(i), 30));
    // The pair is unique, not the line alone: line "001" may exist under two reservations, but
    // only once under each. The date index is not unique, since several interventions can fall on
    // one day.
    r.table(file, Location::DataFolder,
            {"strintervention",
             inter,
             {{"idx_strintervention_lig", {"int_resa_num", "int_resa_lig"}, true},
              {"idx_strintervention_planning", {"int_resa_date_tri"}, false}}});

    r.table(file, Location::DataFolder,
            {"strmateriel",
             {text("mat_resa_num", 8), text("mat_resa_lig", 3), text("mat_resa_ref", 20), memo("mat_resa_lib"),
              text("mat_frs_cod", 6), text("mat_frs_nom", 50), text("mat_frs_dispo", 1), memo("mat_memo")},
             {{"idx_strmateriel_lig", {"mat_resa_num", "mat_resa_lig"}, true}}});

    // With no key, the table accepts the same planning row twice; avoiding duplicates is left to
    // whoever writes it.
    r.table(file, Location::DataFolder,
            {"strplanning",
             {text("pla_date_debut", 10), text("pla_heure_debut", 5), text("pla_date_fin", 10),
              text("pla_heure_fin", 5), text("pla_lieu_int", 6), text("pla_mat_ref", 30), memo("pla_memo"),
              text("pla_resa_lig", 10), text("pla_chirurgien", 50), text("pla_planning", 10)},
             {}});

    // The widths match strintervention (3 for mat_num, 30 for mat_acc, dat_acc and dat_verif), so
    // its values fit uncut.
    r.table(QStringLiteral("resa/tri_resa.mdb"), Location::UserFolder,
            {"strtri",
             {text("mat_num", 3), text("mat_acc", 30), text("dat_acc", 30), text("acc_imp", 5),
              text("dat_verif", 30), text("ver_imp", 5)},
             {}});
}

}  // namespace kv::data
