/*
 * Reprints a range of documents, each into a PDF file of its own, with the factoring question
 * joined to the window's entry. The factoring member takes part in the copies entry and completes
 * the choices; the run then hands the edition engine to the export.
 */
#include "postal/QV_MailevaDoc.h"

#include "editions/edition_engine.h"
#include "editions/factoring_notice.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/ui/messages.h"
#include "postal/postal_files.h"
#include "postal/postal_profile.h"
#include "postal/postal_runs.h"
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
    // The factoring answer is added last, and its result becomes this method's own.
    return factoring_.fill(c);
}

void QV_MailevaDoc::runEdition(const editions::EditionChoices& c) {
    editions::EditionEngine* run = engine();
    QStringList refused;
    try {
        // The engine's run is passed as a callback, so the export decides when it happens. The
        // numbers it returns are told together in one message; an exception leaves before that
        // message.
        refused = export_each_document(*run, invoice_folder(run->context().cheminApp), [&] { run->lance_edition(this, c); });
    } catch (const std::exception& e) {
        aff_erreur(e);
        return;
    }
    if (!refused.isEmpty())
        ui::inform(QStringLiteral("Aucun fichier PDF n'a été fait pour le document N° %1 : son numéro ou "
                                  "celui de son client n'est pas un nombre de six chiffres.")
                       .arg(refused.join(QStringLiteral(", "))));
}

}  // namespace kv::postal
