#pragma once
// A whole transfer without the window, for the demo company and the measures: the invoices of
// a selection, their journal, their marks and the export file of the company in the user's
// folder, as one unit of work. No question is asked and nothing is printed.

#include "accounting/trsfac_export.h"
#include "accounting/trsfac_transfer.h"
#include "data/installation.h"

namespace kv::accounting {

struct ExportResult {
    QString path;  // empty when the company has no package or nothing was posted
    int lines = 0;
    Totals totals;
};
struct RunOutcome {
    TransferResult transfer;
    ExportResult exported;
    int marked = 0;
};

// The company fields come from strspecif of "mondrel.mdb". A file that cannot be written is
// raised and nothing of the run is kept.
RunOutcome transfer_and_export(const QString& dataFolder, const QString& userFolder, const Selection& selection);

// The demo company's transfer up to a date ("dd/mm/yyyy"), into the administrator's folder.
RunOutcome fill_demo_transfer(const data::InstallationPaths& paths, const QString& date);

}  // namespace kv::accounting
