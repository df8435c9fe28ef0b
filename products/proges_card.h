#pragma once
// The rules of the unit card that are not about the screen: the checks of the sterilisation
// and expiry months typed on the card, and the proposed expiry.

#include <QString>

namespace kv::products {

// Expiry proposed from a sterilisation month "mm/yyyy": the month before, five years later
// (December four years later for a January sterilisation), "mm/yyyy". The empty form
// "__/____" when the sterilisation month cannot be read.
QString proposed_expiry(const QString& sterilMonth);

struct MonthCheck {
    bool ok = true;
    QString text;  // what the box holds afterwards
    // Sterilisation accepted with a proposal: the expiry box receives it; empty otherwise.
    QString expiry;
};

// Leaving the expiry box: the expiry (and the sterilisation month it is compared with) as
// typed. Incorrect: "date péremption incorrecte" and the proposed expiry in the box.
MonthCheck check_expiry(const QString& expiry, const QString& sterilMonth);

// Leaving the sterilisation box, with the current year and the company code. Incorrect:
// "date stérilisation incorrecte" and the box emptied to "__/____".
MonthCheck check_sterilisation(const QString& sterilMonth, int currentYear,
                               const QString& companyCode);

// Companies that may type a sterilisation month in the future or older than five years.
bool free_sterilisation_dates(const QString& companyCode);

}  // namespace kv::products
