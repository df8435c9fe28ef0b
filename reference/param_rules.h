#pragma once
// The coded lists of "mondrel.mdb" (strparam): which list each menu code opens, the rules on
// their codes, and the one path that adds, changes and deletes a code, used by the coded-list
// window and by the demo company alike.

#include "data/loaded_card.h"
#include "platform/db/db.h"
#include "reference/list_window.h"

#include <QString>
#include <optional>

namespace kv::reference::param {

// A menu code of the coded-list window and the list it shows.
struct ListKind {
    QString menuCode;   // cod_appel: "DEP", "FAR"...
    QString letter;     // cod_par; empty for the PAN price lists
    QString caption;    // the window's caption
    int exactLength;    // 0: up to 3 characters, stored as typed
};
// nullptr for a menu code that opens no list.
const ListKind* kind_for(const QString& menuCode);
bool is_pan(const QString& menuCode);

// Company rules of the extra fields.
bool company_links_families(const QString& company);     // JV JX QX CH: fam_dep of depots and families
bool company_has_ancillary(const QString& company);      // JV JX: fam_anc of article families
bool company_picks_representative(const QString& company);  // ZK QX: a surgeon needs one picked

// The texts of the refusals.
inline const QString kLabelRequired = QStringLiteral(" Libellé obligatoire");
inline const QString kDepotIsLotDepot = QStringLiteral("ce dépot existe déjà en dépôt de suivi de lots");
inline const QString kLotDepotIsDepot = QStringLiteral("ce dépot existe déjà en dépôt client");
inline const QString kProtectedLotDepot = QStringLiteral("impossible de supprimer ce dépôt de suivi de  lots");
inline const QString kZoneNotDeleted = QStringLiteral("Les zones commerciales ne peuvent pas être supprimées");
inline const QString kZoneCodeRefused = QStringLiteral(
    "Le code d'une zone commerciale doit comporter de 1 à 3 lettres ou chiffres, sans blanc "
    "ni autre caractère");
QString length_message(int length);  // "le code doit avoir 3 caractères"
// The refusal of "000", "001" or "002" as a new depot of list "D".
QString company_depot_message(const QString& code);
// The captions of the code and label boxes, as the refusals name them.
inline const QString kCodeBox = QStringLiteral("Code");
inline const QString kLabelBox = QStringLiteral("Nom");

// The form of a new code of a list: the client depots exactly 3 digits (never "000", "001" or
// "002", the company's own); lists M and J exactly 3
// letters or digits, list T one; the zones 1 to 3 letters or digits; the other lists 1 to 3
// letters, digits or blanks (stored as typed).
CodeForm code_form(const QString& letter);

// One code to save. A field left empty (std::nullopt) is not written: null on a new row,
// unchanged on an existing one.
struct CodeEntry {
    QString letter;
    QString code;
    QString label;
    std::optional<QString> cpt, famDep, famAnc;
};

// The checks of "&Valider" before the row is looked up and written.
enum class Status {
    Written,      // the row was added or updated
    KeepOpen,     // refused, the entry stays open (required field, length, zone code)
    Refused,      // refused, the entry is abandoned (exists, missing, depot conflict)
};
struct SaveResult {
    Status status = Status::Written;
    QString message;  // empty when written
    QString code;     // the code as stored (trimmed for M, J, T)
    bool labelRefused = false;  // the refusal is about the label box
};

// Validates and writes one code (adding or changing), as "&Valider" does: the required code
// and label, the exact length of M, J and T, the form of a new code, no invisible or control
// character in the code or the label, a new zone code usable in file names, the existing
// or missing row, the shared codes of client and lot-tracking depots. The write is one
// statement with bound values.
// A change with the card as it was loaded (code_card) is refused in the same transaction when
// another desk changed or removed the code meanwhile (CardChanged, nothing written).
SaveResult save_code(const db::Database& db, const CodeEntry& entry, bool adding,
                     const data::LoadedCard* loaded = nullptr);

// The fields of strparam a code's card shows and writes for a list and a company: the label,
// and the account, linked family or ancillary family where the card has them.
QStringList code_card_fields(const QString& letter, const QString& companyCode);
// The card of a code as a desk shows it, on the recordset's row.
data::LoadedCard code_card(const db::Recordset& row, const QString& companyCode);

// Whether a row of that list and code exists.
bool code_exists(const db::Database& db, const QString& letter, const QString& code);

// Deletes a code of a list; refused (false with a message) for the zones and the lot-tracking
// depots "001" and "LIB". A missing code deletes nothing and is not an error.
bool delete_code(const db::Database& db, const QString& letter, const QString& code, QString* message);

// The account of an article family as left by its box: the leading numeric part of the text
// (0 when none) padded with "0" to 9 digits; a text of 9 characters or more stays as it is.
QString pad_account(const QString& text);

// Writes the account into every article of the family; returns the number of articles.
int push_family_account(const db::Database& db, const QString& family, const QString& account);

}  // namespace kv::reference::param

