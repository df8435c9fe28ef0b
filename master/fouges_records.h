#pragma once
// The supplier record and its write paths, apart from the window: the supplier window and the
// demo company both go through them.

#include "data/loaded_card.h"
#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace kv::data {
struct InstallationPaths;
}

namespace kv::master {
// The suppliers of the demo company (implant manufacturers and distributors), added through
// add_supplier; a code already present is left as it is.
void fill_demo_suppliers(const kv::data::InstallationPaths& paths);
}  // namespace kv::master

namespace kv::master::suppliers {

// One row of strfournis as the card carries it.
struct Supplier {
    QString cod, nom, resp, l1, l2, l3, l4, l5, fax1, tel1, fax2, tel2, mail;
    QString clt, fam, abr;
    QString rglt = QStringLiteral("01");
    QString exp = QStringLiteral("N");  // importer: "O" or "N"
    QString cpt;
};

// "000000" format: a number is written with six digits, any other text is left as it is.
QString six_digits(const QString& code);

// The supplier of a recordset's current row; an absent payment mode reads "01", an absent
// importer flag "N".
Supplier read_supplier(const db::Recordset& rs);

// Whether a row has this code exactly.
bool supplier_exists(const db::Database& db, const QString& code);

// The code proposed for a new supplier: the highest numeric code of the whole table plus one,
// six digits; "000001" for an empty table.
QString next_free_code(const db::Database& db);

// Whether the abbreviation is written for this company (QX, KJ and CH only).
bool company_writes_abbreviation(const QString& companyCode);

enum class SaveResult { Saved, CodeExists, CodeMissing };

// Adds a supplier (CodeExists when the code is taken). The code is written with six digits;
// fou_abr is written only for the companies that keep it.
SaveResult add_supplier(const db::Database& db, const Supplier& s, const QString& companyCode);
// Rewrites the supplier whose code is s.cod (CodeMissing when there is none); fou_abr is kept
// for the companies that do not write it.
// With the card as it was loaded (supplier_card), a supplier changed or removed meanwhile by
// another desk is refused in the same transaction (CardChanged, nothing written).
SaveResult modify_supplier(const db::Database& db, const Supplier& s, const QString& companyCode,
                           const data::LoadedCard* loaded = nullptr);
// The supplier card as a desk shows it: the fields the card writes back, on the recordset's row.
data::LoadedCard supplier_card(const db::Recordset& row, const QString& companyCode);

// Number of articles whose usual supplier is this code.
int article_count(const db::Database& db, const QString& code);

enum class DeleteResult {
    Deleted,
    NotFound,             // no supplier has the code
    NeedsReplacement,     // articles name it and no replacement was given
    ReplacementSame,      // the replacement is the supplier being deleted
    ReplacementUnknown,   // no supplier has the replacement code
};

// Deletes the supplier; its articles (when there are any) are given to the replacement first.
// One transaction: either every article is moved and the row is gone, or nothing changed.
DeleteResult delete_supplier(const db::Database& db, const QString& code,
                             const QString& replacement = QString());

// The supplier selection: conditions with their bound values, without order.
struct Selection {
    QString where;  // "" or " where ..."
    QVariantList params;
};
// Code prefix and name (prefix, "%" + text anywhere, "%" alone no condition); both trimmed.
Selection build_selection(const QString& code, const QString& name);
// The suppliers whose name begins with the text, for the name search of the card.
Selection name_search(const QString& name);
QString selection_sql(const Selection& sel, const QString& orderField);

// The fields of the list grid, column by column; a header click sorts by the field of its
// column in this list, never by a text taken from the grid.
const QStringList& list_fields();
// The field of a column of the list, or "fou_cod" when out of range.
QString sort_field(int column);

}  // namespace kv::master::suppliers
