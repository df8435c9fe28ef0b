#pragma once
// A client's tracked units, as every run that moves or relabels them takes them: the units of
// the client's own depot (client_units_filter of data/unit_moves.h), and besides them the units
// that name the client in clt_dep in a depot that is neither a company depot ("000", "001",
// "002", empty) nor a client's own depot: those a depot change saved before left behind (sold
// units keep the depot they were sold from), which a later zone change must take along.

#include "data/unit_moves.h"
#include "platform/db/db.h"

#include <QString>
#include <QStringList>

namespace kv::data {

// The depots of every client of the master database, read once for a run over many clients.
class ClientDepots {
public:
    explicit ClientDepots(const db::Database& mondrel);
    // The units that name one of the clients in a depot of nobody.
    UnitFilter leftUnits(const QStringList& clientCodes) const;
    // The client's units: those of its own depots (before and after a change) and those it
    // left in a depot of nobody. A client whose depots are all company depots has none.
    UnitFilter unitsOf(const QString& clientCode, const QStringList& depots) const;
    // The company depots and every client's own depot: those a unit left by a client is not in
    // (the held depots of depot_units_filter's LeftByClient rows).
    const QStringList& held() const { return held_; }

private:
    QStringList held_;  // the company depots and every client's own depot
};

// The client's units in a product file (ClientDepots read for the one client).
UnitFilter client_units_filter(const db::Database& mondrel, const QString& clientCode, const QStringList& depots);

// The same without the units sold (tes_vte "O"): those a change of the client's depot relabels.
UnitFilter client_unsold_units_filter(const db::Database& mondrel, const QString& clientCode,
                                      const QStringList& depots);

}  // namespace kv::data
