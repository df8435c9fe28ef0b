/*
 * Each order write here runs in a transaction that first looks at the order's header again, so
 * that an order another desk deleted or transferred receives nothing. order_header_state is the
 * shared gate: the line and placeholder writes hand its answer back to the caller, while the price
 * and footer writes throw CardChanged with the text of order_gone_text. Headers are read and
 * updated in strcdee, lines in strcdel. The check can be left out for lines and prices by giving a
 * header with an empty number.
 */
#include "purchasing/order_store.h"

#include "purchasing/order_numbering.h"
#include "purchasing/order_rules.h"

#include <QStringList>

namespace kv::purchasing {

OrderHeaderState order_header_state(const db::Database& cdefou, const OrderHeaderRow& header) {
    // Supplier, date and row narrow the search only when given: each is bound twice, once to test
    // whether it is empty (or 0) and once to compare. With only number and year filled, the first
    // 'ENT' row of that order answers; with row 12 as well, only rowid 12 can, and only if its
    // other values still agree.
    const QVariant mark = cdefou.scalar(
        QStringLiteral("select coalesce(fac_cpt, '') from strcdee where fac_no = ? and fac_aa = ? and fac_lg = 'ENT' "
                       "and (coalesce(?, '') = '' or coalesce(fac_clt, '') = coalesce(?, '')) "
                       "and (coalesce(?, '') = '' or coalesce(fac_datf, '') = coalesce(?, '')) "
                       "and (? = 0 or rowid = ?) order by rowid limit 1"),
        {header.number, header.year, header.supplier, header.supplier, header.date, header.date, header.row,
         header.row});
    // The select turns a null mark into an empty text, so an invalid value here means that no row
    // matched, not that the mark is unset.
    if (!mark.isValid()) return OrderHeaderState::Gone;
    return mark.toString() == QLatin1String("T") ? OrderHeaderState::Transferred : OrderHeaderState::Open;
}

// Every state but Transferred gets the text of a deleted order, so callers rule out Open first.
QString order_gone_text(const QString& number, OrderHeaderState state, const QString& refused) {
    if (state == OrderHeaderState::Transferred)
        return QStringLiteral("La commande N° %1 a été transférée entre-temps. %2").arg(number, refused);
    return QStringLiteral("La commande N° %1 n'existe plus : elle a été supprimée entre-temps. %2").arg(number, refused);
}

OrderHeaderState write_order_line(const db::Database& cdefou, const std::vector<QVariantMap>& rows,
                                  const QString& articleRef, double onOrder,
                                  const std::function<void(const db::Database&)>& mark, const OrderHeaderRow& header) {
    return db::in_transaction(cdefou, [&] {
        // The check comes before the first insert, so the early return leaves nothing to undo.
        // Without a number the rows are written unchecked, and Open is returned.
        if (!header.number.isEmpty()) {
            const OrderHeaderState state = order_header_state(cdefou, header);
            if (state != OrderHeaderState::Open) return state;
        }
        for (const QVariantMap& row : rows) append_order_row(cdefou, QStringLiteral("strcdel"), row);
        // onOrder is a change, not a new quantity: 5 on order and an onOrder of 3 give 8. It
        // shares the transaction of the rows so that lines and art_cdef stay in step.
        if (!articleRef.isEmpty()) change_on_order(cdefou, QStringLiteral("m.strarticle"), articleRef, onOrder);
        if (mark) mark(cdefou);
        return OrderHeaderState::Open;
    });
}

data::LoadedCard order_line_card(const db::Recordset& line) {
    data::LoadedCard card(data::CardName::feminine(QStringLiteral("La ligne %1 de la commande %2")
                                                        .arg(line.text(QStringLiteral("fac_lg")), line.text(QStringLiteral("fac_no")))));
    // Number, year and line number identify the row; the second list holds the values compared
    // with what the frame showed.
    return card.add(line, QStringLiteral("strcdel"), {QStringLiteral("fac_no"), QStringLiteral("fac_aa"), QStringLiteral("fac_lg")},
                    {QStringLiteral("fac_ref"), QStringLiteral("fac_qrel"), QStringLiteral("fac_pa"), QStringLiteral("fac_px"),
                     QStringLiteral("fac_remx"), QStringLiteral("fac_pv"), QStringLiteral("fac_ht")});
}

void write_order_line_prices(const db::Database& cdefou, qint64 row, const OrderLinePrices& p,
                             const data::LoadedCard* shown, const OrderHeaderRow& header) {
    // Both branches below run this same block, so the header is checked inside the transaction
    // whether or not a shown line is given. The throw leaves before the update.
    const auto write = [&] {
        if (!header.number.isEmpty())
            if (const OrderHeaderState state = order_header_state(cdefou, header); state != OrderHeaderState::Open)
                throw data::CardChanged(data::LoadedCard::State::Removed,
                                        order_gone_text(header.number, state, QStringLiteral("La ligne n'est pas modifiée.")));
        return cdefou.execute(QStringLiteral("update strcdel set fac_pa = ?, fac_px = ?, fac_remx = ?, fac_pv = ?, "
                                             "fac_ht = ?, fac_ttc = ? where rowid = ?"),
                              {p.pa, p.px, p.remx, p.pv, p.ht, p.ttc, row});
    };
    // Without the shown line there is nothing to compare, and the new prices replace whatever the
    // row holds by then.
    if (shown) data::write_over_read(cdefou, *shown, 1, write);
    else db::in_transaction(cdefou, write);
}

OrderHeaderState write_order_placeholder(const db::Database& cdefou, const OrderHeaderRow& header) {
    return db::in_transaction(cdefou, [&] {
        const OrderHeaderState state = order_header_state(cdefou, header);
        if (state != OrderHeaderState::Open) return state;
        // Counting inside the transaction keeps the placeholder single: a second call finds it,
        // inserts nothing and still returns Open.
        if (cdefou.scalar(QStringLiteral("select count(*) from strcdel where fac_no = ? and fac_aa = ? and fac_lg = '000'"),
                          {header.number, header.year})
                .toInt() == 0)
            cdefou.execute(QStringLiteral("insert into strcdel (fac_no, fac_aa, fac_lg) values (?, ?, '000')"),
                           {header.number, header.year});
        return state;
    });
}

// The placeholder "000" and the rows with reference 'TX' stay out of the sum. An order without
// lines gives 0, and the rounding removes what binary addition leaves behind: 0.1 + 0.2 comes back
// as 0.3.
double order_lines_total(const db::Database& cdefou, const QString& number, const QString& year) {
    return rounded(cdefou.scalar(QStringLiteral("select coalesce(sum(fac_ht), 0) from strcdel where fac_no = ? and "
                                                "fac_aa = ? and fac_lg <> '000' and fac_ref <> 'TX'"),
                                 {number, year})
                       .toDouble());
}

double write_order_footer(const db::Database& cdefou, const OrderHeaderRow& header, const QVariantMap& fields) {
    // The keys of fields go into the SQL text as they are and only the values are bound, so a key
    // must be a column name of strcdee.
    QStringList sets;
    QVariantList values;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (it.key() == QLatin1String("fac_ht")) continue;  // the total is the lines' own, read below
        sets << it.key() + QStringLiteral(" = ?");
        values << it.value();
    }
    // Added last, so its value has to follow those of the fields when they are bound. It also
    // keeps the update valid when fields is empty.
    sets << QStringLiteral("fac_ht = ?");
    return db::in_transaction(cdefou, [&] {
        // Read with the write: another desk may have deleted or transferred the order, or
        // changed its lines, since the footer was typed.
        const OrderHeaderState state = order_header_state(cdefou, header);
        if (state != OrderHeaderState::Open)
            throw data::CardChanged(data::LoadedCard::State::Removed,
                                    order_gone_text(header.number, state, QStringLiteral("Le pied n'est pas enregistré.")));
        const double total = order_lines_total(cdefou, header.number, header.year);
        QVariantList bound = values;
        // The order matches the question marks: the fields, then fac_ht, then number and year of
        // the where clause.
        bound << total << header.number << header.year;
        cdefou.execute(QStringLiteral("update strcdee set %1 where fac_no = ? and fac_aa = ?")
                           .arg(sets.join(QStringLiteral(", "))),
                       bound);
        return total;
    });
}

}  // namespace kv::purchasing
