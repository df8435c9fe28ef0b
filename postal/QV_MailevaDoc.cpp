#include "postal/QV_MailevaDoc.h"

#include "editions/edition_engine.h"
#include "editions/factoring_notice.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/ui/messages.h"
#include "postal/postal_files.h"
#include "postal/postal_profile.h"
#include "shell/QV_variable.h"

#include <QDir>

namespace kv::postal {

QV_MailevaDoc::QV_MailevaDoc(QWidget* parent)
    : EditionWindow(postal_profile(), parent),
      factoring_(this, QStringLiteral("txtdureraro"), QString::fromUtf8(editions::kFactoringQuestion)) {}

void QV_MailevaDoc::copiesEntry() { factoring_.copiesEntry(kind(), gv().cod_ste); }

bool QV_MailevaDoc::fillChoices(editions::EditionChoices& c) {
    c.option1 = 0;  // the company's own pictures
    c.txtval = QStringLiteral("O");  // every postal copy is valued
    c.nbBl = 0;
    c.nbFp = 0;
    return factoring_.fill(c);
}

void QV_MailevaDoc::runEdition(const editions::EditionChoices& c) {
    editions::EditionEngine* run = engine();
    const QString folder = invoice_folder(run->context().cheminApp);
    // Each document is one job on the PDF printer, written to the work file and renamed once
    // complete under the name that its own page count completes.
    pdf::PdfDriver driver;
    driver.setValue(QStringLiteral("Output"), QDir(folder).filePath(work_file_name()));
    driver.setValue(QStringLiteral("ConfirmOverwrite"), QStringLiteral("no"));
    driver.setValue(QStringLiteral("ShowPDF"), QStringLiteral("no"));
    try {
        driver.removeLeftover();
        driver.writeSettings();
    } catch (const std::exception& e) {
        aff_erreur(e);
        return;
    }
    QStringList refused;
    run->setDocumentDone([&](const editions::EditionRow& header, int) {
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
    });
    run->lance_edition(this, c);
    run->setDocumentDone({});
    driver.removeLeftover();
    if (!refused.isEmpty())
        ui::inform(QStringLiteral("Aucun fichier PDF n'a été fait pour le document N° %1 : son numéro ou "
                                  "celui de son client n'est pas un nombre de six chiffres.")
                       .arg(refused.join(QStringLiteral(", "))));
}

}  // namespace kv::postal
