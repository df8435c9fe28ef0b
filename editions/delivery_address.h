#pragma once
// The separate delivery address of a delivery note. One company's site keeps, outside this
// system, a table of delivery addresses per delivery-note number ("blent.mdb", table strbl,
// five address lines per note); its delivery-note editions print that address in place of the
// client's when one is recorded.

#include <array>
#include <optional>

#include <QString>

namespace kv::db { class Database; }

namespace kv::editions {

// Only company "KJ" at its site "VQ", and only on delivery notes, has delivery addresses.
bool delivery_address_applies(const QString& codSte, const QString& codDossier, const QString& kind);

// The file of the delivery addresses: in the second company's folder when one is set, otherwise
// in the company data folder. It is never looked for in the working folder, whose content
// nothing here controls. Both folders end with a separator, as the context keeps them.
QString delivery_address_file(const QString& secondCompanyFolder, const QString& dataFolder);

using DeliveryAddress = std::array<QString, 5>;

// The address recorded for the delivery note numbered `facNo`: the first row found, when at
// least one of its five lines is not blank once trimmed; nothing otherwise (the client's own
// name and address are then printed).
std::optional<DeliveryAddress> find_delivery_address(const db::Database& blent, const QString& facNo);

}  // namespace kv::editions
