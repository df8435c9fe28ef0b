// Tables of the file integrations: the correspondence of another firm's codes to the company's
// own, the other firm's articles and units placed in the main database before their takeover,
// the lines of a price-grid file, and the record of the files already integrated.
#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

namespace {

// A table of another firm in the layout of one of ours, with its own index names and no
// unique key (the rows come from outside and are only read, then marked).
db::TableDef same_layout(const SchemaRegistry& r, const QString& of, const QString& name,
                         const QStringList& indexed) {
    const db::TableDef* own = r.table(QStringLiteral("mondrel.mdb"), of);
    Q_ASSERT(own);
    db::TableDef t;
    t.name = name;
    t.fields = own->fields;
    for (const QString& f : indexed) t.indexes.push_back({QStringLiteral("idx_%1_%2").arg(name.toLower(), f), {f}, false});
    return t;
}

// One row per file integrated to its end: the kind, the file, the fingerprint of its bytes,
// when and by whom, and how many rows it gave. A file whose fingerprint is there for its kind
// is not integrated twice.
db::TableDef journal() {
    return {"strinteg",
            {text("integ_typ", 1), text("integ_fic", 255), text("integ_empreinte", 64), text("integ_date", 10),
             text("integ_user", 3), lng("integ_nb")},
            {{"idx_strinteg_empreinte", {"integ_typ", "integ_empreinte"}, false}}};
}

}  // namespace

void declare_integration(SchemaRegistry& r) {
    // Another firm's family ("A"), supplier ("F") and depot ("D") codes and the company's code
    // for each, or "non repris", or "A créer" for a supplier still to be created. No key:
    // several rows may share a letter and a code.
    r.table(QStringLiteral("mondrel.mdb"), Location::DataFolder,
            {"strcodification",
             {text("cod_par", 5), text("num_par", 20), text("lib_par", 50), text("kstr_val", 20),
              text("rep_vld", 100), text("rep_kstr", 100)},
             {{"idx_strcodification_code", {"cod_par", "num_par"}, false}}});
    r.table(QStringLiteral("mondrel.mdb"), Location::DataFolder,
            same_layout(r, QStringLiteral("strarticle"), QStringLiteral("strarticleVL"), {QStringLiteral("art_ref")}));
    r.table(QStringLiteral("mondrel.mdb"), Location::DataFolder,
            same_layout(r, QStringLiteral("strproduit"), QStringLiteral("strproduitVL"),
                        {QStringLiteral("imm_art"), QStringLiteral("tes_vte")}));
    r.table(QStringLiteral("mondrel.mdb"), Location::DataFolder, journal());
    // The lines of a price-grid file, as read, between the two steps of its integration.
    r.table(QStringLiteral("grille.mdb"), Location::DataFolder, {"strtxt", {memo("x_texte")}, {}});
    r.table(QStringLiteral("grille.mdb"), Location::DataFolder, journal());
}

}  // namespace kv::data
