// Tables of the client documents: one header table and one line table with the same layout
// in every document database (proformas, transfer notes, client orders, delivery notes,
// invoices and their archives), and the consignment notes kept beside the invoices.
#include "data/schema_documents.h"

#include "data/schema.h"
#include "data/schema_declarations.h"

namespace kv::data {

namespace {

// What one document database holds beyond the common layout.
struct DocumentsFile {
    const char* file;
    bool clientOrders;   // planned delivery date, quantities delivered and still to deliver
    bool invoices;       // the payment follow-up of the invoices of the Swiss company
};

// Each file tells the kind of its documents; the kind is not stored in the rows.
constexpr DocumentsFile documents_files[] = {
    {"devis.mdb", false, false},    {"bontrs.mdb", false, false},  {"commande.mdb", true, false},
    {"bonliv.mdb", false, false},   {"vente.mdb", false, true},    {"histobtr.mdb", false, false},
    {"histoliv.mdb", false, false}, {"historic.mdb", false, true},
    {"histofac.mdb", false, true},  // the invoice archive the statistics read
};

// Index names are unique in a database file, hence the table name in each of them.
QString documents_index(const QString& table, const char* what) {
    return QStringLiteral("idx_%1_%2").arg(table, QLatin1String(what));
}

}  // namespace

// Header rows: one "ENT" row per document, and one "F" + two digits row per note taken over
// by an invoice. Numbers are zero-padded text of at least six digits (a counter past 999999
// keeps all its digits); dates are "dd/mm/yyyy", their sort keys "yyyymmdd".
db::TableDef documents_header_table(const QString& table, bool clientOrders, bool invoices) {
    db::TableDef t{table,
                   {text("fac_aa", 4),     text("fac_no", 8),      text("fac_lg", 3),
                    text("fac_clt", 6),    text("fac_nom", 30),    text("fac_nom_edt", 30),
                    text("fac_l1", 30),    text("fac_l2", 30),     text("fac_l3", 30),
                    text("fac_l4", 30),    text("fac_l5", 30),     text("fac_rep", 3),
                    text("fac_refc", 30),  text("fac_datc", 10),   text("fac_datf", 10),
                    text("tri_datf", 8),   text("fac_ech", 10),    text("fac_pat", 30),
                    text("fac_btr", 20),   text("fac_chr", 3),     text("fac_trs", 3),
                    text("fac_exp", 1),    text("fac_mon", 3),     dbl("fac_eur"),
                    text("fac_cpt", 1),    text("fac_blv", 8),     text("fac_rglt", 2),
                    dbl("fac_rem"),        dbl("fac_esc"),         dbl("fac_acpt"),
                    dbl("fac_port"),       dbl("fac_exo"),         text("fac_fco", 1),
                    dbl("fac_ht"),         dbl("fac_ttc"),         dbl("fac_tv1"),
                    dbl("fac_tv2"),        dbl("fac_tv3"),         dbl("fac_tvp"),
                    dbl("fac_mes"),        dbl("fac_ffa"),         text("fac_clm", 20)},
                   // The opening (number and year), the list (header rows by number, by client
                   // or by date), a client's documents in number order, the searches from an
                   // amount and the existence check of a new number.
                   {{documents_index(table, "no"), {"fac_no", "fac_aa"}, false},
                    {documents_index(table, "list"), {"fac_lg", "fac_no"}, false},
                    {documents_index(table, "clt"), {"fac_clt"}, false},
                    {documents_index(table, "cltlist"), {"fac_clt", "fac_lg", "fac_no"}, false},
                    {documents_index(table, "ht"), {"fac_lg", "fac_ht"}, false},
                    {documents_index(table, "ttc"), {"fac_lg", "fac_ttc"}, false},
                    {documents_index(table, "datf"), {"tri_datf"}, false}}};
    if (clientOrders) t.fields.push_back(text("fac_datl", 10));
    if (invoices) {
        for (const db::FieldDef& f :
             {text("pln_reg", 1), text("pln_mode", 20), text("pln_drg", 10), text("pln_rgd", 8)})
            t.fields.push_back(f);
        // The accounting transfer's selection: the invoices not transferred yet, up to a date.
        t.indexes.push_back({documents_index(table, "cpt"), {"fac_cpt", "tri_datf"}, false});
    }
    return t;
}

// Line rows, in the order the line commit writes them; "000" is the placeholder written with
// the header. A line is found by its document number and line number.
db::TableDef documents_lines_table(const QString& table, bool clientOrders) {
    db::TableDef t{table,
                   {text("fac_aa", 4),    text("fac_no", 8),    text("fac_lg", 3),
                    text("fac_imm", 8),   text("fac_ref", 13),  text("fac_li1", 40),
                    text("fac_li2", 40),  text("fac_id1", 30),  text("fac_id2", 30),
                    text("fac_pvt", 30),  text("fac_typ", 1),   text("fac_ste", 30),
                    text("fac_dst", 10),  text("fac_dpr", 10),  dbl("fac_qte"),
                    dbl("fac_pa"),        dbl("fac_px"),        dbl("fac_remx"),
                    dbl("fac_pv"),        dbl("fac_ht"),        text("fac_tva", 1),
                    text("fac_clt", 6),   text("fac_nho", 30),  text("fac_tip", 21),
                    text("fac_dep", 3),   text("fac_tar", 1),   dbl("fac_ttc"),
                    text("fac_nbl", 8),   text("fac_cpt", 1),   text("fac_fimm", 20),
                    text("fac_fref", 2),  text("fac_lot", 30),  memo("fac_memo"),
                    text("fac_fou", 6),   text("fac_imp", 9)},
                   {{documents_index(table, "no"), {"fac_no", "fac_lg"}, false}}};
    if (clientOrders) {
        for (const db::FieldDef& f : {dbl("fac_ral"), dbl("fac_liv"), text("fac_datl", 10), text("fac_datl_tri", 8)})
            t.fields.push_back(f);
    }
    return t;
}

const QStringList& document_database_files() {
    static const QStringList files = [] {
        QStringList out;
        for (const DocumentsFile& f : documents_files) out << QLatin1String(f.file);
        return out;
    }();
    return files;
}

void declare_documents(SchemaRegistry& r) {
    for (const DocumentsFile& f : documents_files) {
        const QString file = QLatin1String(f.file);
        r.table(file, Location::DataFolder,
                documents_header_table(QStringLiteral("strface"), f.clientOrders, f.invoices));
        r.table(file, Location::DataFolder, documents_lines_table(QStringLiteral("strfacl"), f.clientOrders));
    }
    // Consignment notes: the header and line layouts of the invoices' database.
    r.table(QStringLiteral("vente.mdb"), Location::DataFolder,
            documents_header_table(QStringLiteral("strcsge"), false, false));
    r.table(QStringLiteral("vente.mdb"), Location::DataFolder,
            documents_lines_table(QStringLiteral("strcsgl"), false));
}

}  // namespace kv::data
