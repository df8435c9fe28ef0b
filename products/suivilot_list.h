#pragma once
// The lot follow-up list and the composition of a lot: which current steps the selection
// boxes keep, the header sort, the lot statuses offered for a change, and the units of a lot
// grouped by sterilisation number and expiry in the user's work table.

#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace kv::products {

// The texts of the selection boxes, as typed (not trimmed). An empty text adds no condition;
// the date adds one only when something was typed over the mask "__/__/____"; the quantity
// only when its number is not 0.
struct LotSelection {
    QString ref, lot, departure, arrival, date, derogation, chrono;
    QString quantity = QStringLiteral("0");
};

// The list query without its ordering (kept by the window for the header sort).
struct LotQuery {
    QString sql;  // "select * from strsuivilot where suivi_etat = 'ENCOURS' and ..."
    QVariantList params;
};
LotQuery lot_list_query(const LotSelection& selection);
// The list order: reference, lot, sub-lot, step.
QString lot_list_order();
// The field a click on the header of a list column sorts by ("Date" sorts by its key); empty
// for a position outside the list.
QString lot_sort_field(int column);
// The fields of the list columns by position (0 reference ... 9 sub-lot).
const QStringList& lot_list_fields();

// The number at the start of a text (0 when it does not start with one), as the quantity
// boxes are read.
double leading_number(const QString& text);

// The lot statuses (coded list "K") as the status combo shows them, after its fixed first
// entry "000 # Faire votre choix".
QStringList lot_status_items(const db::Database& mondrel);
inline const QString kNoStatusChoice = QStringLiteral("000 # Faire votre choix");

// The composition of a lot: its units in the master database of reference `ref`, lot `lot`
// and depot `depot`, whatever their sale state, ordered by sterilisation number then expiry;
// consecutive units with the same sterilisation number and expiry (a missing value never
// matches) form one row of the work table cumul of `tri`, which is emptied first. Returns the
// number of units found; with none, cumul is left as it was.
int build_composition(const db::Database& mondrel, const db::Database& tri, const QString& ref,
                      const QString& lot, const QString& depot);
// The same over several product files, each file's groups apart and marked in num_tri with
// the file's zone ("000" for the main database; no mark when `zone` is empty).
struct CompositionSource {
    QString zone;
    db::Database products;
};
int build_composition(const std::vector<CompositionSource>& sources, const db::Database& tri, const QString& ref,
                      const QString& lot, const QString& depot);
// Creates the work table cumul when the work database lacks it.
void ensure_cumul(const db::Database& tri);

}  // namespace kv::products
