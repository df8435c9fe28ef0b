#pragma once
// The planning export of the reservation window: the interventions ready for the planning from
// the first day of the current month, the planning table `strplanning` rebuilt from them, the
// clinic and intervention files of the user's "resa" folder, and the two import commands of
// the planning tool started (each a program and its arguments, never through a shell).

#include "reservation/resa_store.h"

#include <QDate>
#include <functional>

namespace kv::reservation {

struct PlanningPaths {
    QString userFolder;     // the user's work folder (the files go to its "resa" folder)
    QString programFolder;  // where "planning_client.txt" and "planning_intervention.txt" lie
};

// The last start hour of a day: an intervention is one hour long and no slot ends after 23:00.
constexpr int kLastPlanningStart = 22;

// Runs the export; every message goes to `say` in the order the operator sees them. Returns
// the number of planning rows written (0 when nothing was selected).
int export_planning(const db::Database& resa, const db::Database& master, const ResaScope& scope,
                    const PlanningPaths& paths, const QDate& today, const std::function<void(const QString&)>& say);

}  // namespace kv::reservation
