#pragma once
// The letterhead pictures of the demo company, drawn at its creation into the program folder:
// "ent_<code>.jpg" (name, activity and address of the company) and "pied_<code>.jpg" (a band
// with its legal identity), sized so that the editions' layouts place them above the address
// block and above the company footer text.

#include <QString>
#include <optional>

namespace kv::editions {

struct EditionContext;

struct DemoLetterhead {
    QString code;      // company code: the files' suffix
    QString name;      // company name, large
    QString activity;  // one line under the name
    QString address;   // address and contact line
    QString legal;     // the footer band's text
};

// Writes both pictures; false when one of them cannot be written.
bool make_demo_letterheads(const QString& programFolder, const DemoLetterhead& company);

// The factoring settings of the demo: the factor's name, address, telephone, account and bank,
// the company's IBAN and BIC, so that its factoring notices print whole.
void set_demo_factoring_settings(const QString& programFolder);

}  // namespace kv::editions

namespace kv::editions {

// The back pages that the barcode editions print behind documents: "cgv_<code>.BMP" (the
// general terms of sale, behind invoices and credit notes) and "dosbl_<code>.BMP" (the
// delivery-note back page), each a whole page at 100 dots per inch.
bool make_demo_back_pages(const QString& programFolder, const QString& code, const QString& companyName);

// Prints every invoice and credit note of the demo company once through the standard edition,
// as its staff would have done before sending them, so that their totals are written back.
// Nothing reaches a printer: the run is recorded and dropped. Returns the copies printed.
struct DemoPrintCompany {
    QString code, name, footer;
    QString programFolder;  // no trailing separator
    QString dataFolder;     // with its trailing separator
};
int print_demo_invoices(const DemoPrintCompany& company);

// The edition context of every invoice and credit note of the demo company, from its first
// number to its last, for an edition in `mode` by the administrator; nothing when it has none.
std::optional<EditionContext> demo_invoice_range(const DemoPrintCompany& company, const QString& mode);

}  // namespace kv::editions
