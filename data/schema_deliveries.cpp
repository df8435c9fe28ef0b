// Tables of the supplier deliveries: the register of the supplier delivery notes awaiting the
// accounting transfer ("cptfou.mdb"), the stock movements of the articles not followed unit by
// unit, and the user's work copy of unit rows through which a delivery file passes.
#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

void declare_return_states(SchemaRegistry& r);

namespace {
QStringList delivery_note_unit_fields() {
    return QStringLiteral("imm_art ref_art num_cde dat_cde tri_cde fou_cde num_liv dat_liv tri_liv dat_dlv tri_dlv "
                          "lot_art ino_cer pee_cer reg_art pie_art num_ste dat_ste dat_per num_dep clt_dep nom_dep "
                          "nbl_dep tes_vte num_vte dat_vte tri_vte clt_vte ref_vte pro_pac pro_vte pro_li1 pro_tip "
                          "pro_lpp pro_nho pro_typ pro_tar reg_pat reg_clt reg_dat fab_con fab_cau fou_imm fou_ref "
                          "pro_ann nof_art pro_mon ind_ste fam_dep num_conf")
        .split(QLatin1Char(' '));
}
}  // namespace

void declare_deliveries(SchemaRegistry& r) {
    // One row per supplier delivery note registered; rows are only added.
    r.table(QStringLiteral("cptfou.mdb"), Location::DataFolder,
            {"strbonliv",
             {text("liv_num", 20), text("liv_dat", 10), text("liv_fou", 6), text("liv_trs", 1),
              text("liv_lib", 30)},
             {{"idx_strbonliv_num", {"liv_num"}, false}}});

    // Movements of the articles not followed unit by unit: entries, exits and inventories.
    r.table(QStringLiteral("mondrel.mdb"), Location::DataFolder,
            {"strmvtstk",
             {text("ref_stk", 13), text("eta_stk", 1), dbl("qte_stk"), dbl("pri_stk"), text("com_stk", 30),
              memo("memo_stk"), text("dat_stk", 10), text("tri_stk", 8)},
             {{"idx_strmvtstk_tri", {"tri_stk", "ref_stk"}, false}}});

    // Work copy of unit rows, with the fields of the product file (types and sizes alike).
    db::TableDef work{"tripro", {}, {}};
    if (const db::TableDef* units = r.table(QStringLiteral("mondrel.mdb"), QStringLiteral("strproduit"))) {
        for (const db::FieldDef& f : units->fields) {
            work.fields.push_back(f);
            if (f.name == QLatin1String("num_cde_clt")) break;
        }
        for (const char* extra : {"pro_ean", "pro_ang"})
            if (const db::FieldDef* f = units->field(QString::fromLatin1(extra))) work.fields.push_back(*f);
    }
    r.table(QStringLiteral("tri.mdb"), Location::UserFolder, work);

    // The units of the delivery notes gathered for the delivery-note movement file, in the
    // user's own "tripro.mdb" (fields of the product file, the note's currency in pro_mon).
    db::TableDef gathered{"tripro", {}, {}};
    if (const db::TableDef* units = r.table(QStringLiteral("mondrel.mdb"), QStringLiteral("strproduit")))
        for (const QString& name : delivery_note_unit_fields())
            if (const db::FieldDef* f = units->field(name)) gathered.fields.push_back(*f);
    r.table(QStringLiteral("tripro.mdb"), Location::UserFolder, gathered);
    declare_return_states(r);
}

}  // namespace kv::data

namespace kv::data {

void declare_return_states(SchemaRegistry& r) {
    // What a unit held before a return note took it: where it was and its last movement, so
    // that giving the line back puts it back as it was.
    r.table(QStringLiteral("bonfou.mdb"), Location::DataFolder,
            {"strbonetat",
             {text("eta_no", 8), text("eta_aa", 4), text("eta_lg", 3), text("imm_art", 8), text("pro_ann", 2),
              text("num_dep", 3), text("num_vte", 10), text("dat_vte", 10), text("tri_vte", 8), text("clt_vte", 6),
              text("ref_vte", 10), text("reg_pat", 30), text("reg_clt", 50), text("reg_dat", 10)},
             {{"idx_strbonetat_line", {"eta_no", "eta_aa", "eta_lg"}, false}}});
}

}  // namespace kv::data
