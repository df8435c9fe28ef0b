#pragma once
// The texts of each statistics kind: titles and column headings of the screen pages and of
// the print, and the group label of the printed heading.

#include <QString>

namespace kv::statistics {

struct KindTexts {
    QString screenTitle;
    QString screenHeading;  // "C.A. réalisé" at character 52 or 51; empty for "99"
    QString printTitle;
    QString printGroupLabel;  // empty: the group line is blank (kind "97" prints its title)
    QString printLabelHeading;
};

// The texts of a kind; empty texts for an unknown kind.
const KindTexts& kind_texts(const QString& kind);

// The shape of the pages of a kind.
enum class PageShape { OneLevel, TwoLevel, ThreeLevel, None };
PageShape page_shape(const QString& kind);

}  // namespace kv::statistics
