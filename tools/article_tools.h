#pragma once
// The tools on the articles and the purchase catalogue: the catalogue export with the
// recomputed discounts (tool 03), the export of the articles with their duplicate-search key
// (tool 04), the labels from a file (tool 05), the article data from an extraction file
// (tool 10), the rebuild of the catalogue from the article cards (tool 11) and the purchase
// prices from discount rates (tool 20, from a file; tool 21, from the stored rates).
//
// The files are read first; a line that cannot be taken (a number that is none, a negative
// price, a text longer than its field, a control character) is refused with its file, line and
// reference, and then nothing is written. Otherwise every row is written in one transaction, so
// that a stop leaves the company as it was. Blank lines and lines without ";" hold no data and
// are passed over. Each walk counts its rows or lines in a progress window, closed before the
// run's one end message.

#include "tools/tool_settings.h"

#include <QDate>
#include <QString>
#include <utility>

namespace kv::tools {

// Tools 03 and 04: the file written in the data folder (the path), or an empty path with
// *error set when it could not be written.
// Tool 03 also says how many catalogue rows it recomputed (`recomputed`, when given).
QString export_catalogue(const ToolContext& ctx, const QDate& day, QString* error, int* recomputed = nullptr);
QString export_duplicates(const ToolContext& ctx, const QDate& day, QString* error);
// "FICHIER <path>TERMINE", then the spreadsheet; "Ok Termine" when it could be started (true).
// The end message counts the catalogue rows recomputed, when the export wrote any (`written`
// is "table: rows", as the run report names them).
bool show_export(const QString& path, const std::pair<QString, int>& written = {});

// Tools 03: the catalogue rows whose rate and sale price the export recomputes (a purchase
// price, an article with a sale price).
int catalogue_rows_to_recompute(const ToolContext& ctx);

// Tool 05, tool 10, from the file chosen: false when the file is missing or unreadable (said)
// or a line is refused; nothing is then changed. The run ends with its report (what it wrote,
// the lines refused or passed over).
bool update_labels(const ToolContext& ctx, const QString& path);
bool update_article_data(const ToolContext& ctx, const QString& path);

// Tool 11: what the rebuild does (write false: counted only, for the question), or did. A
// purchase price of 0 or none on an article card never replaces the catalogue's price.
struct CatalogueRebuild {
    int rewritten = 0, created = 0, duplicates = 0;
    int pricesReplaced = 0;  // rows rewritten whose purchase price changes
    int pricesKept = 0;      // rows whose price stays, the article having no average price
};
CatalogueRebuild rebuild_catalogue(const ToolContext& ctx, bool write);
QString rebuild_question(const CatalogueRebuild& r);

// Tool 20 (supplier "000041", from the file chosen; false as for tool 05), tool 21 (supplier
// "000016", from the stored rates). Tool 20 looks each line up by its reference first: a
// reference no article carries (nor with a leading "0") is passed over whatever the line
// holds, and so is a first line whose rate is a column title (the header line); only a known
// reference with a rate that is no rate refuses the file. The articles and the supplier's
// catalogue rows are read once; each catalogue row takes the last line of its supplier
// reference and is written once, a row that already holds those values not at all.
bool purchase_prices_from_file(const ToolContext& ctx, const QString& path);
void purchase_prices_from_sale_prices(const ToolContext& ctx);

// The input file's lines, read by the reader of every file the program takes in (`fields` the
// layout's number of fields), or nothing with the message said (missing, empty, unreadable or
// cut file).
std::optional<QStringList> read_input_file(const QString& path, int fields);

}  // namespace kv::tools
