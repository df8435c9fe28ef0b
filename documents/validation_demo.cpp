// The demonstration company's invoicing of a delivery note: a new invoice of the note's client,
// numbered by the company's counter, takes the note over with its units.
#include "data/installation.h"
#include "data/numbering.h"
#include "documents/facges_header_rules.h"
#include "documents/line_pricing.h"
#include "documents/validation_invoicing.h"

#include <QDir>

namespace kv::documents {

// The order of the steps matters: the note is chosen and the header values filled, a number is
// drawn, the header row is written, the note is integrated and the total is set last. Returns
// without writing when no note qualifies. An integrated note is closed with "T", so a later run
// looks for another one.
void fill_demo_validation(const data::InstallationPaths& paths) {
    const QDir folder(paths.data);
    const db::Database mondrel = db::Database::open(folder.filePath(QStringLiteral("mondrel.mdb")));
    const db::Database bonliv = db::Database::open(folder.filePath(QStringLiteral("bonliv.mdb")));
    const db::Database vente = db::Database::open(folder.filePath(QStringLiteral("vente.mdb")));
    // A null fac_cpt counts as open. The latest note is the one with the highest rowid, whatever
    // its date.
    db::Recordset note = bonliv.openRecordset(
        QStringLiteral("SELECT h.* FROM strface h WHERE h.fac_lg = 'ENT' AND coalesce(h.fac_cpt, 'N') <> 'T' AND EXISTS "
                       "(SELECT 1 FROM strfacl l WHERE l.fac_no = h.fac_no AND l.fac_imm = '99999999') "
                       "ORDER BY h.rowid DESC LIMIT 1"));
    if (note.eof()) return;

    HeaderValues v;
    init_header(v, QStringLiteral("FAC"), QString(), false);
    v.Mskfdat = note.text(QStringLiteral("fac_datf"));
    v.txtcde = note.text(QStringLiteral("fac_clt"));
    v.txtnom = note.text(QStringLiteral("fac_nom"));
    v.txtnom_fac = note.text(QStringLiteral("fac_nom_edt"));
    for (auto [box, field] : {std::pair{&v.txtl1, "fac_l1"}, {&v.txtl2, "fac_l2"}, {&v.txtl3, "fac_l3"},
                              {&v.txtl4, "fac_l4"}, {&v.txtl5, "fac_l5"}})
        *box = note.text(QString::fromLatin1(field));
    // The client's payment mode, and the due date it gives to the invoice.
    if (const auto client = find_client(mondrel, v.txtcde, QString());
        client && !client->value(QStringLiteral("clt_rgt")).toString().isEmpty())
        v.Txtrglt = client->value(QStringLiteral("clt_rgt")).toString();
    // Computed after both the payment mode and the date are in place. A client without clt_rgt
    // keeps the mode that init_header left.
    v.Mskedat = payment_terms(mondrel, v.Txtrglt, v.Mskfdat).dueDate;
    v.txtpat = note.text(QStringLiteral("fac_pat"));
    v.txtexp = note.text(QStringLiteral("fac_exp")).isEmpty() ? QStringLiteral("N") : note.text(QStringLiteral("fac_exp"));
    const db::Recordset spec = mondrel.openRecordset(QStringLiteral("SELECT spe_cod FROM strspecif"));
    HeaderWrite w;
    w.kind = QStringLiteral("FAC");
    w.companyCode = spec.eof() ? QString() : spec.text(QStringLiteral("spe_cod"));
    try {
        // Drawn before the first write to vente.mdb, so a missing counter leaves no header behind.
        // The year is that of the note's date, which the invoice takes as its own.
        v.txtno = data::take_number({paths.data, QStringLiteral("FAC"), document_year(v.Mskfdat)});
    } catch (const std::exception&) {
        return;  // no counter for that year: the demo keeps its note open
    }
    // The header row must exist before the integration, which reads the year from it and throws
    // when the invoice has none.
    add_document_header(vente, mondrel, v, w);

    Integration in;
    in.invoiceNo = v.txtno;
    in.invoiceDate = v.Mskfdat;
    in.noteNo = note.text(QStringLiteral("fac_no"));
    in.kind = NoteKind::Delivery;
    in.mondrelPath = mondrel.path();
    // The units are looked for in the company database itself, without a zone.
    in.productPath = mondrel.path();
    integrate_note(vente, bonliv, in);
    // The header was written before the invoice had lines, so its total can only be set now.
    vente.execute(QStringLiteral("UPDATE strface SET fac_ht = ? WHERE fac_no = ? AND fac_lg = 'ENT'"),
                  {document_total_ht(vente, v.txtno), v.txtno});
}

}  // namespace kv::documents
