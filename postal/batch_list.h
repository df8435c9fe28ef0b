#pragma once
// The postal batch list `strmaileva` of the program folder's "maileva.mdb": one row per invoice
// PDF file of the "FACTURE" folder, numbered in the order the envelopes are filled. The rows of
// one client that follow each other make one envelope, which holds at most 30 sheets.

#include "platform/db/db.h"

#include <QString>
#include <map>

namespace kv::postal {

inline constexpr int kEnvelopeSheets = 30;

// The list's database in the program folder, and why it cannot be used: "" when it is there;
// absent, it is named as every lost database is (the list of the invoices waiting to be sent
// is not made anew in silence).
QString batch_list_path(const QString& programFolder);
QString batch_list_refusal(const QString& programFolder, const QString& consequence);

// Empties the list and fills it with the invoice files of the folder (postal_files.h), in one
// transaction; returns the number of rows. Only files of the invoice pattern are listed: the
// batch file, a leftover work file and any other file stay out.
// The sheets of a row are those that printed names for its invoice (what the batch prints of
// it); an invoice it does not name counts the sheets its file name gives.
int build_batch_list(const db::Database& d, const QString& folder, const std::map<QString, int>& printed = {});

// The running count over the rows in the order given ("client" for the load: client, then
// invoice; "rank" for a recalculation: the operator's "Ordre", then client, then invoice):
// every row is renumbered 001, 002, ... in that order, the sheets are summed per run of
// consecutive rows of one client, the rows past 30 sheets are flagged "ERREUR" and the rows
// of an invoice listed more than once duplicate_mark(). Returns the number of rows flagged.
enum class ListOrder { Client, Rank };
int running_count(const db::Database& d, ListOrder order);

// The mark of the rows of an invoice listed twice (two files of one invoice left in the
// folder): the batch would send it twice, so the generation refuses it as an envelope over 30.
QString duplicate_mark();  // "DOUBLE"
// The order of the rows by "Ordre" as the number it is, then client and invoice.
QString rank_order();

// The sheets of a row as the grid holds them: the leading digits of the text, 0 without.
int sheets_of(const QString& text);

}  // namespace kv::postal
