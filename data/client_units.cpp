#include "data/client_units.h"

#include <algorithm>

namespace kv::data {

namespace {

QString marks(qsizetype n) { return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")); }

}  // namespace

ClientDepots::ClientDepots(const db::Database& mondrel)
    : held_{QStringLiteral("000"), QStringLiteral("001"), QStringLiteral("002")} {
    mondrel.forEachRow(QStringLiteral("select distinct trim(clt_dep) from strclient where coalesce(trim(clt_dep), '') <> ''"),
                       {}, [&](const QStringList&, const QVariantList& v) {
                           const QString d = v.value(0).toString();
                           if (!held_.contains(d)) held_ << d;
                       });
}

UnitFilter ClientDepots::leftUnits(const QStringList& clientCodes) const {
    if (clientCodes.isEmpty()) return {QStringLiteral("0"), {}};
    // A unit of a client's own depot that names the client is one of its own units already.
    UnitFilter f;
    f.condition = QStringLiteral("clt_dep in (%1) and coalesce(trim(num_dep), '') <> '' and trim(num_dep) not in (%2)")
                      .arg(marks(clientCodes.size()), marks(held_.size()));
    for (const QString& c : clientCodes) f.values << c;
    for (const QString& d : held_) f.values << d;
    return f;
}

UnitFilter ClientDepots::unitsOf(const QString& clientCode, const QStringList& depots) const {
    const UnitFilter own = client_units_filter(clientCode, depots);
    // A client without a depot of its own has no consigned units at all.
    if (std::all_of(depots.begin(), depots.end(), [](const QString& d) { return is_company_depot(d); })) return own;
    return any_of_filters({own, leftUnits({clientCode})});
}

UnitFilter client_units_filter(const db::Database& mondrel, const QString& clientCode, const QStringList& depots) {
    return ClientDepots(mondrel).unitsOf(clientCode, depots);
}

UnitFilter client_unsold_units_filter(const db::Database& mondrel, const QString& clientCode,
                                      const QStringList& depots) {
    UnitFilter f = client_units_filter(mondrel, clientCode, depots);
    // A unit without a state is not sold.
    f.condition = QLatin1Char('(') + f.condition + QStringLiteral(") and coalesce(tes_vte, '') <> 'O'");
    return f;
}

}  // namespace kv::data
