/*
 * Turns what the movement windows hold into SQL on strmvtstk and strarticle, and checks, stores
 * and deletes movements. The build functions return a condition together with its bound values,
 * while the order functions return separate text for the caller to place after "order by". For a
 * new movement the refusal functions have to be asked first, because add_movement does not repeat
 * their checks. Dates are compared as the text made by movement_date_key, both in the selection
 * and in the date check.
 */
#include "products/nsvges_query.h"

#include "platform/ui/numbers.h"

#include <QDate>
#include <QStringList>

namespace kv::products {

// "05/03/2024" gives "20240305", whose text order is date order. Nothing is validated: the empty
// mask gives eight underscores, which build_movement_selection looks for.
QString movement_date_key(const QString& date) { return date.mid(6, 4) + date.mid(3, 2) + date.mid(0, 2); }

MovementSelection build_movement_selection(const MovementCriteria& c) {
    QStringList where;
    MovementSelection s;
    const QString ref = c.ref.trimmed();
    // A part of a text field compares without regard to case, as the whole field does.
    if (!ref.isEmpty()) {
        where << QStringLiteral("substr(ref_stk, 1, ?) = ? collate nocase");
        // The two values must follow the order of the two "?" in the clause: length first, then
        // text.
        s.params << ref.size() << ref;
    }
    if (!c.state.trimmed().isEmpty()) {
        where << QStringLiteral("eta_stk = ?");
        s.params << c.state;
    }
    const QString empty(8, QLatin1Char('_'));
    const QString from = movement_date_key(c.from);
    // Only the wholly empty mask is ignored. A half-typed bound such as "01/__/____" is still
    // compared, as "______01".
    if (from != empty) {
        where << QStringLiteral("tri_stk >= ?");
        s.params << from;
    }
    const QString to = movement_date_key(c.to);
    if (to != empty) {
        where << QStringLiteral("tri_stk <= ?");
        s.params << to;
    }
    s.where = where.isEmpty() ? QStringLiteral("1 = 1") : where.join(QStringLiteral(" and "));
    return s;
}

QString default_movement_order() { return QStringLiteral("ref_stk, tri_stk desc, rowid"); }

// The result becomes SQL text, where a column name cannot be a bound value, so only names from the
// fixed list get through. The rowid at the end settles ties, so equal rows keep a steady order.
QString movement_column_order(const QString& field) {
    static const QStringList allowed = {"ref_stk", "eta_stk", "qte_stk", "pri_stk", "com_stk", "tri_stk"};
    const QString f = field.toLower();
    if (f == QLatin1String("dat_stk")) return QStringLiteral("tri_stk, rowid");
    if (allowed.contains(f)) return f + QStringLiteral(", rowid");
    return default_movement_order();
}

MovementSelection build_untracked_article_search(const QString& ref, const QString& label) {
    QStringList where{QStringLiteral("art_aig = 'K'")};
    MovementSelection s;
    const QString r = ref.trimmed();
    if (!r.isEmpty()) {
        where << QStringLiteral("substr(art_ref, 1, ?) = ? collate nocase");
        s.params << r.size() << r;
    }
    const QString l = label.trimmed();
    if (!l.isEmpty()) {
        // Without a leading "%" the label is matched by its beginning; with one, the rest is
        // searched anywhere in the label.
        if (!l.startsWith(QLatin1Char('%'))) {
            where << db::folded_prefix(QStringLiteral("art_li1"));
            s.params << l.size() << l;
        } else if (l.size() > 1) {
            // The typed text is a value, never a pattern: its own wildcards are escaped.
            QString part = l.mid(1).trimmed();
            // The backslash is doubled first; done later, it would also double those added before
            // "%" and "_". Typing "%50%" thus searches for the literal "50%", with the bound value
            // "%50\%%".
            part.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                .replace(QLatin1Char('%'), QStringLiteral("\\%"))
                .replace(QLatin1Char('_'), QStringLiteral("\\_"));
            where << db::folded_like(QStringLiteral("art_li1"));
            s.params << QStringLiteral("%") + part + QStringLiteral("%");
        }
    }
    s.where = where.join(QStringLiteral(" and "));
    return s;
}

// Text that does not parse as a number comes back unchanged, so the user's typing is not lost.
QString movement_price_text(const QString& text) {
    if (text.trimmed().isEmpty()) return text;
    const auto v = ui::parse_number(text);
    return v ? ui::format_number(*v, 3) : text;
}

// box is written only with a refusal; on success it keeps its former value. The price is not
// checked here.
QString movement_refusal(const MovementEntry& e, int* box) {
    if (e.ref.isEmpty()) {
        *box = 0;
        return QStringLiteral(" Référence obligatoire");
    }
    const auto q = ui::parse_number(e.quantity);
    if (!q || *q <= 0) {
        *box = 1;
        return QStringLiteral(" quantité obligatoire");
    }
    if (e.state != QStringLiteral("E") && e.state != QStringLiteral("S") && e.state != QStringLiteral("I")) {
        *box = 2;
        return QStringLiteral(" Etat du mouvement incorrecte");
    }
    return {};
}

QString movement_article_refusal(const db::Database& mondrel, const QString& ref) {
    const QVariant kind = mondrel.scalar(
        QStringLiteral("select art_aig from strarticle where art_ref = ? collate nocase order by rowid limit 1"),
        {ref.trimmed()});
    // An unknown reference and one whose art_aig is null both pass. If several references differ
    // only by case, the one with the lowest rowid decides.
    if (!kind.isValid() || kind.isNull() || kind.toString() == QLatin1String("K")) return {};
    return QStringLiteral("Ce choix est réservé aux références non suivies");
}

QString movement_date_refusal(const QString& date, const QString& today) {
    const QDate d = QDate::fromString(date, QStringLiteral("dd/MM/yyyy"));
    // The validity test catches dates such as 31/02/2024; the comparison then works on two
    // yyyymmdd texts, so today itself is accepted.
    if (!d.isValid() || movement_date_key(date) > today) return QStringLiteral("date invalide");
    return {};
}

// The quantity is dereferenced without a test, so movement_refusal must have accepted the entry. A
// price that is empty or does not parse is stored as null, not as 0.
void add_movement(const db::Database& mondrel, const MovementEntry& e) {
    const auto price = ui::parse_number(movement_price_text(e.price));
    mondrel.execute(QStringLiteral("insert into strmvtstk (ref_stk, eta_stk, qte_stk, pri_stk, com_stk, memo_stk, "
                                   "dat_stk, tri_stk) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {e.ref, e.state, *ui::parse_number(e.quantity),
                     price ? QVariant(ui::round_half_away(*price, 3)) : QVariant(), e.comment, e.memo, e.date,
                     movement_date_key(e.date)});
}

// shown is called with column names and must return the values the grid displayed, not fresh ones
// from the database, since delete_movement compares the card with the stored row.
data::LoadedCard movement_card(qint64 rowid, const std::function<QVariant(const QString&)>& shown) {
    static const QStringList columns = {QStringLiteral("ref_stk"), QStringLiteral("eta_stk"), QStringLiteral("qte_stk"),
                                        QStringLiteral("pri_stk"), QStringLiteral("dat_stk"), QStringLiteral("com_stk")};
    QVariantList values;
    for (const QString& c : columns) values << shown(c);
    data::LoadedCard card(data::CardName::masculine(QStringLiteral("Le mouvement du %1 de l'article %2")
                                                        .arg(shown(QStringLiteral("dat_stk")).toString(),
                                                             shown(QStringLiteral("ref_stk")).toString().trimmed())));
    return card.shown(QStringLiteral("strmvtstk"), {QStringLiteral("rowid")}, {rowid}, columns, values);
}

bool delete_movement(const db::Database& mondrel, qint64 rowid, const data::LoadedCard* shown) {
    const QString sql = QStringLiteral("delete from strmvtstk where rowid = ?");
    // Without a card the row is deleted whatever it now holds, and the result tells whether it
    // still existed. With a card, a conflict leaves by exception, so the return below is reached
    // only after the deletion.
    if (!shown) return mondrel.execute(sql, {rowid}) > 0;
    data::write_over_read(mondrel, *shown, 1, [&] { return mondrel.execute(sql, {rowid}); });
    return true;
}

}  // namespace kv::products
