#pragma once
// The writes of a transfer as one unit of work: the journal emptied and refilled, the sales
// account of every line, the marks "T", the staging rows and the export file. The file is
// written under a work name inside the transaction (a file that cannot be written rolls
// everything back), the transaction is committed, and only then does the file take its name.
// So a stop at any moment leaves either the previous journal, marks and file, or the new
// pieces with their invoices marked; never pieces whose invoices wait, nor a finished file
// whose invoices could be transferred again. The journal printout, asked before, is printed
// inside the unit once its journal is written and before the file: a file that then cannot be
// written keeps nothing of the run, whatever was printed.
//
// Each run that writes a file gets a run mark, kept with the journal (table strtransfert of
// "compta.mdb": the mark, the file and whether it is in place) and in the work name of its
// file ("sam.TXT.<mark>.tmp"). A file that could not take its name (held by the accounting
// package, a folder in the way, a stop) waits under its work name: every opening of the
// transfer window and every run tries again to put it in place, and no new transfer starts
// while the file of the last one is not in place (its redo from the journal is asked
// instead), so that every invoice marked "T" is in exactly one file put in place. A file put in
// place is then handed over (its copy for the accounting offered): until the last run's file
// has been, a new transfer is refused too, so that the next run never replaces a file the
// accountant has not had. Every run keeps its row.

#include "accounting/trsfac_export.h"
#include "accounting/trsfac_transfer.h"
#include "platform/db/db.h"

#include <QString>
#include <functional>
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
    Totals totals;
    int marked = 0;                // invoices marked "T"
    int entries = 0;               // journal lines exported
    int lines = 0;                 // lines of the file
    // The file was complete but could not take its name: the pieces and marks are kept, the
    // file waits under its work name and can be made again from the journal.
    QString renameProblem;
};

// The last run that wrote a file, as kept with the journal.
struct TransferRun {
    QString mark;         // empty: no run recorded
    QString file;         // the export file's name
    bool placed = false;  // the file took its name
    // Its file reached the accounting, or the operator declined its copy at the run's end (a
    // run recorded before runs kept it counts as handed over).
    bool handedOver = true;
    bool copiedToAccounting = false;  // its file was copied into the accounting folder
    QString remadeBy;                 // the mark of the redo that made its file again
    int number = 0;                   // its place in the history, from 1
    QString started;                  // "dd/mm/yyyy à hh:mm", local time; empty when unknown
    QString folder;                   // the name of the user folder its file was written in; empty when unknown
    QString digest;                   // SHA-256 of the bytes it wrote (hexadecimal); empty when unknown
};
TransferRun last_transfer_run(const db::Database& compta);
// The last run whose file was copied into the accounting folder; mark empty when none.
TransferRun last_run_copied_to_accounting(const db::Database& compta);

// Records that the file of the run of that mark has been handed over for the accounting
// (copied into the accounting folder when copiedToAccounting).
void record_hand_over(const db::Database& compta, const QString& mark, bool copiedToAccounting = false);

// The digest of the bytes of the run's own file: the one the run recorded, or, for a run
// recorded before digests were kept, that of the file its staging rows make (the last run's).
QByteArray run_file_digest(const db::Database& compta, const TransferRun& run, Package p);
// Whether a user folder holds the run's own file, byte for byte. When it does not, the French
// message that says so, names whose user folder holds that run's file and asks for its redo;
// empty when it does.
QString run_file_elsewhere(const db::Database& compta, const TransferRun& run, const ExportTarget& target);

// The work name of an export file while it is written by the run of that mark.
QString pending_file_path(const QString& path, const QString& mark);

// Puts in place the file of the last run left under its work name, and removes the work files
// of runs rolled back.
struct PendingFile {
    bool placed = false;  // a file left waiting took its name now
    QString problem;      // empty when the last run's file is in place (or there is none);
                          // otherwise the French message that asks for its redo
};
PendingFile finish_pending_file(const db::Database& compta, const ExportTarget& target);

// Called inside the unit of work once the journal the file is made of stands in strecrit, just
// before the staging rows and the file are written (only when a file is written). It reads the
// journal through that connection; what it throws undoes the run.
using BeforeFile = std::function<void(const db::Database& compta)>;

// A transfer: the plan's line accounts, pieces and marks, the staging rows and the file.
// ExportFileError when the file cannot be written, or when the file of the last transfer is
// still not in place (nothing kept).
CommitResult commit_transfer(const db::Database& vente, const db::Database& compta, const TransferResult& plan,
                             const ExportTarget& target, const BeforeFile& beforeFile = {});

// A redo of the file from the journal now in strecrit: the staging rows and the file, the run it
// makes again (the last one recorded) marked with the redo's mark, and, in the same unit, the
// mark of every invoice of those pieces that is still "N" (a journal left
// by a run that stopped before its marks). Nothing done when the journal is empty.
CommitResult commit_redo(const db::Database& vente, const db::Database& compta, const ExportTarget& target,
                         const BeforeFile& beforeFile = {});

}  // namespace kv::accounting
