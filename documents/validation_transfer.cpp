/*
 * Puts the goods of an old transfer note on a new one, in either of two ways. One starts from the
 * old note's lines and copies those whose units are still there; the other ignores the lines and
 * builds one new line for each unit found. Both select units with tes_vte "N" that carry the old
 * number, stamp them with the same set of values and leave tes_vte as it is, so the units remain
 * on a transfer note. The new note's header is not written here. Lines and units change in one
 * transaction on the transfer database.
 */
#include "documents/validation_transfer.h"

#include "data/unit_moves.h"
#include "documents/line_commit.h"
#include "documents/line_units.h"
#include "documents/validation_attach.h"
#include "documents/validation_commit.h"

#include <QDir>
#include <QFileInfo>

namespace kv::documents {

namespace {

// A blank zone and the main zone must compare equal below, otherwise a move or a zone lookup would
// start for a zone that was simply not filled in.
QString vtrs_zone(const QString& zone) { return zone.trimmed().isEmpty() ? kMainZone : zone; }

// A quantity as the messages show it: without decimals when whole.
QString vtrs_quantity(double q) { return QString::number(q, 'g', 15); }

// The fields of a unit placed on the new note.
QVariantList vtrs_unit_values(const NewTransferNote& n) {
    // These values match the placeholders of kVtrsUnitSet by position, twelve on each side; change
    // both together. The note's number is there twice, for nbl_dep and num_vte, the two columns by
    // which old_note_units and take_over_transfer_units find a note's units again. Names are cut
    // to 10 or 30 characters depending on the column.
    return {n.depot,           n.number, n.number,        n.client, n.client, n.clientName.left(10),
            n.clientName,      n.patient.left(10), n.patient.left(30), n.date, n.date, date_sort_key(n.date)};
}
const QString kVtrsUnitSet = QStringLiteral(
    "num_dep = ?, nbl_dep = ?, num_vte = ?, clt_dep = ?, clt_vte = ?, nom_dep = ?, reg_clt = ?, ref_vte = ?, "
    "reg_pat = ?, dat_vte = ?, reg_dat = ?, tri_vte = ?");

}  // namespace

// What could not be taken over is told in the messages, while a zone that zone_product_path
// refuses throws before the transaction begins. The old note's lines are read and copied, not
// deleted.
TransferResult take_over_transfer_lines(const db::Database& transferDb, const db::Database& mondrel,
                                        const DepotTransferInput& in) {
    TransferResult out;
    const NewTransferNote& n = in.note;
    ValidationFiles files(transferDb);
    const QString mainPath = mondrel.path();
    const QString articles = files.table(mainPath, QStringLiteral("strarticle"));
    const QString depart = vtrs_zone(in.zoneDepart);
    // The units are looked for in the departure zone's database only when all three conditions
    // hold; otherwise in the company database.
    const bool fromZone = in.droitZone != QLatin1String("N") && in.clientDepotOption && depart != kMainZone;
    const QString unitPath = fromZone ? zone_product_path(mondrel, in.dataFolder, depart) : mainPath;
    const QString units = files.table(unitPath, QStringLiteral("strproduit"));

    // The depot's units to the window's zone database, for an operator of every zone.
    QString moveFrom, moveTo, moveToName;
    if (in.droitZone == QLatin1String("O") && in.zoneProfil == QLatin1String("X")) {
        const QString dest = vtrs_zone(in.zone);
        if (dest != depart) {
            const QString from = zone_product_path(mondrel, in.dataFolder, depart);
            // The main depot, like the main zone, has its units in the company database, whatever
            // zone the window shows.
            const QString to = (n.depot != kMainDepot && dest != kMainZone)
                                   ? zone_product_path(mondrel, in.dataFolder, dest)
                                   : mainPath;
            // Two different zones can still lead to one file: from the main zone, with the main
            // depot, both paths are the company database. Nothing is to be moved then, and
            // moveFrom stays empty, which is the sign tested at the end.
            if (QFileInfo(from).absoluteFilePath() != QFileInfo(to).absoluteFilePath()) {
                moveFrom = files.schema(from);
                moveTo = files.schema(to);
                moveToName = QFileInfo(to).fileName();
            }
        }
    }

    db::in_transaction(transferDb, [&] {
        struct OldLine {
            QVariant rowid;
            QString lg, ref, no;
            double qte = 0;
        };
        std::vector<OldLine> lines;
        {
            // Read whole first, because the loop below inserts into the same strfacl table.
            db::Recordset rs = transferDb.openRecordset(
                QStringLiteral("select rowid as kv_id, fac_lg, fac_ref, fac_no, fac_qte from strfacl where fac_no = ? and "
                               "fac_lg <> '000' order by fac_lg, rowid"),
                {in.oldNumber});
            for (; !rs.eof(); rs.moveNext())
                lines.push_back({rs.value(QStringLiteral("kv_id")), rs.text(QStringLiteral("fac_lg")),
                                 rs.text(QStringLiteral("fac_ref")), rs.text(QStringLiteral("fac_no")),
                                 rs.number(QStringLiteral("fac_qte"))});
        }
        if (lines.empty()) {
            out.messages << QStringLiteral("Aucune ligne dans ce Bon de Transfert");
            // Leaves before any write, so the depot's units are not moved either.
            return;
        }
        const QString order = groups_by_expiry(in.companyName) ? QStringLiteral("num_dep, lot_art, dat_per, tes_vte")
                                                               : QStringLiteral("num_dep, lot_art, num_ste, tes_vte");
        for (const OldLine& l : lines) {
            const QVariant aig =
                transferDb.scalar(QStringLiteral("select art_aig from %1 where art_ref = ?").arg(articles), {l.ref});
            // A line whose article is unknown or not tracked by unit is passed over: it gets no
            // copy on the new note and no message.
            if (!aig.isValid() || aig.toString() != QLatin1String("O")) continue;
            QVariantList ids;
            QStringList marks;
            // The rowids are collected before the update, which replaces num_vte and so takes the
            // units out of this selection. Their count becomes the quantity of the new line.
            db::Recordset rs = transferDb.openRecordset(
                QStringLiteral("select rowid as kv_id from %1 where tes_vte = 'N' and ref_art = ? and num_vte = ? and "
                               "substr(fou_sam, 1, 3) = ? order by %2")
                    .arg(units, order),
                {l.ref, in.oldNumber, l.lg.left(3)});
            for (; !rs.eof(); rs.moveNext()) {
                ids << rs.value(QStringLiteral("kv_id"));
                marks << QStringLiteral("?");
            }
            const QString head = QStringLiteral("le produit : ") + l.ref + QStringLiteral(" de la ligne n° ") + l.lg +
                                 QStringLiteral(" du BT ") + in.oldNumber;
            // A line with no unit left is reported and skipped, and the others go on.
            if (ids.isEmpty()) {
                out.messages << head + QStringLiteral(" n'est plus disponible");
                continue;
            }
            // The values of the set clause come first and the rowids after them, as their
            // placeholders do in the statement. fou_sam is not touched: the copied line keeps its
            // fac_lg, so the units still point to it.
            out.unitsAssigned += transferDb.execute(
                QStringLiteral("update %1 set %2 where rowid in (%3)").arg(units, kVtrsUnitSet, marks.join(QLatin1Char(','))),
                vtrs_unit_values(n) + ids);
            // The quantity is the number of units found, not the old one, and fac_nbl keeps the
            // old note's number. The year is the last four characters of the date.
            transferDb.execute(
                QStringLiteral("insert into strfacl (fac_aa, fac_no, fac_lg, fac_imm, fac_ref, fac_li1, fac_li2, fac_id1, "
                               "fac_id2, fac_pvt, fac_typ, fac_ste, fac_dst, fac_dpr, fac_qte, fac_pa, fac_px, fac_remx, "
                               "fac_pv, fac_ht, fac_tva, fac_clt, fac_nho, fac_tip, fac_dep, fac_tar, fac_ttc, fac_nbl, "
                               "fac_cpt, fac_fimm, fac_fref, fac_lot, fac_memo, fac_fou) "
                               "select ?, ?, fac_lg, fac_imm, fac_ref, fac_li1, fac_li2, fac_id1, fac_id2, fac_pvt, "
                               "fac_typ, fac_ste, fac_dst, fac_dpr, ?, fac_pa, fac_px, fac_remx, fac_pv, fac_ht, fac_tva, "
                               "fac_clt, fac_nho, fac_tip, fac_dep, fac_tar, fac_ttc, fac_no, fac_cpt, fac_fimm, "
                               "fac_fref, fac_lot, fac_memo, fac_fou from strfacl where rowid = ?"),
                {n.date.right(4), n.number, static_cast<double>(ids.size()), l.rowid});
            ++out.linesWritten;
            // With an old quantity of 3 and two units left, the line is written with 2 and the
            // message says 2 "et non 3".
            if (static_cast<double>(ids.size()) != l.qte)
                out.messages << head + QStringLiteral(" quantité disponible ") + QString::number(ids.size()) +
                                    QStringLiteral(" et non ") + vtrs_quantity(l.qte);
        }
        // Comes after the loop because units are chosen by num_dep, which the updates have just
        // set to the new depot. It takes every unit of that depot, not only those of this note,
        // and runs inside the transaction, so a failed move also undoes the lines.
        if (!moveFrom.isEmpty())
            out.unitsMoved =
                data::move_units_in(transferDb, moveFrom, moveTo, {{QStringLiteral("num_dep"), n.depot}}, moveToName).moved;
    });
    return out;
}

// Counts with the same condition as take_over_transfer_units, so the result tells how many lines
// that method would write. It reads the company database only. firstDepot may be null, and is left
// unchanged when no unit is found.
int old_note_units(const db::Database& mondrel, const QString& oldNumber, QString* firstDepot) {
    db::Recordset rs = mondrel.openRecordset(
        QStringLiteral("select num_dep from strproduit where tes_vte = 'N' and num_vte = ? and nbl_dep = ? order by rowid"),
        {oldNumber, oldNumber});
    if (!rs.eof() && firstDepot) *firstDepot = rs.text(QStringLiteral("num_dep"));
    return rs.recordCount();
}

// Needs nothing from the old note's lines: article, prices and lot come from the unit rows and the
// article table. The units are looked for in the company database only.
TransferResult take_over_transfer_units(const db::Database& transferDb, const db::Database& mondrel,
                                        const NewTransferNote& n, const QString& oldNumber) {
    TransferResult out;
    ValidationFiles files(transferDb);
    const QString units = files.table(mondrel.path(), QStringLiteral("strproduit"));
    const QString articles = files.table(mondrel.path(), QStringLiteral("strarticle"));
    db::in_transaction(transferDb, [&] {
        db::Recordset found = transferDb.openRecordset(
            QStringLiteral("select rowid as kv_id, imm_art, ref_art, pro_typ, ino_cer, pee_cer, reg_art, lot_art, pie_art, "
                           "num_ste, dat_ste, dat_per, pro_pac, pro_vte, pro_tar, pro_nho, pro_lpp, fou_cde from %1 "
                           "where tes_vte = 'N' and num_vte = ? and nbl_dep = ? order by rowid")
                .arg(units),
            {oldNumber, oldNumber});
        // Read whole first: the writes below take the units out of the selection.
        struct UnitRow {
            // A copy of one row by field name, which stays readable after the recordset has moved
            // on.
            QVariantMap f;
            QVariant value(const QString& name) const { return f.value(name); }
            QString text(const QString& name) const { return f.value(name).toString(); }
        };
        std::vector<UnitRow> rows;
        const QStringList names = found.fieldNames();
        for (; !found.eof(); found.moveNext()) {
            UnitRow r;
            for (const QString& name : names) r.f.insert(name, found.value(name));
            rows.push_back(r);
        }
        if (rows.empty()) {
            out.messages << QStringLiteral("Aucune ligne dans ce Bon de Transfert");
            return;
        }
        int lineNo = 0;
        for (const UnitRow& rs : rows) {
            lineNo += 3;
            // Thrown, not reported as a message, because earlier units are already written at this
            // point and the exception has to undo them.
            if (lineNo > kLastLineNumber)
                throw db::DbError(db::err::Generic, kDocumentFull);
            const QString lg = line_number_text(lineNo);
            const QString ref = rs.text(QStringLiteral("ref_art"));
            const QString type = rs.text(QStringLiteral("pro_typ"));
            const QString lot = rs.text(QStringLiteral("lot_art"));
            // The three identification fields depend on the type: "G" takes two fields of the unit
            // and reg_art, "F" takes reg_art and pie_art, and another type leaves them empty.
            QVariant id1 = QString(), id2 = QString(), pvt = QString();
            if (type == QLatin1String("G")) {
                id1 = rs.value(QStringLiteral("ino_cer"));
                id2 = rs.value(QStringLiteral("pee_cer"));
                pvt = rs.value(QStringLiteral("reg_art"));
            } else if (type == QLatin1String("N")) {
                // The lot is spread over two fields: a lot of 12 characters gives 10 and 2, and
                // one of 10 or fewer leaves the second empty.
                id1 = lot.left(10);
                id2 = lot.mid(10);
            } else if (type == QLatin1String("F")) {
                id1 = rs.value(QStringLiteral("reg_art"));
                id2 = rs.value(QStringLiteral("pie_art")).isNull() ? QString() : rs.text(QStringLiteral("pie_art"));
            }
            // Stay null when the article is not found; the line is written all the same.
            QVariant li1, li2;
            db::Recordset art = transferDb.openRecordset(
                QStringLiteral("select art_li1, art_li2 from %1 where art_ref = ?").arg(articles), {ref});
            if (!art.eof()) {
                li1 = art.value(QStringLiteral("art_li1"));
                li2 = art.value(QStringLiteral("art_li2"));
            }
            const QVariant price = rs.value(QStringLiteral("pro_vte"));
            const QVariant tar = rs.value(QStringLiteral("pro_tar"));
            // With a quantity of 1 and a discount of 0, pro_vte serves as unit price, net price
            // and both totals, and pro_tar fills both fac_tva and fac_tar. Unlike the copy by
            // lines, fac_nbl receives the new note's number. Columns and values match by position,
            // with the literals 1, 0, 'N' and '' in between.
            transferDb.execute(
                QStringLiteral("insert into strfacl (fac_aa, fac_no, fac_lg, fac_imm, fac_ref, fac_li1, fac_li2, fac_id1, "
                               "fac_id2, fac_pvt, fac_typ, fac_ste, fac_dst, fac_dpr, fac_qte, fac_pa, fac_px, fac_pv, "
                               "fac_ht, fac_ttc, fac_remx, fac_tva, fac_tar, fac_clt, fac_nho, fac_tip, fac_dep, fac_nbl, "
                               "fac_cpt, fac_fimm, fac_memo, fac_fref, fac_lot, fac_fou) values (?, ?, ?, ?, ?, ?, ?, ?, "
                               "?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, 'N', '', '', '', ?, ?)"),
                {n.date.right(4), n.number, lg, rs.value(QStringLiteral("imm_art")), ref, li1, li2, id1, id2, pvt, type,
                 rs.value(QStringLiteral("num_ste")), rs.value(QStringLiteral("dat_ste")),
                 rs.value(QStringLiteral("dat_per")), rs.value(QStringLiteral("pro_pac")), price, price, price, price, tar,
                 tar, n.client, rs.value(QStringLiteral("pro_nho")), rs.value(QStringLiteral("pro_lpp")), n.depot,
                 n.number, rs.value(QStringLiteral("lot_art")), rs.value(QStringLiteral("fou_cde"))});
            ++out.linesWritten;
            // Writes the new line number into the unit as well, since the old one belongs to the
            // old note. integrate_note later finds a line's units through fou_sam, so it must
            // agree with the fac_lg just inserted.
            out.unitsAssigned += transferDb.execute(
                QStringLiteral("update %1 set %2, imm_sam = ?, fou_sam = ? where rowid = ?").arg(units, kVtrsUnitSet),
                vtrs_unit_values(n) + QVariantList{lg, lg, rs.value(QStringLiteral("kv_id"))});
        }
    });
    return out;
}

}  // namespace kv::documents
