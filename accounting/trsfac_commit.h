#pragma once
// The writes of a transfer as one unit of work: the journal emptied and refilled, the sales
// account of every line, the marks "T", the staging rows and the export file. The file is
// written under a work name inside the transaction (a file that cannot be written rolls
// everything back), the transaction is committed, and only then does the file take its name.
// So a stop at any moment leaves either the previous journal, marks and file, or the new
// pieces with their invoices marked; never pieces whose invoices wait, nor a finished file
// whose invoices could be transferred again. The journal printout comes after all of it.

#include "accounting/trsfac_export.h"
#include "accounting/trsfac_transfer.h"
#include "platform/db/db.h"

#include <QString>
#include <vector>

namespace kv::accounting {

// An export file that could not be written: nothing of the run was kept.
class ExportFileError : public db::DbError {
public:
    using db::DbError::DbError;
};

struct ExportTarget {
    Package package = Package::None;  // None: the journal and the marks only
    QString userFolder;               // where the file is written
    QString nomSte;                   // journal code of the fixed-column file
    QString codSte;                   // label form of the pieces (a redo finds their invoices)
};

struct CommitResult {
    QString path;                  // the file written; empty when none
    std::vector<StagingRow> rows;  // the staging rows of the file
    Totals totals;
    int marked = 0;                // invoices marked "T"
    int entries = 0;               // journal lines exported
    int lines = 0;                 // lines of the file
    // The file was complete but could not take its name: the pieces and marks are kept, the
    // file can be made again from the journal.
    QString renameProblem;
};

// Both first finish a file left under its work name by a run that stopped after its commit
// (the file of the journal now kept takes its name), or remove it when that run was rolled
// back.

// The work name of an export file while it is written.
QString pending_file_path(const QString& path);

// A transfer: the plan's line accounts, pieces and marks, the staging rows and the file.
// ExportFileError when the file cannot be written (nothing kept).
CommitResult commit_transfer(const db::Database& vente, const db::Database& compta, const TransferResult& plan,
                             const ExportTarget& target);

// A redo of the file from the journal now in strecrit: the staging rows and the file, and, in
// the same unit, the mark of every invoice of those pieces that is still "N" (a journal left
// by a run that stopped before its marks). Nothing done when the journal is empty.
CommitResult commit_redo(const db::Database& vente, const db::Database& compta, const ExportTarget& target);

}  // namespace kv::accounting
