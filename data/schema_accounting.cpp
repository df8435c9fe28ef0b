// The accounting database "compta.mdb": the sales journal left by the last transfer of the
// invoices and the staging tables of the four accounting exports (the chart of accounts
// strplan is declared with the reference tables).
#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

void declare_accounting(SchemaRegistry& r) {
    const auto compta = [&r](db::TableDef def) {
        r.table(QStringLiteral("compta.mdb"), Location::DataFolder, std::move(def));
    };
    // One row per entry line of the sales journal "02".
    compta({"strecrit",
            {text("mvt_num", 2), lng("mvt_pie"), lng("mvt_mvt"), text("mvt_lib", 31), text("mvt_licp", 31),
             text("mvt_cpt", 20), text("mvt_cpcl", 9), dbl("mvt_mon"), text("mvt_cod", 1), text("mvt_let", 10),
             text("mvt_rel1", 10), text("mvt_rel2", 10), text("dte_mvt", 10), text("dech_mvt", 10),
             text("tri_mvt", 8)},
            {{"idx_strecrit_piece", {"mvt_num", "mvt_pie", "mvt_mvt"}, false}}});
    // The last transfer that wrote an export file: its run mark (also in the file's work name),
    // the file, and "O" once the file took its name ("N" while it waits to be put in place);
    // "O" once it was handed over, and whether that was its copy into the accounting folder;
    // the mark of the redo that made its file again; the user folder the file was written in
    // and the digest (SHA-256, hexadecimal) of the bytes the run wrote, so that the hand-over
    // copies that run's file and no other.
    compta({"strtransfert",
            {text("trs_run", 24), text("trs_fichier", 30), text("trs_place", 1), text("trs_remis", 1),
             text("trs_copie", 1), text("trs_refait", 24), text("trs_dossier", 255), text("trs_empreinte", 64)},
            {}});
    // Staging rows of the exports: one formatted row per journal entry, kept until the next run.
    compta({"strciel",
            {text("c1", 10), text("c2", 2), text("c3", 8), text("c4", 8), text("c5", 6), text("c6", 20),
             text("c7", 25), text("c8", 16), text("c9", 1), text("c10", 12), text("c11", 6), text("c12", 34),
             text("c13", 1)},
            {}});
    compta({"strccmx",
            {text("c1", 2), text("c2", 8), text("c3", 5), text("c4", 20), text("c5", 1), text("c6", 16),
             text("c7", 30), text("c8", 8)},
            {}});
    compta({"strsage",
            {text("c1", 10), text("c2", 1), text("c3", 20), text("c4", 6), text("c5", 30), text("c6", 16),
             text("c7", 16), text("c8", 1)},
            {}});
    compta({"strsam",
            {text("c1", 6), text("c2", 6), text("c3", 6), text("c4", 6), text("c5", 20), text("c6", 6),
             text("c7", 16), text("c8", 16), text("c9", 35)},
            {}});
}

}  // namespace kv::data
