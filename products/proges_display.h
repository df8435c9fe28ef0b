#pragma once
// What the unit card shows of a unit that is not a plain copy of a field: the two-line
// traceability status, and the month dates, stored year first and shown month first.

#include <QString>
#include <QVariantMap>

namespace kv::products {

struct UnitStatus {
    QString line1;  // Lbltrac1: where the unit is
    QString line2;  // Lbltrac2: the document that put it there
};

// The status of a unit from its fields (tes_vte, num_dep, clt_vte, nbl_dep, num_vte, dat_vte,
// fam_dep, stk_anc_cod; an absent or invalid value is a null field) for a company code.
UnitStatus unit_status(const QVariantMap& unit, const QString& companyCode);

// Companies that get the depot family after the first status line.
bool status_has_family_suffix(const QString& companyCode);
// Companies that see the supplier's own codification (buttons and label).
bool shows_supplier_codification(const QString& companyCode);

// "yyyy/mm" (stored) -> "mm/yyyy" (shown): the last two characters, "/", the first four.
// Empty for an empty text.
QString month_shown(const QString& stored);
// "mm/yyyy" (typed) -> "yyyy/mm" (stored); empty for an empty box or its empty form.
QString month_to_store(const QString& shown);

// The empty form of a month box.
inline QString empty_month() { return QStringLiteral("__/____"); }
bool month_box_empty(const QString& text);

}  // namespace kv::products
