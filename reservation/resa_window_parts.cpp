/*
 * Gives the reservation windows their grid columns, turns a clicked column into the field to sort
 * on, and copies the session's company, user and zone into a page context for the prints.
 */
#include "reservation/resa_window_parts.h"

#include "shell/QV_variable.h"

namespace kv::reservation {

const std::vector<ui::DataGrid::Column>& list_columns() {
    static const std::vector<ui::DataGrid::Column> c = {
        {"resa_no", "N° Résa"},           {"resa_num_clt", "Code"},        {"resa_nom_clt", "Nom de l'émetteur"},
        {"resa_frs_dispo", "dispo"},      {"resa_date", "Date Demande"},   {"resa_date_tri", "date"},
        {"resa_mat_ref", "Matériel"},     {"resa_liv_date", "Date livraison"}, {"resa_liv_date_tri", "date"},
        {"resa_liv_lieu_num", "Code"},    {"resa_liv_lieu_nom", "Lieu Livraison"}, {"resa_liv_heure", "Heure"},
        {"resa_retour_date", "Date retour"}, {"resa_retour_date_tri", "date"},
        {"resa_retour_lieu_nom", "Lieu enlèvement"}};
    return c;
}

const std::vector<ui::DataGrid::Column>& intervention_columns() {
    static const std::vector<ui::DataGrid::Column> c = {
        {"int_resa_date", "Date"},   {"int_resa_date_tri", "date"}, {"int_resa_chirurgien_nom", "Chirurgien"},
        {"int_resa_lig", "N° lig"},  {"int_resa_mat1", "Mat 1"},    {"int_resa_mat2", "Mat 2"},
        {"int_resa_mat3", "Mat 3"},  {"int_resa_mat4", "Mat 4"},    {"int_resa_mat5", "Mat 5"},
        {"int_ok_planning", "OK"}};
    return c;
}

QString sort_field(const std::vector<ui::DataGrid::Column>& columns, int column) {
    if (column < 0 || column >= static_cast<int>(columns.size())) return QString();
    const QString f = columns[static_cast<size_t>(column)].field;
    // Dates are held as "dd/mm/yyyy", so as text "02/01/2025" would come before "15/12/2024"; the
    // keys 20250102 and 20241215 sort the right way. Column 4 of list_columns() gives
    // "resa_date_tri", and column 5, already the key, is returned unchanged. A new column ending
    // in "_date" therefore needs a "_tri" field in the rows behind it.
    if (f.endsWith(QLatin1String("_date"))) return f + QStringLiteral("_tri");
    return f;
}

PageContext session_page_context() {
    PageContext c;
    c.programFolder = gv().chemin_app;
    c.codSte = gv().cod_ste;
    c.nomSte = gv().nom_ste;
    c.userLib = gv().user_lib;
    c.zoneProfil = gv().zone_profil;
    return c;
}

}  // namespace kv::reservation
