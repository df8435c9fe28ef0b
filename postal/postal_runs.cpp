#include "postal/postal_runs.h"

#include "editions/edition_engine.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/print/printer.h"
#include "postal/postal_files.h"
#include "postal/postal_profile.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <QFileInfo>

namespace kv::postal {
namespace {

// The PDF printer pointed at the folder's work file, a work file left by an earlier job gone.
print::Printer& prepare(pdf::PdfDriver& driver, const QString& folder) {
    driver.setValue(QStringLiteral("Output"), QDir(folder).filePath(work_file_name()));
    driver.setValue(QStringLiteral("ConfirmOverwrite"), QStringLiteral("no"));
    driver.setValue(QStringLiteral("ShowPDF"), QStringLiteral("no"));
    driver.removeLeftover();
    return driver.writeSettings();
}

// The choices of the batch: three copies of every invoice, whatever the copies box of another
// window says, valued, the company letterhead. The factoring box is empty in the batch: no
// notice, and the answer recorded by the export of each invoice stays as it is.
editions::EditionChoices batch_choices(int copies) {
    editions::EditionChoices c;
    c.nbBl = 0;
    c.nbFp = 0;
    c.nbFa = copies;
    c.option1 = 0;
    c.txtval = QStringLiteral("O");
    c.factoring = QString();
    return c;
}

}  // namespace

std::map<QString, int> batch_sheets(const QStringList& numbers) {
    std::map<QString, int> sheets;
    QStringList wanted;
    for (const QString& no : numbers)
        if (plain_number(no, 6)) wanted << no;
    if (wanted.isEmpty()) return sheets;
    // One copy of each laid out as the batch lays it out, on a recording printer that prints
    // nothing, and nothing written back: the pages of a copy times the copies of the batch.
    const print::RecordingScope recording;
    gv().typ_doc = QStringLiteral("FAC");
    editions::EditionEngine engine(batch_profile(), editions::context_from_globals(batch_profile()));
    engine.open();
    engine.setWriteBacks(false);
    engine.setDocumentDone([&](const editions::EditionRow& header, int) {
        print::Printer& out = print::current_printer();
        out.endDoc();
        const print::Recording& rec = recording.recording();
        sheets[header.text(QStringLiteral("fac_no"))] = rec.pageCount(rec.documentCount()) * kBatchCopies;
    });
    engine.edition_liste(wanted, batch_choices(1));
    return sheets;
}

QStringList export_each_document(editions::EditionEngine& run, const QString& folder, const std::function<void()>& print) {
    // Each document is one job on the PDF printer, written to the work file and renamed once
    // complete under the name that its own page count completes.
    pdf::PdfDriver driver;
    prepare(driver, folder);
    QStringList refused;
    run.setDocumentDone([&](const editions::EditionRow& header, int) {
        print::current_printer().endDoc();
        const QString client = header.text(QStringLiteral("fac_clt"));
        const QString number = header.text(QStringLiteral("fac_no"));
        const QString name = invoice_file_name(client, number, driver.pageCount());
        const QString path = name.isNull() ? QString() : path_inside(folder, name);
        if (path.isNull()) {
            // Nothing printed, or a stored code that cannot name a file: no file, and the run
            // goes on with the next document.
            if (driver.pageCount() > 0) refused << number;
            driver.removeLeftover();
            return;
        }
        driver.saveAs(path);
        // The file of an earlier print of the invoice (other copies, other pages) goes: the
        // batch must not send the invoice twice.
        const QStringList left = remove_other_files_of_invoice(folder, number, QFileInfo(path).fileName());
        if (!left.isEmpty())
            throw print::PrintError(print::err::PdfUnavailable,
                                    QStringLiteral("L'ancien fichier « %1 » de la facture N° %2 ne peut être "
                                                   "supprimé : retirez-le du dossier %3 avant l'envoi.")
                                        .arg(left.join(QStringLiteral(", ")), number, invoice_folder_name()));
    });
    struct Done {
        editions::EditionEngine& run;
        pdf::PdfDriver& driver;
        ~Done() {
            run.setDocumentDone({});
            try {
                driver.removeLeftover();
            } catch (...) {
                // A work file that cannot be removed is removed by the next run.
            }
        }
    } done{run, driver};
    print();
    return refused;
}

bool print_batch(const QStringList& numbers, const QString& folder, QStringList& missing) {
    pdf::PdfDriver driver;
    print::Printer& out = prepare(driver, folder);
    gv().typ_doc = QStringLiteral("FAC");
    editions::EditionEngine engine(batch_profile(), editions::context_from_globals(batch_profile()));
    engine.open();
    const editions::EditionChoices c = batch_choices(kBatchCopies);
    // Only plain invoice numbers are looked up; any other cell is an invoice not found.
    QStringList wanted;
    for (const QString& no : numbers) {
        if (plain_number(no, 6))
            wanted << no;
        else
            missing << (no.isEmpty() ? QStringLiteral("(vide)") : no);
    }
    try {
        engine.edition_liste(wanted, c, &missing);
        out.endDoc();
    } catch (...) {
        // Nothing half-made is kept: the job is abandoned and its work file removed.
        out.killDoc();
        driver.removeLeftover();
        throw;
    }
    out.setOrientation(1);
    return driver.saveAs(QDir(folder).filePath(batch_file_name()));
}

}  // namespace kv::postal
