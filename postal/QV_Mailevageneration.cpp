/*
 * Does its whole job while the constructor runs: the window is laid out and shown, then run()
 * reads the invoice numbers of the batch list in rank order, closes the list and hands the numbers
 * to print_batch(). Refusals and missing invoices are told in messages. The label keeps its
 * waiting text unless a file was made, and then says where it is.
 */
#include "postal/QV_Mailevageneration.h"

#include "editions/edition_engine.h"
#include "platform/db/db.h"
#include "platform/pdf/pdf_driver.h"
#include "platform/print/printer.h"
#include "platform/ui/messages.h"
#include "postal/batch_list.h"
#include "postal/postal_files.h"
#include "postal/postal_profile.h"
#include "postal/postal_runs.h"
#include "shell/QV_variable.h"

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>

namespace kv::postal {
QV_Mailevageneration::QV_Mailevageneration(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_Mailevageneration"));
    // Closing deletes the window, so it has to be created with new, and a pointer to it must not
    // be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    Label8 = new QLabel(QStringLiteral("Veuillez patienter..."), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label8);
    // Wide enough for its caption to be read whole in the window manager's title bar, with
    // room for the title bar's buttons.
    Label8->setMinimumWidth(fontMetrics().horizontalAdvance(batch_profile().caption) * 5 / 4 +
                            6 * fontMetrics().height());
    init_feuille(this, batch_profile().caption);
    resize(600, 200);
    // Shown before run(), since the batch is printed before the constructor returns.
    show();
    run();
}

void QV_Mailevageneration::run() {
    // Gives the pointer back on every way out of run(), the early returns inside the lambda
    // included.
    struct Pointer {
        ~Pointer() { ui::default_pointer(); }
    } pointer;
    trapped([this] {
        const QString folder = invoice_folder(gv().chemin_app);
        if (const QString refusal = batch_list_refusal(gv().chemin_app, QStringLiteral("le lot ne peut pas être généré"));
            !refusal.isEmpty()) {
            ui::inform(refusal);
            return;
        }
        db::Database list = db::Database::open(batch_list_path(gv().chemin_app));
        QStringList numbers;
        // The rowid settles rows that are equal in all the other columns, so the print order is
        // the same at each run.
        db::Recordset rs = list.openRecordset(QStringLiteral("select maileva_facture from strmaileva order by ") +
                                                  rank_order() + QStringLiteral(", rowid"));
        for (; !rs.eof(); rs.moveNext()) numbers << rs.text(QStringLiteral("maileva_facture"));
        rs.close();
        // The numbers are copied by now, so no recordset or database stays open during the print.
        list.close();
        ui::busy_pointer();
        QStringList missing;
        // missing is looked at before the result, so the operator reads which invoices were not
        // found even when no file was made.
        const bool made = print_batch(numbers, folder, missing);
        if (!missing.isEmpty())
            ui::inform(QStringLiteral("Ces factures de la liste sont introuvables et ne sont pas dans le fichier : %1")
                           .arg(missing.join(QStringLiteral(", "))));
        if (!made) {
            ui::inform(QStringLiteral("Aucune facture n'a été imprimée : le fichier %1 n'est pas fait.").arg(batch_file_name()));
            return;
        }
        // Where the batch went, named from the installation folder as every message names it.
        Label8->setText(QStringLiteral("Traitement terminé : le fichier %1 est dans le dossier %2")
                            .arg(batch_file_name(), shown_path(folder)));
    });
}

}  // namespace kv::postal
