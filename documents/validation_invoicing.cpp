/*
 * Lists a client's open notes, tells which of them are being typed at another desk, and turns one
 * note into lines of an existing invoice. The integration attaches the note, article and unit
 * tables to the invoice's connection, then checks everything that can refuse the note before its
 * first write. After that it copies the header as a sub-header, closes the note, and copies the
 * lines one by one, moving the units of tracked articles to the new line. The link between a unit
 * and its line is the pair num_vte and fou_sam, so both are rewritten together.
 */
#include "documents/validation_invoicing.h"

#include "documents/line_commit.h"
#include "documents/validation_attach.h"
#include "data/entries_in_progress.h"

#include <QFileInfo>

namespace kv::documents {

namespace {

// The fields a sub-header takes from the note's header row.
const QStringList& vinv_header_fields() {
    // The list is used for both sides of an insert ... select, so source and target columns stay
    // aligned. fac_aa, fac_no, fac_lg, fac_cpt, fac_blv and fac_mon must stay out of it: the
    // statement names them itself, and a second mention would name the column twice.
    static const QStringList f{"fac_clt", "fac_nom", "fac_nom_edt", "fac_l1",   "fac_l2",   "fac_l3",  "fac_l4",
                               "fac_l5",  "fac_rep", "fac_refc",    "fac_rem",  "fac_datc", "fac_datf", "fac_ech",
                               "tri_datf", "fac_pat", "fac_btr",    "fac_chr",  "fac_trs",  "fac_exp", "fac_eur",
                               "fac_rglt", "fac_esc", "fac_acpt",   "fac_port", "fac_exo",  "fac_fco", "fac_ttc",
                               "fac_ht",  "fac_tv1", "fac_tv2",     "fac_tv3",  "fac_ffa",  "fac_tvp", "fac_mes",
                               "fac_clm"};
    return f;
}
// The fields a copied line takes from the note's line.
const QStringList& vinv_line_fields() {
    // Works the same way for the lines; here fac_aa, fac_no, fac_lg and fac_nbl are supplied by
    // the statement, while fac_cpt is copied from the note's line.
    static const QStringList f{"fac_imm", "fac_ref", "fac_li1", "fac_li2", "fac_id1", "fac_id2", "fac_pvt", "fac_typ",
                               "fac_ste", "fac_dst", "fac_dpr", "fac_qte", "fac_pa",  "fac_px",  "fac_remx", "fac_pv",
                               "fac_ht",  "fac_tva", "fac_clt", "fac_nho", "fac_tip", "fac_dep", "fac_tar", "fac_ttc",
                               "fac_cpt", "fac_fimm", "fac_fref", "fac_lot", "fac_memo", "fac_fou"};
    return f;
}

}  // namespace

QString note_database_name(NoteKind kind) {
    return kind == NoteKind::Delivery ? QStringLiteral("bonliv.mdb") : QStringLiteral("bontrs.mdb");
}

namespace {
const QString& note_kind_code(NoteKind kind) {
    return kind == NoteKind::Delivery ? data::entry_kinds::deliveryNote : data::entry_kinds::transferNote;
}
}  // namespace

// The numbers left out are bound as parameters after the client, in the order of their
// placeholders. Two numbers give " and fac_no not in (?, ?)"; an empty list adds no condition. A
// note whose fac_cpt is null is still open.
db::Recordset open_notes(const db::Database& noteDb, const QString& client, const QStringList& leftOut) {
    QVariantList params{client};
    QString except;
    for (const QString& number : leftOut) {
        except += except.isEmpty() ? QStringLiteral(" and fac_no not in (?") : QStringLiteral(", ?");
        params << number;
    }
    if (!except.isEmpty()) except += QLatin1Char(')');
    return noteDb.openRecordset(
        QStringLiteral("select fac_aa, fac_no, fac_clt, fac_nom, fac_ttc, fac_ht, fac_refc, fac_datc, fac_datf "
                       "from strface where fac_clt = ? and coalesce(fac_cpt, '') <> 'T'%1 order by fac_no, fac_lg")
            .arg(except),
        params);
}

std::vector<HeldNote> held_notes(const db::Database& noteDb, const QString& client, NoteKind kind,
                                 const QString& programFolder) {
    std::vector<HeldNote> out;
    if (programFolder.isEmpty()) return out;
    // The records of the other desks are read once for the whole list, and the notes are not
    // queried when there are none.
    const std::vector<data::EntryInProgress> held = data::entries_held_elsewhere(programFolder);
    if (held.empty()) return out;
    for (db::Recordset rs = open_notes(noteDb, client); !rs.eof(); rs.moveNext()) {
        const QString number = rs.text(QStringLiteral("fac_no"));
        // Rows arrive sorted by fac_no, so the rows of one note are adjacent and comparing with
        // the last entry is enough to avoid duplicates. Changing the sort of open_notes would
        // break this.
        if (!out.empty() && out.back().number == number) continue;  // its sub-header rows
        if (const auto e = data::entry_held_elsewhere(held, {note_kind_code(kind), number}))
            out.push_back({number, data::entry_held_text(*e), *e});
    }
    return out;
}

// A refusal is returned in the outcome, with a message; a missing invoice or a database error is
// thrown. The refusals come before the first write, so a refused note and its invoice stay
// unchanged, and a new check belongs there too.
IntegrationResult integrate_note(const db::Database& invoiceDb, const db::Database& noteDb, const Integration& in) {
    IntegrationResult out;
    const bool delivery = in.kind == NoteKind::Delivery;
    ValidationFiles files(invoiceDb);
    const QString noteHead = files.table(noteDb.path(), QStringLiteral("strface"));
    const QString noteLines = files.table(noteDb.path(), QStringLiteral("strfacl"));
    const QString articles = files.table(in.mondrelPath, QStringLiteral("strarticle"));
    const QString units = files.table(in.productPath, QStringLiteral("strproduit"));
    // The tes_vte a unit carries while it is on the note: "L" on a delivery note, "N" on a
    // transfer note. It becomes "O" once invoiced.
    const QString state = delivery ? QStringLiteral("L") : QStringLiteral("N");

    return db::in_transaction(invoiceDb, [&] {
        // The note as it stands now (another workstation may have invoiced it since the list).
        db::Recordset head = invoiceDb.openRecordset(
            QStringLiteral("select rowid as kv_id, fac_cpt, fac_port, fac_exo from %1 where fac_no = ? order by fac_lg, "
                           "rowid limit 1")
                .arg(noteHead),
            {in.noteNo});
        if (!head.eof() && head.text(QStringLiteral("fac_cpt")) == QLatin1String("T")) {
            out.outcome = IntegrationResult::Outcome::AlreadyInvoiced;
            out.message = (delivery ? QStringLiteral("Ce Bon de Livraison n° %1 est déjà facturé.")
                                    : QStringLiteral("Ce Bon de Transfert n° %1 est déjà facturé."))
                              .arg(in.noteNo);
            return out;
        }
        // A note a live desk still types: its next line would go under a note already invoiced.
        if (!in.programFolder.isEmpty())
            if (const auto e = data::entry_held_elsewhere(in.programFolder, {note_kind_code(in.kind), in.noteNo})) {
                out.outcome = IntegrationResult::Outcome::HeldElsewhere;
                out.message = data::entry_held_text(*e) +
                              QStringLiteral(" : il n'est pas facturé tant que sa saisie n'y est pas terminée.");
                return out;
            }

        struct NoteLine {
            QVariant rowid;
            QString lg, ref;
        };
        std::vector<NoteLine> lines;
        {
            // The lines are read whole first, because their number decides whether the note fits
            // before anything is written. rowid identifies the row to copy, and lg keeps the
            // note's own line number, by which its units are found.
            db::Recordset rs = invoiceDb.openRecordset(
                QStringLiteral("select rowid as kv_id, fac_lg, fac_ref from %1 where fac_no = ? and fac_lg <> '000' "
                               "order by fac_lg, rowid")
                    .arg(noteLines),
                {in.noteNo});
            for (; !rs.eof(); rs.moveNext())
                lines.push_back({rs.value(QStringLiteral("kv_id")), rs.text(QStringLiteral("fac_lg")),
                                 rs.text(QStringLiteral("fac_ref"))});
        }
        if (lines.empty()) {
            out.outcome = IntegrationResult::Outcome::NoLine;
            out.message = delivery ? QStringLiteral("Aucune ligne dans ce Bon de livraison")
                                   : QStringLiteral("Aucune ligne dans ce Bon de Transfert");
            return out;
        }

        const QVariant last = invoiceDb.scalar(
            QStringLiteral("select fac_lg from strfacl where fac_no = ? order by fac_lg desc limit 1"), {in.invoiceNo});
        int lineNo = last.isValid() ? last.toString().toInt() : 0;
        if (lineNo + static_cast<int>(lines.size()) > kLastLineNumber) {
            out.outcome = IntegrationResult::Outcome::TooManyLines;
            out.message = QStringLiteral("Ce Bon a trop de lignes pour être intégré sur cette facture");
            return out;
        }

        // The sub-header number and the invoice's year, from the invoice's last header row.
        db::Recordset lastHead = invoiceDb.openRecordset(
            QStringLiteral("select fac_lg, fac_aa from strface where fac_no = ? order by fac_lg desc limit 1"),
            {in.invoiceNo});
        if (lastHead.eof())
            throw db::DbError(db::err::NoCurrentRecord,
                              QStringLiteral("La facture n° %1 n'existe pas : le Bon ne peut pas être intégré.")
                                  .arg(in.invoiceNo));
        const QString lastKind = lastHead.text(QStringLiteral("fac_lg"));
        const QString year = lastHead.text(QStringLiteral("fac_aa"));
        // "F.." sorts after "ENT", so the descending order returns the highest sub-header if there
        // is one. "ENT" gives 1, "F02" gives 3 and so "F03". The number has two digits, hence the
        // limit of 99.
        const int sub = lastKind == QLatin1String("ENT") ? 1 : lastKind.right(2).toInt() + 1;
        if (sub > 99) {
            out.outcome = IntegrationResult::Outcome::TooManyLines;
            out.message = QStringLiteral("Cette facture a déjà 99 Bons intégrés : ce Bon ne peut pas y être intégré.");
            return out;
        }
        out.subHeader = QStringLiteral("F%1").arg(sub, 2, 10, QLatin1Char('0'));

        // A note without a header row has nothing to copy or close here; its lines are still taken
        // over below.
        if (!head.eof()) {
            const QString fields = vinv_header_fields().join(QStringLiteral(", "));
            // fac_blv keeps the note's number on the sub-header. fac_mon is copied for a delivery
            // note and set to 'BTR' for a transfer note.
            invoiceDb.execute(QStringLiteral("insert into strface (fac_aa, fac_no, fac_lg, fac_cpt, fac_blv, fac_mon, %1) "
                                             "select ?, ?, ?, 'N', ?, %2, %1 from %3 where rowid = ?")
                                  .arg(fields, delivery ? QStringLiteral("fac_mon") : QStringLiteral("'BTR'"), noteHead),
                              {year, in.invoiceNo, out.subHeader, in.noteNo, head.value(QStringLiteral("kv_id"))});
            // Carriage and exempt amount are handed back for a delivery note only; for a transfer
            // note they stay 0.
            if (delivery) {
                out.port = head.number(QStringLiteral("fac_port"));
                out.exo = head.number(QStringLiteral("fac_exo"));
            }
            // This mark is what the check at the start of the transaction reads, so the same note
            // cannot be integrated twice.
            invoiceDb.execute(QStringLiteral("update %1 set fac_cpt = 'T' where rowid = ?").arg(noteHead),
                              {head.value(QStringLiteral("kv_id"))});
        }

        const QString lineFields = vinv_line_fields().join(QStringLiteral(", "));
        const QString saleDate = in.invoiceDate;
        out.firstLine = lineNo + 1;
        for (const NoteLine& l : lines) {
            ++lineNo;
            const QString lg = line_number_text(lineNo);
            // fac_nbl receives the note's number, which keeps the origin of the line on the
            // invoice.
            invoiceDb.execute(QStringLiteral("insert into strfacl (fac_aa, fac_no, fac_lg, fac_nbl, %1) "
                                             "select ?, ?, ?, fac_no, %1 from %2 where rowid = ?")
                                  .arg(lineFields, noteLines),
                              {year, in.invoiceNo, lg, l.rowid});
            ++out.linesCopied;
            const QVariant aig = invoiceDb.scalar(
                QStringLiteral("select art_aig from %1 where art_ref = ?").arg(articles), {l.ref});
            // Units are tracked only for articles whose art_aig is "O"; for others, or an unknown
            // reference, the copied line is enough.
            if (!aig.isValid() || aig.toString() != QLatin1String("O")) continue;
            out.unitsSold += invoiceDb.execute(
                QStringLiteral("update %1 set tes_vte = 'O', num_vte = ?, dat_vte = ?, tri_vte = ?, fou_sam = ? "
                               "where tes_vte = ? and ref_art = ? and num_vte = ? and substr(fou_sam, 1, 3) = ?")
                    .arg(units),
                {in.invoiceNo, saleDate, date_sort_key(saleDate), lg, state, l.ref, in.noteNo, l.lg.left(3)});
        }
        out.lastLine = lineNo;
        out.outcome = IntegrationResult::Outcome::Integrated;
        return out;
    });
}

}  // namespace kv::documents
