#pragma once
// The print of supplier orders ("cdefou.mdb") and supplier return notes ("bonfou.mdb") for a
// range of numbers, on the printer layer: page header with the company's letterhead, the
// supplier and the title, the lines (return-note units of one lot merged), the footer with the
// totals by VAT code, the net to pay and its counter-value; the totals are written back into
// the header.
//
// A document is its number alone: its lines are those of every year with that number, and
// every header row of the range starts one printed document, whose header fields are those of
// the first header row with that number.

#include "data/entries_in_progress.h"
#include "platform/db/db.h"
#include "platform/print/printer.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

namespace kv::purchasing {

// The letterhead pictures of the print, null when the file is not there (nothing is drawn for
// a missing picture).
struct SupplierLetterheads {
    QImage header;  // "ent_"
    QImage footer;  // "pied_"
};

// The company's own pictures in the program folder: "ent_<code>" and "pied_<code>", ".BMP",
// replaced by the ".JPG" of the same role when there is one.
SupplierLetterheads company_letterheads(const QString& programFolder, const QString& companyCode);
// The two letterheads of company CH chosen in the window: "pln_ent.BMP" and "pln_pied.BMP"
// (first choice), or "zid_ent.BMP" and "zid_pied.BMP".
SupplierLetterheads ch_letterheads(const QString& programFolder, bool firstChoice);

struct SupplierPrintRun {
    QString kind = QStringLiteral("CDE");  // "CDE" supplier orders, "BON" return notes
    bool complete = true;                  // orders: "Complète", else "Reliquat"
    QString first = QStringLiteral("000000"), last = QStringLiteral("999999");
    QString supplier;                      // only this supplier when not empty
    int copies = 1;
    QString companyCode, companyName, footerText;
    SupplierLetterheads pictures;
    QDate today = QDate::currentDate();
    // Width in twips of a text in the print window's own font (places the counter-value);
    // the application's font when not set.
    std::function<double(const QString&)> windowTextWidth;
    // The installation's folder, where the desks record the documents they type: one that a
    // live desk other than this one has in entry is printed without its totals written back,
    // and named in `held`. Empty: none looked for.
    QString programFolder;
    // Offered the records of other workstations that hold documents of the range.
    data::OfferToEndRecords offerToEnd;
};

// "Code TIPS : ..." or "LPP : ..." as a line prints its reimbursement code (nothing for none).
QString reimbursement_text(const QVariant& code);

// Prints every document of the range; returns the number of documents printed (0: none in the
// range, the caller says "Aucune commande"). The header's totals are written back for a
// complete order and for a return note, never for a remainder print.
// A document in entry at another desk is printed as it stands, nothing written back, and the
// text naming where it is typed goes into held.
int print_supplier_documents(print::Printer& p, const db::Database& documents, const db::Database& mondrel,
                             const SupplierPrintRun& run, QStringList* held = nullptr);

}  // namespace kv::purchasing
