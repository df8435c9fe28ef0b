// The work copy of tracked units: one row per unit with the fields of the product file, in
// the user's "tri.mdb". The product selection fills it with every unit it found; the
// inventory, the purchase statistics and the delivery file fill the same table with some of
// these fields for their own runs. The same layout with the currency of the delivery note
// whose units it holds is the table of the second work database "tripro.mdb".
#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

namespace {

// The fields of the work copy, in the order in which a copy writes them; each has the type
// and size of the product file's field of the same name.
const char* const kWorkCopyFields[] = {
    "imm_art",  "ref_art",  "num_cde",  "dat_cde",     "tri_cde",  "fou_cde",      "num_liv",  "dat_liv",
    "tri_liv",  "dat_dlv",  "tri_dlv",  "lot_art",     "ino_cer",  "pee_cer",      "reg_art",  "pie_art",
    "num_ste",  "dat_ste",  "dat_per",  "num_dep",     "clt_dep",  "nom_dep",      "nbl_dep",  "tes_vte",
    "num_vte",  "dat_vte",  "tri_vte",  "clt_vte",     "ref_vte",  "pro_pac",      "pro_vte",  "pro_li1",
    "pro_tip",  "pro_lpp",  "pro_nho",  "pro_typ",     "pro_tar",  "reg_pat",      "reg_clt",  "reg_dat",
    "fab_con",  "fab_cau",  "fou_imm",  "fou_ref",     "pro_ann",  "nof_art",      "ind_ste",  "num_conf",
    "fam_dep",  "pro_ean",  "pro_ang",  "e_llpp",      "etat_chrono", "etat_num",  "fac_datl", "fac_datl_tri",
    "fac_datlp", "fac_datlp_tri"};

db::TableDef work_copy(const SchemaRegistry& r) {
    db::TableDef work{"tripro", {}, {}};
    const db::TableDef* units = r.table(QStringLiteral("mondrel.mdb"), QStringLiteral("strproduit"));
    const db::TableDef* lpp = r.table(QStringLiteral("mondrel.mdb"), QStringLiteral("strlpp"));
    for (const char* name : kWorkCopyFields) {
        const QString n = QString::fromLatin1(name);
        if (n == QLatin1String("e_llpp")) {
            // The label of the unit's LPP code, as wide as the label of the code list.
            const db::FieldDef* label = lpp ? lpp->field(QStringLiteral("lpp_lib")) : nullptr;
            work.fields.push_back(text(n, label ? label->size : 80));
            continue;
        }
        if (const db::FieldDef* f = units ? units->field(n) : nullptr) {
            db::FieldDef copy = *f;
            // A unit copied as it is: the work row keeps whatever the unit holds.
            copy.allowZeroLength = true;
            copy.required = false;
            work.fields.push_back(copy);
        }
    }
    return work;
}

}  // namespace

void declare_selection(SchemaRegistry& r) {
    const db::TableDef work = work_copy(r);
    r.table(QStringLiteral("tri.mdb"), Location::UserFolder, work);
    db::TableDef withCurrency = work;
    if (const db::TableDef* units = r.table(QStringLiteral("mondrel.mdb"), QStringLiteral("strproduit")))
        if (const db::FieldDef* mon = units->field(QStringLiteral("pro_mon"))) withCurrency.fields.push_back(*mon);
    r.table(QStringLiteral("tripro.mdb"), Location::UserFolder, withCurrency);
}

}  // namespace kv::data
