#include "data/client_units.h"

#include <algorithm>

namespace kv::data {

namespace {

// The units left by the client in a depot nobody else holds as their own.
UnitFilter left_units_filter(const db::Database& mondrel, const QString& clientCode) {
    QStringList excluded{QStringLiteral("000"), QStringLiteral("001"), QStringLiteral("002")};
    mondrel.forEachRow(QStringLiteral("select distinct trim(clt_dep) from strclient where clt_cod <> ? and "
                                      "coalesce(trim(clt_dep), '') <> ''"),
                       {clientCode}, [&](const QStringList&, const QVariantList& v) {
                           const QString d = v.value(0).toString();
                           if (!excluded.contains(d)) excluded << d;
                       });
    UnitFilter f;
    f.condition = QStringLiteral("clt_dep = ? and coalesce(trim(num_dep), '') <> '' and trim(num_dep) not in (%1)")
                      .arg(QStringList(excluded.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    f.values << clientCode;
    for (const QString& d : excluded) f.values << d;
    return f;
}

}  // namespace

UnitFilter client_units_filter(const db::Database& mondrel, const QString& clientCode, const QStringList& depots) {
    const UnitFilter own = client_units_filter(clientCode, depots);
    // A client without a depot of its own has no consigned units at all.
    if (std::all_of(depots.begin(), depots.end(), [](const QString& d) { return is_company_depot(d); })) return own;
    return any_of_filters({own, left_units_filter(mondrel, clientCode)});
}

UnitFilter client_unsold_units_filter(const db::Database& mondrel, const QString& clientCode,
                                      const QStringList& depots) {
    UnitFilter f = client_units_filter(mondrel, clientCode, depots);
    // A unit without a state is not sold.
    f.condition = QLatin1Char('(') + f.condition + QStringLiteral(") and coalesce(tes_vte, '') <> 'O'");
    return f;
}

}  // namespace kv::data
