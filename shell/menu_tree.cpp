#include "shell/menu_tree.h"

#include "shell/menu_dispatch.h"

#include "shell/QV_variable.h"
#include "shell/connexion_rules.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace kv::shell {
namespace {

enum class Kind { Menu, Command };

struct EntryDef {
    const char* name;
    const char* caption;  // exactly as shown, access key and trailing blanks included
    const char* parent;   // empty for a top menu of the bar
    Kind kind;
    bool visible;
    bool enabled;
};

// Rows in menu order within each parent; a parent always comes before its entries.
// Hidden entries stay in the tree with their captions: nothing makes them visible but the
// sign-in, for the administrator's submenu of integrations and takeovers.
const EntryDef kEntries[] = {
    {"mnu1_fic", "&Données", "", Kind::Menu, true, true},
    {"mnu2_stk", "&Stocks", "", Kind::Menu, true, true},
    {"mnu_vte", "&Documents ", "", Kind::Menu, true, true},
    {"mnu_con", "&Confirmations de Pose", "", Kind::Menu, true, true},
    {"mnu_edt_sta", "&Statistiques", "", Kind::Menu, true, true},
    {"mnu_edt_div", "&Editions diverses", "", Kind::Menu, true, true},
    {"mnu_cde_fou", "c&ommandes fournisseurs", "", Kind::Menu, true, true},
    {"mnu_visu", "Sui&vi Cdes", "", Kind::Menu, true, true},
    {"mnu_planning", "Résa/&Planning", "", Kind::Menu, true, true},
    {"mnu_expedition", "&Expédition", "", Kind::Menu, true, true},
    {"mnu_util", "&Boite à outils", "", Kind::Menu, true, true},
    {"mnu1_fic_clt", "&Clients", "mnu1_fic", Kind::Menu, true, true},
    {"mnu1_fic_clt_ges", "&Gestion des Clients", "mnu1_fic_clt", Kind::Command, true, true},
    {"mnu1_fic_fou", "&Fournisseurs", "mnu1_fic", Kind::Menu, true, true},
    {"mnu1_fic_fou_ges", "&Gestion des fournisseurs", "mnu1_fic_fou", Kind::Command, true, true},
    {"mnu1_fic_art", "&Articles", "mnu1_fic", Kind::Menu, true, true},
    {"mnu1_fic_art_ges", "&Gestion des articles", "mnu1_fic_art", Kind::Command, true, true},
    {"mnu1_fic_art_int", "&Intégration articles", "mnu1_fic_art", Kind::Command, false, false},
    {"mnu1_fic_anc", "a&Ncillaires", "mnu1_fic", Kind::Command, false, false},
    {"mnu1_fic_par", "&Paramétres", "mnu1_fic", Kind::Menu, true, true},
    {"mnu1_fic_mot", "&Codes de Connexion", "mnu1_fic", Kind::Command, true, true},
    {"mnu1_fic_spe", "&Code spécifique", "mnu1_fic", Kind::Command, false, false},
    {"mnu1_fic_qui", "&Quitter", "mnu1_fic", Kind::Command, true, true},
    {"mnu1_fic_par_dep", "&Dépôts Clients", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_dep_lot", "&Dépôts Suivi de lots ", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_depf", "famille d&Epôt", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_zon", "&Zones commerciales", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_fam", "&Famille client", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_far", "f&Amille article", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_gam", "fa&Bricant", "mnu1_fic_par", Kind::Command, false, false},
    {"mnu1_fic_par_anc", "faMille ancillaires", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_far_reg", "&Regroupement famille articles", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_sfa", "&Sous -famille article", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_fou", "fa&Mille fournisseur", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_rep", "&Représentant", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_com", "c&Ommissions représentant", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_exp", "mode &Expédition", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fac_par_chg", "c&Hirurgien", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_lpp", "codes &LPP", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_uni", "&Codes TIPS", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_ste", "types de Stérilisation", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_med", "c&Lasses dispositif médical", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_trait", "sous &Traitants", "mnu1_fic_par", Kind::Command, false, false},
    {"mnu1_fic_par_fabriq", "&Fabricants", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_mat", "&Matériaux", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_grille", "&Grille de tarifs", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_tarif", "&Tarifs spéciaux", "mnu1_fic_par", Kind::Menu, true, true},
    {"mnu1_fic_par_tar", "par client et par référence", "mnu1_fic_par_tarif", Kind::Command, true, true},
    {"mnu1_fic_par_tar_fam", "par client et par famille d'articles", "mnu1_fic_par_tarif", Kind::Command, true, true},
    {"mnu1_fic_par_rem", "r&Emises croisées clients/article", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_reg", "&Modes de règlement", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_fac", "&Divers facturation", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_cpt", "&Plan comptable", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu1_fic_par_pan", "&Statistiques : PAN", "mnu1_fic_par", Kind::Menu, true, true},
    {"mnu1_fic_par_pan1", "&Génération auto des PAN", "mnu1_fic_par_pan", Kind::Command, true, true},
    {"mnu1_fic_par_pan2", "&Mise à jour des PAN", "mnu1_fic_par_pan", Kind::Command, true, true},
    {"mnu1_fic_par_chg", "&Taux de change", "mnu1_fic_par", Kind::Command, true, true},
    {"mnu2_stk_pro", "&Entrées en stock produits suivis", "mnu2_stk", Kind::Command, true, true},
    {"mnu2_stk_nsv", "e&Ntrées en stock  produits non suivis", "mnu2_stk", Kind::Command, true, true},
    {"mnu_bl_int", "&Intégration BL/Mondrel", "mnu2_stk", Kind::Command, true, true},
    {"mnu2_stk_lot", "&Suivi des lots", "mnu2_stk", Kind::Command, true, true},
    {"mnu2_stk_cal", "&Recalcul du stock des produits suivis", "mnu2_stk", Kind::Command, false, true},
    {"mnu2_stk_calns", "recalcul &Du stock des produits non suivis", "mnu2_stk", Kind::Command, false, true},
    {"mnu2_stk_edt", "ed&Itions diverses", "mnu2_stk", Kind::Menu, true, true},
    {"mnu2_stk_edt_inv", "&Inventaire", "mnu2_stk_edt", Kind::Command, true, true},
    {"mnu2_stk_edt_inv_ant", "&Inventaire à une date antérieure", "mnu2_stk_edt", Kind::Command, false, false},
    {"mnu2_stk_edt_inv_ant2", "&Edition Inventaire recalculé ci-dessus", "mnu2_stk_edt", Kind::Command, false, false},
    {"mnu2_stk_edt_rot", "&Rotation du stock", "mnu2_stk_edt", Kind::Command, true, true},
    {"mnu2_stk_edt_stat", "&Statistiques achats fournisseurs", "mnu2_stk_edt", Kind::Command, true, true},
    {"mnu_vte_pro", "&Proformas", "mnu_vte", Kind::Menu, true, true},
    {"mnu_vte_pro_ges", "&Gestion des proformas", "mnu_vte_pro", Kind::Command, true, true},
    {"mnu_vte_pro_edt", "&Réédition des proformas", "mnu_vte_pro", Kind::Command, true, true},
    {"mnu_vte_btr", "&Bons de transfert", "mnu_vte", Kind::Menu, true, true},
    {"mnu_vte_btr_ges", "&Gestion des bons de transfert", "mnu_vte_btr", Kind::Command, true, true},
    {"mnu_vte_btr_edt", "&Réédition des bons de transfert", "mnu_vte_btr", Kind::Command, true, true},
    {"mnu_vte_btr_anc", "& Transfert d'un ancien BT", "mnu_vte_btr", Kind::Command, false, true},
    {"mnu_vte_cde", "bons de &Commande", "mnu_vte", Kind::Menu, true, true},
    {"mnu_vte_cde_ges", "&Gestion des bons de commande", "mnu_vte_cde", Kind::Command, true, true},
    {"mnu_vte_cde_edt", "&Rééedition des bons de commande", "mnu_vte_cde", Kind::Command, true, true},
    {"mnu_vte_liv", "bons de &Livraison", "mnu_vte", Kind::Menu, true, true},
    {"mnu_vte_liv_ges", "&Gestion des bons de livraison", "mnu_vte_liv", Kind::Command, true, true},
    {"mnu_vte_liv_edt", "&Réédition des bons de livraison", "mnu_vte_liv", Kind::Command, true, true},
    {"mnu_vte_fac", "&Factures / avoirs", "mnu_vte", Kind::Menu, true, true},
    {"mnu_vte_fac_ges", "&Gestion des factures", "mnu_vte_fac", Kind::Command, true, true},
    {"mnu_vte_avo_ges", "gestion des &Avoirs", "mnu_vte_fac", Kind::Command, false, true},
    {"mnu_vte_fac_edt", "&Réédition des factures / avoirs", "mnu_vte_fac", Kind::Command, true, true},
    {"mnu_maileva", "&Maileva", "mnu_vte_fac", Kind::Menu, true, true},
    {"mnu_vte_fac_edt_maileva", "&Réédition des factures / avoirs ", "mnu_maileva", Kind::Command, true, true},
    {"mnu_vte_fac_pdf_maileva", "&Préparation du fichier PDF", "mnu_maileva", Kind::Command, true, true},
    {"mnu_vte_fac_ext", "&Edition extrait de factures", "mnu_vte_fac", Kind::Command, true, false},
    {"mnu_vte_fac_nul", "__________________________", "mnu_vte_fac", Kind::Command, true, true},
    {"mnu_vte_fac_cpt", "&Transfert en comptabilité", "mnu_vte_fac", Kind::Command, true, true},
    {"mnu_vte_fac_rgt", "&Règlements factures", "mnu_vte_fac", Kind::Command, true, true},
    {"mnu_vte_fac_rel", "&Edition des relances", "mnu_vte_fac", Kind::Command, true, true},
    {"mnu_vte_csg", "bons de &Consignation", "mnu_vte", Kind::Menu, false, false},
    {"mnu_vte_csg_ges", "&Gestion des bons de consignation", "mnu_vte_csg", Kind::Command, true, true},
    {"mnu_vte_avc_ges", "gestion des &Avoirs/Bons C.", "mnu_vte_csg", Kind::Command, true, true},
    {"mnu_vte_csg_edt", "&Réédition des bons de consignation", "mnu_vte_csg", Kind::Command, true, true},
    {"mnu_vte_arc", "&Archivage", "mnu_vte", Kind::Menu, false, false},
    {"mnu_vte_arc_btr", "archivage des bons de &Transfert", "mnu_vte_arc", Kind::Command, true, true},
    {"mnu_vte_arc_liv", "archivage des &Bons de livraison", "mnu_vte_arc", Kind::Command, true, true},
    {"mnu_vte_arc_fac", "archivage des &Factures", "mnu_vte_arc", Kind::Command, true, true},
    {"mnu_vte_arc_csg", "archivage des bons de &Consignation", "mnu_vte_arc", Kind::Command, true, true},
    {"mnu_vte_rea", "&Réactualisation", "mnu_vte", Kind::Menu, false, false},
    {"mnu_vte_rea_btr", "réactualisation des bons de &Transfert", "mnu_vte_rea", Kind::Command, true, true},
    {"mnu_vte_rea_liv", "réactualisation des &Bons de livraison", "mnu_vte_rea", Kind::Command, true, true},
    {"mnu_vte_rea_fac", "réactualisation des &Factures", "mnu_vte_rea", Kind::Command, true, true},
    {"mnu_vte_rea_csg", "réactualisation des bons de &Consignation", "mnu_vte_rea", Kind::Command, true, true},
    {"mnu_vte_extract", "&Extraction BL Vers Quillax", "mnu_vte", Kind::Command, true, true},
    {"mnu_clt_con", "&Gestion des Confirmations Pose", "mnu_con", Kind::Command, true, true},
    {"mnu_edt_con", "&Edition des confirmations", "mnu_con", Kind::Command, true, true},
    {"mnu_fac_con", "&Facturation des confirmations", "mnu_con", Kind::Command, true, true},
    {"mnu_fac_cah", "&Edition du cahier journalier", "mnu_con", Kind::Command, true, true},
    {"mnu_sta_clt", "&Clients", "mnu_edt_sta", Kind::Menu, true, true},
    {"mnu_sta_1", "c.a. par &Clients  ", "mnu_sta_clt", Kind::Command, true, true},
    {"mnu_sta_5", "c.a. par clients /  &Articles", "mnu_sta_clt", Kind::Command, true, true},
    {"mnu_sta_51", "c.a. par clients /&Famille Articles", "mnu_sta_clt", Kind::Command, true, true},
    {"mnu_sta_52", "c.a. par clients / &Famille Articles/ N° fact", "mnu_sta_clt", Kind::Command, true, true},
    {"mnu_sta_fam", "&Famille clients", "mnu_edt_sta", Kind::Menu, true, true},
    {"mnu_sta_4", "c.a. &Famille clients", "mnu_sta_fam", Kind::Command, true, true},
    {"mnu_sta_8", "c.a. famille clients  / &Clients", "mnu_sta_fam", Kind::Command, true, true},
    {"mnu_sta_11", "c.a. famille clients / &Articles", "mnu_sta_fam", Kind::Command, true, true},
    {"mnu_sta_art", "&Articles", "mnu_edt_sta", Kind::Menu, true, true},
    {"mnu_sta_2", "c.a. par &Articles", "mnu_sta_art", Kind::Command, true, true},
    {"mnu_sta_6", "c.a. par articles / &Clients", "mnu_sta_art", Kind::Command, true, true},
    {"mnu_sta_faa", "fa&Mille articles", "mnu_edt_sta", Kind::Menu, true, true},
    {"mnu_sta_3", "c.a. par &Familles articles", "mnu_sta_faa", Kind::Command, true, true},
    {"mnu_sta_7", "c.a. par familles articles / &Articles", "mnu_sta_faa", Kind::Command, true, true},
    {"mnu_sta_12", "c.a. par familles articles / &Clients", "mnu_sta_faa", Kind::Command, true, true},
    {"mnu_sta_rep", "&Représentant", "mnu_edt_sta", Kind::Menu, true, true},
    {"mnu_sta_9", "c.a. par &Représentant", "mnu_sta_rep", Kind::Command, true, true},
    {"mnu_sta_10", "c.a. par représentant / &Clients", "mnu_sta_rep", Kind::Command, true, true},
    {"mnu_sta_chr", "c&Hirurgien", "mnu_edt_sta", Kind::Menu, true, true},
    {"mnu_sta_13", "c.a. par &Chirurgien", "mnu_sta_chr", Kind::Command, true, true},
    {"mnu_sta_14", "c.a. par chirurgien / &Articles", "mnu_sta_chr", Kind::Command, true, true},
    {"mnu_sta_dep", "&Département", "mnu_edt_sta", Kind::Menu, true, true},
    {"mnu_sta_15", "c.a. par &Département", "mnu_sta_dep", Kind::Command, true, true},
    {"mnu_sta_16", "c.a. par département/ &Articles", "mnu_sta_dep", Kind::Command, true, true},
    {"mnu_sta_17", "c.a. par département/ &Clients", "mnu_sta_dep", Kind::Command, true, true},
    {"mnu_sta_99", "&Cumul par mois", "mnu_edt_sta", Kind::Command, true, true},
    {"mnu_sta_98", "&Imputations Comptables", "mnu_edt_sta", Kind::Command, true, true},
    {"mnu_sta_fou", "&Fournisseur", "mnu_edt_sta", Kind::Menu, true, true},
    {"mnu_sta_97", "c.a. par &Fournisseur", "mnu_sta_fou", Kind::Command, true, true},
    {"mnu_sta_96", "c.a. par fournisseur/&Articles", "mnu_sta_fou", Kind::Command, true, true},
    {"mnu_div_rel", "&Relevés de facture", "mnu_edt_div", Kind::Command, true, true},
    {"mnu_div_ech", "&Edition factures/date echeance", "mnu_edt_div", Kind::Command, true, true},
    {"mnu_div_pro", "&Tracabilité des produits", "mnu_edt_div", Kind::Command, false, true},
    {"mnu_div_tra", "&Tracabilité des produits(posés)", "mnu_edt_div", Kind::Command, false, true},
    {"mnu_div_imm", "&Tracabilité d'une immatriculation", "mnu_edt_div", Kind::Command, false, true},
    {"mnu_div_vir", "tracabilité des produits(posés) &Virtuels", "mnu_edt_div", Kind::Command, false, false},
    {"mnu_div_tra_vir", "&Tracabilité des produits(posés) virtuels", "mnu_edt_div", Kind::Command, false, true},
    {"mnu_div_imm_vir", "&Tracabilité d'une immatriculation virtuelle", "mnu_edt_div", Kind::Command, false, true},
    {"mnu_div_com", "&Commissions représentants", "mnu_edt_div", Kind::Command, true, true},
    {"mnu_div_eti", "&Génération étiquettes", "mnu_edt_div", Kind::Command, false, false},
    {"mnu_div_edteti", "&Edition etiquettes", "mnu_edt_div", Kind::Command, false, false},
    {"mnu_div_dba", "g&Enération étiq/disk vers dbase", "mnu_edt_div", Kind::Command, false, false},
    {"mnu2_stk_edt_ind", "&Indice livraison fournisseurs", "mnu_edt_div", Kind::Command, true, true},
    {"mnu2_stk_edt_indc", "&Indice livraison clients", "mnu_edt_div", Kind::Command, true, true},
    {"mnu_cahier", "&Cahier journalier", "mnu_edt_div", Kind::Command, true, true},
    {"mnu_cde_fou_cde", "les Commandes", "mnu_cde_fou", Kind::Menu, true, true},
    {"mnu_cde_ges", "Gestion des commandes", "mnu_cde_fou_cde", Kind::Command, true, true},
    {"mnu_cde_edt", "Edition des commandes", "mnu_cde_fou_cde", Kind::Command, true, true},
    {"mnu_cde_fou_ret", "les Bons de retour", "mnu_cde_fou", Kind::Menu, true, true},
    {"mnu_bon_ges", "Gestion des bons de retour", "mnu_cde_fou_ret", Kind::Command, true, true},
    {"mnu_bon_edt", "Edition des bons de retour", "mnu_cde_fou_ret", Kind::Command, true, true},
    {"mnu_cde_fou_lv", "la &Livraison /entrées stocks", "mnu_cde_fou", Kind::Menu, true, true},
    {"mnu_cde_fou_liv", "&Livraison/entrées de stocks", "mnu_cde_fou_lv", Kind::Command, true, true},
    {"mnu_cde_fou_sol", "&Solde d'une commande", "mnu_cde_fou_lv", Kind::Command, true, true},
    {"mnu_cde_fou_fac", "la &Facture", "mnu_cde_fou", Kind::Command, false, true},
    {"mnu_cde_fou_avo", "un &Avoir", "mnu_cde_fou", Kind::Command, false, true},
    {"mnu_cde_fou_cpt", "le &Transfert en compta", "mnu_cde_fou", Kind::Command, false, true},
    {"mnu_out_frs", "encours livraison &Fournisseurs", "mnu_visu", Kind::Command, true, true},
    {"mnu_out_clt", "encours commande &Clients", "mnu_visu", Kind::Command, true, true},
    {"mnu_out_liv", "Attente de livraison", "mnu_visu", Kind::Command, true, true},
    // The delivery notes' units gathered into the movement file that the supplier-delivery
    // import of the partner reads: no other window opens its window.
    {"mnu_out_livdk", "Intégration Bon Livraison", "mnu_visu", Kind::Command, true, true},
    {"mnu_planning_1", "&Réservation", "mnu_planning", Kind::Command, true, true},
    {"mnu_planning_2", "r&Eception matériel", "mnu_planning", Kind::Command, true, true},
    {"mnu_expedition_1", "&Suivi des expéditions", "mnu_expedition", Kind::Command, true, true},
    {"mnu_util_nom_fac", "&nouvelle zone facture", "mnu_util", Kind::Command, false, false},
    {"mnu_util_virus", "modif suite à virus", "mnu_util", Kind::Command, false, false},
    {"mnu_util_lpp", "&Intégration tarifs LPP 2019", "mnu_util", Kind::Command, true, true},
    {"mnu_util_ch", "&Facturation BT Plentar", "mnu_util", Kind::Command, false, true},
    {"mnu_util_reindex", "&Réparation et compactage", "mnu_util", Kind::Command, false, true},
    {"mnu_util_num", "&Changement de numérotation", "mnu_util", Kind::Menu, false, true},
    {"mnu_util_num_btr", "&Bons de transfert", "mnu_util_num", Kind::Command, true, true},
    {"mnu_util_num_liv", "bons de &Livraison", "mnu_util_num", Kind::Command, true, true},
    {"mnu_util_num_fac", "&Factures", "mnu_util_num", Kind::Command, true, true},
    {"mnu_util_num_csg", "bons de &Consignation", "mnu_util_num", Kind::Command, true, false},
    {"mnu_util_num_pro", "&Proformas", "mnu_util_num", Kind::Command, true, true},
    {"mnu_util_pro", "&Modif des produits à partir des articles", "mnu_util", Kind::Command, false, false},
    {"mnu_util_pro_famd", "&Modif des produits / famille depot", "mnu_util", Kind::Command, false, false},
    {"mnu_util_stk", "&Recalcul stocks/pamp produits suivis", "mnu_util", Kind::Command, false, true},
    {"mnu_util_pro_fam_art", "&Modif d'un code famille article", "mnu_util", Kind::Command, false, false},
    {"mnu_util_stk_vx", "&PA suite à manip Quivane", "mnu_util", Kind::Command, false, false},
    {"mnu_utiliti", "&Outils de maintenance", "mnu_util", Kind::Command, true, true},
    {"mnu_zph", "&Récupération ZPH", "mnu_util", Kind::Command, false, false},
    {"mnu_pln", "&depot Plentar à partir client", "mnu_util", Kind::Command, false, false},
    {"mnu_frs", "&maj code fournis", "mnu_util", Kind::Command, false, false},
    {"mnu_grille_frs", "&CH-Intégration catalogue frs (PA+PV)", "mnu_util", Kind::Command, false, true},
    {"sauve_garde", "&Sauvegarde sur disque amovible", "mnu_util", Kind::Command, true, false},
    {"int_art_kestran_B", "Intégration Articles ", "mnu_util", Kind::Command, true, true},
    {"mnu_compact", "compactage", "mnu_util", Kind::Command, true, true},
    {"mnu_duq", "integration DUQ", "mnu_util", Kind::Command, true, true},
    // The file integrations, the price-grid file and the migration phases rewrite the
    // company's data: one submenu of the administrator's, shown at sign-in to the
    // administrator profiles only (the phases to the company they are written for).
    {"mnu_integ", "Intégrations et reprises", "mnu_util", Kind::Menu, false, true},
    {"mnu_integ_1", "INTEGRATION ARTICLES DEPUY", "mnu_integ", Kind::Command, true, true},
    {"mnu_integ_2", "Codification des zones Clients", "mnu_integ", Kind::Command, true, true},
    {"mnu_integ_3", "Intégration Stocks KESTRAN", "mnu_integ", Kind::Command, true, true},
    {"mnu_integ_4", "zone - clients", "mnu_integ", Kind::Command, true, true},
    {"mnu_integ_5", "INTEGRATION ARTICLES KESTRAN", "mnu_integ", Kind::Command, true, true},
    {"mnu_integ_0", "INTEGRATION ARTICLES QUIMEL", "mnu_integ", Kind::Command, true, true},
    {"mnu_integ_6", "produits Quimel", "mnu_integ", Kind::Command, true, true},
    {"mnu_integ_9", "INTEGRATION relation codifications avec Veldrin", "mnu_integ", Kind::Command, true, true},
    {"mnu_integ_7", "INTEGRATION ARTICLES VELDRIN", "mnu_integ", Kind::Command, true, true},
    {"mnu_integ_8", "Intégration Stocks VELDRIN", "mnu_integ", Kind::Command, true, true},
    {"mnu_integ_A", "INTEGRATION ARTICLES KESTRAN_tarif si non lpp", "mnu_integ", Kind::Command, true, true},
    {"mnu_integ_C", "produits Nuvethal", "mnu_integ", Kind::Command, true, true},
    {"mnu_grille", "&Intégration grille tarifaire", "mnu_integ", Kind::Command, true, true},
    {"mnu_tambrix_1", "&Tambrix-phase1", "mnu_integ", Kind::Command, false, true},
    {"mnu_tambrix_5", "phase5", "mnu_integ", Kind::Command, false, true},
    {"mnu_tambrix_6", "phase 6", "mnu_integ", Kind::Command, false, true},
    {"mnu_tambrix_7", "phase 7", "mnu_integ", Kind::Command, false, true},
    {"mnu_tambrix_2", "&Tambrix-phase2", "mnu_integ", Kind::Command, false, true},
    {"mnu_tambrix_3", "&Tambrix-phase3", "mnu_integ", Kind::Command, false, true},
    {"mnu_tambrix_4", "phase 4", "mnu_integ", Kind::Command, false, true},
    {"mnu_tambrix_8", "phase 8", "mnu_integ", Kind::Command, false, true},
};

void set_enabled(QWidget* window, const char* name, bool enabled) {
    if (QAction* a = menu_entry(window, QString::fromLatin1(name))) a->setEnabled(enabled);
}
void set_visible(QWidget* window, const char* name, bool visible) {
    if (QAction* a = menu_entry(window, QString::fromLatin1(name))) a->setVisible(visible);
}

const char* const kMigrationPhases[] = {"mnu_tambrix_1", "mnu_tambrix_5", "mnu_tambrix_6", "mnu_tambrix_7",
                                        "mnu_tambrix_2", "mnu_tambrix_3", "mnu_tambrix_4", "mnu_tambrix_8"};

// The menus and entries greyed by the window load, in its order; the sign-in enables the same
// ones but "mnu_vte_fac_rgt", whose enabling depends on the company.
const char* const kDisabledAtLoad[] = {
    "mnu1_fic",    "mnu2_stk", "mnu_vte",  "mnu_edt_sta",     "mnu_edt_div",  "mnu_util",
    "sauve_garde", "mnu_cde_fou", "mnu_con", "mnu_visu", "mnu_vte_fac_rgt", "mnu_planning",
    "mnu_expedition",
};

const char* const kEnabledAtSignIn[] = {
    "mnu1_fic",    "mnu2_stk",    "mnu_vte", "mnu_edt_sta", "mnu_edt_div",  "mnu_util",
    "sauve_garde", "mnu_cde_fou", "mnu_con", "mnu_visu",    "mnu_planning", "mnu_expedition",
};

}  // namespace

void build_main_menu(QMenuBar* bar) {
    QHash<QString, QMenu*> menus;
    for (const EntryDef& e : kEntries) {
        const QString name = QString::fromLatin1(e.name);
        const QString caption = QString::fromUtf8(e.caption);
        QAction* action = nullptr;
        if (e.kind == Kind::Menu) {
            QMenu* parent = *e.parent ? menus.value(QString::fromLatin1(e.parent)) : nullptr;
            Q_ASSERT(*e.parent == '\0' || parent);
            QMenu* menu = parent ? parent->addMenu(caption) : bar->addMenu(caption);
            menu->setObjectName(name);
            action = menu->menuAction();
            menus.insert(name, menu);
        } else {
            QMenu* parent = menus.value(QString::fromLatin1(e.parent));
            Q_ASSERT(parent);
            action = new QAction(caption, parent);
            parent->addAction(action);
        }
        action->setObjectName(name);
        action->setVisible(e.visible);
        action->setEnabled(e.enabled);
    }
}

QAction* menu_entry(QWidget* window, const QString& name) {
    return window ? window->findChild<QAction*>(name) : nullptr;
}

void disable_menus_at_load(QWidget* window) {
    for (const char* name : kDisabledAtLoad) set_enabled(window, name, false);
}

void active_menus(QWidget* window) {
    GlobalContext& g = gv();
    g.cod_ste2.clear();
    g.chemin_ste2.clear();
    for (const char* name : kEnabledAtSignIn) set_enabled(window, name, true);
    // What the profile is always refused is greyed, by the tests its handlers make.
    for (const QString& refused : refused_entries()) set_enabled(window, refused.toLatin1().constData(), false);
    if (g.cod_ste == QLatin1String("CH")) {
        set_enabled(window, "mnu_vte_fac_cpt", false);
        set_enabled(window, "mnu_vte_fac_rgt", true);
        set_enabled(window, "mnu_vte_cde", false);
    }
    g.aig_suivi = QStringLiteral("N");
    // Shown, or hidden again after another operator's sign-in: the handlers check the right
    // and the company once more when an entry is chosen.
    const bool admin = connexion::may_administer(g.user_profil);
    set_visible(window, "mnu_integ", admin);
    for (const char* phase : kMigrationPhases)
        set_visible(window, phase, admin && g.nom_ste == QLatin1String("TAMBRIX"));
}

bool can_choose(QWidget* window, const QString& name) {
    QAction* action = menu_entry(window, name);
    if (!action) return false;
    // Walk up from the entry: a menu's own action, then the action of each menu that holds it.
    QObject* holder = action->menu() ? action->menu()->parent() : action->parent();
    if (!action->isVisible() || !action->isEnabled()) return false;
    while (auto* menu = qobject_cast<QMenu*>(holder)) {
        QAction* above = menu->menuAction();
        if (!above->isVisible() || !above->isEnabled()) return false;
        holder = menu->parent();
    }
    return qobject_cast<QMenuBar*>(holder) != nullptr;
}

}  // namespace kv::shell
