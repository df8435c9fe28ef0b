#pragma once
// What the transfer prints: the list of the pieces left out (page begun when the window
// opens), the list of the invoices left to the next transfer, and the two journal printouts
// (detailed journal by piece, recap by account). Positions in twips; Y is the window's line
// position, carried from one list to the next.

#include "accounting/trsfac_journal.h"
#include "platform/db/db.h"

#include <QDateTime>
#include <QStringList>
#include <vector>

namespace kv::print {
class Printer;
}

namespace kv::accounting {

inline const QString kUnbalancedTitle = QStringLiteral("LISTE DES ECRITURES NON EQUILIBREES");

// Begins the window's print job (PrintError NoPrinter without a printer): portrait, the
// title in "Courier New" 12 at X 0, Y 200, on the page that the lists of the run then fill
// under it and that the journal printouts follow; returns the line position 500 the lists
// start from.
double begin_unbalanced_list(print::Printer& p);
// One line per entry of a piece left out ("label date sense amount"); a new page under the
// title once the page is full.
void print_unbalanced(print::Printer& p, double& y, const std::vector<JournalEntry>& entries);
// The invoices that wait for the next transfer, under their three lines of explanation.
void print_left_over(print::Printer& p, double& y, const QStringList& invoiceNumbers);

// The detailed journal (entries in journal order) and the recap by account (entries in the
// order of collective account and account; labels from strplan of compta). Each starts on a
// new page and ends the print job.
void edition_journal(print::Printer& p, double& y, const std::vector<JournalEntry>& entries, const QString& nomSte,
                     const QDateTime& now = QDateTime::currentDateTime());
void edition_recap(print::Printer& p, double& y, const std::vector<JournalEntry>& entries, const db::Database& compta,
                   const QString& nomSte, const QDateTime& now = QDateTime::currentDateTime());

}  // namespace kv::accounting
