// A workstation invoicing placement confirmations that is killed in the middle of an invoice:
// the invoicing run of the confirmations of a day, the process ending itself with SIGKILL at
// the step "units" of its n-th invoice (after the invoice's header, lines and mark are written,
// before its commit). Prints each invoice number committed before that.
// Usage: kv_pose_invoicer <data folder> <confirmation date> <invoice date> <n>

#include "confirmations/facpose_rules.h"
#include "platform/db/db.h"

#include <QCoreApplication>
#include <QDir>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: kv_pose_invoicer <data folder> <confirmation date> <invoice date> <n>\n");
        return 2;
    }
    namespace c = kv::confirmations;
    kv::db::set_busy_timeout(60000);
    const QString data = QDir(args.at(1)).absolutePath() + QLatin1Char('/');
    c::InvoicingRun run;
    run.dataFolder = data;
    run.confirmationsPath = data + QStringLiteral("cdekstr.mdb");
    run.productsPath = data + QStringLiteral("mondrel.mdb");
    run.invoiceDate = args.at(3);
    run.selection.date = args.at(2);
    const int killAt = args.at(4).toInt();
    int started = 0;
    run.checkpoint = [&](const QString& step, const QString&) {
        if (step == QLatin1String("header")) ++started;
        if (step == QLatin1String("units") && started == killAt) {
            std::fflush(stdout);
            std::raise(SIGKILL);
        }
    };
    try {
        c::InvoicingResult result;
        c::generate_invoices(run, [](const QString& text) { std::printf("%s\n", text.toUtf8().constData()); }, result);
    } catch (const kv::db::DbError& e) {
        std::fprintf(stderr, "%d %s\n", e.number(), e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}
