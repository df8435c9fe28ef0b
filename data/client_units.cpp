#include "data/client_units.h"

namespace kv::data {

UnitFilter client_units_filter(const QString& clientCode, const QStringList& ownDepots) {
    if (clientCode.trimmed().isEmpty()) return {QStringLiteral("0"), {}};
    QStringList marks;
    QVariantList depots;
    for (const QString& d : ownDepots) {
        if (is_company_depot(d) || depots.contains(d.trimmed())) continue;
        marks << QStringLiteral("?");
        depots << d.trimmed();
    }
    return {owned_units_sql(QString(), QStringLiteral("?"), marks.join(QStringLiteral(", "))),
            QVariantList{clientCode} + depots};
}

QString in_stock_sql(const QString& unit) {
    return QStringLiteral("coalesce(%1tes_vte, '') not in ('O', 'L')").arg(unit);
}

UnitFilter client_stock_filter(const QString& clientCode, const QStringList& ownDepots) {
    UnitFilter f = client_units_filter(clientCode, ownDepots);
    f.condition = QLatin1Char('(') + f.condition + QStringLiteral(") and ") + in_stock_sql();
    return f;
}

}  // namespace kv::data
