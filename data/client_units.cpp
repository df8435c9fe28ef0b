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

bool UnitOwners::holdsUnitsOf(const QString& clientCode, const QString& ownDepot) const {
    return clients.contains(clientCode) || (!is_company_depot(ownDepot) && depots.contains(ownDepot.trimmed()));
}

UnitOwners unit_owners(const db::Database& connection, const QString& schema) {
    UnitOwners owners;
    connection.forEachRow(QStringLiteral("select distinct clt_dep from %1.strproduit where %2").arg(schema, owned_units_sql(
                              QString(), QStringLiteral("clt_dep"), QString())),
                          {}, [&](const QStringList&, const QVariantList& v) { owners.clients << v.value(0).toString(); });
    // The units of a client's depot that name no client: "num_dep in (num_dep)" holds for them.
    connection.forEachRow(
        QStringLiteral("select distinct trim(num_dep) from %1.strproduit where coalesce(trim(clt_dep), '') = '' and %2")
            .arg(schema, owned_units_sql(QString(), QStringLiteral("null"), QStringLiteral("num_dep"))),
        {}, [&](const QStringList&, const QVariantList& v) { owners.depots << v.value(0).toString(); });
    return owners;
}

}  // namespace kv::data
