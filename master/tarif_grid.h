#pragma once
// The client price grids of "grille.mdb" (strgrille): the entry encoding of the lists, the
// key of a row and its matching, the save that replaces the entry of the same key, the delete.
//
// A key without a range end matches only the rows that have none (empty or no value), so that
// saving or deleting a range without an end never touches a range of the same beginning that
// has one.

#include "platform/db/db.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace kv::master::tarif {

inline const QString kWholeRange = QStringLiteral("GAMME");
inline const QString kWholeRangeLabel = QStringLiteral("Toute la gamme");
inline const QString kMultiple = QStringLiteral("Références multiples");

// "code# label": the code is the text before the first "#", the label the text from two
// characters after it. No "#": has_code is false.
bool has_code(const QString& entry);
QString entry_code(const QString& entry);
QString entry_label(const QString& entry);

struct GridKey {
    QString client, family, reference;
    QString end;  // empty: no end
};

// The condition on strgrille matching a key (texts compared without regard to case), and its
// values.
QString match_condition();
QVariantList match_params(const GridKey& key);

// The client's rows matching a key, in the order they were written.
db::Recordset matching_rows(const db::Database& grille, const GridKey& key);

// One row as the grid window writes it; a rate or amount of no value is stored as none.
struct GridRow {
    QString clientName, familyName, referenceName;
    QVariant rate, amount;
};

// A grid row holds what a document line can take: a rate of 0 to 100 %, an amount neither
// negative nor above 999 999 999,99. The refusal of a rate or amount (none for "no value"),
// or "" when the row can be written. The window and the grid file apply this one rule.
QString rate_refusal(double rate);
QString amount_refusal(double amount);
// The same two checks for a row read from a file: no value (nullopt) passes.
QString values_refusal(std::optional<double> rate, std::optional<double> amount);

// Deletes the first row matching the key and adds the new one, in one transaction.
void save_row(const db::Database& grille, const GridKey& key, const GridRow& row);
// Deletes the first row matching the key; false when none matched.
bool delete_first(const db::Database& grille, const GridKey& key);

}  // namespace kv::master::tarif
