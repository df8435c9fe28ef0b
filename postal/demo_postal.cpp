/*
 * Prints the demo company's invoices with the postal profile and lets export_each_document() turn
 * each finished document into a PDF file of the invoice folder. It returns 0 without printing when
 * there is no invoice range or the folder cannot be made.
 */
#include "postal/demo_postal.h"

#include "editions/demo_letterheads.h"
#include "editions/edition_engine.h"
#include "platform/db/db.h"
#include "platform/print/printer.h"
#include "postal/postal_files.h"
#include "postal/postal_profile.h"
#include "postal/postal_runs.h"

#include <QDir>

namespace kv::postal {

int export_demo_invoices(const DemoPostalCompany& company) {
    const std::optional<editions::EditionContext> c = editions::demo_invoice_range(company, QStringLiteral("RED"));
    if (!c) return 0;
    const QString folder = invoice_folder(company.programFolder);
    if (!QDir().mkpath(folder)) return 0;
    editions::EditionChoices choices;
    choices.nbBl = 0;
    choices.nbFp = 0;
    choices.nbFa = 3;
    choices.option1 = 0;
    choices.factoring = QStringLiteral("N");
    // The PDF printer of the export does not stay the program's current printer.
    const std::shared_ptr<print::Printer> before = print::current_printer_handle();
    // Declared before the engine, so it is destroyed after it: the former printer comes back last,
    // also when the export throws.
    struct Restore {
        std::shared_ptr<print::Printer> printer;
        ~Restore() { print::set_current_printer(printer); }
    } restore{before};
    editions::EditionEngine engine(postal_profile(), *c);
    engine.open();
    export_each_document(engine, folder, [&] { engine.edition_plage(choices); });
    // Counted by reading the folder after the run, so the result is the number of files there that
    // bear an invoice name.
    return static_cast<int>(list_invoice_files(folder).size());
}

}  // namespace kv::postal
