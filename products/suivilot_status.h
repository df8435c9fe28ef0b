#pragma once
// The status change of a lot, whole or in part: the current step of a sub-lot is closed, the
// units that move get the new status as their depot and a new step (in the same sub-lot when
// the whole moves, in a new sub-lot when a part moves, the rest staying in a new step of the
// old status). A move to "001", the main depot, ends the follow-up of the part moved.

#include "platform/db/db.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kv::products {

// Main depot: a lot moved there is for sale and leaves the follow-up.
inline const QString kMainDepot = QStringLiteral("001");

// The current step of a sub-lot (the last one in state "ENCOURS" by step number), read when
// the status-change frame opens.
struct LotStep {
    QString ref, lot, chrono, num, departure, arrival, derogation;
    double quantity = 0;
};
std::optional<LotStep> current_step(const db::Database& mondrel, const QString& ref,
                                    const QString& lot, const QString& chrono);

struct StatusChange {
    QString ref, lot, chrono;  // the sub-lot (selection boxes selref, sellot, selchrono)
    QString from;              // its current status (txtdep_dep)
    QString to;                // the new status code (txtdep_arr)
    QString quantity;          // as typed (txtqte)
    double stepQuantity = 0;   // the step's quantity read when the frame opened (x_qte)
    QString user;              // user_abr
    QDate today = QDate::currentDate();
};

struct StatusResult {
    bool ok = false;
    QString message;      // the refusal, French, when !ok
    bool keepFrame = false;  // a refusal of what was typed: the frame stays open
    QString chrono, num;  // sub-lot and step of the part moved
    double stepQuantity = 0;  // the closed step's quantity (x_qte)
};

// The typed quantity: a whole number from 1 to the step's quantity, else nothing.
std::optional<int> status_quantity(const QString& text, double stepQuantity);

// Checks what was typed, then, in one transaction, closes the step and writes the new steps
// and the units. Nothing is written when it is refused or fails; a failure of the engine is
// thrown as DbError after the rollback.
StatusResult change_lot_status(const db::Database& mondrel, const StatusChange& change);

}  // namespace kv::products
