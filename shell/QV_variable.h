#pragma once
// The global context: the one shared record of the process, through which every window hands
// values to the next, with the current error state and the two shared routines that live
// beside it (the caption routine and the data-error report).

#include <QString>
#include <cstdint>
#include <exception>

class QWidget;

namespace kv {

struct GlobalContext {
    // Folders. chemin_app has no trailing separator; the other folders end with "/".
    QString chemin_app, chemin_data, chemin_user, racine_user;

    // Company, read from strspecif at company opening.
    QString cod_ste, nom_ste, pied_ste, mon_ste, cdc_ste, cns_ste, cod_inst, mon_cpt, btl_ste,
        csg_ste;
    QString cod_dossier;  // access code of the chosen company row

    // Signed-in user and profile.
    QString user_abr, user_profil, user_lib, zone_profil;
    QString droit_zone, droit_fab, droit_supp, droit_lot, droit_supp_doc, droit_dep;

    // Hand-off fields.
    QString typ_doc, cod_appel, num_choix, typ_int, aig_suivi, ref_sel, der_imm;
    QString num_orig, clt_orig, dos_orig, pat_orig, cde_att, cre_auto;
    // The zone whose confirmations file holds the confirmation num_orig of year aa_orig, handed
    // with it by the entry window of the confirmations (empty: the main files).
    QString zon_orig, aa_orig;
    QString pose_aa, pose_no, pose_zone;
    int32_t nbre_enr = 0;

    // Print fields.
    QString mode_edt, num_deb, num_fin, num_doc, imp_ok, typ_doc2;
    QString num_aa;  // the year of num_deb..num_fin when the numbers start again every year
    // The zone whose confirmation files hold num_deb..num_fin, handed with them by the entry
    // window of the confirmations (empty: the main files).
    QString num_zone;
    int16_t aig_edition = 0;

    // Entry-mode flag pairs: -1 on, 0 off.
    int16_t aig_modif = 0, aig_ajout = 0;
    int16_t aig_modif_clt = 0, aig_ajout_clt = 0;
    int16_t aig_modif_fou = 0, aig_ajout_fou = 0;
    int16_t aig_modif_art = 0, aig_ajout_art = 0;
    int16_t aig_modif_pro = 0, aig_ajout_pro = 0;
    int16_t aig_modif_par = 0, aig_ajout_par = 0;
    int16_t aig_modif_mvt = 0, aig_ajout_mvt = 0;
    int16_t aig_modif_doc = 0, aig_ajout_doc = 0;

    // Fields that stay empty or have no effect; declared for the windows that read them.
    QString dat_euro, chemin_site, fic_bl, cod_ste2, chemin_ste2, num_btr_anc;
    int16_t aig_supp_dem = 0, aig_supp = 0;
};

// The single instance of the process.
GlobalContext& gv();

// Current error state: the number and text of the last error of the process.
struct ErrorState {
    int number = 0;
    QString text;
};
ErrorState& current_error();
void set_error(int number, const QString& text);
void clear_error();

// Numbers of the errors that do not come from the database engine (the engine's own numbers
// are in platform/db/db.h): the program's runtime errors keep numbers of their own.
namespace err_program {
constexpr int InvalidCall = 5;   // an argument or a call the program refuses
constexpr int Overflow = 6;      // a number too large for its type
constexpr int OutOfMemory = 7;
constexpr int OutOfRange = 9;    // an index outside its list
constexpr int Unknown = 51;      // anything else (internal error)
}  // namespace err_program

// A file or folder as a message names it: from the installation folder on ("users/ADM/TRI.MDB")
// when it lies inside it, so that no message shows the installation's own path; anywhere else
// (a folder the operator chose) as it is, with the workstation's separators.
QString shown_path(const QString& path);
// "FICHIER <file>TERMINE": the end of a run that wrote a file, the file named by its full
// (absolute) path with the workstation's separators, inside the installation or not.
QString file_done_message(const QString& path);

// Sets the window's caption, gives it the size that shows its content on the available
// screen (shell/window_fit.h), centres it, sets its state (0 normal, 1 minimised,
// 2 maximised).
void init_feuille(QWidget* window, const QString& caption, int state = 0);

// The data-error report that ends every error trap: silent for 0 and 3021 (no current
// record); otherwise a beep and the message, with the engine's list offered when the engine
// reported the same error.
void aff_erreur();
// Error trap: records the exception as the current error, then reports it.
void aff_erreur(const std::exception& e);

// Runs a handler under an error trap that ends in the data-error report.
template <typename F>
void trapped(F&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        aff_erreur(e);
    } catch (...) {
        set_error(err_program::Unknown, QStringLiteral("Erreur inconnue du programme."));
        aff_erreur();
    }
}

// The message text of the report (without the engine question), for a number and a text.
QString error_message(int number, const QString& text);

}  // namespace kv
