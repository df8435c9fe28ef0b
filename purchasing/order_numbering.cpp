#include "purchasing/order_numbering.h"

#include "data/numbering.h"

#include <QStringList>

namespace kv::purchasing {

QString missing_order_counter_text(const QString& year) {
    return QStringLiteral("la numérotation de ces documents : FRS pour l'année '") + year +
           QStringLiteral("' n'est pas paramétrée");
}

OrderNumber take_order_number(const db::Database& cdefou, const QString& dataFolder, const QString& droitZone,
                              const QString& userAbr, const QString& year) {
    OrderNumber r;
    data::NumberRequest request;
    request.dataFolder = dataFolder;
    request.kind = QStringLiteral("FRS");
    request.year = year;
    request.missingCounterText = missing_order_counter_text(year);
    try {
        request.zone = data::numbering_zone(droitZone, userAbr);
        r.number = data::take_number(request);
    } catch (const data::NumberingError& e) {
        r.status = e.reason() == data::NumberingError::Reason::MissingCounter ? OrderNumber::Status::NotSet
                                                                              : OrderNumber::Status::Refused;
        r.message = e.text();
        return r;
    }
    r.status = cdefou.scalar(QStringLiteral("select count(*) from strcdee where fac_no = ?"), {r.number}).toInt() > 0
                   ? OrderNumber::Status::Duplicate
                   : OrderNumber::Status::Given;
    return r;
}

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
