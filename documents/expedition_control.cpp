/*
 * Builds the shipping control of one day and queries it. rebuild_control fills tracadoc from two
 * note databases, one pass each, looking up the shipping record of every note; control_query only
 * prepares a read of that table, so a new zone or filter needs no new copy. The two sides agree
 * through marker values: kControlUnknown in dat_cde for a note without a record, kShippingNoDate
 * in dat_vte for a record still waiting.
 */
#include "documents/expedition_control.h"

#include "data/desk_work.h"
#include "data/schema.h"

#include <QDir>
#include <QFileInfo>

namespace kv::documents {

// "000" is answered before zone_band is asked; for any other code the result, or its absence, is
// the one zone_band gives.
std::optional<data::NumberBand> control_band(const QString& zone) {
    if (zone == QLatin1String("000")) return data::all_zones_band();
    return data::zone_band(zone);
}

QStringList control_zone_items(const db::Database& mondrel) {
    QStringList items{kControlAllZones};
    db::Recordset rs = mondrel.openRecordset(
        QStringLiteral("select num_par, lib_par from strparam where cod_par = 'Z' order by num_par"));
    for (; !rs.eof(); rs.moveNext())
        items << rs.text(QStringLiteral("num_par")) + QStringLiteral(" # ") + rs.text(QStringLiteral("lib_par"));
    return items;
}

db::Database open_control_work_database(const QString& userFolder) {
    return data::open_desk_work_database(userFolder, QStringLiteral("tri.mdb"), true);
}

namespace {

// One pass of the control over a note database: its headers of the day, in number order.
int expedition_control_pass(const db::Database& tri, const db::Database& expedition, const QString& path,
                 const QString& type, const QString& day) {
    db::Database notes = db::Database::open(path);
    db::Recordset headers = notes.openRecordset(
        QStringLiteral("select fac_no, fac_clt, fac_nom from strface where fac_lg = 'ENT' and fac_datf = ? "
                       "order by fac_no, rowid"),
        {day});
    const int iNo = headers.fieldIndex(QStringLiteral("fac_no"));
    const int iClt = headers.fieldIndex(QStringLiteral("fac_clt"));
    const int iNom = headers.fieldIndex(QStringLiteral("fac_nom"));
    int written = 0;
    for (; !headers.eof(); headers.moveNext()) {
        const QVariant number = headers.value(iNo);
        const QVariant name = headers.value(iNom);
        // The name is spread over two columns of ten characters: "ETABLISSEMENTS MARTIN" gives
        // "ETABLISSEM" and "ENTS MARTI", and what follows the twentieth character is dropped. A
        // name of ten or fewer stays whole in the first, with a blank in the second.
        QVariant first = name, second = QStringLiteral(" ");
        const QString text = name.toString();
        if (text.size() > 10) {
            first = text.left(10);
            second = text.mid(10, 10);
        }
        // These values stay when the note has no shipping record; NotRecorded finds the note by
        // the marker in dat_cde.
        QVariant charged = QStringLiteral(" ");
        QVariant recorded = kControlUnknown;
        db::Recordset record = expedition.openRecordset(
            QStringLiteral("select exp_date_fac, exp_date_charge from strexpedition "
                           "where exp_type = ? and exp_numero = ? order by rowid"),
            {type, number.toString()});
        if (!record.eof()) {
            recorded = record.value(QStringLiteral("exp_date_fac"));
            charged = record.value(QStringLiteral("exp_date_charge"));
        }
        // The column names do not tell what they hold here: num_cde takes the client number,
        // num_liv and dat_liv the two parts of the name, dat_cde the document date of the shipping
        // record and dat_vte its take-in-charge date.
        tri.execute(QStringLiteral("insert into tracadoc (num_bt, num_cde, num_liv, dat_liv, dat_cde, dat_vte) "
                                   "values (?, ?, ?, ?, ?, ?)"),
                    {number, headers.value(iClt), first, second, recorded, charged});
        ++written;
    }
    notes.close();
    return written;
}

}  // namespace

int rebuild_control(const db::Database& tri, const db::Database& expedition, const QString& dataFolder,
                    const QString& day) {
    // The transaction is on the work database alone, the others being only read. The delete
    // belongs inside it, so that an error in either pass brings the former rows back.
    return db::in_transaction(tri, [&] {
        tri.execute(QStringLiteral("delete from tracadoc"));
        int written = expedition_control_pass(tri, expedition, QDir(dataFolder).filePath(QStringLiteral("bontrs.mdb")),
                                   QStringLiteral("BT"), day);
        written += expedition_control_pass(tri, expedition, QDir(dataFolder).filePath(QStringLiteral("bonliv.mdb")),
                                QStringLiteral("BL"), day);
        return written;
    });
}

ShippingQuery control_query(const QString& zone, ControlFilter filter) {
    ShippingQuery q;
    q.sql = QStringLiteral("select * from tracadoc where ");
    const std::optional<data::NumberBand> band = control_band(zone);
    if (!band) {
        // An always false condition keeps the statement valid for the "and" and "order by" parts
        // added below.
        q.sql += QStringLiteral("0 = 1");
    } else {
        const data::SqlCondition c = data::band_condition(*band, QStringLiteral("num_bt"));
        q.sql += c.sql;
        q.params << c.params;
    }
    if (filter == ControlFilter::NotRecorded) {
        q.sql += QStringLiteral(" and dat_cde = ?");
        q.params << kControlUnknown;
    } else if (filter == ControlFilter::RecordedWaiting) {
        // Placeholders are filled by position: the band's parameters come first, then the marker,
        // then the empty date.
        q.sql += QStringLiteral(" and dat_cde <> ? and dat_vte = ?");
        q.params << kControlUnknown << kShippingNoDate;
    }
    q.sql += QStringLiteral(" order by num_bt, rowid");
    return q;
}

QString control_caption(const QString& zone) { return QStringLiteral(" BONS DE TRANSFERT- ZONE : ") + zone; }

}  // namespace kv::documents
