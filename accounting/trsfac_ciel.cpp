// Ciel: "ExportecrituresAPI.txt", eight fields separated by ";".
#include "accounting/trsfac_formats.h"

namespace kv::accounting::formats {

// Gives one row per entry, in the order received. ciel_line and ciel_totals read the fields by
// position, so moving one here means changing both.
std::vector<StagingRow> ciel_rows(const std::vector<JournalEntry>& entries) {
    std::vector<StagingRow> rows;
    rows.reserve(entries.size());
    for (const JournalEntry& e : entries) {
        // Due date "dd/mm/yyyy" as "yyyymmdd"; the entry date when there is none.
        QString due = has_date(e.dech) ? e.dech.right(4) + e.dech.mid(3, 2) + e.dech.left(2) : QString();
        if (due.isEmpty()) due = e.tri;
        // Piece 42 becomes "00042"; a number above five digits keeps them all. The "VT", the due
        // date and the four fields after the side stay in the row: ciel_line writes none of them.
        rows.push_back({QStringLiteral("%1").arg(e.pie, 5, 10, QLatin1Char('0')), QStringLiteral("VT"), e.tri, due,
                        e.lib.mid(11, 6), e.cpt, e.lib.left(25), zero_padded_amount(e.mon, 10, QLatin1Char('.')),
                        e.cod, QString(12, QLatin1Char(' ')), QString(6, QLatin1Char(' ')),
                        QString(34, QLatin1Char(' ')), QStringLiteral("O")});
    }
    return rows;
}

QString ciel_line(const StagingRow& r) {
    const QString& c3 = r.value(2);
    // "20240315" becomes "150324": day, month, two-digit year.
    const QString date = c3.mid(6, 2) + c3.mid(4, 2) + c3.mid(2, 2);
    // The side has its own field in the line, padded to six characters.
    const QString sense = r.value(8) == QLatin1String("D") ? QStringLiteral("1     ") : QStringLiteral("-1    ");
    return QStringLiteral("VE    ;") + date + QLatin1Char(';') + r.value(4).left(8) + QLatin1Char(';') + r.value(0) +
           QStringLiteral("   ;") + r.value(5).left(9) + QLatin1Char(';') +
           comma_amount(staging_cents(r.value(7))).leftJustified(15, QLatin1Char(' ')) + QLatin1Char(';') + sense +
           QLatin1Char(';') + r.value(6);
}

// Adds the staged amounts, the same text ciel_line writes, in whole cents so that no rounding
// builds up. A row marked neither "D" nor "C" enters neither sum.
Totals ciel_totals(const std::vector<StagingRow>& rows) {
    qint64 d = 0, c = 0;
    for (const StagingRow& r : rows) {
        if (r.value(8) == QLatin1String("D")) d += staging_cents(r.value(7));
        else if (r.value(8) == QLatin1String("C")) c += staging_cents(r.value(7));
    }
    return {from_cents(d), from_cents(c)};
}

}  // namespace kv::accounting::formats
