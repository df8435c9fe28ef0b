#pragma once
// The invoice PDF files of the postal sending, in the "FACTURE" folder of the program folder:
// one file per invoice, named for the postal-sending service as
//     "Client_" + client on eight digits + "_FN°_" + invoice on six digits + "_Page_" + sheets
//     (two digits, more from 100 sheets) + ".pdf"
// and the work file every print job writes before it is renamed. The batch list reads back
// only the names of this pattern: the batch file, a leftover work file and any other PDF of
// the folder are no invoices.

#include <QString>
#include <QStringList>
#include <optional>

namespace kv::postal {

QString invoice_folder_name();   // "FACTURE"
QString work_file_name();        // "myfile.pdf"
QString batch_file_name();       // "Maileva.pdf"

// The "FACTURE" folder of a program folder (not created here).
QString invoice_folder(const QString& programFolder);

// True when the text is a plain number of exactly that many digits (0-9 only).
bool plain_number(const QString& text, int length);

// The file name of one invoice, or a null string when the client is not six digits, the
// invoice not six digits or the sheets not between 1 and 999: a stored code never becomes
// part of a path unless it is a plain number of its length.
QString invoice_file_name(const QString& client, const QString& invoice, int sheets);

// A file of `folder` named `name`, or a null string when the name would lead outside the
// folder (separators, "..", a link pointing elsewhere).
QString path_inside(const QString& folder, const QString& name);

// What the name of an invoice PDF file tells.
struct InvoiceFile {
    QString name;     // the file name as found
    QString client;   // six digits
    QString invoice;  // six digits
    int sheets = 0;   // the digits between "_Page_" and ".pdf"
};
// The parts of an invoice file name ("pdf" in any letter case), none for another name.
std::optional<InvoiceFile> parse_invoice_file_name(const QString& name);

// The invoice files of a folder, in name order (a missing folder lists nothing).
std::vector<InvoiceFile> list_invoice_files(const QString& folder);

// Removes the files of the folder that hold the same invoice as the file `kept` (a reprint
// with another copy count or page count names its file otherwise): one invoice, one file.
// Returns the names that could not be removed.
QStringList remove_other_files_of_invoice(const QString& folder, const QString& invoice, const QString& kept);

}  // namespace kv::postal
