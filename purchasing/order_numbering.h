#pragma once
// The numbers of new supplier orders: the yearly counter "FRS" of the user's counter file,
// "numerotation_frs.mdb", or "numerotation_frs_<user>.mdb" for a user who works by zone.

#include <QString>

namespace kv::purchasing {

struct OrderNumber {
    enum class Status {
        Given,        // number holds the new number, already stored in the counter
        NotSet,       // the counter file has no row for the kind and year
        BadCounter,   // the user's abbreviation cannot name a counter file
    };
    Status status = Status::NotSet;
    QString number;   // "000000"
    QString file;     // the counter file used
};

// The counter file name of a user: the main one when droit_zone is "N", else the user's own.
QString order_counter_file(const QString& droitZone, const QString& userAbr);

// Takes the next number of the year from the user's counter file in dataFolder: the file is
// opened exclusively, its row read, increased and written back, and closed at once.
OrderNumber take_order_number(const QString& dataFolder, const QString& droitZone, const QString& userAbr,
                              const QString& year);

}  // namespace kv::purchasing
