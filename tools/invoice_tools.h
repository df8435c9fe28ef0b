#pragma once
// The corrections of the invoice headers (strface of "vente.mdb") from the client cards: the
// representative code over a range of invoice dates (tool 01) and the name and addresses of one
// client's invoices from a date on (tool 08). Invoices and credit notes share the table and are
// both corrected. Each run writes its rows in one transaction.

#include "tools/tool_settings.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kv::tools {

// The rows of strface a correction selects, and what the question says of them: the invoices
// (and credit notes) they belong to, a sub-header row counting with its invoice, and those
// already transferred to accounting (fac_cpt "T"), named "aaaa/numéro".
struct InvoiceSelection {
    std::vector<qint64> rows;
    int invoices = 0;
    QStringList transferred;
};
InvoiceSelection representative_selection(const QString& dataFolder, const QString& firstKey, const QString& lastKey);
InvoiceSelection client_invoice_selection(const QString& dataFolder, const QString& client, const QString& fromKey);
// The sentence of the question that names the transferred invoices ("" when there is none).
QString transferred_warning(const InvoiceSelection& s);

// Tool 01, keys "yyyymmdd" both included. Invoices without client code are passed over; an
// invoice whose client card is missing is left as it is and named in `missingCards`.
struct RepresentativeResult {
    int selected = 0;  // rows of the range
    int written = 0;   // rows written
    int invoices = 0;  // invoices those rows belong to
    QStringList missingCards;  // "aaaa/numéro (client code)"
};
RepresentativeResult update_representatives(const QString& dataFolder, const QString& firstKey, const QString& lastKey);

// Tool 08. The rows listed (rowids of strface, in the order fac_aa, fac_no) for a client code
// from a date key on.
std::vector<qint64> client_invoices(const QString& dataFolder, const QString& client, const QString& fromKey);
// A code typed in digits, padded with zeros to six digits ("5101" -> "005101").
QString padded_client_code(const QString& text);
// Writes the client's name and address onto the rows listed; false when the client has no
// card (nothing written).
struct AddressValues {
    QVariant nom, nomEdt, l1, l2, l3, l4, l5;
};
std::optional<AddressValues> invoice_address(const QString& dataFolder, const QString& client, const QString& companyName);
bool update_invoice_addresses(const QString& dataFolder, const QString& client, const QString& companyName,
                              const std::vector<qint64>& rows);

}  // namespace kv::tools
