#pragma once
// The chart of accounts (strplan of "compta.mdb") apart from its window: the write paths of
// the card and the printed chart.

#include "data/loaded_card.h"
#include "platform/db/db.h"
#include "reference/list_window.h"

#include <QString>

namespace kv::print {
class Printer;
}

namespace kv::reference {

// What the card holds.
struct PlanAccount {
    QString cpt_aff;  // account number, at most 9 characters
    QString cpt_lib;  // label, at most 30 characters
    QString cpt_edt;  // "D" detailed, "C" centralised
};

inline const QString kPlanLabelRequired = QStringLiteral(" Libellé obligatoire");
inline const QString kPlanPrintTitle = QStringLiteral("LISTE DU PLAN COMPTABLE ");

// The database file of the chart, in the data folder.
inline const QString kPlanDatabase = QStringLiteral("compta.mdb");

// An account number is digits, 1 to 9 of them: its first digits are its class, which the
// other subsystems read.
inline const CodeForm kAccountForm{1, 9, true, false};
// Why the card cannot be written, "" when it can: a number that has no row yet must take the
// form of an account; neither box may hold an invisible or control character. `label`: the
// refusal is about the label box.
struct PlanRefusal {
    QString message;
    bool label = false;
};
PlanRefusal plan_refusal(const db::Database& db, const PlanAccount& account);

// "&Valider" once the code and the label are known not to be empty: looks the typed number up
// and adds or updates that row by the common rule (list_validate). Nothing is written unless
// the outcome is Write; a refused value raises the engine's error and writes nothing.
// A change with the card as it was loaded (plan_card): an account changed meanwhile by another
// desk is refused in the same transaction (CardChanged, nothing written).
ValidateOutcome plan_save(const db::Database& db, const PlanAccount& account, bool adding,
                          bool modifying, const data::LoadedCard* loaded = nullptr);
// The account's card as a desk shows it, on the recordset's row.
data::LoadedCard plan_card(const db::Recordset& row);

// Deletes the first row of that number; false when there is none.
bool plan_delete(const db::Database& db, const QString& number);

// Prints the whole chart in number order on the printer, then ends the document. An empty
// chart prints nothing.
void plan_print(const db::Database& db, print::Printer& printer);

}  // namespace kv::reference
