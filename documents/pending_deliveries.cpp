// The grouping of the units set apart for pending orders and confirmations.
#include "documents/pending_deliveries.h"
#include "shell/desk_entry.h"

#include <QStringList>

namespace kv::documents::pending {

int reserved_units(const db::Database& mondrel) {
    return mondrel.scalar(QStringLiteral("select count(*) from strproduit where tes_vte = 'A'")).toInt();
}

int rebuild_cumul(const db::Database& tri, const QString& mondrelPath) {
    // Declared outside the transaction, so the attachment is still in scope when the work inside
    // it ends.
    db::Attached m(tri, mondrelPath, QStringLiteral("m"));
    int rows = 0;
    db::in_transaction(tri, [&] {
        tri.execute(QStringLiteral("delete from cumul"));
        // The label is that of the group's first unit in insertion order.
        const QString keys = QStringLiteral(
            "num_vte collate binary, ref_art collate binary, num_dep collate binary, lot_art collate binary, "
            "num_ste collate binary");
        // The inner query keeps only the count and lowest rowid of a group; the join then fetches
        // the label from that single row, so it cannot multiply the counts. Units at rowids 4, 7
        // and 9 of one group give a quantity of 3 and the label of row 4. The binary collation in
        // the keys keeps "ab1" and "AB1" apart even if a column is declared case-insensitive.
        rows = tri.execute(QStringLiteral(
            "insert into cumul (num_tri, ref_tri, dep_tri, lot_tri, ste_tri, tes_tri, qte_tri, lib_tri) "
            "select g.num_vte, g.ref_art, g.num_dep, g.lot_art, g.num_ste, 'A', g.n, f.pro_li1 "
            "from (select num_vte, ref_art, num_dep, lot_art, num_ste, count(*) as n, min(rowid) as first "
            "      from %1.strproduit where tes_vte = 'A' group by %2) g "
            "join %1.strproduit f on f.rowid = g.first "
            "order by g.num_vte collate binary, g.ref_art collate binary, g.num_dep collate binary, "
            "g.lot_art collate binary, g.num_ste collate binary").arg(m.name(), keys));
    });
    return rows;
}

// The list must stay in the order of the grid's columns: column 5 sorts on qte_tri. An index
// outside 0 to 6 gives a null string.
QString sort_field(int column) {
    static const QStringList fields = {QStringLiteral("num_tri"), QStringLiteral("ref_tri"), QStringLiteral("dep_tri"),
                                       QStringLiteral("lot_tri"), QStringLiteral("ste_tri"), QStringLiteral("qte_tri"),
                                       QStringLiteral("lib_tri")};
    return column >= 0 && column < fields.size() ? fields[column] : QString();
}

QString confirmation_zone(const QString& number) {
    // Indexed by the digit itself, so "3127" gives "TIR"; the null entries at 0 and 9 keep the ten
    // digits in range while naming no zone. An empty number yields a null character, which is no
    // digit.
    static const char* const zones[] = {nullptr, "KOD", "PEV", "TIR", "LAZ", "DUQ", "MUX", "ZOT", "WYN", nullptr};
    const QChar first = number.isEmpty() ? QChar() : number.front();
    const char* zone = first.isDigit() ? zones[first.digitValue()] : nullptr;
    return zone ? QString::fromLatin1(zone) : QString();
}

data::EntryKey order_key(const QString& number) { return {data::entry_kinds::order, number, {}}; }

data::EntryKey confirmation_key(const QString& number, bool zoned) {
    return {data::entry_kinds::placement, number, zoned ? confirmation_zone(number) : QString()};
}

std::optional<QString> held_hand_off(const QString& programFolder, const data::EntryKey& key) {
    auto held = data::entry_held_elsewhere(programFolder, key);
    // When the offer returns true the lookup runs again, since the first answer may no longer
    // hold. Only a holder found by the latest lookup produces a refusal text.
    if (held && offer_to_end_records({*held})) held = data::entry_held_elsewhere(programFolder, key);
    if (!held) return std::nullopt;
    const QString why = key.kind == data::entry_kinds::placement
                            ? QStringLiteral(" : ses produits ne peuvent pas être transférés tant que sa saisie n'y est "
                                             "pas terminée.")
                            : QStringLiteral(" : elle ne peut pas être livrée tant que sa saisie n'y est pas terminée.");
    return data::entry_held_text(*held) + why;
}

}  // namespace kv::documents::pending
