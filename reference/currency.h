#pragma once
// Counter-values between a currency and the euro. A currency's rate (`mon_euro` of
// `strmonnaie`) is how many units of that currency make one euro; a document keeps the rate it
// was made at in `fac_eur`, times 100000. Every print, delivery and edition that shows an
// amount in euros, or a euro amount in another currency, converts through these.

#include <optional>

namespace kv::reference {

// The rate as a document stores it (`fac_eur`): 108500 -> 1.085.
inline double rate_from_stored(double storedRate) { return storedRate / 100000.0; }

// An amount in the currency, in euros: 1000 USD at 1.085 -> 921.66... (not rounded).
// No rate (zero, negative or missing) gives no value: the caller says so rather than divide.
std::optional<double> to_euros(double amount, double unitsPerEuro);

// A euro amount in the currency: 100 EUR at 1.085 -> 108.5 (not rounded).
std::optional<double> from_euros(double euros, double unitsPerEuro);

}  // namespace kv::reference
