#pragma once
// The shipping control of one day: the transfer and delivery notes dated that day, copied
// into the user's work table tracadoc with what their shipping record says, then listed one
// commercial-zone number band at a time with a filter on the shipping state.

#include "data/zone_bands.h"
#include "documents/expedition_records.h"
#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kv::documents {

// The state filter of the control listing (elements of its option group).
enum class ControlFilter { All = 0, NotRecorded = 1, RecordedWaiting = 2 };

// The band of a zone code in the control: the zone number bands of the client documents, and
// "000" for every number; none for a code that has no band (the listing then shows no row).
std::optional<data::NumberBand> control_band(const QString& zone);

// The zone box's entries: "000 # Toutes les zones", then the commercial zones of the coded
// list "Z" in the order of their codes, as "code # label".
QStringList control_zone_items(const db::Database& mondrel);
inline const QString kControlAllZones = QStringLiteral("000 # Toutes les zones");

// The user's work database "tri.mdb" of a user folder, with its table tracadoc (a work
// database made before the table existed gains it).
db::Database open_control_work_database(const QString& userFolder);

// One control row per header of the day (fac_lg "ENT", fac_datf equal to `day`) of the
// transfer notes ("bontrs.mdb") then of the delivery notes ("bonliv.mdb") of the data folder,
// each in number order, written into tracadoc after every row was deleted. The shipping
// record of a note is the first record of its own type ("BT" for a transfer note, "BL" for a
// delivery note) and number. One transaction: on an error the table keeps its rows. Returns
// the number of rows written.
int rebuild_control(const db::Database& tri, const db::Database& expedition, const QString& dataFolder,
                    const QString& day);

// The control rows of a zone and filter, in number order; a zone without a band selects none.
ShippingQuery control_query(const QString& zone, ControlFilter filter);
// The caption of the control listing for a zone code.
QString control_caption(const QString& zone);

// The marker of a note that has no shipping record.
inline const QString kControlUnknown = QStringLiteral("INCONNU");

}  // namespace kv::documents
