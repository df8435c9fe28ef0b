#pragma once
// The two print runs of the postal sending, apart from their windows: the reprint of a range
// with one PDF file per document, and the batch file of a list of invoices. Both print
// through the postal profile of the edition engine on the PDF printer.

#include <QString>
#include <QStringList>
#include <functional>
#include <map>

namespace kv::editions {
class EditionEngine;
}

namespace kv::postal {

// Each document that print() makes the engine print becomes one job on the PDF printer, its
// work file renamed once complete to the name its client, number and page count give, in
// folder. The numbers of documents that printed but whose stored codes can name no file are
// returned (no file is written for them; the run goes on).
QStringList export_each_document(editions::EditionEngine& run, const QString& folder, const std::function<void()>& print);

// The copies of every invoice in the batch file.
inline constexpr int kBatchCopies = 3;

// The sheets the batch file gives each invoice of numbers: the pages of one copy as the batch
// lays it out (laid out apart, nothing printed or written) times kBatchCopies. An invoice the
// batch would not find has no entry.
std::map<QString, int> batch_sheets(const QStringList& numbers);

// The batch file: the invoices of numbers, in that order, three copies each, printed into
// one job renamed "Maileva.pdf" in folder. Numbers that are not plain invoice numbers or have
// no invoice go to missing. Returns false when nothing was printed (no file is made then).
// Errors leave no file and no work file behind.
bool print_batch(const QStringList& numbers, const QString& folder, QStringList& missing);

}  // namespace kv::postal
