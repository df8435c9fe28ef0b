// Fixed-column Sage: "sam.TXT", every field in its column, no heading.
#include "accounting/trsfac_formats.h"

namespace kv::accounting::formats {
namespace {
// sam_line recognises a credit row by finding exactly this text in the debit cell, so a change of
// its width or separator must be made on both sides.
const QString kSamZero = QStringLiteral("0000000000.00");

bool sam_all_digits(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar ch : s)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
    return true;
}

// Hundredths as at least twelve digits with a comma before the last two.
QString sam_amount(qint64 cents) {
    QString s = QStringLiteral("%1").arg(cents, 12, 10, QLatin1Char('0'));
    // 123456 hundredths are padded to "000000123456" and become "0000001234,56".
    s.insert(s.size() - 2, QLatin1Char(','));
    return s;
}
}  // namespace

// The order of the cells is a contract: sam_line and sam_totals read them by position, with the
// account at 4, the debit at 6, the credit at 7 and the label at 8.
std::vector<StagingRow> sam_rows(const std::vector<JournalEntry>& entries, const QString& nomSte) {
    const QString journal = nomSte == QLatin1String("TAMBRIX") ? QStringLiteral("VTE") : QStringLiteral("VENTES");
    std::vector<StagingRow> rows;
    rows.reserve(entries.size());
    for (const JournalEntry& e : entries) {
        const QString date = e.tri.right(6);
        // Both dates come out as yymmdd: "31/01/2025" gives "250131". Without a due date the
        // entry's own date fills the column.
        const QString due = has_date(e.dech) ? e.dech.right(2) + e.dech.mid(3, 2) + e.dech.left(2) : date;
        // The layout has no sign: a negative amount goes to the other side.
        bool credit = e.cod == QLatin1String("C");
        qint64 cents = to_cents(e.mon);
        // A credit of -12.50 becomes a debit of 12.50.
        if (cents < 0) {
            credit = !credit;
            cents = -cents;
        }
        const QString amount = zero_padded_amount(from_cents(cents), 10, QLatin1Char('.'));
        rows.push_back({journal, date, due, e.lib.mid(11, 6), e.cpt, QString(), credit ? kSamZero : amount,
                        credit ? amount : kSamZero, e.lib.left(35)});
    }
    return rows;
}

QString sam_line(const StagingRow& r) {
    const QString& account = r.value(4);
    QString general, auxiliary;
    // An all-digit account is written as the general account, cut to eight characters; any other,
    // an empty one included, goes to the auxiliary column under the collective account 41100000.
    if (sam_all_digits(account)) {
        general = account.left(8);
    } else {
        general = QStringLiteral("41100000");
        auxiliary = account;
    }
    const bool credit = r.value(6) == kSamZero;
    const QString zero = sam_amount(0);
    const QString debit = credit ? zero : sam_amount(staging_cents(r.value(6)));
    const QString creditText = credit ? sam_amount(staging_cents(r.value(7))) : zero;
    return r.value(0) + r.value(1) + r.value(2) + r.value(3).leftJustified(13, QLatin1Char(' ')) +
           general.leftJustified(13, QLatin1Char(' ')) + auxiliary.leftJustified(17, QLatin1Char(' ')) + debit +
           creditText + r.value(8);
}

// Summed in whole hundredths from the same cells sam_line prints, so no rounding builds up across
// rows.
Totals sam_totals(const std::vector<StagingRow>& rows) {
    qint64 d = 0, c = 0;
    for (const StagingRow& r : rows) {
        d += staging_cents(r.value(6));
        c += staging_cents(r.value(7));
    }
    return {from_cents(d), from_cents(c)};
}

}  // namespace kv::accounting::formats
