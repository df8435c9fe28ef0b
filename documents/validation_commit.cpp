/*
 * Rewrites a document together with what depends on its header, and holds a few rules about
 * discount, barcode and edition. rewrite_document() compares the new values with the former ones
 * to decide which parts are needed, resolves and attaches the product files, then does all its
 * writing in one transaction on the document's connection: header, line tax codes, unit stamps,
 * line delivery dates, unit moves. The moves come from plan_zone_moves(), and zone_product_path()
 * turns their zones into files.
 */
#include "documents/validation_commit.h"

#include "data/unit_moves.h"
#include "documents/facges_rules.h"
#include "documents/validation_attach.h"
#include "data/zone_files.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace kv::documents {

namespace {

// A blank zone counts as the main one. Only the test trims: any other text is returned as it
// stands.
QString vcommit_zone(const QString& zone) { return zone.trimmed().isEmpty() ? kMainZone : zone; }

bool vcommit_has_field(const db::Database& d, const QString& schema, const QString& table, const QString& field) {
    return d.scalar(QStringLiteral("select count(*) from pragma_table_info(?, ?) where name = ?"), {table, schema, field})
               .toInt() > 0;
}

}  // namespace

// Quotes move nothing, nor does any document unless droitZone is "O". With a depot other than
// kMainDepot, "001" to "002" gives one move between these two; with kMainDepot the same pair gives
// "001" to the main zone.
std::vector<ZoneMove> plan_zone_moves(const ZoneMoveInput& in) {
    std::vector<ZoneMove> moves;
    if (in.kind == QLatin1String("DEV") || in.droitZone != QLatin1String("O")) return moves;
    const QString depart = vcommit_zone(in.zoneDepart), arrivee = vcommit_zone(in.zoneArrivee);
    if (depart == arrivee) {
        if (depart == kMainZone) return moves;
        // The zone both conditions name: its own database (never the one of "000").
        moves.push_back({kMainZone, depart, in.depot});
        // Equal zones give two moves, and their order counts because rewrite_document() runs them
        // as listed: main zone to the zone with the document's depot, then back with kMainDepot.
        moves.push_back({depart, kMainZone, kMainDepot});
        return moves;
    }
    const QString to = (in.depot != kMainDepot && arrivee != kMainZone) ? arrivee : kMainZone;
    if (depart != to) moves.push_back({depart, to, in.depot});
    return moves;
}

// Both refusals are thrown while rewrite_document() is still planning, before its transaction
// opens, so nothing has been written by then.
QString zone_product_path(const db::Database& mondrel, const QString& dataFolder, const QString& zoneIn) {
    const QString zone = vcommit_zone(zoneIn);
    if (zone == kMainZone) return QDir(dataFolder).filePath(QStringLiteral("mondrel.mdb"));
    const QString path = kv::data::zone_database_path(mondrel, dataFolder, zone);
    if (path.isEmpty())
        throw std::runtime_error(QStringLiteral("La zone « %1 » n'est pas une zone commerciale de la société : ses "
                                                "produits ne peuvent pas être déplacés.")
                                     .arg(zone)
                                     .toStdString());
    // Checked here because SQLite can create a missing file when it is attached, which would give
    // an empty database instead of an error.
    if (!QFileInfo::exists(path))
        throw std::runtime_error(QStringLiteral("La base des produits de la zone %1 (%2) est introuvable : les "
                                                "produits ne peuvent pas être déplacés.")
                                     .arg(zone, QFileInfo(path).fileName())
                                     .toStdString());
    return path;
}

RewriteResult rewrite_document(const db::Database& kindDb, const db::Database& mondrel, const RewriteInput& in) {
    RewriteResult out;
    const HeaderValues& v = in.v;
    const QString number = v.txtno;
    const QString lineTable = in.w.lineTable;

    // What the rewrite carries, decided before anything is opened.
    const bool retax = v.txtexp != in.anc_exp && !in.w.footerShown;
    const QString unitState = unit_state_of_kind(in.w.kind);
    // An empty unitState means that this kind places no units, so there is nothing to stamp
    // whatever has changed.
    const bool restamp = !unitState.isEmpty() && (v.Mskfdat != in.anc_datfac || v.txtpat != in.anc_pat);
    const bool redate = in.w.kind == QLatin1String("CDE") && v.mskldat != in.anc_datliv;
    const std::vector<ZoneMove> moves = in.final ? plan_zone_moves(in.zones) : std::vector<ZoneMove>{};

    // Declared outside the transaction so that it outlives it: SQLite cannot detach a file that an
    // open transaction is still using.
    ValidationFiles files(kindDb);
    const QString mainPath = mondrel.path();
    const QString articles = files.table(mainPath, QStringLiteral("strarticle"));
    QString units;
    if (restamp) units = files.table(product_database_path(mondrel, in.scope), QStringLiteral("strproduit"));
    struct PlannedMove {
        QString from, to, depot, toName;
    };
    std::vector<PlannedMove> planned;
    for (const ZoneMove& m : moves) {
        const QString from = zone_product_path(mondrel, in.dataFolder, m.fromZone);
        const QString to = zone_product_path(mondrel, in.dataFolder, m.toZone);
        // Two zones may lead to the same file. Source and target would then be one schema, and no
        // unit has to change place.
        if (QFileInfo(from).absoluteFilePath() == QFileInfo(to).absoluteFilePath()) continue;
        planned.push_back({files.schema(from), files.schema(to), m.depot, QFileInfo(to).fileName()});
    }

    db::in_transaction(kindDb, [&] {
        update_document_header(kindDb, v, in.w);

        if (retax) {
            db::Recordset rs = kindDb.openRecordset(
                QStringLiteral("select rowid, fac_ref, fac_tva from %1 where fac_no = ? and fac_lg <> '000' order by fac_lg")
                    .arg(lineTable),
                {number});
            for (; !rs.eof(); rs.moveNext()) {
                const QString ref = rs.text(QStringLiteral("fac_ref"));
                // Lines with these two references keep their tax code and are not counted.
                if (ref == QLatin1String("TX") || ref == QLatin1String("TXT")) continue;
                db::Recordset art = kindDb.openRecordset(
                    QStringLiteral("select art_tva from %1 where art_ref = ?").arg(articles), {ref});
                if (art.eof()) continue;  // a missing article keeps its code
                QString code;
                // Any txtexp but "N" gives "0". With "N" the article's own code returns, and "2"
                // stands in when that code is null.
                if (v.txtexp != QLatin1String("N")) code = QStringLiteral("0");
                else {
                    const QVariant t = art.value(QStringLiteral("art_tva"));
                    code = (t.isNull() || !t.isValid()) ? QStringLiteral("2") : t.toString();
                }
                // The rowid limits the update to the line just read, and fac_tva takes no part in
                // the query's filter or order, so the loop is not disturbed.
                kindDb.execute(QStringLiteral("update %1 set fac_tva = ? where rowid = ?").arg(lineTable),
                               {code, rs.value(QStringLiteral("rowid"))});
                ++out.linesRetaxed;
            }
        }

        if (restamp) {
            // Only the units this document's kind places: another kind's document of the same
            // number keeps its units as they are.
            const QString date = v.Mskfdat;
            // The values follow the order of the question marks. A txtpat of 35 characters leaves
            // its first 10 in ref_vte and its first 30 in reg_pat; tri_vte is the sort key of the
            // same date and must change with it.
            out.unitsRestamped = kindDb.execute(
                QStringLiteral("update %1 set dat_vte = ?, ref_vte = ?, reg_pat = ?, reg_dat = ?, tri_vte = ? "
                               "where num_vte = ? and tes_vte = ?")
                    .arg(units),
                {date, v.txtpat.left(10), v.txtpat.left(30), date, date_sort_key(date), number, unitState});
        }

        // A line table without fac_datl is passed over, and linesDated keeps its initial value.
        if (redate && vcommit_has_field(kindDb, QStringLiteral("main"), lineTable, QStringLiteral("fac_datl"))) {
            out.linesDated = kindDb.execute(
                QStringLiteral("update %1 set fac_datl = ?, fac_datl_tri = ? where fac_no = ? and fac_lg <> '000'")
                    .arg(lineTable),
                {v.mskldat, date_sort_key(v.mskldat), number});
        }

        // The moves come after the stamping, which updates a single product file: a unit moved
        // earlier might no longer be there to be stamped.
        for (const PlannedMove& m : planned)
            out.unitsMoved +=
                data::move_units_in(kindDb, m.from, m.to, {{QStringLiteral("num_dep"), m.depot}}, m.toName).moved;
    });
    return out;
}

// Both texts must match exactly, so a client written "86" gets the empty text like any other.
QString creation_discount(const QString& companyName, const QString& client) {
    if (companyName == QLatin1String("VELDRIN") && client == QLatin1String("000086")) return QStringLiteral("2");
    return {};
}

bool commit_asks_barcode(const QString& kind, const QString& companyCode) {
    return companyCode != QLatin1String("CH") && (kind == QLatin1String("LIV") || kind == QLatin1String("FAC"));
}

// The operator's answer counts only where the question applies: `barcode` true with kind "DEV"
// reaches edition_for() as false.
QString commit_edition(const QString& kind, const QString& companyCode, const QString& companyName, bool barcode) {
    return facges::edition_for(kind, companyCode, companyName, barcode && commit_asks_barcode(kind, companyCode));
}

}  // namespace kv::documents
