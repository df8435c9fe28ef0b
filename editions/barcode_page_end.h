#pragma once
// Where the page of the barcode editions ends, by company: three companies print their
// page number, frame bottom and totals box 1200 twips higher than the others.

#include <QString>

namespace kv::editions {

inline bool barcode_short_page(const QString& codSte) {
    return codSte == QLatin1String("JX") || codSte == QLatin1String("JV") || codSte == QLatin1String("QX");
}

// How much higher the page ends: the lines stop that much higher too, so that a line and the
// room of its codes stay above the totals box as they do on the longer page.
inline double barcode_page_rise(const QString& codSte) { return barcode_short_page(codSte) ? 1200 : 0; }

}  // namespace kv::editions
