#pragma once
// What the reservation window (QV_resa) and the equipment window (QV_resa_mat) share: the
// columns of their reservation and intervention grids, the sort of a clicked header, and the
// page context of their prints taken from the session.

#include "platform/ui/datagrid.h"
#include "reservation/loan_requests.h"

#include <QString>
#include <vector>

namespace kv::reservation {

const std::vector<ui::DataGrid::Column>& list_columns();          // DBGrid2: the reservations
const std::vector<ui::DataGrid::Column>& intervention_columns();  // DBGrid3: the interventions

// A clicked column's sort field, from the grid's own fixed list (never typed text); a date
// sorts by its key ("_tri"). Empty outside the columns.
QString sort_field(const std::vector<ui::DataGrid::Column>& columns, int column);

// The company, the user and the zone of the signed-in session, for the letters and requests.
PageContext session_page_context();

}  // namespace kv::reservation
