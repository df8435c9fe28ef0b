/*
 * Tracked units of an article are read from a product database, merged into counted groups and
 * laid out in the work table `cumul`, where picking moves counts between `qte_tri` and `sel_tri`.
 * The flow starts by choosing the database and the depots; look_up_groups then turns unit rows
 * into groups and write_groups stores them. The fillers empty `cumul` first, so it describes one
 * article line at a time, and the picking functions expect rows read from it since that fill.
 * Product databases are only read here; the writes go to the work database.
 */
#include "documents/line_units.h"

#include "data/schema.h"
#include "documents/line_pricing.h"
#include "data/zone_files.h"
#include "platform/db/db.h"

#include <QDir>
#include <cmath>
#include <stdexcept>

namespace kv::documents {

namespace {

// Rounds towards minus infinity, not towards zero: 2.5 gives 2 and -2.5 gives -3, so a quantity to
// take back is rounded up in size.
int units_whole(double v) {
    return static_cast<int>(std::floor(v));
}

// A NULL field becomes empty text, which is what lets look_up_groups compare missing values with
// == and agree with the coalesce in its ORDER BY.
QString units_text(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// Builds the placeholders of an IN list: 3 gives "?, ?, ?". Zero gives an empty text, so the
// caller leaves the whole condition out when it has no depot.
QString units_in_list(int n) {
    QStringList marks;
    for (int i = 0; i < n; ++i) marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

}  // namespace

// Year first makes plain text comparison follow the calendar: "05/11/2023" gives "20231105". The
// ten-character empty mask passes through the same slicing and yields eight underscores; the short
// branch serves empty text, and other short texts come back unchanged. Nothing checks that the
// characters are digits.
QString date_sort_key(const QString& date) {
    if (date.size() < 10) return date == kEmptyDate || date.isEmpty() ? kEmptyDateKey : date;
    return date.mid(6, 4) + date.mid(3, 2) + date.left(2);
}

bool groups_by_expiry(const QString& companyName) {
    return companyName == QStringLiteral("TAMBRIX");
}

QString unit_state_of_kind(const QString& kind) {
    if (kind == QStringLiteral("FAC")) return QStringLiteral("O");
    if (kind == QStringLiteral("LIV")) return QStringLiteral("L");
    if (kind == QStringLiteral("BTR")) return QStringLiteral("N");
    return {};
}

QString zone_after_option(DepotOption option, const QString& zoneProfil, const QString& droitZone,
                          const QString& kind, const QString& zoneArrivee, const QString& zone) {
    // The main depot wins before any right is looked at. For the client's depot all three
    // conditions must hold; in the remaining cases the current zone is returned as it came in, so
    // going back to ClientAndMain does not restore an earlier zone.
    if (option == DepotOption::MainOnly) return kMainZone;
    if (option == DepotOption::ClientOnly && zoneProfil == QStringLiteral("X") && droitZone == QStringLiteral("O") &&
        kind != QStringLiteral("BTR"))
        return zoneArrivee;
    return zone;
}

bool uses_zone_database(const UnitScope& scope) {
    return scope.droitZone != QStringLiteral("N") && scope.zone != kMainZone && !scope.zone.isEmpty() &&
           scope.option == DepotOption::ClientOnly;
}

// The company path is only composed, without testing that the file exists, whereas the zone path
// comes from a look-up that can answer empty. That case throws rather than falling back to the
// company database, where the units of another stock would be read. Callers must be ready for the
// exception.
QString product_database_path(const kv::db::Database& mondrel, const UnitScope& scope) {
    if (!uses_zone_database(scope)) return QDir(scope.dataFolder).filePath(QStringLiteral("mondrel.mdb"));
    const QString path = kv::data::zone_database_path(mondrel, scope.dataFolder, scope.zone);
    if (path.isEmpty())
        throw std::runtime_error(
            QStringLiteral("La zone « %1 » n'est pas une zone commerciale de la société : ses produits ne peuvent pas "
                           "être lus.")
                .arg(scope.zone)
                .toStdString());
    return path;
}

// The option counts for invoices alone: with client depot "014", ClientAndMain gives "014" and
// "001", ClientOnly gives "014", anything else "001". Delivery notes take from the main depot
// whatever the option. An empty result means no depot filter in look_up_groups, not an absence of
// depots.
QStringList depot_condition(const QString& kind, DepotOption option, const QString& clientDepot,
                            const QString& outputDepot) {
    if (kind == QStringLiteral("FAC")) {
        if (option == DepotOption::ClientAndMain) return {clientDepot, kMainDepot};
        if (option == DepotOption::ClientOnly) return {clientDepot};
        return {kMainDepot};
    }
    if (kind == QStringLiteral("LIV")) return {kMainDepot};
    if (kind == QStringLiteral("BTR")) return {outputDepot.left(3)};
    return {};
}

// The SQL sorts single units and the loop merges neighbours with equal keys, so the sort must
// cover every field that the loop compares. Units A, A, B of one depot give two groups with counts
// 2 and 1; were they to arrive as A, B, A, they would give three. The optional conditions each
// append their text and their parameters together, because the placeholders are matched by
// position.
std::vector<UnitGroup> look_up_groups(const kv::db::Database& product, const UnitLookup& lookup) {
    // The chosen column is read under the alias kv_ste, so the rest of the function need not know
    // which it is. It is one of two fixed names, which is why it can be inserted into the SQL text
    // while the values are bound.
    const QString ste = lookup.byExpiry ? QStringLiteral("dat_per") : QStringLiteral("num_ste");
    QString sql = QStringLiteral("SELECT num_dep, lot_art, %1 AS kv_ste, tes_vte, num_vte FROM strproduit "
                                 "WHERE ref_art = ? AND tes_vte = ?")
                      .arg(ste);
    QVariantList params{lookup.ref, lookup.state};
    if (!lookup.depots.isEmpty()) {
        sql += QStringLiteral(" AND num_dep IN (%1)").arg(units_in_list(lookup.depots.size()));
        for (const QString& d : lookup.depots) params << d;
    }
    // An empty document number drops this condition altogether. Otherwise only the first three
    // characters of the line number are compared, with the first three of fou_sam.
    if (!lookup.docNo.isEmpty()) {
        sql += QStringLiteral(" AND num_vte = ? AND substr(fou_sam, 1, 3) = ?");
        params << lookup.docNo << lookup.lineNo.left(3);
    }
    if (lookup.oneLot) {
        // The same sterilisation value as the grouping uses: the expiry date for TAMBRIX.
        sql += QStringLiteral(" AND coalesce(lot_art, '') = ? COLLATE BINARY AND coalesce(%1, '') = ? COLLATE BINARY")
                   .arg(ste);
        params << lookup.lot << lookup.ste;
    }
    // The coalesce matters: NULL <> 'x' is not true in SQL, so without it a unit with no sale
    // document would be left out.
    if (lookup.bySaleDocument) {
        sql += QStringLiteral(" AND coalesce(num_vte, '') <> ?");
        params << lookup.otherThanDoc;
    }
    // Exact order of the keys, so that lots that differ only in letter case form separate runs.
    const QString keys = QStringLiteral("coalesce(lot_art, '') COLLATE BINARY, coalesce(%1, '') COLLATE BINARY, "
                                        "coalesce(tes_vte, '') COLLATE BINARY")
                             .arg(ste);
    // The leading sort key is the one the loop compares on that path, sale document or depot. The
    // unit's own imm_art comes last and only fixes the order inside a run.
    sql += lookup.bySaleDocument
               ? QStringLiteral(" ORDER BY coalesce(num_vte, '') COLLATE BINARY, %1, imm_art").arg(keys)
               : QStringLiteral(" ORDER BY coalesce(num_dep, '') COLLATE BINARY, %1, imm_art").arg(keys);

    std::vector<UnitGroup> groups;
    kv::db::Recordset rs = product.openRecordset(sql, params);
    const int cDep = rs.fieldIndex(QStringLiteral("num_dep"));
    const int cLot = rs.fieldIndex(QStringLiteral("lot_art"));
    const int cSte = rs.fieldIndex(QStringLiteral("kv_ste"));
    const int cTes = rs.fieldIndex(QStringLiteral("tes_vte"));
    const int cVte = rs.fieldIndex(QStringLiteral("num_vte"));
    for (; !rs.eof(); rs.moveNext()) {
        UnitGroup u;
        u.depot = units_text(rs.value(cDep));
        u.lot = units_text(rs.value(cLot));
        u.ste = units_text(rs.value(cSte));
        u.state = units_text(rs.value(cTes));
        if (lookup.bySaleDocument) u.saleDoc = units_text(rs.value(cVte));
        // Only the last group is compared, which is enough because equal keys are adjacent. On the
        // return path the depot is not compared, so a group carries the depot of its first unit.
        if (!groups.empty()) {
            UnitGroup& g = groups.back();
            // The depot is part of the outgoing key; the sale document of the return key.
            const bool same = g.lot == u.lot && g.ste == u.ste && g.state == u.state &&
                              (lookup.bySaleDocument ? g.saleDoc == u.saleDoc : g.depot == u.depot);
            if (same) {
                ++g.count;
                continue;
            }
        }
        u.count = 1;
        groups.push_back(u);
    }
    return groups;
}

// The table is created from the registered schema of "tri.mdb" when absent, then emptied in both
// cases, so callers can insert straight afterwards.
void clear_cumul(const kv::db::Database& tri) {
    if (!tri.hasTable(QStringLiteral("cumul"))) {
        if (const kv::data::DatabaseSchema* schema = kv::data::registry().database(QStringLiteral("tri.mdb")))
            kv::data::create_missing_tables(tri, *schema);
    }
    tri.execute(QStringLiteral("DELETE FROM cumul"));
}

// The rows are added to what `cumul` already holds; emptying it is the caller's task. This lets
// fill_for_modified_line write available and chosen groups one after the other. The single
// transaction keeps a failure from leaving half the groups. A group without a sale document stores
// NULL in lib_tri.
void write_groups(const kv::db::Database& tri, const QString& ref, const std::vector<UnitGroup>& groups,
                  bool selected) {
    if (groups.empty()) return;
    kv::db::in_transaction(tri, [&] {
        for (const UnitGroup& g : groups) {
            tri.execute(QStringLiteral("INSERT INTO cumul (ref_tri, lot_tri, ste_tri, tes_tri, qte_tri, sel_tri, "
                                       "dep_tri, lib_tri) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                        {ref, g.lot, g.ste, g.state, selected ? 0 : g.count, selected ? g.count : 0, g.depot,
                         g.saleDoc.isEmpty() ? QVariant() : QVariant(g.saleDoc)});
        }
    });
}

// For the others the text is cut into year, month and day: "05/11/2023" sorts by "2023", then
// "11", then "05". The closing rowid keeps rows with equal keys in insertion order, so a refreshed
// grid does not shuffle them.
QString cumul_order(bool byExpiry) {
    return byExpiry ? QStringLiteral("ste_tri, lot_tri, tes_tri, rowid")
                    : QStringLiteral("substr(ste_tri, -4), substr(ste_tri, 4, 2), substr(ste_tri, 1, 2), lot_tri, "
                                     "tes_tri, rowid");
}

QString cumul_available_sql(bool byExpiry) {
    return QStringLiteral("SELECT * FROM cumul WHERE qte_tri <> 0 ORDER BY ") + cumul_order(byExpiry);
}

QString cumul_selected_sql(bool byExpiry) {
    return QStringLiteral("SELECT * FROM cumul WHERE sel_tri <> 0 ORDER BY ") + cumul_order(byExpiry);
}

// The index picks a name from a fixed array, so no caller text enters the statement; the bound 6
// must follow the array's length if a column is added.
QString cumul_sorted_sql(int column, bool byExpiry) {
    // The grid's columns, in their fixed order: a clicked header names one of these fields only.
    static const char* const fields[] = {"dep_tri", "lib_tri", "ref_tri", "qte_tri", "ste_tri", "lot_tri"};
    const QString order = column >= 0 && column < 6 ? QString::fromLatin1(fields[column]) + QStringLiteral(", rowid")
                                                    : cumul_order(byExpiry);
    return QStringLiteral("SELECT * FROM cumul WHERE sel_tri = 0 ORDER BY ") + order;
}

// Fields are fetched by name, so the statement must return all eight columns, as the SELECT *
// statements above do. The result is a snapshot: later picks change the table, not these rows.
std::vector<CumulRow> read_cumul(const kv::db::Database& tri, const QString& sql) {
    std::vector<CumulRow> rows;
    kv::db::Recordset rs = tri.openRecordset(sql);
    for (; !rs.eof(); rs.moveNext()) {
        CumulRow r;
        r.ref = rs.text(QStringLiteral("ref_tri"));
        r.lot = rs.text(QStringLiteral("lot_tri"));
        r.ste = rs.text(QStringLiteral("ste_tri"));
        r.state = rs.text(QStringLiteral("tes_tri"));
        r.depot = rs.text(QStringLiteral("dep_tri"));
        r.doc = rs.text(QStringLiteral("lib_tri"));
        r.qte = static_cast<int>(rs.number(QStringLiteral("qte_tri")));
        r.sel = static_cast<int>(rs.number(QStringLiteral("sel_tri")));
        rows.push_back(r);
    }
    return rows;
}

// The table is emptied before the look-up, so NoUnit leaves it empty, while the other three
// outcomes leave it filled, Refused included. Lowering the quantity is left to the caller: only
// the outcome, the message and `found` are returned.
StockCheck check_new_tracked_line(const kv::db::Database& tri, const kv::db::Database& product,
                                  const StockCheckInput& in) {
    StockCheck out;
    out.wantedWhole = units_whole(in.wanted);
    clear_cumul(tri);
    const std::vector<UnitGroup> groups = look_up_groups(product, in.lookup);
    if (groups.empty()) {
        out.outcome = StockCheck::Outcome::NoUnit;
        out.message = QStringLiteral("aucun produit en stock dans le dépôt ") + in.outputDepot.left(3) +
                      QStringLiteral(" zone ") + in.zone + QStringLiteral(" pour référence ") + in.lookup.ref +
                      QStringLiteral(" !!!");
        return out;
    }
    for (const UnitGroup& g : groups) out.found += g.count;
    out.caption = QStringLiteral("QUANTITES EN STOCK : ") + QString::number(out.found);
    write_groups(tri, in.lookup.ref, groups, false);
    // The unrounded number is compared: 2.5 wanted against 2 units is not Enough, although
    // wantedWhole is 2.
    if (in.wanted <= out.found) {
        out.outcome = StockCheck::Outcome::Enough;
    } else if (in.fromConfirmation) {
        out.outcome = StockCheck::Outcome::Lowered;
        out.message = QStringLiteral("La quantité posées : ") + shortest_number(in.wanted) +
                      QStringLiteral(" - disponible en stock : ") + QString::number(out.found);
    } else {
        out.outcome = StockCheck::Outcome::Refused;
        out.message = QStringLiteral("La quantité disponible en stock : ") + QString::number(out.found) +
                      QStringLiteral(" n'est pas suffisante");
    }
    return out;
}

// Each call adds a row, without looking for an earlier proposal for the same reference, and the
// quantity is stored unrounded.
void add_order_proposal(const kv::db::Database& tri, const QString& confirmation, const QString& ref,
                        double quantity, const QString& supplier) {
    if (!tri.hasTable(QStringLiteral("cdefrs"))) {
        if (const kv::data::DatabaseSchema* schema = kv::data::registry().database(QStringLiteral("tri.mdb")))
            kv::data::create_missing_tables(tri, *schema);
    }
    tri.execute(QStringLiteral("INSERT INTO cdefrs (frs_confirm, frs_ref, frs_qte, frs_fourn) VALUES (?, ?, ?, ?)"),
                {confirmation, ref, quantity, supplier});
}

// Available units go in with their count in qte_tri, then the line's own units with theirs in
// sel_tri, as separate rows even for the same lot. The two look-ups stay apart because they want
// different states.
int fill_for_modified_line(const kv::db::Database& tri, const kv::db::Database& product, const UnitLookup& available,
                           const QString& kind, const QString& clientDepot, const QString& docNo,
                           const QString& lineNo, double quantity, int& found) {
    const int whole = units_whole(quantity);
    // This return comes before clear_cumul, so a negative quantity leaves the work table as it
    // was. Even -0.5 stops here, since it rounds down to -1.
    if (whole < 0) return whole;
    clear_cumul(tri);
    const std::vector<UnitGroup> free = look_up_groups(product, available);
    if (!free.empty()) {
        found = 0;
        for (const UnitGroup& g : free) found += g.count;
        write_groups(tri, available.ref, free, false);
    }
    // The units already on the line are in the state the kind gives them (sold on an invoice,
    // delivered on a delivery note, in the client's depot on a transfer note).
    const QString state = unit_state_of_kind(kind);
    if (!state.isEmpty()) {
        // Only the reference and the expiry rule are taken over from `available`; its depots and
        // lot restriction do not apply to units already on the line. docNo must not be empty, or
        // look_up_groups would drop the document condition and count units of other documents as
        // chosen.
        UnitLookup onLine;
        onLine.ref = available.ref;
        onLine.state = state;
        onLine.depots = {clientDepot};
        onLine.byExpiry = available.byExpiry;
        onLine.docNo = docNo;
        onLine.lineNo = lineNo;
        write_groups(tri, available.ref, look_up_groups(product, onLine), true);
    }
    return whole;
}

// Expects a negative quantity, hence the sign change in the test: -3 against 2 sold units gives 3
// > 2 and the message. The groups are written before that test, so the table shows what was found
// even when it is not enough.
ReturnListing list_sold_units(const kv::db::Database& tri, const kv::db::Database& product, const QString& ref,
                              const QString& docNo, const QString& clientDepot, double quantity, bool byExpiry) {
    ReturnListing out;
    out.wantedWhole = units_whole(quantity);
    clear_cumul(tri);
    UnitLookup sold;
    sold.ref = ref;
    sold.state = QStringLiteral("O");
    sold.depots = {clientDepot};
    sold.byExpiry = byExpiry;
    sold.bySaleDocument = true;
    sold.otherThanDoc = docNo;
    const std::vector<UnitGroup> groups = look_up_groups(product, sold);
    for (const UnitGroup& g : groups) out.found += g.count;
    write_groups(tri, ref, groups, true);
    if (-quantity > out.found) {
        out.message = QStringLiteral("La quantité facturée : ") + QString::number(out.found) +
                      QStringLiteral(" n'est pas suffisante");
        return out;
    }
    out.enough = true;
    return out;
}

QStringList return_depot_items(const kv::db::Database& mondrel) {
    QStringList items;
    kv::db::Recordset rs = mondrel.openRecordset(
        QStringLiteral("SELECT num_par, lib_par FROM strparam WHERE cod_par = 'D' ORDER BY num_par"));
    for (; !rs.eof(); rs.moveNext())
        items << rs.text(QStringLiteral("num_par")) + QStringLiteral(" # ") + rs.text(QStringLiteral("lib_par"));
    return items;
}

namespace {
// The first row of the work table with these values (the row that was double clicked).
qint64 units_cumul_row(const kv::db::Database& tri, const QString& where, const QVariantList& params) {
    // Rowids identify the row for the update that follows; -1 stands for no match. The callers
    // include the count they last read in the condition, so a row changed since then is not
    // matched by its old values and the pick returns 0.
    const QVariant v = tri.scalar(QStringLiteral("SELECT rowid FROM cumul WHERE ") + where +
                                      QStringLiteral(" ORDER BY rowid LIMIT 1"),
                                  params);
    return v.isValid() ? v.toLongLong() : -1;
}
}  // namespace

// With 5 available and 3 remaining, the row goes to qte_tri 2 and sel_tri 3, and 3 is returned.
// The passed row keeps its old count, so the rows must be read again before the next pick on that
// group.
int take_available(const kv::db::Database& tri, const CumulRow& row, int remaining) {
    if (remaining <= 0 || row.qte <= 0) return 0;
    const qint64 id = units_cumul_row(
        tri,
        QStringLiteral("ste_tri = ? COLLATE BINARY AND lot_tri = ? COLLATE BINARY AND dep_tri = ? COLLATE BINARY "
                       "AND qte_tri = ?"),
        {row.ste, row.lot, row.depot, row.qte});
    if (id < 0) return 0;
    const int taken = std::min(row.qte, remaining);
    tri.execute(QStringLiteral("UPDATE cumul SET qte_tri = qte_tri - ?, sel_tri = sel_tri + ? WHERE rowid = ?"),
                {taken, taken, id});
    return taken;
}

int give_back_selected(const kv::db::Database& tri, const CumulRow& row) {
    if (row.sel <= 0) return 0;
    const qint64 id = units_cumul_row(
        tri,
        QStringLiteral("ste_tri = ? COLLATE BINARY AND lot_tri = ? COLLATE BINARY AND dep_tri = ? COLLATE BINARY "
                       "AND sel_tri = ?"),
        {row.ste, row.lot, row.depot, row.sel});
    if (id < 0) return 0;
    // Both right-hand sides use the values before the update, so clearing sel_tri in the same
    // statement loses nothing: 2 available and 3 chosen become 5 and 0.
    tri.execute(QStringLiteral("UPDATE cumul SET qte_tri = qte_tri + sel_tri, sel_tri = 0 WHERE rowid = ?"), {id});
    return row.sel;
}

// Here sel_tri holds what was sold and can still be taken back, and qte_tri what has been taken.
// With 4 sold and 3 remaining, the sold row drops to 1 and a new row with an empty state gets 3.
// Each pick adds its own row, without merging.
int take_back_sold(const kv::db::Database& tri, const CumulRow& row, int remaining) {
    if (remaining <= 0 || row.sel <= 0) return 0;
    const qint64 id = units_cumul_row(
        tri,
        QStringLiteral("ste_tri = ? COLLATE BINARY AND lot_tri = ? COLLATE BINARY AND "
                       "coalesce(lib_tri, '') = ? COLLATE BINARY AND sel_tri = ?"),
        {row.ste, row.lot, row.doc, row.sel});
    if (id < 0) return 0;
    const int taken = std::min(row.sel, remaining);
    // Both writes succeed or fail together; otherwise units could leave the sold row without
    // appearing in a take-back row.
    kv::db::in_transaction(tri, [&] {
        tri.execute(QStringLiteral("UPDATE cumul SET sel_tri = sel_tri - ? WHERE rowid = ?"), {taken, id});
        tri.execute(QStringLiteral("INSERT INTO cumul (ref_tri, lot_tri, ste_tri, tes_tri, qte_tri, sel_tri, dep_tri, "
                                   "lib_tri) VALUES (?, ?, ?, '', ?, 0, ?, ?)"),
                    {row.ref, row.lot, row.ste, taken, row.depot, row.doc});
    });
    return taken;
}

// With line "5", wanted "3" and 2 units chosen, the line becomes "3"; with 4 chosen, the wanted
// box returns to "5". Modifying a line or leaving the box blank restores the line's text, and text
// without a number also asks for the focus back.
WantedQuantity leave_wanted_quantity(const QString& line, const QString& wanted, double selected, bool modifying) {
    WantedQuantity out{line, wanted, false};
    if (modifying || wanted.trimmed().isEmpty()) {
        out.wanted = line;
        return out;
    }
    if (!holds_number(wanted)) {
        out.wanted = line;
        out.focusBack = true;
        return out;
    }
    const double l = box_number(line), w = box_number(wanted);
    // A wanted quantity below the units already chosen would leave a negative remainder.
    if (((l > 0 && w > 0) || (l < 0 && w < 0)) && std::fabs(w) >= std::fabs(selected)) {
        out.line = wanted;
    } else {
        out.wanted = line;
    }
    return out;
}

}  // namespace kv::documents
