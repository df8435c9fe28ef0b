#pragma once
// The print of supplier orders ("cdefou.mdb") and supplier return notes ("bonfou.mdb") for a
// range of numbers, on the printer layer: page header with the supplier and the title, the
// lines (return-note units of one lot merged), the footer with the totals by VAT code, the net
// to pay and its counter-value; the totals are written back into the header.

#include "platform/db/db.h"
#include "platform/print/printer.h"

#include <QDate>
#include <QString>

namespace kv::purchasing {

struct SupplierPrintRun {
    QString kind = QStringLiteral("CDE");  // "CDE" supplier orders, "BON" return notes
    bool complete = true;                  // orders: "Complète", else "Reliquat"
    QString first = QStringLiteral("000000"), last = QStringLiteral("999999");
    QString supplier;                      // only this supplier when not empty
    int copies = 1;
    QString companyCode, companyName, footerText;
    QString headerPicture, footerPicture;  // letterhead files, empty when none
    QDate today = QDate::currentDate();
};

// "Code TIPS : ..." or "LPP : ..." as a line prints its reimbursement code (nothing for none).
QString reimbursement_text(const QVariant& code);

// Prints every document of the range; returns the number of documents printed (0: none in the
// range, the caller says "Aucune commande"). The header's totals are written back for a
// complete order and for a return note, never for a remainder print.
int print_supplier_documents(print::Printer& p, const db::Database& documents, const db::Database& mondrel,
                             const SupplierPrintRun& run);

}  // namespace kv::purchasing
