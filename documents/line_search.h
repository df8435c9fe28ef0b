#pragma once
// The article search of the line entry, as plain functions: the statements of the article
// grid (references or labels beginning with the typed text, which reaches SQL as a bound
// LIKE pattern whose "%" and "_" are literal), the re-sort by a grid column, the resolution of
// a reference when the box is left, and the checks of a picked article, in their order.

#include <QString>
#include <QVariantList>

namespace kv::db {
class Database;
}

namespace kv::documents {

// A statement of the article grid: its text without ordering, its parameters, its order.
struct ArticleSearch {
    QString where;        // "" or " WHERE ..."
    QVariantList params;
    QString order;        // the field it is ordered by
    QString sql() const;  // the whole statement
    // The same search ordered by the field of a grid column (0 reference, 1 label, 2 kind,
    // 3 price, 4 family, 5 TIPS, 6 LPP); another index keeps its order.
    QString sortedSql(int column) const;
};
// References beginning with the text (trimmed); every article when it is empty.
ArticleSearch reference_search(const QString& text);
// Labels beginning with the text (trimmed); an empty text: every article that has a label.
ArticleSearch label_search(const QString& text);

// Leaving the reference box.
struct ReferenceResolution {
    enum class Outcome {
        Nothing,   // "TX" (a free text line) or an empty box
        Pick,      // `ref` is the article to pick
        Choose,    // several articles begin with it: "Choississez votre référence"
        Unknown,   // none: "Référence inconnue"
    };
    Outcome outcome = Outcome::Nothing;
    QString text;     // the box's text in upper case
    QString ref;      // the article to pick
    QString message;
};
ReferenceResolution resolve_reference(const kv::db::Database& mondrel, const QString& text);

// The checks of a picked article, in their order: the reference must exist; for company
// "QX" an article marked "NON" is not for sale; the regulatory record's sale-stop date (on or
// before the document date) and its "not for sale" mark.
struct PickCheck {
    bool ok = false;
    QString message;
    bool focusToReference = true;  // false: the focus stays where it is
};
PickCheck check_article_pick(const kv::db::Database& mondrel, const QString& ref, const QString& companyCode,
                             const QString& documentDate);

}  // namespace kv::documents
