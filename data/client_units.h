#pragma once
// A client's tracked units, as every run that moves or relabels them takes them: the units of
// the client's own depot (client_units_filter of data/unit_moves.h), and besides them the units
// that name the client in clt_dep in a depot that is neither a company depot ("000", "001",
// "002", empty) nor another client's own depot: those a depot change saved before left behind
// (sold units keep the depot they were sold from), which a later zone change must take along.

#include "data/unit_moves.h"
#include "platform/db/db.h"

#include <QString>
#include <QStringList>

namespace kv::data {

// The client's units in a product file; `mondrel` is the master database, whose client table
// tells the other clients' depots. The depots given are the client's own (before and after a
// change); a company depot among them selects nothing by itself.
UnitFilter client_units_filter(const db::Database& mondrel, const QString& clientCode, const QStringList& depots);

// The same without the units sold (tes_vte "O"): those a change of the client's depot relabels.
UnitFilter client_unsold_units_filter(const db::Database& mondrel, const QString& clientCode,
                                      const QStringList& depots);

}  // namespace kv::data
