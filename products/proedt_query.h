#pragma once
// The product selection as plain functions: the criteria of the selection window become one
// condition on strproduit with every typed value bound as a parameter, run alike on the
// product database (the master or a zone database) and on the archive "historic.mdb"; the
// selected units are copied into the user's work copy `tripro` and counted into `cumul`, each
// table emptied and filled in one transaction, set-based.

#include "platform/db/db.h"
#include "products/unit_slices.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace kv::products {

// The criteria as the window holds them. Boxes are used as typed; a masked date holds its
// mask ("__/__/____") when empty, the expiry "__/____".
struct ProductCriteria {
    QString ref, refFrom, refTo;
    QString deliveryNote, deliveryDate = QStringLiteral("__/__/____"), plannedDate = QStringLiteral("__/__/____");
    QString supplier, depot;
    int state = 3;  // 0 "Vendu (O)", 1 "Non Vendu (N)", 2 "Livré (L)", 3 "Tous types", 4 "Attente (A)"
    QString transferNote, deliveryDoc, invoice;  // document numbers of the three kinds
    int type = 0;                                // 0 "Tous Types", 1 "Fabriqué", 2 "Négoce"
    QString lotDepot;                            // entry of the lot-depot list ("000 # ..." = none)
    QString lot, sterilNumber;
    QString expiry = QStringLiteral("__/____");  // "mm/yyyy"
    int codes = 3;                               // 0 "Un code T.I.P.S.", 1 all, 2 "Un code LPP", 3 all
    QString tips, lpp;
    QString entryDate;  // "yyyymmdd"
    QString patient;    // beginning of the patient's name
    QString year;       // year of the client document
    bool neverReminded = false;  // keep only units never reminded (asked with an expiry limit)
    bool byReference = false;    // sort "Par Référence"; else "Par Client/N° lot/Référence"
};

struct ProductSelection {
    QString where;        // condition on strproduit, "1 = 1" without criterion
    QVariantList params;  // one value per "?" of where, in order
    QString orderBy;      // the sort of the selection
    QString summary;      // "Sélection : ..." (display text only, never part of the SQL)
};

// An expiry box that sets a limit: neither its empty value "__/____" nor the far-future
// preset "00/2999" (which the box shows as soon as the operator enters it) limits anything.
bool expiry_limits(const QString& expiry);

// The lot depot of the lot-depot list entry: its first three characters, none for "000".
QString lot_depot_code(const QString& entry);

ProductSelection build_product_selection(const ProductCriteria& criteria);

// Unit count of the selection in one product database.
int count_selected(const db::Database& products, const ProductSelection& s);

// The selection narrowed to the units that lie in the depots of the zone's clients, for the
// archive, which keeps no zone of its own: a representative bound to a zone reads no other
// zone's archived units, nor those of the main depots ("000", "001", "002").
ProductSelection within_zone_depots(const ProductSelection& s, const db::Database& mondrel, const QString& zone);

// A selected unit of a product database, by its row and its key (year and registration number).
struct SelectedUnit {
    qint64 rowid = 0;
    QVariant year, number;  // pro_ann, imm_art
    QVariant depot, state;  // num_dep, tes_vte as the selection read them
};
// The selected units of a product database (for the depot correction).
std::vector<SelectedUnit> selected_units(const db::Database& products, const ProductSelection& s);

// Replaces the content of `tripro` of the work database by the selected units of the product
// database, then those of the archive (each in the selection's order; the archive read with
// archiveSelection when given). Other desks write those files: they are read in slices of
// sliceRows rowids (copy_units_in_slices), each statement a short read of its own, into a copy apart that replaces
// the content of `tripro` in one short transaction of the work database alone.
// The company code decides the fields written beyond the common ones: "JX", "JV", "QX" the
// sterilisation index, conformity number and depot family; "JX" also the barcode, pro_ang and
// the label of the LPP code, read from strlpp of the master database. Returns the rows written.
int copy_selected_units(const db::Database& work, const QString& productsPath, const QString& archivePath,
                        const QString& masterPath, const ProductSelection& s, const QString& companyCode,
                        const ProductSelection* archiveSelection = nullptr, qint64 sliceRows = kUnitSlice);

// Empties `cumul` and fills it with one row per group of identical units of `tripro`
// (reference, lot, sterilisation number and sale state; and the depot first when perDepot),
// with the number of units and the designation of the group's first unit, in one transaction.
// Returns the number of groups.
int count_units_into_cumul(const db::Database& work, bool perDepot);

// The order of the counts for the grid and the listing.
QString cumul_order(bool perDepot);
// The order of the work copy in which the counts and the extraction read it.
QString work_copy_order(bool perDepot);

// Sets num_dep to "900" for those units of the product database, each found by its row, its
// key, its depot and its state as the selection read them, in one transaction: a unit that
// another desk sold, moved or removed since, or a new unit that took its row, is left as it is
// and named among those passed over.
struct DepotCorrection {
    int moved = 0;
    QStringList passedOver;  // registration numbers (pro_ann and imm_art)
};
DepotCorrection move_units_to_depot_900(const db::Database& products, const std::vector<SelectedUnit>& units);
// "L'immatriculation 2026110005 a été modifiée sur un autre poste depuis la sélection : elle
// garde son dépôt." (one line per unit), or "" when none was passed over.
QString passed_over_text(const DepotCorrection& c);

// The depot correction is offered for the transfer note "000052" alone: no criterion of
// those that come before it in the selection may be set.
bool depot_correction_applies(const ProductCriteria& c);

// Leave rules of the criteria boxes.
// Supplier and document numbers: a number gets leading zeros to six digits, a text stays.
QString pad_six(const QString& text);
// "Année Document": the numeric value of the leading number; an empty box stays empty.
QString year_value(const QString& text);
// The expiry month: "" when accepted as it stands (or completed with its leading zero, in
// *fixed), else the refusal "date péremption incorrecte".
QString check_expiry(const QString& text, QString* fixed);
// The zone code of a zone list entry "code # label": the text before the first " #";
// the whole text (trimmed) when it holds no "#" in the right place.
QString zone_of_entry(const QString& entry);

}  // namespace kv::products
