/*
 * Converts amounts to and from euros, giving no value when the rate is unusable.
 */
#include "reference/currency.h"

#include <cmath>

namespace kv::reference {

namespace {
// Infinity passes rate > 0 and would turn amounts into 0 euros, hence isfinite.
bool usable(double rate) { return std::isfinite(rate) && rate > 0; }
}  // namespace

std::optional<double> to_euros(double amount, double unitsPerEuro) {
    if (!usable(unitsPerEuro)) return std::nullopt;
    return amount / unitsPerEuro;
}

std::optional<double> from_euros(double euros, double unitsPerEuro) {
    if (!usable(unitsPerEuro)) return std::nullopt;
    return euros * unitsPerEuro;
}

}  // namespace kv::reference
