/*
 * Gives new supplier orders their numbers and takes back the number of an order that is abandoned.
 * Both operations attach the user's yearly counter to the order database and then work in a single
 * transaction, so the counter and the order rows change together or not at all. Numbering problems
 * come back as a status with a message when an order is added, and are passed over when one is
 * removed.
 */
#include "purchasing/order_numbering.h"

#include "data/numbering.h"

#include <QStringList>
#include <optional>

namespace kv::purchasing {

QString missing_order_counter_text(const QString& year) {
    return QStringLiteral("la numérotation de ces documents : FRS pour l'année '") + year +
           QStringLiteral("' n'est pas paramétrée");
}

namespace {

// The counter of the orders of a year for a user (NumberingError for a zone user without zone).
data::NumberRequest order_request(const QString& dataFolder, const QString& droitZone, const QString& userAbr,
                                  const QString& year) {
    data::NumberRequest request;
    request.dataFolder = dataFolder;
    request.kind = QStringLiteral("FRS");
    request.year = year;
    request.missingCounterText = missing_order_counter_text(year);
    request.zone = data::numbering_zone(droitZone, userAbr);
    return request;
}

}  // namespace

OrderNumber add_numbered_order(const db::Database& cdefou, const QString& dataFolder, const QString& droitZone,
                               const QString& userAbr, const QString& year, QVariantMap header,
                               const std::function<void()>& check) {
    OrderNumber r;
    try {
        const data::NumberRequest request = order_request(dataFolder, droitZone, userAbr, year);
        data::AttachedCounter counter(cdefou, request);
        db::in_transaction(cdefou, [&] {
            if (check) check();
            r.number = counter.take();
            if (cdefou.scalar(QStringLiteral("select count(*) from strcdee where fac_no = ?"), {r.number}).toInt() > 0) {
                // Returning normally commits the transaction, so the number taken stays used and
                // the next call gets a later one. An exception here would roll the counter back to
                // the same duplicate.
                r.status = OrderNumber::Status::Duplicate;  // committed: the counter goes past it
                return;
            }
            header[QStringLiteral("fac_no")] = r.number;
            append_order_row(cdefou, QStringLiteral("strcdee"), header);
            // Must follow the insert directly: a further insert on this connection would change
            // the value.
            r.row = cdefou.scalar(QStringLiteral("select last_insert_rowid()")).toLongLong();
            r.status = OrderNumber::Status::Given;
        });
    } catch (const data::NumberingError& e) {
        r.status = e.reason() == data::NumberingError::Reason::MissingCounter ? OrderNumber::Status::NotSet
                                                                              : OrderNumber::Status::Refused;
        // The transaction did not commit, so a number already taken must not reach the caller.
        // Only numbering errors are turned into a status; database errors pass through.
        r.number.clear();
        r.message = e.text();
    }
    return r;
}

bool remove_new_order(const db::Database& cdefou, const QString& dataFolder, const QString& droitZone,
                      const QString& userAbr, const QString& year, const QString& number,
                      const std::function<void()>& remove) {
    std::optional<data::AttachedCounter> counter;
    try {
        counter.emplace(cdefou, order_request(dataFolder, droitZone, userAbr, year));
    } catch (const data::NumberingError&) {
        // Without its counter the order goes all the same; its number stays used.
    }
    return db::in_transaction(cdefou, [&] {
        remove();
        // Runs after remove() and in its transaction, so if the removal throws, the number is not
        // given back. Without a counter the result is false.
        return counter && counter->give_back(number);
    });
}

// The three lists are filled in one pass, so field, mark and value stay aligned. Values are bound,
// but the table and field names go into the SQL text as they are and must come from the program.
void append_order_row(const db::Database& d, const QString& table, const QVariantMap& row) {
    QStringList fields, marks;
    QVariantList values;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        fields << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    d.execute(QStringLiteral("insert into %1 (%2) values (%3)").arg(table, fields.join(u','), marks.join(u',')), values);
}

}  // namespace kv::purchasing
