/*
 * Decides whether a delivery note has a separate address, names the database file that holds it
 * and reads it; the caller supplies the opened database.
 */
#include "editions/delivery_address.h"

#include "platform/db/db.h"

namespace kv::editions {

bool delivery_address_applies(const QString& codSte, const QString& codDossier, const QString& kind) {
    return codSte == QLatin1String("KJ") && codDossier == QLatin1String("VQ") &&
           kind == QLatin1String("LIV");
}

QString delivery_address_file(const QString& secondCompanyFolder, const QString& dataFolder) {
    // A folder of blanks counts as unset; the name is simply appended, so "D:/b/" gives
    // "D:/b/blent.mdb".
    const QString folder = secondCompanyFolder.trimmed().isEmpty() ? dataFolder : secondCompanyFolder;
    return folder + QStringLiteral("blent.mdb");
}

std::optional<DeliveryAddress> find_delivery_address(const db::Database& blent, const QString& facNo) {
    // With duplicate rows the lowest rowid wins, even when its lines are blank and a later row is
    // filled.
    db::Recordset rs = blent.openRecordset(
        QStringLiteral("select bl_l1, bl_l2, bl_l3, bl_l4, bl_l5 from strbl where bl_cod = ? "
                       "order by rowid limit 1"),
        {facNo});
    if (rs.eof()) return std::nullopt;
    DeliveryAddress lines;
    bool any = false;
    for (int i = 0; i < 5; ++i) {
        lines[static_cast<std::size_t>(i)] = rs.text(QStringLiteral("bl_l%1").arg(i + 1));
        if (!lines[static_cast<std::size_t>(i)].trimmed().isEmpty()) any = true;
    }
    if (!any) return std::nullopt;
    return lines;
}

}  // namespace kv::editions
