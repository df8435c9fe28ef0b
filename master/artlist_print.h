#pragma once
// The printed lists of the article listing: the list and the price list (landscape, 31
// article lines a page, the company name, the selection summary and "Page : n/total" in the
// page header) and the reorder list (portrait, only the articles whose stock is below their
// minimum, page number counted by the printer). Positions are twips.

#include <QDate>
#include <QString>
#include <QTime>

namespace kv::db {
class Recordset;
}
namespace kv::print {
class Printer;
}

namespace kv::master {

// The choices of "Type d'édition", by the index of their buttons.
enum class ArticleListKind { List = 0, PriceList = 1, Reorder = 2 };

// Article lines a page of the list and the price list holds.
inline constexpr int kArticleLinesPerPage = 31;
// Pages of the list and price list for a number of articles (a started page counts).
int article_list_pages(int articles);

struct ArticleListHead {
    QString companyName;  // nom_ste
    QString summary;      // the selection summary
    QDate today;
    QTime now;  // the reorder header prints the time
};

// "#### ##0.00": two decimals rounded half away from zero, a blank before the last three
// integer digits when there are more (1234.5 -> "1 234,50"), decimal comma.
QString format_list_price(double value);
// "###0.00": 2.5 -> "2,50", -1 -> "-1,00".
QString format_list_quantity(double value);

// The whole document of one kind, from the first row of rs to its last: orientation, page
// headers, lines, closing rule, end of document, orientation back to portrait. Errors of the
// printer or of the recordset are raised to the caller.
void print_article_list(kv::print::Printer& printer, kv::db::Recordset& rs, ArticleListKind kind,
                        const ArticleListHead& head);

}  // namespace kv::master
