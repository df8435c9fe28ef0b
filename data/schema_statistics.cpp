#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

// The statistics work table of each user's "tri.mdb": one row per invoice line of the period
// last built, in the order the builds fill it. The commissions fill the same layout. No key:
// it is rebuilt whole. Codes, numbers and dates are texts; amounts are numbers.
void declare_statistics(SchemaRegistry& r) {
    db::TableDef t;
    t.name = QStringLiteral("statd");
    for (const char* f : {"sta_aa", "sta_no", "sta_lg", "sta_imm", "sta_ref", "sta_li1", "sta_li2",
                          "sta_id1", "sta_id2", "sta_pvt", "sta_typ", "sta_ste", "sta_dst", "sta_dpr"})
        t.fields.push_back(text(QString::fromLatin1(f), 0));
    for (const char* f : {"sta_qte", "sta_pa", "sta_px", "sta_remx", "sta_pv", "sta_ht"})
        t.fields.push_back(dbl(QString::fromLatin1(f)));
    for (const char* f : {"sta_tva", "sta_clt", "sta_nho", "sta_tip", "sta_dep", "sta_tar"})
        t.fields.push_back(text(QString::fromLatin1(f), 0));
    t.fields.push_back(dbl(QStringLiteral("sta_ttc")));
    for (const char* f : {"sta_nbl", "sta_cpt", "sta_fimm", "sta_fref", "sta_imp", "sta_fou",
                          "sta_datf", "sta_mon"})
        t.fields.push_back(text(QString::fromLatin1(f), 0));
    t.fields.push_back(dbl(QStringLiteral("sta_eur")));
    t.fields.push_back(text(QStringLiteral("sta_rep"), 0));
    t.fields.push_back(text(QStringLiteral("sta_mac"), 0));
    t.fields.push_back(dbl(QStringLiteral("sta_rem")));
    for (const char* f : {"sta_chr", "sta_fam", "sta_crp", "sta_regf", "sta_cdf", "sta_nom",
                          "sta_cp", "sta_vil"})
        t.fields.push_back(text(QString::fromLatin1(f), 0));
    for (const char* f : {"sta_net", "sta_brut", "sta_achat", "sta_marge", "sta_pourc"})
        t.fields.push_back(dbl(QString::fromLatin1(f)));
    // What the statistics kinds group and sort on, so that the first page of a kind is read
    // in order without sorting or totalling the whole table first. An index also serves the
    // kinds that sort on its first column alone; those whose first column keys a one-level
    // kind carry the two sums the pages add up, so that its groups are totalled from the index.
    const QStringList sums = {QStringLiteral("sta_net"), QStringLiteral("sta_qte")};
    const std::vector<std::pair<const char*, QStringList>> orders = {
        {"idx_statd_clt_ref", QStringList{"sta_clt", "sta_ref"} + sums},
        {"idx_statd_clt_fam", {"sta_clt", "sta_fam", "sta_no", "sta_aa"}},
        {"idx_statd_ref_clt", QStringList{"sta_ref", "sta_clt"} + sums},
        {"idx_statd_fam_ref", QStringList{"sta_fam", "sta_ref"} + sums},
        {"idx_statd_fam_clt", {"sta_fam", "sta_clt"}},
        {"idx_statd_cdf_clt", QStringList{"sta_cdf", "sta_clt"} + sums},
        {"idx_statd_cdf_ref", {"sta_cdf", "sta_ref"}},
        {"idx_statd_rep_clt", QStringList{"sta_rep", "sta_clt"} + sums},
        {"idx_statd_chr_ref", QStringList{"sta_chr", "sta_ref"} + sums},
        {"idx_statd_cp_ref", QStringList{"sta_cp", "sta_ref"} + sums},
        {"idx_statd_cp_clt", {"sta_cp", "sta_clt"}},
        {"idx_statd_fou_ref", QStringList{"sta_fou", "sta_ref"} + sums},
        {"idx_statd_imp_tva", QStringList{"sta_imp", "sta_tva"} + sums},
        {"idx_statd_datf", QStringList{"sta_datf"} + sums},
    };
    for (const auto& [name, fields] : orders) t.indexes.push_back({QString::fromLatin1(name), fields, false});
    r.table(QStringLiteral("tri.mdb"), Location::UserFolder, std::move(t));

    // The totals of statd by each field that keys a one-level kind with few, large groups,
    // made by the rebuild: the first page of such a kind reads them instead of totalling the
    // whole table. The row of field "#" holds what statd was when they were made (its root
    // page, last rowid and row count): totals of another statd are not read.
    db::TableDef g;
    g.name = QStringLiteral("statd_groups");
    g.fields.push_back(text(QStringLiteral("sgr_field"), 16));
    g.fields.push_back(text(QStringLiteral("sgr_value"), 0));
    g.fields.push_back(lng(QStringLiteral("sgr_first")));
    g.fields.push_back(dbl(QStringLiteral("sgr_net")));
    g.fields.push_back(dbl(QStringLiteral("sgr_qte")));
    g.indexes.push_back({QStringLiteral("idx_statd_groups"), {QStringLiteral("sgr_field"), QStringLiteral("sgr_value")}, false});
    r.table(QStringLiteral("tri.mdb"), Location::UserFolder, std::move(g));
}

}  // namespace kv::data
