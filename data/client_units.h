#pragma once
// A client's tracked units, as every run that moves or relabels them takes them, by the one
// rule of owned_units_sql (data/unit_moves.h): the units naming the client in clt_dep in
// whatever depot they stand but a company depot (its own depot, a former depot it left, even
// one given to another client since), and the units of its own depot that name no client.
// A client on depot "000" still owns the units it left in its former depots.

#include "data/unit_moves.h"
#include "platform/db/db.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace kv::data {

// The client's units in a product file. `ownDepots` are the client's own depots as the run
// knows them: its depot, and during a depot change the new one as well (a company depot among
// them owns nothing).
UnitFilter client_units_filter(const QString& clientCode, const QStringList& ownDepots);

// "the unit is in stock": neither sold ("O") nor placed under a confirmation or on a delivery
// note ("L"). Over a unit's columns named with the prefix `unit`.
QString in_stock_sql(const QString& unit = QString());

// The client's units in stock: those a change of the client's depot relabels (sold, placed and
// delivered units keep the depot they left from).
UnitFilter client_stock_filter(const QString& clientCode, const QStringList& ownDepots);

// Who owns units in a product file (a schema of the connection), by the same rule, read in two
// statements whatever the number of clients: the codes the units name, and the depots holding
// units that name no client. For a run over many clients that passes over those without units.
struct UnitOwners {
    QSet<QString> clients, depots;
    bool holdsUnitsOf(const QString& clientCode, const QString& ownDepot) const;
};
UnitOwners unit_owners(const db::Database& connection, const QString& schema);

}  // namespace kv::data
