#pragma once
// The journal of stock movements of the untracked articles (`strmvtstk`) as plain functions:
// the selection shown by the movements window with its header sort, the article search of the
// entry, the checks and the store of a movement, its deletion.

#include "data/loaded_card.h"
#include "platform/db/db.h"

#include <QString>
#include <functional>
#include <QVariantList>

namespace kv::products {

// The criteria above the movement list; the bounds as the date masks hold them.
struct MovementCriteria {
    QString ref, state;
    QString from = QStringLiteral("__/__/____"), to = QStringLiteral("__/__/____");
};

struct MovementSelection {
    QString where;        // "1 = 1" without criterion
    QVariantList params;  // one per "?"
};

// "dd/mm/yyyy" rearranged as "yyyymmdd" (characters 7 to 10, 4 and 5, 1 and 2), whatever
// the characters are.
QString movement_date_key(const QString& date);

// The reference is trimmed (the caller writes it back) and matched by its beginning; the
// state is compared whole; a bound counts unless it is the empty mask.
MovementSelection build_movement_selection(const MovementCriteria& criteria);

// The default order: by reference, the newest movement first.
QString default_movement_order();
// The order of a clicked column of the movement list, from a fixed list ("Date" sorts on
// the sortable date); an unknown column keeps the default.
QString movement_column_order(const QString& field);

// The untracked articles whose reference begins with ref and whose label begins with label,
// or contains what follows a leading "%" ("%" alone adds nothing), by reference.
MovementSelection build_untracked_article_search(const QString& ref, const QString& label);

// What the entry holds when it is stored.
struct MovementEntry {
    QString ref, state, quantity, price, comment, memo, date;  // date "dd/mm/yyyy"
};

// The price as the entry shows it: at least one integer digit, three decimals ("" stays "").
QString movement_price_text(const QString& text);
// The refusal of the store, in the order the entry checks them; empty when it may be stored.
// Which box the focus goes back to: 0 reference, 1 quantity, 2 state.
QString movement_refusal(const MovementEntry& e, int* box);
// The journal counts untracked articles only: a reference of the article file that is not one
// ("K") is refused with the article card's message; a reference the file does not hold is
// kept, its listing line reads "Référence Inconnue". "" when the reference may be stored.
QString movement_article_refusal(const db::Database& mondrel, const QString& ref);
// "" when the date is a real date, not after today ("yyyymmdd"); else "date invalide".
QString movement_date_refusal(const QString& date, const QString& today);

// Appends the movement to the journal. The article's stock count is not touched.
void add_movement(const db::Database& mondrel, const MovementEntry& e);
// The journal row as the movement grid showed it: its rowid and the values of `row` of the grid.
data::LoadedCard movement_card(qint64 rowid, const std::function<QVariant(const QString&)>& shown);
// Deletes the journal row of that rowid; false when it is gone. With the row as shown, a
// movement changed, removed, or replaced under its rowid at another desk since throws
// CardChanged and nothing is deleted.
bool delete_movement(const db::Database& mondrel, qint64 rowid, const data::LoadedCard* shown = nullptr);

}  // namespace kv::products
