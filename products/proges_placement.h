#pragma once
// The writes of the unit card on one unit of the product file: the changes of a unit in
// stock, the placement of a sold unit, and the deletion of a unit in stock with its article's
// stock count. The window and the demo company both go through them.

#include "data/loaded_card.h"
#include "platform/db/db.h"

#include <QString>

namespace kv::data {
struct InstallationPaths;
}

namespace kv::products {

// The ten-character unit key: century ("19"/"20") then the eight-digit registration number.
struct UnitKey {
    QString century, number;
    QString text() const { return century + number; }
    static UnitKey from(const QString& tenCharacters) {
        return {tenCharacters.left(2), tenCharacters.mid(2, 8)};
    }
};

// What the card lets the operator change on a unit in stock. Only these fields are written:
// the manufacturing data, the currency, the placement and every other field stay as stored.
struct UnitChanges {
    QString deliveryNote, order, orderDate, orderSupplier;  // orderDate "dd/mm/yyyy" or mask
    double purchasePrice = 0;
    QString lot;  // upper-cased when written
    // Sterilisation: written only when the card shows it (a unit with a sterilisation month).
    bool sterilisation = false;
    QString sterilNumber;                 // upper-cased when written
    QString sterilMonth, expiryMonth;     // "mm/yyyy" as shown
};

enum class WriteResult { Done, NotFound, WrongState };

// The unit as its card showed it for a change (`row`: the current row of the units read): the
// state and every field the change writes.
data::LoadedCard unit_card(const db::Recordset& row);
// Writes the changes into the unit of the key. NotFound when no unit has the key. With the
// card as shown, a unit changed (sold, its lot or dates written) or removed at another desk
// since throws CardChanged and nothing is written.
WriteResult save_unit_changes(const db::Database& mondrel, const UnitKey& key,
                              const UnitChanges& changes, const data::LoadedCard* shown = nullptr);

// Records where and when a sold unit was placed (date "dd/mm/yyyy", "__/__/____" when none).
// WrongState when the unit is not sold ("O").
WriteResult save_placement(const db::Database& mondrel, const UnitKey& key,
                           const QString& patient, const QString& client, const QString& date);

// Deletes a unit in stock ("N") and lowers by one the stock count of its article (the first
// article row of its reference, when there is one), both in one transaction. WrongState when
// the unit, as stored now, is not in stock.
WriteResult delete_unit(const db::Database& mondrel, const UnitKey& key);

// The demo company: placements recorded on up to four of its sold units that have none yet,
// through save_placement (the units themselves come from the stock entry's demo).
void fill_demo_proges(const kv::data::InstallationPaths& paths);

}  // namespace kv::products
