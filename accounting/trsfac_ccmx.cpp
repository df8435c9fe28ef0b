// CCMX: "ECRIT.TXT", fixed columns without separator (73 characters a line).
#include "accounting/trsfac_formats.h"

namespace kv::accounting::formats {

std::vector<StagingRow> ccmx_rows(const std::vector<JournalEntry>& entries) {
    std::vector<StagingRow> rows;
    rows.reserve(entries.size());
    for (const JournalEntry& e : entries) {
        const QString date = e.tri.mid(6, 2) + e.tri.mid(4, 2) + e.tri.left(4);
        const QString due = has_date(e.dech) ? e.dech.left(2) + e.dech.mid(3, 2) + e.dech.right(4) : QString();
        // The layout has no room for a sign: a negative amount (a return netted inside an
        // invoice) is written positive on the other side, as the fixed-column Sage file does.
        QString sense = e.cod;
        qint64 cents = to_cents(e.mon);
        if (cents < 0) {
            cents = -cents;
            if (sense == QLatin1String("D")) sense = QStringLiteral("C");
            else if (sense == QLatin1String("C")) sense = QStringLiteral("D");
        }
        rows.push_back({QStringLiteral("VT"), date, QString(5, QLatin1Char(' ')), e.cpt, sense,
                        zero_padded_amount(from_cents(cents), 7, QLatin1Char('.')), e.lib.left(30), due});
    }
    return rows;
}

QString ccmx_line(const StagingRow& r) {
    return r.value(0) + r.value(1) + r.value(2) + r.value(3).leftJustified(9, QLatin1Char(' ')) + r.value(4) +
           r.value(5) + r.value(6).leftJustified(30, QLatin1Char(' ')) + r.value(7).leftJustified(8, QLatin1Char(' '));
}

Totals ccmx_totals(const std::vector<StagingRow>& rows) {
    qint64 d = 0, c = 0;
    for (const StagingRow& r : rows) {
        if (r.value(4) == QLatin1String("D")) d += staging_cents(r.value(5));
        else if (r.value(4) == QLatin1String("C")) c += staging_cents(r.value(5));
    }
    return {from_cents(d), from_cents(c)};
}

}  // namespace kv::accounting::formats
