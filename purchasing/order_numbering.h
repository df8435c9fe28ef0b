#pragma once
// The numbers of new supplier orders: the yearly counter "FRS" of the user's counter file,
// "numerotation_frs.mdb", or "numerotation_frs_<user>.mdb" for a user who works by zone,
// taken through the system's one numbering; and the header row of a new order.

#include "platform/db/db.h"

#include <QString>
#include <QVariantMap>
#include <functional>

namespace kv::purchasing {

struct OrderNumber {
    enum class Status {
        Given,       // number holds the new number, written with the order
        NotSet,      // the counter file has no row for the kind and year
        Refused,     // no number: message says why (file missing or held, zone not valid, out of band)
        Duplicate,   // the number given is already the number of an order of some year
    };
    Status status = Status::NotSet;
    QString number;   // "000000"
    QString message;  // for NotSet and Refused
    qint64 row = 0;   // the header row written (Given)
};

// The refusal of a year without its counter row.
QString missing_order_counter_text(const QString& year);

// Takes the next number of the year from the user's counter file (the main one when
// droitZone is "N", else the file of the zone userAbr) and writes the new order's header row
// `header` (its fac_no set to the number) in one transaction of "cdefou" with the counter
// attached: a refused or failed write gives the number back. A number that an order of
// "cdefou" already holds, whatever its year, is used up (the counter moves on past it) and
// nothing is written (Duplicate). An engine error of the write is thrown (db::DbError), the
// counter left as it was. check, when given, runs first in that transaction: what it throws
// leaves nothing written and the number given back.
OrderNumber add_numbered_order(const db::Database& cdefou, const QString& dataFolder, const QString& droitZone,
                               const QString& userAbr, const QString& year, QVariantMap header,
                               const std::function<void()>& check = {});

// Removes a new order abandoned without lines: runs remove() in one transaction of "cdefou"
// with the counter the number came from attached, and gives the number back to that counter
// when it still holds it (no other order numbered since), so the next order takes it again.
// Returns whether it was given back; a counter that cannot be reached leaves the number used.
bool remove_new_order(const db::Database& cdefou, const QString& dataFolder, const QString& droitZone,
                      const QString& userAbr, const QString& year, const QString& number,
                      const std::function<void()>& remove);

// Appends a header row of strcdee with the given fields (names from the order record).
void append_order_row(const db::Database& d, const QString& table, const QVariantMap& row);

}  // namespace kv::purchasing
