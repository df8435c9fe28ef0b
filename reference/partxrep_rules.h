#pragma once
// The commission rates of the representatives (strtauxrep of "mondrel.mdb") apart from their
// window: the write paths of the card, the code lookups in the coded lists and the rate box.

#include "data/loaded_card.h"
#include "platform/db/db.h"
#include "reference/list_window.h"

#include <QString>
#include <optional>

namespace kv::reference {

// What the card holds.
struct CommissionRate {
    QString c_rep;  // representative, a code of list "R"
    QString c_nom;  // representative's name
    QString c_ref;  // article family, a code of list "A" (stored in upper case)
    QString c_fam;  // family label
    double c_tau = 0;  // rate in percent
};

inline const QString kRateDeleteQuestion = QStringLiteral("Etes-vous sûr de vouloir supprimer cette fiche ? ");
inline const QString kRateUnreadable =
    QStringLiteral("Le taux de commission est incorrect : saisissez un nombre, par exemple 2,5");

// "&Valider" once the representative code is known not to be empty: looks the pair up and adds
// or updates that row by the common rule (list_validate). Nothing is written unless the outcome
// is Write; a value the table refuses raises the engine's error and writes nothing.
// A change with the card as it was loaded (partxrep_card): a rate changed meanwhile by another
// desk is refused in the same transaction (CardChanged, nothing written).
ValidateOutcome partxrep_save(const db::Database& db, const CommissionRate& rate, bool adding,
                              bool modifying, const data::LoadedCard* loaded = nullptr);
// The rate's card as a desk shows it, on the recordset's row.
data::LoadedCard partxrep_card(const db::Recordset& row);

// Deletes the first row of the pair; false when there is none.
bool partxrep_delete(const db::Database& db, const QString& rep, const QString& family);

// The label of a code in a coded list (first row of that letter and code), none when absent.
std::optional<QString> coded_label(const db::Database& db, const QString& letter, const QString& code);

// The rate box as typed, with the decimal comma; none when it is not a number.
std::optional<double> parse_rate(const QString& text);
// The rate as the card shows it: two decimals, decimal comma.
QString format_rate(double rate);

}  // namespace kv::reference
