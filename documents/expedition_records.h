#pragma once
// The shipping records of "expedition.mdb" as the shipping follow-up reads and dates them:
// the state of a record from its two dates, the list query of the criteria, the look-up of
// one note by its type and number, and the take-in-charge.

#include "platform/db/db.h"

#include <QDate>
#include <QString>
#include <QVariantList>

namespace kv::documents {

// The empty text of the masked date boxes and its sort key, as the records hold them.
inline const QString kShippingNoDate = QStringLiteral("__/__/____");
inline const QString kShippingNoDateKey = QStringLiteral("________");

// The state filter of the list; the numbers are the elements of the option group (there is
// no element 2).
enum class ShippingState { Waiting = 0, TakenInCharge = 1, Shipped = 3, All = 4 };

// The criteria of the list as typed in the window's boxes.
struct ShippingCriteria {
    QString clientCode;  // selcode
    QString clientName;  // selnom
    ShippingState state = ShippingState::TakenInCharge;
    QString chargeDate = kShippingNoDate;  // Mskdat_charg, as typed
    QString shipDate = kShippingNoDate;    // Mskdat_exp, as typed
};

struct ShippingQuery {
    QString sql;
    QVariantList params;
};

// The client code criterion as the box shows it after the listing: trimmed, and a numeric
// code padded with zeros to six digits ("42" gives "000042"); other text stays as trimmed.
QString shipping_client_code(const QString& typed);
// The client name criterion as the box shows it after the listing: trimmed at both ends.
QString shipping_client_name(const QString& typed);

// Every field of strexpedition under the criteria, ordered by document date (then by the
// order the records were written). Typed values are bound parameters.
ShippingQuery shipping_list_query(const ShippingCriteria& criteria);
// The records of one note, found by its type ("BT", "BL") and its number.
ShippingQuery shipping_note_query(const QString& type, const QString& number);

// The document kind of a record's type: "BL" is a delivery note ("LIV"), "BT" a transfer note
// ("BTR"); empty for any other type.
QString shipping_kind_of_type(const QString& type);

// The date of a take-in-charge written into the current record of a recordset over
// strexpedition: the day "dd/mm/yyyy" in exp_date_charge and its key "yyyymmdd" in
// exp_date_charge_tri. Nothing else is changed.
void write_take_in_charge(db::Recordset& record, const QDate& day);

// The hand-off of a note to the standard edition in the reprint mode: its number into
// num_doc, num_deb and num_fin, "XXX" into mode_edt and its kind into typ_doc.
void hand_note_to_edition(const QString& type, const QString& number);

}  // namespace kv::documents
