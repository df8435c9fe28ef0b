// The figures a distributor's user meets, on companies of a distributor's shape at two sizes:
// 50,000 units and 20,000 invoices, then 800,000 units and 320,000 invoices; the units spread
// over the main database, six zone files and the archive, the invoices over five years. The
// product selection by each single criterion, the traceability of a reference and of a lot,
// the accounting transfer's selection and run, a large client's statements; each at both
// sizes beside its baseline, with its growth and the peak memory of its run.

#include "bench/bench_sizes.h"
#include "bench/generate.h"
#include "platform/ui/messages.h"
#include "shell/QV_variable.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace kv::bench {

void bench_selection_spread(const data::InstallationPaths& paths, int size, SizedFigures& figures);  // bench_selection.cpp
void bench_trace_spread(const data::InstallationPaths& paths, int size, SizedFigures& figures);  // bench_trace.cpp
void bench_accounting_spread(const data::InstallationPaths& paths, int size, SizedFigures& figures);  // bench_accounting.cpp
void bench_statements_client(const data::InstallationPaths& paths, int size, SizedFigures& figures);  // bench_statements.cpp

namespace {

// Every message answered at once (Ok, or No to a question); each text printed once only, as
// the runs repeat them.
class AnsweringOnce : public ui::MessageSeam {
public:
    ui::Answer show(const ui::Message& m) override {
        if (!seen_.contains(m.text)) {
            seen_.insert(m.text);
            std::printf("  (message : %s)\n", qPrintable(m.text));
        }
        return m.buttons == ui::Buttons::YesNo ? ui::Answer::No : ui::Answer::Ok;
    }

private:
    QSet<QString> seen_;
};

}  // namespace

void bench_scale2(const std::function<void(const data::InstallationPaths&)>& signIn) {
    SizedFigures figures;
    AnsweringOnce answering;
    ui::MessageSeam* previous = ui::set_message_seam(&answering);
    const GlobalContext signedIn = gv();
    const int factors[2] = {1, 16};
    for (int size = 0; size < 2; ++size) {
        QTemporaryDir dir;
        CompanySize company;
        company.units = 50000 * factors[size];
        company.lots = company.units / 1000;
        company.depots = 198;
        company.spread = true;
        InvoiceHistory ledger;
        ledger.invoices = 20000 * factors[size];
        QElapsedTimer made;
        made.start();
        const data::InstallationPaths paths = generate_company(dir.filePath(QStringLiteral("korvalis")), company);
        generate_invoices(paths, ledger);
        std::printf("\nSociété répartie (%dx) : %d unités en %d lots sur la base principale, 6 zones et l'archive, "
                    "%d clients, %d factures de %d lignes (générée en %.1f s)\n",
                    factors[size], company.units, company.lots, company.clients, ledger.invoices, ledger.lines,
                    made.elapsed() / 1000.0);
        std::fflush(stdout);
        signIn(paths);
        bench_selection_spread(paths, size, figures);
        bench_trace_spread(paths, size, figures);
        bench_accounting_spread(paths, size, figures);
        bench_statements_client(paths, size, figures);
        gv() = signedIn;
    }
    ui::set_message_seam(previous);
    figures.print("Société de distributeur à deux tailles : 1x (50 000 unités, 20 000 factures) et 16x "
                  "(800 000 unités, 320 000 factures)");
}

}  // namespace kv::bench
