// The daily book of confirmations: its build into the work table and its printout.
#include "confirmations/cahier_book.h"
#include "data/coded_lists.h"

#include "platform/print/column_text.h"
#include "platform/print/printer.h"
#include "shell/QV_imprime.h"
#include "platform/ui/numbers.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>

namespace kv::confirmations {

namespace {

// A missing file gives a closed Database instead of an error, so callers test isOpen() before
// querying. Only the invoice and transfer-note files are opened this way.
db::Database cahier_open(const QString& path) {
    return QFileInfo::exists(path) ? db::Database::open(path, db::OpenMode::ReadOnly) : db::Database();
}

QString cahier_number(double v) { return QString::number(static_cast<qint64>(ui::round_half_away(v, 0))); }

}  // namespace

// Paired by position with cahier_fields(): the window reads both lists at the same index, so a
// column is added or moved in both together.
const QStringList& cahier_captions() {
    static const QStringList c = {"N° CDP", "Patient", "N° Dossier", "Etablissement", "Chirurgien", "Qté",
                                  "Référence", "N° Lot", "N° Facture", "HT", "N° BT"};
    return c;
}

const QStringList& cahier_fields() {
    static const QStringList f = {"fac_no",  "fac_pat", "fac_dos",    "fac_nom", "fac_chr_nom", "fac_qte",
                                  "fac_ref", "fac_lot", "fac_no_fac", "fac_ht",  "fac_no_bt"};
    return f;
}

QString cahier_query(const QString& sortField) {
    const QString base = QStringLiteral("select * from strcahier");
    // The field name is joined into the SQL text, so only a name from the list gets through. Rows
    // with equal values keep their insertion order through rowid: fac_qte gives "order by fac_qte,
    // rowid".
    if (!sortField.isEmpty() && cahier_fields().contains(sortField))
        return base + QStringLiteral(" order by ") + sortField + QStringLiteral(", rowid");
    return base + QStringLiteral(" order by fac_no, fac_no_fac, fac_ref, rowid");
}

// The result counts confirmations, not rows written: two confirmations with five lines between
// them return 2. One whose lines are all filtered out still counts, so a positive result can go
// with an empty table.
int build_daily_book(const db::Database& work, const CahierFiles& files, const QString& date) {
    const db::Database conf = db::Database::open(files.confirmations, db::OpenMode::ReadOnly);
    const db::Database mondrel = db::Database::open(files.mondrel, db::OpenMode::ReadOnly);
    const db::Database vente = cahier_open(files.vente);
    const db::Database bontrs = cahier_open(files.bontrs);

    struct Header {
        QString aa, no, pat, dos, chr, nom, invoice;
    };
    std::vector<Header> headers;
    // Where strcdee has no numero_fac field, each header gets an empty invoice number and its
    // lines are written without invoice or amount.
    const bool hasInvoiceField = conf.tableDef(QStringLiteral("strcdee")).hasField(QStringLiteral("numero_fac"));
    for (db::Recordset h = conf.openRecordset(
             QStringLiteral("select * from strcdee where fac_dat = ? order by fac_aa, fac_no, rowid"), {date});
         !h.eof(); h.moveNext())
        headers.push_back({h.text(QStringLiteral("fac_aa")), h.text(QStringLiteral("fac_no")),
                           h.text(QStringLiteral("fac_pat")), h.text(QStringLiteral("fac_dos")),
                           h.text(QStringLiteral("fac_chr")), h.text(QStringLiteral("fac_nom")),
                           hasInvoiceField ? h.text(QStringLiteral("numero_fac")) : QString()});
    if (headers.empty()) return 0;

    // The same names serve to read strcdel and to fill strcahier, so a field added here must exist
    // in both tables.
    const QStringList lineFields = {"fac_aa",  "fac_no",  "fac_lg",   "fac_ref", "fac_imm", "fac_fou", "fac_cde",
                                    "fac_rnv", "fac_li1", "fac_nfou", "fac_fac", "fac_qte", "fac_lot"};
    // Emptying and refilling share the transaction, so that a failure midway does not leave half a
    // book.
    db::in_transaction(work, [&] {
        work.execute(QStringLiteral("delete from strcahier"));
        for (const Header& h : headers) {
            const std::optional<QString> surgeon = data::list_label(mondrel, QStringLiteral("H"), h.chr);
            // The invoice that sold the units is the one the invoicing wrote on the confirmation.
            // A unit keeps no year and no kind beside the number in nbl_dep (a delivery note, a
            // confirmation of another year have the same), so a confirmation not invoiced has
            // no invoice, whatever units carry its number.
            QString invoiceNo;
            // Six zeros count as not invoiced, the same as an empty number.
            if (!h.invoice.isEmpty() && h.invoice != QLatin1String("000000")) invoiceNo = h.invoice;
            QString invoice;
            double invoiceHt = 0;
            if (!invoiceNo.isEmpty() && vente.isOpen()) {
                db::Recordset f = vente.openRecordset(
                    QStringLiteral("select fac_no, fac_ht from strface where fac_lg = 'ENT' and fac_no = ? order by rowid limit 1"),
                    {invoiceNo});
                if (!f.eof()) {
                    invoice = f.text(QStringLiteral("fac_no"));
                    invoiceHt = f.number(QStringLiteral("fac_ht"));
                }
            }
            // The year is matched as well as the number, since numbers recur from year to year. A
            // null fac_lg fails the comparison with '000' in SQL, so such a line is left out too.
            for (db::Recordset l = conf.openRecordset(
                     QStringLiteral("select * from strcdel where fac_aa = ? and fac_no = ? and fac_lg <> '000' and "
                                    "fac_ref is not null and fac_ref <> 'TX' order by fac_aa, fac_no, rowid"),
                     {h.aa, h.no});
                 !l.eof(); l.moveNext()) {
                QStringList names = lineFields;
                QVariantList values;
                for (const QString& f : lineFields) values << l.value(f);
                names << "fac_pat" << "fac_dos" << "fac_chr" << "fac_nom" << "fac_chr_nom" << "fac_no_fac" << "fac_ht"
                      << "fac_no_bt";
                // Values are matched to names by position, with the transfer note last. The amount
                // is that of the whole invoice, repeated on each line: three lines of a 1200
                // invoice each hold 1200, so adding up fac_ht would give 3600.
                values << h.pat << h.dos << h.chr << h.nom
                       << surgeon.value_or(QStringLiteral("inconnu")) << invoice << invoiceHt;
                QString note;
                const QString rnv = l.text(QStringLiteral("fac_rnv"));
                if (!h.dos.isEmpty() && (rnv == QLatin1String("O") || rnv == QLatin1String("X")) && bontrs.isOpen()) {
                    // The loop does not stop at the first match: among the notes carrying this
                    // file number and containing the article, the last by rowid is kept. If notes
                    // 000012 and 000015 both hold it, the line gets 000015.
                    for (db::Recordset t = bontrs.openRecordset(
                             QStringLiteral("select fac_aa, fac_no from strface where fac_refc = ? order by rowid"), {h.dos});
                         !t.eof(); t.moveNext())
                        if (bontrs.scalar(QStringLiteral("select count(*) from strfacl where fac_aa = ? and fac_no = ? "
                                                         "and fac_ref = ?"),
                                          {t.value(0), t.value(1), l.value(QStringLiteral("fac_ref"))})
                                .toInt() > 0)
                            note = t.text(QStringLiteral("fac_no"));
                }
                values << note;
                QStringList marks;
                for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
                work.execute(QStringLiteral("insert into strcahier (%1) values (%2)")
                                 .arg(names.join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
                             values);
            }
        }
    });
    return static_cast<int>(headers.size());
}

int print_daily_book(print::Printer& out, const db::Database& work, const QString& query, const QString& date) {
    db::Recordset rs = work.openRecordset(query);
    // Leaving before any printer call means an empty book starts no document; the window relies on
    // the 0 to stay open.
    if (rs.eof()) return 0;
    out.setOrientation(2);
    int page = 0;
    double y = 0;
    const auto at = [&](double x, double yy, const QString& t) {
        out.setCurrentX(x);
        out.setCurrentY(yy);
        out.print(t);
    };
    // The width is measured in the current font, so the font size must be set before the call.
    const auto right = [&](double endX, double yy, const QString& t) { at(endX - out.textWidth(t), yy, t); };
    // Draws the frame, titles and page number, then leaves the font at size 10, not bold, and y at
    // 600. The row loop counts on both: its step of 300 puts the first row at 900, on the rule
    // under the titles.
    const auto heading = [&] {
        out.setDrawWidth(1);
        out.box(200, 400, 16100, 10500);
        out.line(200, 900, 16100, 900);
        for (double x : {1000, 1900, 4400, 6900, 8300, 8900, 10900, 12300, 13100, 14100, 15100})
            out.line(x, 400, x, 10500);
        ++page;
        out.setFontName(QStringLiteral("Arial Narrow"));
        out.setFontSize(12);
        out.setFontBold(true);
        at(2000, 100, QStringLiteral("EDITION DU CAHIER du : ") + date);
        out.setFontBold(false);
        out.setFontSize(10);
        at(15000, 100, QStringLiteral("Page : ") + QString::number(page));
        const std::pair<double, const char*> titles[] = {
            {250, "N° Pose"}, {1050, "Dossier"}, {2000, "Nom Patient"}, {4600, "Nom Client"},
            {7000, "Nom Chirurgien"}, {8400, "Qté"}, {9000, "Référence"}, {11000, "N° Lot"},
            {12600, "HT"}, {13200, "N° BT"}, {14200, "N° Facture"}};
        for (const auto& [x, t] : titles) at(x, 550, QString::fromUtf8(t));
        y = 600;
    };
    heading();
    QString previousNo = QStringLiteral("000000"), previousInvoice = QStringLiteral("000000");
    int rows = 0;
    while (!rs.eof()) {
        y += 300;
        if (y > 10000) {
            out.newPage();
            heading();
            y += 300;
        }
        const QString no = rs.text(QStringLiteral("fac_no"));
        // Compared with the row just before, so the order of the query matters: sorted on another
        // column, 000012, 000015, 000012 prints three document heads. A confirmation running onto
        // a new page does not repeat its head.
        const bool newDocument = no != previousNo;
        if (newDocument) {
            out.line(200, y, 16100, y);
            y += 200;
            previousNo = no;
            at(300, y, no);
        }
        // Each text inside its column, smaller where the column does not hold it, on the rows
        // under it where no size does; the next line comes under the lowest of them.
        double extent = 0;
        const auto column = [&](double x, double right, const QString& field, double step = 200, double smallest = 5) {
            if (rs.value(field).isNull()) return;
            // Keeps the largest extra height among the columns of this row: a result of 3 at a
            // step of 200 adds 400, a result of 1 adds nothing.
            extent = std::max(extent, step * (print::print_column(out, x, y, right, rs.text(field), step, smallest) - 1));
        };
        if (newDocument) {
            column(1100, 1900, QStringLiteral("fac_dos"));
            column(2000, 4400, QStringLiteral("fac_pat"));
            out.setFontSize(8);
            column(4500, 6900, QStringLiteral("fac_nom"));
            column(7000, 8300, QStringLiteral("fac_chr_nom"), 200, 6);
            out.setFontSize(10);
        }
        right(8700, y, cahier_number(rs.number(QStringLiteral("fac_qte"))));
        column(9000, 10900, QStringLiteral("fac_ref"));
        // The lot whole inside its column (10900 to 12300) at its field's full length.
        out.setFontSize(8);
        column(11000, 12300, QStringLiteral("fac_lot"), 180, 6);
        out.setFontSize(10);
        const QString invoice = rs.text(QStringLiteral("fac_no_fac"));
        // Number and amount are printed when the invoice differs from the previous row's, so an
        // invoice of three successive lines shows its total once. A zero amount stays blank.
        if (invoice != previousInvoice) {
            previousInvoice = invoice;
            const double ht = rs.number(QStringLiteral("fac_ht"));
            if (ht != 0) print_right_within(out, 12300, 13000, y, ui::format_number(ui::round_money(ht), 2));
            column(14200, 15100, QStringLiteral("fac_no_fac"));
        }
        column(13200, 14100, QStringLiteral("fac_no_bt"));
        y += extent;
        ++rows;
        rs.moveNext();
        // Wrapped text may have carried y past the limit, so it is tested again here. Requiring a
        // further row avoids a last page with headings only.
        if (!rs.eof() && y > 10000) {
            out.newPage();
            heading();
        }
    }
    // Reached only when the rows are all printed; an exception leaves the document open, and the
    // window's handler abandons the job.
    out.endDoc();
    return rows;
}

}  // namespace kv::confirmations
