/*
 * Keeps the rows a card displayed and compares them with the database before a save. Rows enter
 * from a recordset, a fresh read or values already on screen; each carries its table, keys and
 * columns, so the same select can find it again later. The check walks the rows in the order they
 * were added and stops at the first difference, which it turns into an exception carrying a French
 * sentence agreed with the record's name. The record itself must be added first, since the first
 * row alone can yield Removed.
 */
#include "data/loaded_card.h"

#include <QMetaType>

namespace kv::data {

namespace {

bool is_number(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// A card shows an empty box for NULL and for an empty text alike, and writes the same back:
// the two are one value. Texts compare exactly (a change of letter case is a change).
bool same_value(const QVariant& a, const QVariant& b) {
    // A number is never empty, so a stored 0 differs from NULL, while NULL and "" match.
    const bool emptyA = a.isNull() || (!is_number(a) && a.toString().isEmpty());
    const bool emptyB = b.isNull() || (!is_number(b) && b.toString().isEmpty());
    if (emptyA || emptyB) return emptyA == emptyB;
    // Two numbers compare by value whatever their types, so integer 2 equals real 2.0; a number
    // against a text falls through to the text comparison.
    if (is_number(a) && is_number(b)) return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

QString select_sql(const QString& table, const QStringList& keys, const QStringList& columns) {
    QStringList where;
    for (const QString& k : keys) where << k + QStringLiteral(" = ?");
    // Should several rows share the key values, the lowest rowid is the one compared. The column
    // order here is the order of the values read back.
    return QStringLiteral("select %1 from %2 where %3 order by rowid limit 1")
        .arg(columns.join(QStringLiteral(", ")), table, where.join(QStringLiteral(" and ")));
}

}  // namespace

LoadedCard& LoadedCard::add(const db::Recordset& rs, const QString& table, const QStringList& keys,
                            const QStringList& columns) {
    // A recordset on no row shows no record: nothing to compare.
    if (rs.eof() || rs.bof()) return *this;
    Row row{table, keys, columns, {}, true, {}};
    // The recordset must supply the key fields as well as the shown columns, for these values are
    // what finds the row again.
    for (const QString& k : keys) row.keyValues << rs.value(k);
    for (const QString& c : columns) row.values << rs.value(c);
    rows_.push_back(std::move(row));
    return *this;
}

LoadedCard& LoadedCard::read(const db::Database& d, const QString& table, const QStringList& keys,
                             const QVariantList& keyValues, const QStringList& columns) {
    Row row{table, keys, columns, keyValues, false, {}};
    // A row not found stays in the list with present false and no values, so that its later
    // appearance can be noticed.
    row.present = stored(d, row, row.values);
    // Read again, a row the card already holds is taken as it is now.
    for (Row& held : rows_)
        if (held.table == table && held.keys == keys && held.keyValues == keyValues) {
            // Replacing in place keeps the row's position, on which the choice between Removed and
            // Changed depends. The columns are not part of the match: the new list takes over from
            // the old one.
            held = std::move(row);
            return *this;
        }
    rows_.push_back(std::move(row));
    return *this;
}

LoadedCard& LoadedCard::shown(const QString& table, const QStringList& keys, const QVariantList& keyValues,
                              const QStringList& columns, const QVariantList& values) {
    // Nothing is read here: the row is taken as present with the caller's values, which must
    // follow the order of the columns.
    rows_.push_back(Row{table, keys, columns, keyValues, true, values});
    return *this;
}

bool LoadedCard::stored(const db::Database& d, const Row& row, QVariantList& values) const {
    bool found = false;
    d.forEachRow(select_sql(row.table, row.keys, row.columns), row.keyValues,
                 [&](const QStringList&, const QVariantList& v) {
                     values = v;
                     found = true;
                 });
    return found;
}

LoadedCard::State LoadedCard::state(const db::Database& d) const {
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_[i];
        QVariantList now;
        const bool present = stored(d, row, now);
        if (!present) {
            // For an article followed by its codes, a missing article gives Removed and a missing
            // code gives Changed. A row absent both at loading and now is no difference.
            if (row.present) return i == 0 ? State::Removed : State::Changed;
            continue;
        }
        if (!row.present) return State::Changed;
        // Values pair with columns by position; the double bound stops at the shorter list.
        for (int c = 0; c < row.values.size() && c < now.size(); ++c)
            if (!same_value(row.values.at(c), now.at(c))) return State::Changed;
    }
    return State::Unchanged;
}

void LoadedCard::check(const db::Database& d) const {
    if (const State s = state(d); s != State::Unchanged) throw CardChanged(s, text(s));
}

QString LoadedCard::changedText() const {
    const bool f = name_.gender == CardName::Gender::Feminine;
    const bool p = name_.plural;
    const QString agree = QString(f ? QStringLiteral("e") : QString()) + (p ? QStringLiteral("s") : QString());
    const QString pronoun = p ? (f ? QStringLiteral("elles") : QStringLiteral("ils"))
                              : (f ? QStringLiteral("elle") : QStringLiteral("il"));
    const QString such = (f ? QStringLiteral("telle") : QStringLiteral("tel")) + (p ? QStringLiteral("s") : QString());
    // All the texts go in through one arg call, so a "%2" inside the record's name is left alone.
    // A masculine plural name takes "ont", "s", "leur", "ils", "sont" and "tels".
    return QStringLiteral("%1 %2 été modifié%3 sur un autre poste depuis %4 affichage : rien n'est enregistré ; "
                          "%5 %6 affiché%3 %7 qu'%5 %6 maintenant.")
        .arg(name_.text, p ? QStringLiteral("ont") : QStringLiteral("a"), agree,
             p ? QStringLiteral("leur") : QStringLiteral("son"), pronoun, p ? QStringLiteral("sont") : QStringLiteral("est"),
             such);
}

QString LoadedCard::removedText() const {
    const bool f = name_.gender == CardName::Gender::Feminine;
    const bool p = name_.plural;
    const QString agree = QString(f ? QStringLiteral("e") : QString()) + (p ? QStringLiteral("s") : QString());
    return QStringLiteral("%1 %2 été supprimé%3 sur un autre poste depuis %4 affichage : rien n'est enregistré.")
        .arg(name_.text, p ? QStringLiteral("ont") : QStringLiteral("a"), agree,
             p ? QStringLiteral("leur") : QStringLiteral("son"));
}

}  // namespace kv::data
