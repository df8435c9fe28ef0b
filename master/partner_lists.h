#pragma once
// The printed lists of clients and suppliers: the client phone directory, the client list and
// the supplier list. Plain print functions on a printer and a recordset, so that the client
// and supplier windows share them and tests drive them on a recording printer.
//
// Each function prints from the first row of the recordset to its end into the printer's
// current document (the caller has shown the printer dialog and set landscape); it leaves the
// recordset at its end. A field that is NULL is not printed, nor its label; an empty text is.

#include "platform/db/db.h"

#include <QDateTime>
#include <QString>

namespace kv::print {
class Printer;
}

namespace kv::master {

// "REPERTOIRE TELEPHONIQUE": one framed row per client, the last page filled with empty rows.
// Nothing is printed for an empty selection.
void print_phone_directory(kv::print::Printer& printer, kv::db::Recordset& clients,
                           const QString& companyName,
                           const QDateTime& printedAt = QDateTime::currentDateTime());

// "LISTE DES CLIENTS": one framed two-line entry per client. Nothing for an empty selection.
void print_client_list(kv::print::Printer& printer, kv::db::Recordset& clients,
                       const QString& companyName,
                       const QDateTime& printedAt = QDateTime::currentDateTime());

// Pages of the supplier list for a number of suppliers (8 a page, rounded up).
int supplier_list_page_total(int suppliers);

// "LISTE DES FOURNISSEURS" on printer, after the printer dialog: sets landscape, prints every
// supplier of the recordset (fields fou_cod, fou_nom, fou_resp, fou_l1..fou_l5, fou_tel1,
// fou_tel2, fou_fax1, fou_fax2) from its first row in its current order, headers "Page : n/N"
// with N = pageTotal, the closing rule, ends the document and sets portrait back. An empty
// recordset prints nothing and changes nothing. Printer and database errors propagate (the
// caller's error trap reports them).
void print_supplier_list(kv::print::Printer& printer, kv::db::Recordset& suppliers,
                         const QString& companyName, int pageTotal,
                         const QDateTime& printedAt = QDateTime::currentDateTime());

}  // namespace kv::master
