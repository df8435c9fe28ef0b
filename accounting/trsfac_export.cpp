/*
 * Turns journal entries into staging rows, and staging rows into the bytes of an export file; the
 * package picks the table, the number of columns and the layout functions. The rows pass through
 * the database: append_staging stores them in columns c1 to cN, then staged_file reads them back
 * by rowid in batches, handing the bytes to its caller while it counts lines and adds up totals.
 * Package::None falls through the switches to an empty name, no rows or a room of 0. Amounts are
 * summed and written from whole hundredths, so no binary residue reaches a total or a file.
 */
#include "accounting/trsfac_export.h"

#include "accounting/trsfac_formats.h"
#include "accounting/trsfac_transfer.h"
#include "data/csv.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace kv::accounting {

namespace formats {

// A text that does not read as a number counts as 0 instead of stopping the run: "12.50" gives
// 1250, while "12,50" or an empty text gives 0.
qint64 staging_cents(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);  // C locale: the point
    return ok ? to_cents(v) : 0;
}

bool has_date(const QString& date) {
    const QString d = date.trimmed();
    return !d.isEmpty() && d != QLatin1String("__/__/____");
}

}  // namespace formats

// The codes compare exactly, so "jx" gets None like an unknown company, and with it no file and no
// staging table.
Package package_of(const QString& codSte) {
    if (codSte == QLatin1String("JX") || codSte == QLatin1String("JV")) return Package::Ciel;
    if (codSte == QLatin1String("KJ")) return Package::Ccmx;
    if (codSte == QLatin1String("ZK")) return Package::Sage;
    if (codSte == QLatin1String("QX")) return Package::Sam;
    return Package::None;
}

QString export_file_name(Package p) {
    switch (p) {
    case Package::Ciel: return QStringLiteral("ExportecrituresAPI.txt");
    case Package::Ccmx: return QStringLiteral("ECRIT.TXT");
    case Package::Sage: return QStringLiteral("sage.TXT");
    case Package::Sam: return QStringLiteral("sam.TXT");
    case Package::None: break;
    }
    return QString();
}

int client_account_room(Package p, const QString& account) {
    switch (p) {
    case Package::Ciel:
    case Package::Ccmx:
    case Package::Sage: return 9;
    case Package::Sam: {
        // all_of is true on an empty range, so the emptiness test is what keeps an empty account
        // out of the all-digit case. Only "0" to "9" count as digits here, not the digits of other
        // scripts.
        const bool digits = !account.isEmpty() && std::all_of(account.begin(), account.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        return digits ? 9 : 17;
    }
    case Package::None: break;
    }
    return 0;
}

QString staging_table(Package p) {
    switch (p) {
    case Package::Ciel: return QStringLiteral("strciel");
    case Package::Ccmx: return QStringLiteral("strccmx");
    case Package::Sage: return QStringLiteral("strsage");
    case Package::Sam: return QStringLiteral("strsam");
    case Package::None: break;
    }
    return QString();
}

QString export_end_message(Package p) {
    switch (p) {
    case Package::Ciel: return QStringLiteral("FICHIER ExportecrituresAPI.txt TERMINE");
    case Package::Ccmx: return QStringLiteral("FICHIER CCMX TERMINE");
    case Package::Sage:
    case Package::Sam: return QStringLiteral("FICHIER sage TERMINE");
    case Package::None: break;
    }
    return QString();
}

namespace {
// The insert and the select are both built from this count. It has to follow the columns of the
// staging table and the values the layout puts in a row: a value past the count is not stored, and
// so would be lacking when the file is made.
int export_columns(Package p) {
    switch (p) {
    case Package::Ciel: return 13;
    case Package::Ccmx: return 8;
    case Package::Sage: return 8;
    case Package::Sam: return 9;
    case Package::None: break;
    }
    return 0;
}
}  // namespace

std::vector<StagingRow> staging_rows(Package p, const std::vector<JournalEntry>& entries, const QString& nomSte) {
    switch (p) {
    case Package::Ciel: return formats::ciel_rows(entries);
    case Package::Ccmx: return formats::ccmx_rows(entries);
    case Package::Sage: return formats::sage_rows(entries);
    case Package::Sam: return formats::sam_rows(entries, nomSte);
    case Package::None: break;
    }
    return {};
}

namespace {
// The lines of the rows without the file's heading.
QStringList export_row_lines(Package p, const std::vector<StagingRow>& rows, QStringList out = {}) {
    // out arrives holding the heading, if there is one, and the lines go after it, one per row and
    // in the rows' order.
    for (const StagingRow& r : rows) {
        switch (p) {
        case Package::Ciel: out << formats::ciel_line(r); break;
        case Package::Ccmx: out << formats::ccmx_line(r); break;
        case Package::Sage: out << formats::sage_line(r); break;
        case Package::Sam: out << formats::sam_line(r); break;
        case Package::None: break;
        }
    }
    return out;
}

// The staging rows in the order they were added, a few hundred at a time.
void export_staging_batches(const db::Database& compta, Package p,
                            const std::function<void(const std::vector<StagingRow>&)>& batch) {
    constexpr size_t kBatch = 500;
    const int n = export_columns(p);
    QStringList names;
    for (int i = 1; i <= n; ++i) names << QStringLiteral("c%1").arg(i);
    std::vector<StagingRow> rows;
    rows.reserve(kBatch);
    // Without the order by, the database promises no order, and the lines of a piece could be
    // scattered through the file.
    compta.forEachRow(QStringLiteral("select ") + names.join(QStringLiteral(", ")) + QStringLiteral(" from ") +
                          staging_table(p) + QStringLiteral(" order by rowid"),
                      {}, [&](const QStringList&, const QVariantList& values) {
                          StagingRow r;
                          for (const QVariant& v : values) r << v.toString();
                          rows.push_back(std::move(r));
                          // 1200 rows go out as 500, 500 and 200. The vector is emptied after each
                          // call, so the callback must use the rows before it returns.
                          if (rows.size() == kBatch) {
                              batch(rows);
                              rows.clear();
                          }
                      });
    // The last, partly filled batch; an empty table makes no call at all.
    if (!rows.empty()) batch(rows);
}
}  // namespace

QStringList file_lines(Package p, const std::vector<StagingRow>& rows) {
    // With no rows this gives the heading alone, which is how staged_file obtains it.
    return export_row_lines(p, rows, p == Package::Sage ? formats::sage_head() : QStringList());
}

Totals staging_totals(Package p, const std::vector<StagingRow>& rows) {
    switch (p) {
    case Package::Ciel: return formats::ciel_totals(rows);
    case Package::Ccmx: return formats::ccmx_totals(rows);
    case Package::Sage: return formats::sage_totals(rows);
    case Package::Sam: return formats::sam_totals(rows);
    case Package::None: break;
    }
    return {};
}

void append_staging(const db::Database& compta, Package p, const std::vector<StagingRow>& rows) {
    const int n = export_columns(p);
    QStringList names, marks;
    for (int i = 1; i <= n; ++i) {
        names << QStringLiteral("c%1").arg(i);
        marks << QStringLiteral("?");
    }
    // Prepared once and executed for each row. The values are bound to the marks, so a quote in a
    // client's name cannot break the statement.
    const db::Statement insert = compta.prepare(QStringLiteral("insert into ") + staging_table(p) + QStringLiteral(" (") +
                                                names.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
                                                marks.join(QStringLiteral(", ")) + QStringLiteral(")"));
    QVariantList values;
    for (const StagingRow& r : rows) {
        values.clear();
        // value(i) gives a null text past the end of a short row, so the number of bound values
        // matches the number of marks.
        for (int i = 0; i < n; ++i) values << r.value(i);
        insert.execute(values);
    }
}

StagedFile staged_file(const db::Database& compta, Package p, const std::function<void(const QByteArray&)>& bytes) {
    StagedFile out;
    qint64 debit = 0, credit = 0;
    // The heading is sent once, before the batches. These go through export_row_lines, because
    // file_lines would repeat the Sage heading every 500 rows.
    const QStringList head = file_lines(p, {});
    if (!head.isEmpty()) {
        out.lines += static_cast<int>(head.size());
        bytes(export_file_bytes(head));
    }
    export_staging_batches(compta, p, [&](const std::vector<StagingRow>& rows) {
        // Every total is a count of hundredths: the batches add up to the totals of all rows.
        const Totals t = staging_totals(p, rows);
        debit += to_cents(t.debit);
        credit += to_cents(t.credit);
        const QStringList lines = export_row_lines(p, rows);
        out.lines += static_cast<int>(lines.size());
        bytes(export_file_bytes(lines));
    });
    out.totals = {from_cents(debit), from_cents(credit)};
    return out;
}

// The last line gets its CR LF too, so the bytes of successive batches can be put end to end and
// equal those of the whole file.
QByteArray export_file_bytes(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& l : lines) {
        bytes += data::csv::encode_windows1252(l);
        bytes += "\r\n";
    }
    return bytes;
}

// The sign is set aside first because the number of digits chooses the padding: -7 becomes "7",
// then "0,07", then "-0,07". Counted with its sign it would pass for a two-digit amount.
QString comma_amount(qint64 cents) {
    const bool negative = cents < 0;
    const QString t = QString::number(negative ? -cents : cents);
    QString s;
    if (t.size() == 1)
        s = QStringLiteral("0,0") + t;
    else if (t.size() == 2)
        s = QStringLiteral("0,") + t;
    else
        s = t.left(t.size() - 2) + QLatin1Char(',') + t.right(2);
    return negative ? QStringLiteral("-") + s : s;
}

// digits is the least width of the whole part alone; the mark, the two decimals and a minus come
// on top of it. With 5 digits and a point, 12.5 gives "00012.50" and -12.5 gives "-00012.50", one
// character longer. A whole part wider than digits is not cut.
QString zero_padded_amount(double v, int digits, QChar mark) {
    const qint64 c = to_cents(v);
    const bool negative = c < 0;
    const qint64 a = negative ? -c : c;
    const QString s = QStringLiteral("%1").arg(a / 100, digits, 10, QLatin1Char('0')) + mark +
                      QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
    return negative ? QStringLiteral("-") + s : s;
}

}  // namespace kv::accounting
