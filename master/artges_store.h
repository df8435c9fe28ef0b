#pragma once
// The write paths of the article card as plain functions, so that the demo company and the
// tests go through the same code as the window: storing an article (with its multi-LPP
// codes, in one transaction), deleting it, the supplier purchase quotes, the regulatory data
// of a manufactured reference and its materials; and the search of the article list.

#include "data/loaded_card.h"
#include "platform/db/db.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <array>
#include <optional>

namespace kv::master::artges {

// The company rules that decide which fields the card stores.
struct Company {
    QString code;  // cod_ste
    QString name;  // nom_ste
    bool tambrix() const { return name == QLatin1String("TAMBRIX"); }
    bool qx() const { return code == QLatin1String("QX"); }
};

// The fields of strarticle that the card stores for a company, in the order it writes them.
QStringList card_fields(const Company& company);

// Fields held in upper case by the card.
bool stored_upper(const QString& field);

enum class SaveMode { Add, Modify };
enum class SaveOutcome { Saved, AlreadyExists, NotFound };

using LppCodes = std::array<QString, 5>;

// Stores one article. `values` holds the card's fields by name (texts, and doubles for the
// number fields); only the fields of card_fields() are written, upper case where the card
// keeps it. Add: refused when the reference exists; sets the creation and update stamps.
// Modify: refused when the reference does not exist; sets the update stamps. When `lpp` is
// given, the article's row of strartlpp (first one, else a new one) takes the five codes in
// the same transaction. Nothing is written on a refusal or an error.
// Modify with the card as it was loaded (article_card): an article changed or removed
// meanwhile by another desk is refused in the same transaction (CardChanged, nothing written).
SaveOutcome save_article(const db::Database& mondrel, SaveMode mode, const QVariantMap& values,
                         const Company& company, const QString& userAbr, const QDate& today,
                         const std::optional<LppCodes>& lpp = std::nullopt,
                         const data::LoadedCard* loaded = nullptr);

// The article card as a desk shows it: the fields the card stores, on the recordset's row; its
// LPP codes are added with add_lpp_codes when the card shows them.
data::LoadedCard article_card(const db::Recordset& row, const Company& company);
void add_lpp_codes(data::LoadedCard& card, const db::Database& mondrel, const QString& ref);

// Deletes the article's row of strarticle only (its quotes, units, codes stay). Returns the
// number of rows deleted.
int delete_article(const db::Database& mondrel, const QString& ref);

// The LPP codes stored for a reference (empty slots for no row).
std::optional<LppCodes> read_lpp_codes(const db::Database& mondrel, const QString& ref);

// --- The search of the article list -------------------------------------------------------

struct SearchCriteria {
    QString ref, nom, fam, sfam, fournis, lpp, typ;
};
struct SearchQuery {
    QString sqlWithoutSort;   // ends with " order by "
    QVariantList params;
    SearchCriteria cleaned;   // the boxes rewritten with their cleaned texts
    QString sql() const { return sqlWithoutSort + QStringLiteral("art_ref"); }
};
SearchQuery build_search(const SearchCriteria& criteria);
// "41" -> "000041"; a text that is not a whole number is kept as typed.
QString six_digits(const QString& code);
// The field behind a column of the list grid (fixed list), or "" for an unknown column.
QString list_column_field(int column);

// --- Supplier purchase quotes (strfouach of "fouach.mdb") ---------------------------------

struct SupplierQuote {
    QString ref, fou, nom, code;
    double pa = 0;
    QString mon;  // written only when not empty (company CH)
};
// Adds a quote; returns its rowid.
qint64 add_supplier_quote(const db::Database& fouach, const SupplierQuote& quote);
// The quote as the article's grid showed it (its rowid and the values of its row): a change or
// a deletion is made only while the row still holds them.
data::LoadedCard supplier_quote_card(qint64 rowId, const SupplierQuote& shown);
// Changes the supplier reference, price and (when given) currency of the row `rowId`.
// Returns false when the row no longer exists. With the quote as shown, a row changed, removed
// or replaced at another desk since throws CardChanged and nothing is written.
bool update_supplier_quote(const db::Database& fouach, qint64 rowId, const QString& code,
                           double pa, const QString& mon, const data::LoadedCard* shown = nullptr);
bool delete_supplier_quote(const db::Database& fouach, qint64 rowId, const data::LoadedCard* shown = nullptr);

// --- Manufactured reference (strfabrique) and materials (strmateriaux) --------------------

struct Fabrique {
    // Dates are "dd/mm/yyyy", or the empty mask "__/__/____" for none.
    QString cdm = QStringLiteral("0"), gmdn, datansm = QStringLiteral("__/__/____"),
            datarret = QStringLiteral("__/__/____"), mmper = QStringLiteral("0");
    QString memospec, memocarto, memoexi, refcdc, refcontrat, datce = QStringLiteral("__/__/____"),
            datexpce = QStringLiteral("__/__/____"), noce;
    QString vente, achat;  // "" = no choice (field left as it was)
};
std::optional<Fabrique> read_fabrique(const db::Database& mondrel, const QString& ref);
// Writes the row of the reference (first one, else a new one) and the article's update
// stamps, in one transaction. Empty long texts and references are stored as one blank.
void save_fabrique(const db::Database& mondrel, const QString& ref, const Fabrique& data,
                   const QString& userAbr, const QDate& today);

enum class MaterialOutcome { Added, Ignored, AlreadyListed, UnknownCode };
// Adds the material of code `code` (list "J") to the reference.
MaterialOutcome add_material(const db::Database& mondrel, const QString& ref, const QString& code);

}  // namespace kv::master::artges
