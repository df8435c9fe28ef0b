#include "postal/QV_Mailevageneration.h"

#include "editions/edition_engine.h"
#include "platform/db/db.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/print/printer.h"
#include "platform/ui/messages.h"
#include "postal/postal_files.h"
#include "postal/postal_profile.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

namespace kv::postal {
QV_Mailevageneration::QV_Mailevageneration(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_Mailevageneration"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    Label8 = new QLabel(QStringLiteral("Veuillez patienter..."), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label8);
    init_feuille(this, batch_profile().caption);
    resize(600, 200);
    show();
    run();
}

void QV_Mailevageneration::run() {
    struct Pointer {
        ~Pointer() { ui::default_pointer(); }
    } pointer;
    trapped([this] {
        const QString folder = invoice_folder(gv().chemin_app);
        db::Database list = db::Database::open(QDir(gv().chemin_app).filePath(QStringLiteral("maileva.mdb")));
        QStringList numbers;
        db::Recordset rs = list.openRecordset(QStringLiteral("select maileva_facture from strmaileva order by maileva_rang, rowid"));
        for (; !rs.eof(); rs.moveNext()) numbers << rs.text(QStringLiteral("maileva_facture"));
        rs.close();
        list.close();
        ui::busy_pointer();

        pdf::PdfDriver driver;
        driver.setValue(QStringLiteral("Output"), QDir(folder).filePath(work_file_name()));
        driver.setValue(QStringLiteral("ConfirmOverwrite"), QStringLiteral("no"));
        driver.setValue(QStringLiteral("ShowPDF"), QStringLiteral("no"));
        driver.removeLeftover();
        print::Printer& out = driver.writeSettings();

        gv().typ_doc = QStringLiteral("FAC");
        editions::EditionEngine engine(batch_profile(), editions::context_from_globals(batch_profile()));
        engine.open();
        editions::EditionChoices c;
        c.nbBl = 0;
        c.nbFp = 0;
        c.nbFa = 3;  // three copies of every invoice, whatever the copies box of another window says
        c.option1 = 0;
        c.txtval = QStringLiteral("O");
        c.factoring = QStringLiteral("N");  // the factoring box is empty in the batch: no notice
        // Only plain invoice numbers are looked up; any other cell is an invoice not found.
        QStringList missing, wanted;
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
        if (!missing.isEmpty())
            ui::inform(QStringLiteral("Ces factures de la liste sont introuvables et ne sont pas dans le fichier : %1")
                           .arg(missing.join(QStringLiteral(", "))));
        if (!driver.saveAs(QDir(folder).filePath(batch_file_name()))) {
            ui::inform(QStringLiteral("Aucune facture n'a été imprimée : le fichier %1 n'est pas fait.").arg(batch_file_name()));
            return;
        }
        Label8->setText(QStringLiteral("Traitement terminé"));
    });
}

}  // namespace kv::postal
