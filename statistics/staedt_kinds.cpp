/*
 * Holds two fixed tables keyed by the statistics kind: the titles and headings shown or printed
 * for it, and the shape of its pages. Both lookups compare the whole code, so "5", "51" and "52"
 * are separate kinds. The window uses the shape to choose which groups to load and which page
 * drawing to call, so a kind added to the texts also needs its place in page_shape. An unknown
 * kind raises no error: it gets empty texts and PageShape::None.
 */
#include "statistics/staedt_kinds.h"

#include <QHash>

namespace kv::statistics {

// The reference returned points into a table that is built at the first call and never changed
// afterwards, so a caller may keep it while the program runs.
const KindTexts& kind_texts(const QString& kind) {
    // The five texts of a row are matched to the fields of KindTexts by position: screen title,
    // screen heading, print title, group label, print label heading. All are strings, so two
    // swapped texts would still compile. The blanks inside a screen heading set the column where
    // "C.A. réalisé" begins and must be kept when a label changes length.
    static const QHash<QString, KindTexts> texts = {
        {"1", {"Statistiques par Client", "Code et Nom du Client                              C.A. réalisé", "Statistiques par Client", "", "Code et Nom du Client"}},
        {"2", {"Statistiques par Article", "Code et Libellé Article                            C.A. réalisé", "Statistiques par Article", "", "Code et Libellé Article"}},
        {"3", {"Statistiques par Famille Article", "Code et Libellé Famille Article                    C.A. réalisé", "Statistiques par Famille Article", "", "Code et Libellé Famille Article"}},
        {"4", {"Statistiques par Famille Client", "Code et Libellé Famille Client                     C.A. réalisé", "Statistiques par Famille Client", "", "Code et Libellé Famille Client"}},
        {"5", {"Statistiques par Client/Article", "Code et Libellé Article                            C.A. réalisé", "Statistiques par Client/Article", "Client : ", "Code et Libellé Article"}},
        {"51", {"Statistiques par Client/Famille article", "Code et Libellé Famille Article                    C.A. réalisé", "Statistiques par Client/Famille Article", "Client : ", "Code et Libellé Famille Article"}},
        {"52", {"Statistiques par Client/Famille article/N° facture", "N° Facture  Code et Libellé Famille Article        C.A. réalisé", "Statistiques par Client/Famille Article", "Client : ", "Code et Libellé Famille Article"}},
        {"6", {"Statistiques par Article/Client", "Code et Nom du Client                              C.A. réalisé", "Statistiques par Article/Client", "Article : ", "Code et Nom du Client"}},
        {"7", {"Statistiques par Famille Article/Article", "Code et Libellé Article                            C.A. réalisé", "Statistiques par Famille Article/Article", "famille article : ", "Code et Libellé Article"}},
        {"8", {"Statistiques par Famille Client/Client", "Code et Libellé Client                             C.A. réalisé", "Statistiques par Famille Client/Client", "famille client : ", "Code et Libellé Client"}},
        {"9", {"Statistiques par Représentant", "Code représentant                                  C.A. réalisé", "Statistiques par Représentant", "", "Code représentant"}},
        {"10", {"Statistiques par Représentant/Client", "Code et nom Client                                C.A. réalisé", "Statistiques par Représentant/Client", "représentant : ", "Code et nom Client"}},
        {"11", {"Statistiques par Famille Client/Article", "Code et Libellé Article                           C.A. réalisé", "Statistiques par Famille Client/Article", "famille client : ", "Code et Libellé Article"}},
        {"12", {"Statistiques par Famille Article/Client", "Code et nom client                                C.A. réalisé", "Statistiques par Famille Article/Client", "famille article : ", "Code et nom client"}},
        {"13", {"Statistiques par Chirurgien", "Code et nom chirurgien                            C.A. réalisé", "Statistiques par Chirurgien", "", "Code et nom chirurgien"}},
        {"14", {"Statistiques par Chirurgien/Article", "Code et libellé article                           C.A. réalisé", "Statistiques par Chirurgien/Article", "Chirurgien : ", "Code et Libellé Article"}},
        {"15", {"Statistiques par Département", "Code Département                                  C.A. réalisé", "Statistiques par Département", "", "Code Département"}},
        {"16", {"Statistiques par Département/Article", "Code et Libellé Article                           C.A. réalisé", "Statistiques par Département/Article", "", "Code et Libellé Article"}},
        {"17", {"Statistiques par Département/Client", "Code et nom Client                                C.A. réalisé", "Statistiques par Département/Client", "", "Code et nom client"}},
        {"96", {"Statistiques par Fournisseur/article", "Code et Libellé Article                           C.A. réalisé", "Statistiques par Fournisseur/Article", "Fournisseur : ", "Code et Libellé Article"}},
        {"97", {"Statistiques par Fournisseur", "Code et Libellé Fournisseur                       C.A. réalisé", "Statistiques par Fournisseur", "", "Code et Nom du Fournisseur"}},
        {"98", {"Statistiques par Imputation Comptable", "Imputation comptable                              C.A. réalisé", "Statistiques par Imputation Comptable", "", ""}},
        {"99", {"C.A. PAR MOIS", "", "C.A. PAR MOIS", "", ""}},
    };
    // A static empty value, since the function returns a reference and a local one would be gone
    // by the time the caller reads it.
    static const KindTexts none;
    auto it = texts.find(kind);
    return it == texts.end() ? none : *it;
}

// OneLevel, TwoLevel and ThreeLevel make cmdval_Click load groups and leave the rows unopened
// until a print or a file needs them; None makes it open the rows at once and page over them
// directly.
PageShape page_shape(const QString& kind) {
    static const QStringList one = {"1", "2", "3", "4", "9", "13", "15", "97", "98", "99"};
    // The kinds with an outer and an inner key, such as "5", client then article. A code must
    // stand in one list only: the first list is tested first and would win.
    static const QStringList two = {"5", "51", "6", "7", "8", "10", "11", "12", "14", "16", "17", "96"};
    if (one.contains(kind)) return PageShape::OneLevel;
    if (two.contains(kind)) return PageShape::TwoLevel;
    // The one kind with three levels: client, article family, invoice number.
    if (kind == QLatin1String("52")) return PageShape::ThreeLevel;
    return PageShape::None;
}

}  // namespace kv::statistics
