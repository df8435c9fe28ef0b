// Sage: "sage.TXT", a heading, then one tab-led line per entry with a debit or a credit.
#include "accounting/trsfac_formats.h"

namespace kv::accounting::formats {
namespace {
// Also serves as a marker: sage_line compares the debit field with this exact text to find the
// side, so both must keep the same form.
const QString kSageZero = QStringLiteral("0000000.00");
}

std::vector<StagingRow> sage_rows(const std::vector<JournalEntry>& entries) {
    std::vector<StagingRow> rows;
    rows.reserve(entries.size());
    for (const JournalEntry& e : entries) {
        // The layout has no sign: a negative amount goes to the other side.
        bool credit = e.cod == QLatin1String("C");
        qint64 cents = to_cents(e.mon);
        // A debit of -12.50 gives -1250 cents and becomes a credit of 1250.
        if (cents < 0) {
            credit = !credit;
            cents = -cents;
        }
        const QString amount = zero_padded_amount(from_cents(cents), 7, QLatin1Char('.'));
        // Nine-character accounts lose their last character, "707021000" becoming "70702100";
        // other lengths pass unchanged.
        const QString account = e.cpt.size() == 9 ? e.cpt.left(8) : e.cpt;
        // The order is a contract: sage_line and sage_totals read these fields by index, with the
        // debit at 5 and the credit at 6.
        rows.push_back({e.dte, QStringLiteral("V"), account, e.lib.left(6), e.lib.left(30), credit ? kSageZero : amount,
                        credit ? amount : kSageZero, QStringLiteral("E")});
    }
    return rows;
}

QStringList sage_head() { return {QStringLiteral("ECRITURES"), QString()}; }

QString sage_line(const StagingRow& r) {
    // The row stores no side of its own, so a zero debit text means credit and the amount is taken
    // from field 6.
    const bool credit = r.value(5) == kSageZero;
    const qint64 cents = staging_cents(credit ? r.value(6) : r.value(5));
    const QChar q = QLatin1Char('"');
    return QStringLiteral("\t") + QString(13, QLatin1Char(' ')) + r.value(0) + QLatin1Char(' ') + r.value(1) +
           QLatin1Char(' ') + r.value(2).leftJustified(8, QLatin1Char(' ')) + QLatin1Char(' ') + q + r.value(3) +
           QLatin1Char(' ') + q + QLatin1Char(' ') + q + r.value(4).leftJustified(30, QLatin1Char(' ')) + q +
           QLatin1Char(' ') + (credit ? QStringLiteral("C") : QStringLiteral("D")) + QLatin1Char(' ') +
           comma_amount(cents) + QLatin1Char(' ') + r.value(7);
}

Totals sage_totals(const std::vector<StagingRow>& rows) {
    qint64 d = 0, c = 0;
    for (const StagingRow& r : rows) {
        // Both sides can be added unchecked because sage_rows fills one with zero. Summing whole
        // cents avoids floating-point drift.
        d += staging_cents(r.value(5));
        c += staging_cents(r.value(6));
    }
    return {from_cents(d), from_cents(c)};
}

}  // namespace kv::accounting::formats
