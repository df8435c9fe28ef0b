#pragma once
// The tools on the articles and the purchase catalogue: the catalogue export with the
// recomputed discounts (tool 03), the export of the articles with their duplicate-search key
// (tool 04), the labels from a file (tool 05), the article data from an extraction file
// (tool 10), the rebuild of the catalogue from the article cards (tool 11) and the purchase
// prices from discount rates (tool 20, from a file; tool 21, from the stored rates).
//
// The files are read first, each refused line told at once; then every row is written in one
// transaction, so that a stop leaves the company as it was. Blank lines and lines without ";"
// hold no data and are passed over. Each walk counts its rows or lines in a progress window,
// closed while a message is told.

#include "tools/tool_settings.h"

#include <QDate>
#include <QString>

namespace kv::tools {

// Tools 03 and 04: the file written in the data folder (the path), or an empty path with
// *error set when it could not be written.
QString export_catalogue(const ToolContext& ctx, const QDate& day, QString* error);
QString export_duplicates(const ToolContext& ctx, const QDate& day, QString* error);
// "FICHIER <path>TERMINE", then the spreadsheet; "Ok Termine" when it could be started (true).
bool show_export(const QString& path);

// Tool 05, tool 10: false when the file is missing (said), nothing changed.
bool update_labels(const ToolContext& ctx);
bool update_article_data(const ToolContext& ctx);

// Tool 11.
void rebuild_catalogue(const ToolContext& ctx);

// Tool 20, tool 21 (supplier "000041" from the file, "000016" from the stored rates).
bool purchase_prices_from_file(const ToolContext& ctx);
void purchase_prices_from_sale_prices(const ToolContext& ctx);

// The input file's lines, or nothing with the message said (missing or unreadable file).
std::optional<QStringList> read_input_file(const QString& path);

}  // namespace kv::tools
