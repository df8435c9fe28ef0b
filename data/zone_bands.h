#pragma once
// The number bands of the commercial zones. In a company that works by zone, each zone's
// client documents are numbered inside its band of six-digit numbers (the starting value of
// the zone's counters sets it; the numbering itself never looks at the band). A band holds the
// numbers strictly above its lower bound and strictly below its upper one, compared as text:
// the bounds themselves (110000, 210000, ...) belong to no band.
//
//   BEX 010000-110000  KOD 110000-210000  PEV 210000-310000  TIR 310000-410000
//   LAZ 410000-510000  DUQ 510000-610000  MUX 610000-710000  ZOT 710000-810000
//   WYN 810000-910000  FIQ above 910000
//
// The document list, the header numbering and the shipping control listing use this table.
// The supplier orders have bands of their own (order_zone_band), and the equipment
// reservations eight-digit bands of their own (reservation_zone_band).
// The numbering refuses a number of a zone's counter that falls outside the zone's band of its
// kind, so that no document leaves the list of the zone that numbered it.

#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

namespace kv::data {

struct NumberBand {
    QString zone;   // "KOD"
    QString above;  // lower bound, excluded: "110000"
    QString below;  // upper bound, excluded: "210000"; empty for the last band (no upper bound)

    // Compared as text, as the lists compare the stored numbers.
    bool contains(const QString& number) const;
};

// The ten bands, in the order of the numbers.
const std::vector<NumberBand>& zone_number_bands();
// The band of a zone code (exact code); none for a code without a band ("X", "LY", ...).
std::optional<NumberBand> zone_band(const QString& zone);
// The band of the supplier orders of a zone (the order list of a zone-restricted user):
//   KOD 160000-260000  PEV 260000-360000  TIR 360000-460000  LAZ 460000-560000
//   DUQ 560000-660000  MUX 660000-760000  WYN 810000-910000
// none for the other codes.
std::optional<NumberBand> order_zone_band(const QString& zone);
// The band of the equipment reservations of a zone, eight-digit numbers compared as text:
//   KOD 11000000-21000000  PEV 21000000-31000000  TIR 31000000-41000000  LAZ 41000000-51000000
//   DUQ 51000000-61000000  MUX 61000000-71000000  ZOT 71000000-81000000  WYN 81000000-91000000
// For company VELDRIN the zone TIR holds the numbers above "00000000" and below "1000000": the
// upper bound has seven characters, so that every number beginning with "0" (but "00000000")
// is in it. None for the other codes ("X", all zones, included).
std::optional<NumberBand> reservation_zone_band(const QString& zone, const QString& companyName = QString());
// The band of the numbers of a kind in a zone: the supplier orders' ("FRS"), the reservations'
// ("RES", the band of any company but VELDRIN), the zone's band for every client document and
// confirmation kind.
std::optional<NumberBand> kind_zone_band(const QString& kind, const QString& zone);
// The "000" row of the shipping control listing: every number from 000000 to 999999, bounds
// excluded.
NumberBand all_zones_band();
// The zone whose band holds the number; empty when the number lies in no band.
QString zone_of_number(const QString& number);

// A condition for the WHERE clause of a list query, its values bound as parameters.
// An empty sql adds no condition.
struct SqlCondition {
    QString sql;
    QVariantList params;
};

// The band as a condition on a number field, "fac_no > ? and fac_no < ?" (the field name
// must be a plain column name from the caller's code, never a typed value).
SqlCondition band_condition(const NumberBand& band, const QString& field = QStringLiteral("fac_no"));

// The band that narrows the client-document list:
// - outside zone-partitioned mode (droitZone other than "O"): none;
// - a user restricted to a zone (zoneProfil other than "X"): the band of his zone whatever
//   the zone chosen in the list, for every zone of the table (a restricted user does not see
//   the other zones' documents); a zone without a band has no condition to give;
// - a user of all zones: the band of the zone chosen in the list (selzone); "X" or a code
//   without a band adds no condition.
SqlCondition document_list_band(const QString& droitZone, const QString& zoneProfil, const QString& selzone,
                                const QString& field = QStringLiteral("fac_no"));

}  // namespace kv::data
