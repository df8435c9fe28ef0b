// Plain rules of the document list: zone bands, the list query, search-box texts, pick-list
// entries and codes.
#include "documents/facges_rules.h"
#include "documents/line_pricing.h"
#include "data/zone_bands.h"
#include "platform/ui/numbers.h"

#include <cmath>

namespace kv::documents::facges {

// The bands are the company's one table (data/zone_bands.h).
std::optional<Band> zone_band(const QString& zone) {
    const std::optional<data::NumberBand> b = data::zone_band(zone);
    if (!b) return std::nullopt;
    // Both limits are exclusive: build_list_query compares with > and <, and an empty upper limit
    // leaves the band open at the top.
    return Band{b->above, b->below};
}

// The result tells apart a profile tied to its own band (restricted) and a band merely picked in
// the zone box. QV_facges::reachable relies on restricted alone to let a document through.
ListZone list_zone(const QString& droitZone, const QString& zoneProfil, const QString& selzone) {
    ListZone z;
    if (droitZone != QLatin1String("O")) return z;  // outside zone mode no band applies
    if (zoneProfil != QLatin1String("X")) {
        // A restricted profile sees its own band, whatever the zone box holds; a code without
        // a band sees nothing rather than every zone.
        z.restricted = true;
        z.band = zone_band(zoneProfil);
        z.nothing = !z.band.has_value();
        return z;
    }
    // Here a code without a band leaves nothing unset, unlike the restricted branch, so an unknown
    // selection does not empty the list.
    z.band = zone_band(selzone);
    return z;
}

// Each "?" must be appended together with its parameter, since they are matched by position. The
// table name is concatenated because a placeholder cannot stand for an identifier.
ListQuery build_list_query(const ListCriteria& c) {
    ListQuery q;
    q.filter = QStringLiteral("select * from ") + c.table + QStringLiteral(" where fac_lg = 'ENT'");
    if (c.zone.nothing) {
        // An always-false condition keeps the statement valid while returning no row.
        q.filter += QStringLiteral(" and 0 = 1");
    } else if (c.zone.band) {
        q.filter += QStringLiteral(" and fac_no > ?");
        q.params << c.zone.band->lower;
        if (!c.zone.band->upper.isEmpty()) {
            q.filter += QStringLiteral(" and fac_no < ?");
            q.params << c.zone.band->upper;
        }
    }
    // The code 999999 means no client filter.
    if (c.client != QLatin1String("999999")) {
        q.filter += QStringLiteral(" and fac_clt = ?");
        q.params << c.client;
    }
    // The conditions add up but the last filled box decides the order: a number and a total with
    // tax typed together filter on both and sort by fac_ttc.
    QString order = QStringLiteral(" order by fac_no desc");
    if (box_number(c.number) != 0) {
        q.filter += QStringLiteral(" and fac_no >= ?");
        // The text is bound as typed; box_number only decides whether the box counts as filled.
        q.params << c.number;
        order = QStringLiteral(" order by fac_no asc");
    }
    if (const double ht = box_number(c.amountHt); ht != 0) {
        q.filter += QStringLiteral(" and fac_ht >= ?");
        q.params << ht;
        order = QStringLiteral(" order by fac_ht asc");
    }
    if (const double ttc = box_number(c.amountTtc); ttc != 0) {
        q.filter += QStringLiteral(" and fac_ttc >= ?");
        q.params << ttc;
        order = QStringLiteral(" order by fac_ttc asc");
    }
    q.order = order;
    return q;
}

QString list_sort_field(int column) {
    static const char* const fields[] = {"fac_aa",  "fac_no",   "fac_clt", "fac_nom", "fac_l5",
                                         "fac_ttc", "fac_ht",   "fac_refc", nullptr,  "tri_datf",
                                         nullptr,   "fac_cpt",  "tri_datf"};
    // The range test must come first, as it guards the array index; 8 and 10 are columns without a
    // sort.
    if (column < 0 || column > 12 || !fields[column]) return {};
    return QString::fromLatin1(fields[column]);
}

int list_sort_index(int column) {
    if (list_sort_field(column).isEmpty()) return -1;
    // Columns 9 and 12 share the key tri_datf, so a sort asked on 9 is reported on 12.
    return column == 9 ? 12 : column;
}

QString number_box_text(const QString& typed) {
    const double v = box_number(typed);
    // Halves round away from zero: 12.5 gives 13 and -12.5 gives -13.
    const double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
    const qint64 n = static_cast<qint64>(r);
    // The sign is added after padding, so -42 becomes "-000042"; a number longer than six digits
    // is not cut.
    QString digits = QString::number(n < 0 ? -n : n).rightJustified(6, QLatin1Char('0'));
    return n < 0 ? QStringLiteral("-") + digits : digits;
}

QString amount_box_text(const QString& typed) { return ui::format_number(box_number(typed), 2); }

QString pick_entry(const QStringList& fields) { return fields.join(QStringLiteral(" # ")); }

QString pick_code(const QString& entry) {
    // The first separator ends the code: "001 # A # B" gives "001".
    const int p = entry.indexOf(QStringLiteral(" # "));
    return p < 0 ? entry : entry.left(p);
}

// Returns 0 for an empty list and for an unknown code too, so a caller cannot tell these from a
// match on the first entry.
int position_on_code(const QStringList& entries, const QString& code, bool carriers) {
    if (entries.isEmpty()) return 0;
    const int hash = entries.front().indexOf(QLatin1Char('#'));  // p - 1, p counted from 1
    if (hash < 1) {
        for (int i = 0; i < entries.size(); ++i)
            if (pick_code(entries[i]) == code) return i;
        return 0;
    }
    // The first entry sets the width for the whole list: in "001 # A" the '#' is at 4, so 3
    // characters are compared, or 4 with carriers, which keeps the one before '#'.
    const int width = carriers ? hash : hash - 1;
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].left(width) == code) return i;
    return 0;
}

int name_search_entry(const QStringList& entries, const QString& typed) {
    const QString wanted = typed.toUpper();
    // Entry 0 is never a result. The name is read from position 9, as after a six-character code
    // and " # ", and only the typed text is upper-cased, so entries match in capitals only. Empty
    // text matches entry 1.
    for (int i = 1; i < entries.size(); ++i)
        if (entries[i].mid(9, wanted.size()) == wanted) return i;
    return -1;
}

bool needs_barcode_question(const QString& kind, const QString& codSte) {
    // The barcode editions open no archive of delivery notes: "LIH" goes to an edition that
    // opens it without the question.
    if (codSte == QLatin1String("CH")) return false;
    return kind == QLatin1String("LIV") || kind == QLatin1String("FAC") || kind == QLatin1String("FAH");
}

QString edition_for(const QString& kind, const QString& codSte, const QString& nomSte, bool barcode) {
    const bool group = kind == QLatin1String("LIV") || kind == QLatin1String("FAC") ||
                       kind == QLatin1String("FAH") || kind == QLatin1String("LIH");
    const bool ch = codSte == QLatin1String("CH"), qx = codSte == QLatin1String("QX");
    const bool tambrix = nomSte == QLatin1String("TAMBRIX");
    if (group) {
        if (ch) return kind == QLatin1String("LIH") ? QStringLiteral("QV_docedt") : QStringLiteral("QV_docCH");
        // Tested before the company cases below, so a "FAC" for "ZK" with barcode goes to a
        // barcode edition, not QV_docZK. The second condition keeps "LIH" out even when barcode is
        // true.
        if (barcode && needs_barcode_question(kind, codSte))
            return tambrix ? QStringLiteral("QV_docbarre") : QStringLiteral("QV_docbarreKstr");
        if (qx) return tambrix ? QStringLiteral("QV_docedt") : QStringLiteral("QV_docedtKstr");
        if (kind == QLatin1String("FAC") && codSte == QLatin1String("ZK")) return QStringLiteral("QV_docZK");
        return QStringLiteral("QV_docedt");
    }
    // The Swiss edition opens no archive of transfer notes.
    if (ch && kind != QLatin1String("BTH")) return QStringLiteral("QV_docCH");
    return QStringLiteral("QV_docedt");
}

}  // namespace kv::documents::facges
