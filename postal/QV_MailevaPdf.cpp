/*
 * Lists the invoice files to be sent, counts their sheets into envelopes and opens the generation
 * window when no row is flagged. The constructor builds the controls and then loads the list,
 * first in client order. Db1, opened by the load, is shared with the two click handlers, which do
 * nothing while it is closed. Both handlers finish the typing, hide the grid and count again by
 * rank before they decide what to show or open.
 */
#include "postal/QV_MailevaPdf.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "platform/ui/places.h"
#include "postal/batch_list.h"
#include "postal/postal_files.h"
#include "postal/postal_runs.h"
#include "shell/QV_variable.h"
#include "shell/window_registry.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::postal {
namespace {

// Each query goes with one order of the count: the load counts and shows by client, a
// recalculation counts and shows by rank. Keep the pairs together, so that the running total reads
// down the grid in the order it was made.
const QString kByClient = QStringLiteral("Select * from strmaileva order by maileva_client,maileva_facture");
const QString kByRank = QStringLiteral("Select * from strmaileva order by ") + rank_order();

}  // namespace

QV_MailevaPdf::QV_MailevaPdf(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QV_MailevaPdf"));
    // Closing the window deletes it, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    init_feuille(this, QStringLiteral("Korvalis - Création du fichier PDF pour envoi vers Maileva"));
    // The load comes last because it writes to the grid and the state label, which build()
    // creates.
    load();
}

void QV_MailevaPdf::build() {
    auto* layout = new QGridLayout(this);
    Frame1 = new QGroupBox(QStringLiteral("LES FACTURES A ENVOYER PAR MAILEVA"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* inFrame = new QVBoxLayout(Frame1);
    DBGrid1 = new ui::DataGrid(Frame1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The first name of each column is the field of strmaileva it shows, so it has to match the
    // table; the second is the title the operator reads.
    DBGrid1->setColumns({{QStringLiteral("maileva_rang"), QStringLiteral("Ordre"), 60},
                         {QStringLiteral("maileva_client"), QStringLiteral("N° Client"), 80},
                         {QStringLiteral("maileva_facture"), QStringLiteral("N° Facture"), 80},
                         {QStringLiteral("maileva_page"), QStringLiteral("nbre pages"), 80},
                         {QStringLiteral("maileva_cumul"), QStringLiteral("cumul pages"), 90},
                         {QStringLiteral("maileva_erreur"), QStringLiteral("Erreur"), 70},
                         {QStringLiteral("maileva_name"), QStringLiteral("nom du fichier PDF"), 300}});
    // The operator may correct existing rows, such as the rank or the page count, but cannot add
    // one: rows come from the files in the folder.
    DBGrid1->setEditable(true);
    DBGrid1->setAllowAddNew(false);
    inFrame->addWidget(DBGrid1);
    layout->addWidget(Frame1, 0, 0, 5, 1);
    // The grid keeps its room while it is hidden: the window does not change size between the
    // load, a recalculation and a refusal.
    Frame1->setMinimumSize(820, 640);
    ui::keep_place(Frame1);
    Frame1->hide();
    // Where the grid stands while it is hidden, what the list holds: nothing to send, or
    // envelopes to recount; never an empty window beside its buttons.
    lblEtat = new QLabel(this);
    lblEtat->setObjectName(QStringLiteral("lblEtat"));
    lblEtat->setAlignment(Qt::AlignCenter);
    lblEtat->setWordWrap(true);
    lblEtat->setFrameShape(QFrame::StyledPanel);
    QFont big = lblEtat->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    lblEtat->setFont(big);
    // The label takes the same cells as Frame1. show_list() and hide_list() swap the two, so one
    // is visible at a time.
    layout->addWidget(lblEtat, 0, 0, 5, 1);

    auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    Picture1 = button("Picture1", QStringLiteral("↻"));
    cmdcalcul = button("cmdcalcul", QStringLiteral("Recalcul des pages"));
    cmdvalide1 = button("cmdvalide1", QStringLiteral("PDF"));
    cmdvalide2 = button("cmdvalide2", QStringLiteral("Génération PDF Maileva"));
    for (QPushButton* b : {Picture1, cmdvalide1}) b->setFixedWidth(40);
    layout->addWidget(Picture1, 1, 1);
    layout->addWidget(cmdcalcul, 1, 2);
    layout->addWidget(cmdvalide1, 2, 1);
    layout->addWidget(cmdvalide2, 2, 2);
    // The empty rows 0 and 4 share the spare height, which keeps the buttons together in the
    // middle.
    layout->setRowStretch(0, 1);
    layout->setRowStretch(4, 1);
    layout->setColumnStretch(0, 1);
    // Two buttons start the same recalculation, and the two below start the same generation.
    for (QPushButton* b : {cmdcalcul, Picture1})
        connect(b, &QPushButton::clicked, this, [this] { trapped([this] { cmdcalcul_Click(); }); });
    for (QPushButton* b : {cmdvalide2, cmdvalide1})
        connect(b, &QPushButton::clicked, this, [this] { trapped([this] { cmdvalide2_Click(); }); });
    resize(1057, 706);
}

void QV_MailevaPdf::load() {
    // The pointer comes back whether the load ends or fails.
    struct Pointer {
        ~Pointer() { ui::default_pointer(); }
    } pointer;
    trapped([this] {
        ui::busy_pointer();
        const QString program = gv().chemin_app;
        // The refusal is tested before the database is opened. On this path Db1 is not opened, so
        // the buttons have nothing to act on.
        if (const QString refusal =
                batch_list_refusal(program, QStringLiteral("la liste des factures à expédier ne peut pas être faite"));
            !refusal.isEmpty()) {
            ui::default_pointer();
            hide_list(refusal);
            ui::inform(refusal);
            return;
        }
        Db1 = db::Database::open(batch_list_path(program));
        // Each row counts the sheets the batch prints of its invoice (three copies), not those
        // of the file the export left: an envelope is filled with what is sent.
        QStringList numbers;
        for (const InvoiceFile& f : list_invoice_files(invoice_folder(program))) numbers << f.invoice;
        const int n = build_batch_list(Db1, invoice_folder(program), batch_sheets(numbers));
        // The pointer is restored before the message so that the operator does not answer it under
        // a busy pointer. The destructor above does it again at the end, which also covers an
        // error.
        ui::default_pointer();
        ui::inform(QStringLiteral("il y a : %1 à expédier").arg(n));
        // With no row the grid stays hidden as build() left it, and the label says why. Db1 is
        // open all the same, so the generation button tests for an empty list itself.
        if (n == 0) {
            // A folder that is not there is named: the export writes nothing until it is made.
            const QString none = QFileInfo(invoice_folder(program)).isDir()
                                     ? QStringLiteral("aucune facture à expédier")
                                     : QStringLiteral("aucune facture à expédier : le dossier %1 n'existe pas dans le "
                                                      "dossier du programme")
                                           .arg(invoice_folder_name());
            lblEtat->setText(none);
            ui::inform(none);
            return;
        }
        // The count runs before show_list() opens its recordset, so the rows are read with the
        // totals just made.
        running_count(Db1, ListOrder::Client);
        show_list(kByClient);
    });
}

void QV_MailevaPdf::show_list(const QString& sql) {
    // Keeps the query of the rows last bound to the grid.
    req_sql = sql;
    DBGrid1->bind(Db1.openRecordset(sql));
    lblEtat->hide();
    Frame1->show();
}

void QV_MailevaPdf::hide_list(const QString& state) {
    Frame1->hide();
    lblEtat->setText(state);
    lblEtat->show();
}

void QV_MailevaPdf::cmdcalcul_Click() {
    if (!Db1.isOpen()) return;
    // A value still being typed in a cell has to be taken in before the count, or the total would
    // be made without it.
    DBGrid1->finishTyping();
    // The label is left blank while the count runs, so an earlier refusal does not stay on screen;
    // show_list() then brings the grid back.
    hide_list(QString());
    running_count(Db1, ListOrder::Rank);
    show_list(kByRank);
}

void QV_MailevaPdf::cmdvalide2_Click() {
    if (!Db1.isOpen()) return;
    DBGrid1->finishTyping();
    hide_list(QString());
    // The count runs again in the operator's order: a page count or an order changed in the
    // grid since the last recalculation cannot slip an envelope of more than 30 sheets through.
    const int flagged = running_count(Db1, ListOrder::Rank);
    // From here the grid is bound to the flagged rows but stays hidden: the label and the messages
    // give the reason. A recalculation shows the whole list again.
    req_sql = QStringLiteral("Select * from strmaileva where maileva_erreur <> ''");
    if (flagged > 0) {
        DBGrid1->bind(Db1.openRecordset(req_sql));
        QStringList twice;
        // An invoice is named once, however many of its rows carry the duplicate mark.
        db::Recordset rs = Db1.openRecordset(
            QStringLiteral("select distinct maileva_facture from strmaileva where maileva_erreur = ? order by maileva_facture"),
            {duplicate_mark()});
        for (; !rs.eof(); rs.moveNext()) twice << rs.text(QStringLiteral("maileva_facture"));
        rs.close();
        // Duplicates are told first and end the attempt. If three rows are flagged and one of them
        // is a duplicate, only the files to delete are mentioned; the envelope message comes when
        // no duplicate is left.
        if (!twice.isEmpty()) {
            const QString text = QStringLiteral("Impossible, ces factures ont plusieurs fichiers dans le dossier %1 : %2\n"
                                                "supprimer les fichiers en trop")
                                     .arg(invoice_folder_name(), twice.join(QStringLiteral(", ")));
            lblEtat->setText(text);
            ui::inform(text);
            return;
        }
        lblEtat->setText(QStringLiteral("Impossible, des enveloppes contiendront plus de 30 feuilles...\n"
                                        "recalculer les pages"));
        ui::inform(QStringLiteral("Impossible, des enveloppes contiendront plus de 30 feuilles..."));
        ui::inform(QStringLiteral("recalculer les pages"));
        return;
    }
    // An empty list has no flagged row, so it passes the test above. Without this one the
    // generation window would open with nothing to send.
    if (Db1.scalar(QStringLiteral("select count(*) from strmaileva")).toInt() == 0) {
        lblEtat->setText(QStringLiteral("aucune facture à expédier"));
        ui::inform(QStringLiteral("aucune facture à expédier"));
        return;
    }
    // Reached with at least one row and none flagged by the count just made.
    WindowRegistry::instance().load(QStringLiteral("QV_Mailevageneration"));
}

}  // namespace kv::postal
