// A workstation running the accounting transfer for the stop tests: one whole transfer of the
// invoices up to a date, with its journal, marks and export file, as the window writes them.
// Usage: kv_transfer_desk <data folder> <user folder> <date yyyymmdd>

#include "accounting/trsfac_run.h"
#include "platform/db/db.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: kv_transfer_desk <data folder> <user folder> <yyyymmdd>\n");
        return 2;
    }
    try {
        const kv::accounting::RunOutcome out =
            kv::accounting::transfer_and_export(args[1], args[2], kv::accounting::Selection{args[3], false});
        std::printf("%d\n", out.marked);
        return 0;
    } catch (const kv::db::DbError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.text()));
        return 1;
    }
}
