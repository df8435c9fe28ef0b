#pragma once
// The article listing's selection as a plain function: the criteria of the window become a
// query on strarticle with every typed value bound as a parameter, and the summary of the
// criteria printed at the top of the lists (display text only, never part of the SQL).

#include <QString>
#include <QVariantList>

namespace kv::master {

// The choices of the option groups, by the index of their buttons.
struct ArticleCriteria {
    // Boxes, used as typed (no trimming, no change of case).
    QString ref, refFrom, refTo, family, supplier, commission, tips, lpp;

    int type = 3;           // 0 "Fabriqué", 1 "Négoce", 2 "Greffon", 3 "Tous Types"
    int homologation = 2;   // 0 "Oui", 1 "Non", 2 "Oui /Non"
    int sterilisation = 2;  // 0 "Oui", 1 "Non", 2 "Oui /Non"
    int kind = 4;           // 0 "O", 1 "K", 2 "N", 3 "T", 4 "Tous les genres"
    int category = 3;       // 0 "TIPS", 1 "LPP", 2 "Multiple", 3 "Toutes"
    int barcode = -1;       // -1 none chosen, 0 "Avec Gencode", 1 "Sans Gencode"
    int ancillary = 2;      // 0 "Article", 1 "Ancillaire", 2 "Tous"
    bool byLabel = false;   // order by art_li1 instead of art_ref

    QString companyCode;  // cod_ste: JX and JV change the selection
};

struct ArticleSelection {
    QString sql;          // SELECT * FROM strarticle [WHERE ...] ORDER BY ...
    QVariantList params;  // one value per "?" of sql, in order
    QString summary;      // "Sélection : ..." (xsel)
};

ArticleSelection build_article_selection(const ArticleCriteria& criteria);

// A supplier code typed as a number is written with leading zeros to six digits ("12" ->
// "000012"); any other text is kept as typed.
QString pad_supplier_code(const QString& code);

}  // namespace kv::master
