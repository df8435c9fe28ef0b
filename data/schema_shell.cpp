// Tables of the application shell: the company list, the users database, the company
// settings and the coded lists of the master database.
#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

void declare_company_list(SchemaRegistry& r) {
    r.table("societe.mdb", Location::ProgramFolder,
            {"strsociete",
             {text("soc_nom", 50), text("soc_chemin", 255), text("soc_mot", 20),
              text("soc_utilisateur", 50)},
             {}});
}

void declare_users(SchemaRegistry& r) {
    // par_pwd holds a salted hash, never the password itself, hence its width.
    r.table("droits_users.mdb", Location::DataFolder,
            {"strparam",
             {text("par_login", 10), text("par_lib", 50), text("par_pwd", 255),
              text("par_dossier", 20), text("par_abr", 3, false), text("par_profil", 5, false)},
             {}});
    r.table("droits_users.mdb", Location::DataFolder,
            {"strprofil",
             {text("profil_code", 5, false), text("profil_lib", 20, false),
              text("profil_d1", 1, false), text("profil_d2", 1, false), text("profil_d3", 1, false),
              text("profil_d4", 1, false), text("profil_d0", 3, false), text("profil_d5", 1, false),
              text("profil_d6", 1, false)},
             {}});
    r.table("droits_users.mdb", Location::DataFolder,
            {"strdroits", {text("droit_code", 2, false), text("droit_lib", 50, false)}, {}});
}

void declare_company(SchemaRegistry& r) {
    r.table("mondrel.mdb", Location::DataFolder,
            {"strspecif",
             {text("spe_cod", 2), text("spe_nom", 50), memo("spe_pied"), text("spe_mon", 3),
              text("spe_btl", 1), text("spe_cdc", 1), text("spe_csg", 1), text("spe_cns", 1),
              text("spe_lic", 20), text("spe_cpt", 3)},
             {}});
    r.table("mondrel.mdb", Location::DataFolder,
            {"strparam",
             {text("cod_par", 1), text("num_par", 3), text("lib_par", 30), text("cpt_par", 9),
              text("fam_dep", 3), text("fam_anc", 3)},
             {{"idx_strparam_code", {"cod_par", "num_par"}, true}}});
}

}  // namespace kv::data

namespace kv::data {

// The number counters of the document kinds, and the templates a new commercial zone copies.
void declare_numbering(SchemaRegistry& r) {
    for (const char* kind : {"btr", "cde", "cdp", "dev", "fac", "frs", "liv", "res"}) {
        const db::TableDef counter{
            "strnumero", {text("doc_typ", 3), text("doc_aa", 4), text("doc_num", 8)}, {}};
        r.table(QStringLiteral("numerotation_%1.mdb").arg(kind), Location::DataFolder, counter);
        r.table(QStringLiteral("numerotation_%1_zone.mdb").arg(kind), Location::UserFolder, counter);
    }
}

}  // namespace kv::data
