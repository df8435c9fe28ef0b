#pragma once
// Lookups in the fixed reference tables of the company database ("mondrel.mdb"): VAT codes and
// accounting codes, currencies, cross discounts, client special prices, TIPS codes. The rows
// come with the company database; nothing in the system writes them. Keys are compared as the
// database compares text (letter case ignored) and always reach the query as parameters; when
// a key has several rows, the first one stored is the one returned.

#include "data/installation.h"
#include "platform/db/db.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace kv::reference {

// strparfac: a VAT code ("1", "2", "3") or an accounting code ("8", "A", "B", "C", "D").
struct VatCode {
    QString code;     // par1_cde
    double rate = 0;  // par1_tx, percent of the price excluding VAT
    QString account;  // par1_cpt
};
std::optional<VatCode> find_vat_code(const db::Database& master, const QString& code);
// Every row, in stored order (the accounting transfer picks the accounts of its codes).
std::vector<VatCode> vat_codes(const db::Database& master);
// Price including VAT from a price excluding VAT, and the way back.
double with_vat(double priceExclVat, double rate);
double without_vat(double priceInclVat, double rate);

// strmonnaie: units of the currency that make one euro.
struct Currency {
    QString code;     // mon_cle
    QString label;    // mon_lib
    double perEuro = 0;  // mon_euro
};
std::optional<Currency> find_currency(const db::Database& master, const QString& code);
std::vector<Currency> currencies(const db::Database& master);  // stored order

// strparrem: discount in percent of a client discount class crossed with an article class.
std::optional<double> find_discount(const db::Database& master, const QString& clientClass,
                                    const QString& articleClass);
struct Discount {
    QString clientClass;   // rem_clt
    QString articleClass;  // rem_art
    double percent = 0;    // rem_rem
};
std::vector<Discount> discounts(const db::Database& master);  // ordered by rem_clt

// strtarifclt / strtariffam: net unit price of an article, or of an article family, for a client.
std::optional<double> find_client_price(const db::Database& master, const QString& client,
                                        const QString& reference);
std::optional<double> find_family_price(const db::Database& master, const QString& client,
                                        const QString& family);

// strpartips: TIPS reimbursement codes.
struct TipsCode {
    QString code;       // cod_tips
    QString label;      // lib_tips
    double tariff = 0;  // ttc_tips
};
std::optional<TipsCode> find_tips(const db::Database& master, const QString& code);
std::vector<TipsCode> tips_codes(const db::Database& master);  // ordered by cod_tips

// Fills the fixed tables of the demo company as its database would come with them: VAT codes
// and their accounts, currencies, cross discounts, client special prices, TIPS codes.
void fill_demo_fixed(const data::InstallationPaths& paths);

}  // namespace kv::reference
