/*
 * Keeps the table strmaileva in two steps. build_batch_list() replaces its rows by the invoice
 * files of the folder, with a count of 0 and no mark; running_count() then numbers the rows, sums
 * the sheets per envelope and writes the marks, so it has to run after each build. Both write
 * inside one transaction, and a failure leaves no half-changed list.
 */
#include "postal/batch_list.h"

#include "documents/line_pricing.h"
#include "postal/postal_files.h"
#include "data/installation.h"

#include <QDir>
#include <QFileInfo>

#include <QHash>

#include <cmath>

namespace kv::postal {

// "5" and "005" give the same number; the text then decides and "005" comes first. Callers add the
// rowid as the last key.
QString rank_order() {
    // "Ordre" is typed by the operator: "5" comes before "010", as the numbers it stands for.
    return QStringLiteral("cast(trim(maileva_rang) as integer), maileva_rang, maileva_client, maileva_facture");
}

QString duplicate_mark() { return QStringLiteral("DOUBLE"); }

// A leading number of 12.7 counts 12 sheets, and zero or a negative one counts 0, so no cell can
// lower a running count.
int sheets_of(const QString& text) {
    const double n = documents::leading_number(text.trimmed());
    return n > 0 ? static_cast<int>(std::floor(n)) : 0;
}

QString batch_list_path(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("maileva.mdb"));
}

QString batch_list_refusal(const QString& programFolder, const QString& consequence) {
    if (QFileInfo::exists(batch_list_path(programFolder))) return {};
    return data::absent_database_text(QStringLiteral("maileva.mdb"), QStringLiteral("du programme"), consequence);
}

int build_batch_list(const db::Database& d, const QString& folder, const std::map<QString, int>& printed) {
    // The folder is read before the transaction begins, which leaves only the delete and the
    // inserts inside it.
    const auto files = list_invoice_files(folder);
    return db::in_transaction(d, [&] {
        d.execute(QStringLiteral("delete from strmaileva"));
        int n = 0;
        for (const InvoiceFile& f : files) {
            ++n;
            // Rank 7 is stored as "007" and 6 sheets as "06". The count in printed wins over the
            // file name: a file named for 9 sheets whose invoice has 6 in printed is stored as
            // "06".
            d.execute(QStringLiteral("insert into strmaileva (maileva_rang, maileva_client, maileva_facture, "
                                     "maileva_page, maileva_cumul, maileva_erreur, maileva_name) "
                                     "values (?, ?, ?, ?, 0, '', ?)"),
                      {QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')), f.client, f.invoice,
                       QStringLiteral("%1").arg(printed.count(f.invoice) ? printed.at(f.invoice) : f.sheets, 2, 10, QLatin1Char('0')),
                       f.name});
        }
        return n;
    });
}

int running_count(const db::Database& d, ListOrder order) {
    const QString by = order == ListOrder::Client
                           ? QStringLiteral("maileva_client, maileva_facture, rowid")
                           : rank_order() + QStringLiteral(", rowid");
    // The list is the installation's, which another desk may build again meanwhile: its rows are
    // read and numbered in one transaction, so that the marks go to the rows that were read.
    return db::in_transaction(d, [&] {
        db::Recordset rs = d.openRecordset(
            QStringLiteral("select rowid as kv_rowid, maileva_client, maileva_page, maileva_facture from strmaileva order by ") + by);
        struct Row {
            qint64 rowid;
            QString client;
            int sheets;
            QString invoice;
        };
        // All rows are read and the recordset closed before the first update, because the updates
        // rewrite maileva_rang, the very column the rank order sorts on.
        std::vector<Row> rows;
        QHash<QString, int> files;  // rows per invoice number
        for (; !rs.eof(); rs.moveNext()) {
            rows.push_back({rs.value(0).toLongLong(), rs.text(QStringLiteral("maileva_client")),
                            sheets_of(rs.text(QStringLiteral("maileva_page"))), rs.text(QStringLiteral("maileva_facture"))});
            // Rows without an invoice number are not counted, so two blank ones are not marked as
            // doubles of each other.
            if (!rows.back().invoice.trimmed().isEmpty()) ++files[rows.back().invoice];
        }
        rs.close();
        int flagged = 0, count = 0, p = 0;
        QString client;
        for (const Row& r : rows) {
            // A change of client starts a new envelope. Rows of 12, 12 and 9 sheets for one client
            // count 12, 24 and 33; the next client starts again at its own sheets, and a client
            // that comes back later starts a new envelope too.
            if (p == 0 || r.client != client) count = 0;
            client = r.client;
            ++p;
            count += r.sheets;
            // Exactly 30 sheets still fit. Once past 30, the following rows of the same run stay
            // over as well, since the count goes on.
            const bool over = count > kEnvelopeSheets;
            const bool twice = files.value(r.invoice) > 1;
            // A row that is both over and listed twice adds one to the result, and its mark is
            // "ERREUR".
            flagged += over || twice;
            d.execute(QStringLiteral("update strmaileva set maileva_rang = ?, maileva_cumul = ?, maileva_erreur = ? "
                                     "where rowid = ?"),
                      {QStringLiteral("%1").arg(p, 3, 10, QLatin1Char('0')), static_cast<double>(count),
                       over ? QStringLiteral("ERREUR") : twice ? duplicate_mark() : QStringLiteral(""), r.rowid});
        }
        return flagged;
    });
}

}  // namespace kv::postal
