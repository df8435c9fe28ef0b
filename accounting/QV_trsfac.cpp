#include "accounting/QV_trsfac.h"

#include "accounting/trsfac_commit.h"
#include "accounting/trsfac_copy.h"
#include "accounting/trsfac_print.h"
#include "data/entries_in_progress.h"
#include "data/settings.h"
#include "data/upkeep.h"
#include "platform/print/printer.h"
#include "platform/ui/desktop.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/lost_focus.h"
#include "platform/ui/messages.h"
#include "platform/ui/pickers.h"
#include "shell/QV_imprime.h"
#include "shell/QV_variable.h"
#include "shell/connexion_rules.h"
#include "shell/desk_entry.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::accounting {
namespace {

QPushButton* trsfac_button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QLabel* trsfac_label(const QString& name, const QString& caption, QWidget* parent) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

// The columns of the invoices; those without total show the amount of their lines and say
// where each was left in entry.
std::vector<ui::DataGrid::Column> trsfac_columns(bool entryPlace) {
    std::vector<ui::DataGrid::Column> c{{QStringLiteral("fac_no"), QStringLiteral("N° FACTURE"), 0, false},
                                        {QStringLiteral("fac_datf"), QStringLiteral("DATE FACTURE"), 0, false},
                                        {QStringLiteral("fac_clt"), QStringLiteral("N° CLIENT"), 0, false},
                                        {QStringLiteral("fac_nom"), QStringLiteral("Nom Client"), 0, false},
                                        {entryPlace ? QStringLiteral("montant_lignes") : QStringLiteral("fac_ttc"),
                                         QStringLiteral("Montant "), 0, false}};
    if (entryPlace) c.push_back({QStringLiteral("saisie_poste"), QStringLiteral("Saisie en cours sur"), 0, false});
    return c;
}

// Busy pointer for the length of a step, put back however the step ends.
struct TrsfacBusy {
    TrsfacBusy() { ui::busy_pointer(); }
    ~TrsfacBusy() { ui::default_pointer(); }
};

}  // namespace

QV_trsfac::QV_trsfac(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("QV_trsfac"));
    setWindowTitle(QStringLiteral("Transfert "));
    setAttribute(Qt::WA_DeleteOnClose);
    const GlobalContext& g = gv();
    codSte_ = g.cod_ste;
    nomSte_ = g.nom_ste;
    monCpt_ = g.mon_cpt;
    dataFolder_ = g.chemin_data;
    userFolder_ = g.chemin_user;
    programFolder_ = g.chemin_app;
    build();
    try {
        load();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

QV_trsfac::~QV_trsfac() {
    Db1.close();
    Db2.close();
    Db3.close();
}

void QV_trsfac::build() {
    auto* root = new QVBoxLayout(this);

    Frame3 = new QGroupBox(this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* choice = new QVBoxLayout(Frame3);
    cmdnew = trsfac_button(QStringLiteral("cmdnew"), QStringLiteral("&Nouveau transfert"), Frame3);
    Cmdciel = trsfac_button(QStringLiteral("Cmdciel"),
                            QStringLiteral("&Refaire fichier Ciel à partir du dernier transfert existant"), Frame3);
    cmdccmx = trsfac_button(QStringLiteral("cmdccmx"),
                            QStringLiteral("&Refaire fichier CCMX à partir du dernier transfert existant"), Frame3);
    cmdsage = trsfac_button(QStringLiteral("cmdsage"),
                            QStringLiteral("&Refaire fichier SAGE à partir du dernier transfert existant"), Frame3);
    cmdsam = trsfac_button(QStringLiteral("cmdsam"),
                           QStringLiteral("&Refaire fichier SAGE à partir du dernier transfert existant"), Frame3);
    Cmdfin = trsfac_button(QStringLiteral("Cmdfin"), QStringLiteral("&Abandon"), Frame3);
    for (QPushButton* b : {cmdnew, Cmdciel, cmdccmx, cmdsage, cmdsam, Cmdfin}) choice->addWidget(b);
    root->addWidget(Frame3);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* dateFrame = new QVBoxLayout(Frame1);
    Label1 = trsfac_label(QStringLiteral("Label1"), QStringLiteral("TRANSFERT DE LA FACTURATION EN COMPTABILITE"), Frame1);
    Label2 = trsfac_label(QStringLiteral("Label2"),
                          QStringLiteral("Nous allons transférer les factures dont la date est inférieure ou égale à "),
                          Frame1);
    Label5 = trsfac_label(QStringLiteral("Label5"),
                          QStringLiteral("Nous allons retransférer toutes les ventes du mois/année de la date saisie"),
                          Frame1);
    Mskdat = new ui::DateEdit(Frame1);
    Mskdat->setObjectName(QStringLiteral("Mskdat"));
    Mskdat->setAccessibleName(QStringLiteral("Date du transfert"));
    Mskdat->setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));  // out of the box, with the month's name
    Mskdat->setMaximumWidth(140);
    Cmdok = trsfac_button(QStringLiteral("Cmdok"), QStringLiteral("&Ok"), Frame1);
    cmdannule = trsfac_button(QStringLiteral("cmdannule"), QStringLiteral("&Abandon"), Frame1);
    dateFrame->addWidget(Label1);
    dateFrame->addWidget(Label2);
    dateFrame->addWidget(Label5);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(Mskdat);
    dateRow->addWidget(Cmdok);
    dateRow->addWidget(cmdannule);
    dateRow->addStretch();
    dateFrame->addLayout(dateRow);
    // Return in the date starts the transfer, as "Ok" is the panel's default button.
    ui::return_presses(Frame1, Cmdok);
    root->addWidget(Frame1);

    Frame4 = new QGroupBox(this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* printFrame = new QVBoxLayout(Frame4);
    Label6 = trsfac_label(QStringLiteral("Label6"), QStringLiteral("Veuillez les imprimer avant de faire le transfert"),
                          Frame4);
    printFrame->addWidget(Label6);
    root->addWidget(Frame4);

    // The invoices are shown only: their amounts and codes reach accounting as the documents
    // hold them.
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(trsfac_columns(false));
    DBGrid1->setEditable(false);
    DBGrid1->setAllowAddNew(false);
    // The five columns side by side, and beside them, for an invoice left in entry, where it
    // was left and how it is completed without that desk.
    DBGrid1->setMinimumWidth(940);
    root->addWidget(DBGrid1, 1);

    Frame2 = new QGroupBox(QStringLiteral("TOTAUX DU TRANSFERT :"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* totals = new QVBoxLayout(Frame2);
    Label3 = trsfac_label(QStringLiteral("Label3"), QString(), Frame2);
    Label4 = trsfac_label(QStringLiteral("Label4"), QString(), Frame2);
    totals->addWidget(Label3);
    totals->addWidget(Label4);
    root->addWidget(Frame2);

    auto* bottom = new QHBoxLayout;
    cmdabandon = trsfac_button(QStringLiteral("cmdabandon"), QStringLiteral("&Abandon"), this);
    cmdvalide = trsfac_button(QStringLiteral("cmdvalide"), QStringLiteral("&Transfert"), this);
    bottom->addStretch();
    bottom->addWidget(cmdabandon);
    bottom->addWidget(cmdvalide);
    root->addLayout(bottom);

    // The frames keep their own height; the grid takes what is left.
    for (QGroupBox* f : {Frame1, Frame2, Frame3, Frame4})
        f->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    root->addStretch();
    Frame1->hide();
    Frame2->hide();
    cmdabandon->hide();
    cmdvalide->hide();

    auto trapped_click = [this](QPushButton* b, std::function<void()> f) {
        connect(b, &QPushButton::clicked, this, [f] { kv::trapped(f); });
    };
    trapped_click(cmdnew, [this] { nouveau(); });
    trapped_click(Cmdciel, [this] { rebuild(Package::Ciel); });
    trapped_click(cmdccmx, [this] { rebuild(Package::Ccmx); });
    trapped_click(cmdsage, [this] { rebuild(codSte_ == QLatin1String("ZK") ? Package::Sage : Package::Ciel); });
    trapped_click(cmdsam, [this] { rebuild(Package::Sam); });
    trapped_click(Cmdfin, [this] { abandon(QStringLiteral("Traitement abandonné")); });
    trapped_click(cmdannule, [this] { abandon(QStringLiteral("Transfert terminé")); });
    trapped_click(cmdabandon, [this] { abandon(QStringLiteral("Transfert terminé")); });
    trapped_click(Cmdok, [this] { selection(); });
    trapped_click(cmdvalide, [this] { transfert(); });
    ui::on_lost_focus(Mskdat, [this] { dateLeft(); });
}

void QV_trsfac::load() {
    Db1 = db::Database::open(QDir(dataFolder_).filePath(QStringLiteral("vente.mdb")));
    Db2 = db::Database::open(QDir(dataFolder_).filePath(QStringLiteral("mondrel.mdb")));
    Db3 = db::Database::open(QDir(dataFolder_).filePath(QStringLiteral("compta.mdb")));
    Frame2->hide();
    Frame4->hide();
    Frame1->hide();
    Label5->hide();
    accounts_ = load_footer_accounts(Db2);

    if (codSte_ != QLatin1String("KQ") && codSte_ != QLatin1String("CH")) choix_imprimante(this, 0);
    Y = 500;
    try {
        Y = begin_unbalanced_list(print::current_printer());
        jobOpen_ = printing_ = true;
    } catch (const print::PrintError& e) {
        // A workstation without a printer whose dialog was cancelled: the window works all the
        // same, without the printed lists.
        if (e.number() != print::err::NoPrinter) throw;
    }

    cmdabandon->hide();
    cmdvalide->hide();
    DBGrid1->hide();
    for (QPushButton* b : {Cmdciel, cmdccmx, cmdsage, cmdsam}) b->hide();
    Frame3->show();
    if (codSte_ == QLatin1String("JX") || codSte_ == QLatin1String("JV") || codSte_ == QLatin1String("ZK"))
        cmdsage->show();
    else if (codSte_ == QLatin1String("KJ"))
        cmdccmx->show();
    else if (codSte_ == QLatin1String("QX"))
        cmdsam->show();
    else
        Frame1->show();

    // The file of the last transfer left under its work name is put in place now; when it still
    // cannot be, its redo is asked before anything else.
    const Package package = package_of(codSte_);
    const PendingFile pending = finish_pending_file(Db3, {package, userFolder_, nomSte_, codSte_});
    if (!pending.problem.isEmpty()) {
        ui::msg_box(pending.problem, ui::Buttons::Ok, ui::Icon::Warning);
        return;
    }
    const TransferRun run = last_transfer_run(Db3);
    if (package == Package::None || run.mark.isEmpty() || !run.placed || run.handedOver ||
        run.file != export_file_name(package))
        return;
    // The hand-over copies the run's own file: a folder that does not hold it (another user's
    // session, a file of another run under its name) copies nothing and says whose folder does.
    if (package != Package::Ciel) {
        const QString elsewhere = run_file_elsewhere(Db3, run, {package, userFolder_, nomSte_, codSte_});
        if (!elsewhere.isEmpty()) {
            ui::msg_box(elsewhere, ui::Buttons::Ok, ui::Icon::Warning);
            return;
        }
    }
    // A file put in place after its run (now, or at an opening whose hand-over was declined),
    // or whose copy failed or was kept from replacing an earlier run's file, has not reached
    // the accounting yet: its hand-over is offered at once, as the run's own end offers it, and
    // a new transfer waits for it.
    if (pending.placed)
        ui::inform(QStringLiteral("Le fichier %1 du dernier transfert, resté en attente, est maintenant en place : "
                                  "transmettez-le à la comptabilité avant un nouveau transfert.")
                       .arg(export_file_name(package)));
    else
        ui::inform(QStringLiteral("Le fichier %1 du dernier transfert n'a pas encore été transmis à la comptabilité : "
                                  "transmettez-le avant un nouveau transfert.")
                       .arg(export_file_name(package)));
    running_ = true;
    const CopyOutcome copy = package == Package::Ciel ? CopyOutcome::Copied : copie_fichier_compta(package, run);
    running_ = false;
    open_databases();
    if (copy == CopyOutcome::Copied) record_hand_over(Db3, run.mark, package == Package::Sam);
}

void QV_trsfac::open_databases() {
    if (!Db1.isOpen()) Db1 = db::Database::open(QDir(dataFolder_).filePath(QStringLiteral("vente.mdb")));
    if (!Db2.isOpen()) Db2 = db::Database::open(QDir(dataFolder_).filePath(QStringLiteral("mondrel.mdb")));
    if (!Db3.isOpen()) Db3 = db::Database::open(QDir(dataFolder_).filePath(QStringLiteral("compta.mdb")));
}

// The file of the last run, put in place but not handed over: no new transfer replaces it.
bool QV_trsfac::refuse_unhanded_file() {
    const Package package = package_of(codSte_);
    if (package == Package::None) return false;
    const TransferRun run = last_transfer_run(Db3);
    if (run.mark.isEmpty() || !run.placed || run.handedOver) return false;
    ui::msg_box(QStringLiteral("Le fichier %1 du dernier transfert n'a pas été transmis à la comptabilité : refaites le "
                               "fichier à partir du dernier transfert existant avant un nouveau transfert.")
                    .arg(run.file),
                ui::Buttons::Ok, ui::Icon::Warning);
    return true;
}

bool QV_trsfac::reopen() {
    if (!running_) return true;
    ui::inform(QStringLiteral("Un transfert est en cours dans cette fenêtre : répondez à sa question et laissez-le "
                              "finir avant de rouvrir le transfert."));
    return false;
}

void QV_trsfac::nouveau() {
    if (refuse_unhanded_file()) return;
    Frame3->hide();
    Frame1->show();
    if (codSte_ == QLatin1String("ZK")) Label5->show();
    Mskdat->setFocus();
}

void QV_trsfac::dateLeft() {
    if (Mskdat->isEmpty()) return;
    if (!Mskdat->isValidDate()) Mskdat->setFocus();
}

void QV_trsfac::end_print_job() {
    print::current_printer().endDoc();
    jobOpen_ = false;
}

void QV_trsfac::abandon(const QString& message) {
    ui::inform(message);
    end_print_job();
    close();
}

void QV_trsfac::closeEvent(QCloseEvent* event) {
    // The page of the run goes out with the window rather than into the next print job.
    if (jobOpen_) {
        try {
            end_print_job();
        } catch (const std::exception& e) {
            aff_erreur(e);
        }
    }
    DBGrid1->clear();
    QWidget::closeEvent(event);
}

void QV_trsfac::showInvoices(const QString& sql, const QVariantList& params) {
    DBGrid1->bind(Db1.openRecordset(sql, params));
    DBGrid1->show();
}

void QV_trsfac::showInvoices(const std::vector<InvoiceKey>& keys) {
    QStringList marks;
    QVariantList rows;
    for (const InvoiceKey& k : keys) {
        marks << QStringLiteral("?");
        rows << k.rowid;
    }
    showInvoices(QStringLiteral("select * from strface where rowid in (") +
                     (marks.isEmpty() ? QStringLiteral("null") : marks.join(QLatin1Char(','))) +
                     QStringLiteral(") order by fac_aa, fac_no, rowid"),
                 rows);
}

void QV_trsfac::widen_to_columns() {
    // Each column as wide as its texts: the window grows, within the screen, until the last
    // one (where each invoice was left in entry) is read whole.
    if (!DBGrid1->model()) return;
    int needed = 2 * DBGrid1->frameWidth() + DBGrid1->verticalHeader()->width() +
                 DBGrid1->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < DBGrid1->model()->columnCount(); ++c)
        if (!DBGrid1->isColumnHidden(c)) needed += DBGrid1->columnWidth(c);
    const int extra = needed - DBGrid1->width();
    if (extra <= 0) return;
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown) return;
    const QRect area = shown->availableGeometry();
    const int frame = frameGeometry().width() - width();
    const int wanted = std::min(width() + extra, area.width() - frame);
    if (wanted <= width()) return;
    resize(wanted, height());
    if (frameGeometry().right() > area.right()) move(std::max(area.left(), area.right() - frameGeometry().width() + 1), y());
}

bool QV_trsfac::leave_held_invoices(std::vector<InvoiceKey>& invoices) {
    std::vector<data::EntryInProgress> live;
    for (const data::EntryInProgress& e : data::entries_in_progress(programFolder_))
        if (e.live) live.push_back(e);
    if (live.empty()) return false;
    // A record of another workstation holds its invoice until that workstation ends it: an
    // administrator is told its workstation, user, document and age, and may clear it (once a
    // selection).
    if (shell::connexion::may_administer(gv().user_profil)) {
        std::vector<data::EntryInProgress> elsewhere;
        for (const InvoiceKey& k : invoices)
            if (const auto holder = data::entry_held_elsewhere(live, {data::entry_kinds::invoice, k.no}))
                if (holder->host != db::this_host() && !holder->host.isEmpty() && !offeredRecords_.contains(holder->file)) {
                    offeredRecords_ << holder->file;
                    elsewhere.push_back(*holder);
                }
        if (!elsewhere.empty()) {
            if (offer_to_end_records(elsewhere)) {
                live.clear();
                for (const data::EntryInProgress& e : data::entries_in_progress(programFolder_))
                    if (e.live) live.push_back(e);
            }
            ui::busy_pointer();
        }
    }
    bool left = false;
    for (auto it = invoices.begin(); it != invoices.end();) {
        const auto holder = data::entry_held_elsewhere(live, {data::entry_kinds::invoice, it->no});
        if (!holder) {
            ++it;
            continue;
        }
        const bool credit = holder->kind == QLatin1String("AVO");
        ui::inform(data::entry_held_text(*holder) +
                   QStringLiteral(" : %1 n'est pas transféré%2. Sa saisie doit y être terminée ; %1 restera à transférer.")
                       .arg(credit ? QStringLiteral("il") : QStringLiteral("elle"), credit ? QString() : QStringLiteral("e")));
        it = invoices.erase(it);
        left = true;
    }
    return left;
}

void QV_trsfac::selection() {
    // A transfer goes up to a real date: an empty or impossible one stops here.
    if (Mskdat->isEmpty()) {
        ui::inform(QStringLiteral("date obligatoire"));
        Mskdat->setFocus();
        return;
    }
    const std::optional<Selection> s = make_selection(codSte_, Mskdat->text());
    if (!s) {
        ui::inform(QStringLiteral("date non valide"));
        Mskdat->setFocus();
        return;
    }
    selection_ = *s;
    TrsfacBusy busy;

    const Query noTotal = selection_query(selection_, TotalFilter::NoTotal);
    // An invoice without totals whose entry goes on at a live desk is finished there: it is left
    // out of this run and named, and stops nothing; the others without totals are to be
    // reprinted before the transfer.
    std::vector<InvoiceKey> withoutTotals = selected_invoices(Db1, selection_, TotalFilter::NoTotal);
    const std::vector<InvoiceKey> allWithoutTotals = withoutTotals;
    leave_held_invoices(withoutTotals);
    if (!withoutTotals.empty()) {
        Frame1->hide();
        // Each invoice says the workstation that left it in entry, and that its reprint completes
        // it without waiting for that desk; its amount is that of its lines.
        QString place = QStringLiteral("''");
        QVariantList params;
        std::vector<data::EntryInProgress> entries;
        for (const data::EntryInProgress& e : data::entries_in_progress(programFolder_))
            if (!e.live && e.names({data::entry_kinds::invoice, e.number})) entries.push_back(e);
        if (!entries.empty()) {
            place = QStringLiteral("case fac_no");
            for (const data::EntryInProgress& e : entries) {
                place += QStringLiteral(" when ? then ?");
                params << e.number
                       << QStringLiteral("%1 : sa réédition (Réédition des factures / avoirs) %2 complète")
                              .arg(data::entry_place(e), e.kind == QLatin1String("AVO") ? QStringLiteral("le")
                                                                                         : QStringLiteral("la"));
            }
            place += QStringLiteral(" else '' end");
        }
        params << noTotal.params;
        QString sql = noTotal.sql;
        // The invoices left out above are not listed.
        if (withoutTotals.size() < allWithoutTotals.size()) {
            QStringList marks;
            for (const InvoiceKey& k : withoutTotals) {
                marks << QStringLiteral("?");
                params << k.rowid;
            }
            const qsizetype order = sql.lastIndexOf(QLatin1String(" order by "));
            sql.insert(order < 0 ? sql.size() : order,
                       QStringLiteral(" and strface.rowid in (%1)").arg(marks.join(QLatin1Char(','))));
        }
        const QString head = QStringLiteral("select * from strface");
        sql.replace(0, head.size(),
                    QStringLiteral("select *, %1 as saisie_poste, coalesce(fac_ttc, (select round(total(l.fac_ttc), 2) "
                                   "from strfacl l where l.fac_no = strface.fac_no and l.fac_aa = strface.fac_aa and "
                                   "l.fac_lg <> '000')) as montant_lignes from strface")
                        .arg(place));
        DBGrid1->setColumns(trsfac_columns(true));
        showInvoices(sql, params);
        Frame4->show();
        widen_to_columns();
        return;
    }

    std::vector<InvoiceKey> zero = selected_invoices(Db1, selection_, TotalFilter::ZeroTotal);
    leave_held_invoices(zero);
    if (!zero.empty()) {
        Frame1->hide();
        const Query q = selection_query(selection_, TotalFilter::ZeroTotal);
        showInvoices(q.sql, q.params);
        ui::default_pointer();
        if (ui::ask_yes_no(QStringLiteral("Voulez-vous transferer ces factures afin de ne pas pouvoir les modifier ? "))) {
            const ZeroTotalResult r = mark_zero_total_invoices(Db1, zero);
            if (!r.pricedInvoice.isEmpty()) {
                ui::inform(QStringLiteral("la facture ") + r.pricedInvoice + QStringLiteral(" doit être rééditée et valorisée"));
                end_print_job();
                close();
                return;
            }
        }
        ui::busy_pointer();
    }

    selected_ = selected_invoices(Db1, selection_, TotalFilter::NonZeroTotal);
    const bool held = leave_held_invoices(selected_);
    if (selected_.empty()) {
        ui::default_pointer();
        ui::inform(QStringLiteral("Aucune facture à transférer en compta"));
        return;
    }
    // The journal of the last transfer stays until "&Transfert" starts the new one.
    Frame1->hide();
    if (held) {
        showInvoices(selected_);
    } else {
        const Query q = selection_query(selection_, TotalFilter::NonZeroTotal);
        showInvoices(q.sql, q.params);
    }
    cmdabandon->show();
    cmdvalide->show();
}

void QV_trsfac::transfert() {
    cmdvalide->hide();  // one transfer per selection
    if (refuse_unhanded_file()) return;
    // The run holds the accounting files until its last question is answered.
    running_ = true;
    struct RunEnds {
        bool& flag;
        ~RunEnds() { flag = false; }
    } ends{running_};
    const JournalContext ctx{codSte_, monCpt_, accounts_};
    const Package package = package_of(codSte_);
    const ExportTarget target{package, userFolder_, nomSte_, codSte_};
    std::vector<InvoiceKey> left;
    {
        TrsfacBusy busy;
        // An entry begun at a desk since the selection keeps its invoice out as well.
        leave_held_invoices(selected_);
        if (selected_.empty()) {
            ui::default_pointer();
            ui::inform(QStringLiteral("Aucune facture à transférer en compta"));
            return;
        }
        // The file of the last transfer must be in place before this one asks or prints anything.
        const QString waiting = finish_pending_file(Db3, target).problem;
        if (!waiting.isEmpty()) {
            ui::default_pointer();
            ui::msg_box(waiting + QStringLiteral("\nLes factures restent à transférer."), ui::Buttons::Ok,
                        ui::Icon::Warning);
            return;
        }
        // Everything is read and computed first; nothing is written before the export's question.
        result_ = plan_transfer(Db1, Db2, ctx, selection_, selected_);
        left = invoices_left(Db1, selection_, selected_);
    }
    for (const QString& client : result_.deletedClients)
        ui::inform(QStringLiteral("le client ") + client + QStringLiteral(" a été supprimé "));

    QStringList leftOut;
    for (const UnbalancedPiece& u : result_.unbalanced) leftOut << u.invoice;
    QStringList leftNumbers;
    for (const InvoiceKey& k : left) leftNumbers << k.no;
    on_printer([&](print::Printer& p) {
        for (const UnbalancedPiece& u : result_.unbalanced) print_unbalanced(p, Y, u.entries);
        print_left_over(p, Y, leftNumbers);
    });
    showInvoices(left);

    if (!leftOut.isEmpty())
        ui::inform(QStringLiteral("Les factures suivantes ne sont pas transférées, leur écriture n'est pas équilibrée : ") +
                   leftOut.join(QStringLiteral(", ")) + QStringLiteral(". Elles restent à transférer."));
    for (const AccountTooLong& a : result_.accountsTooLong)
        ui::inform(QStringLiteral("Le compte comptable « %1 » du client %2 %3 ne tient pas dans la colonne du fichier "
                                  "%4 (%5 caractères au plus). Les factures suivantes ne sont pas transférées : %6. "
                                  "Corrigez le compte sur la fiche du client : elles restent à transférer.")
                       .arg(a.account, a.client, a.name, export_file_name(package))
                       .arg(a.room)
                       .arg(a.invoices.join(QStringLiteral(", "))));
    if (!result_.notConvertible.isEmpty())
        ui::inform(QStringLiteral("Les factures suivantes ne sont pas transférées, leur devise n'a pas de taux de change : ") +
                   result_.notConvertible.join(QStringLiteral(", ")) + QStringLiteral(". Elles restent à transférer."));
    on_printer([](print::Printer& p) { p.newPage(); });

    // The export asks for its journal printout before its file is written; without entries it
    // asks nothing.
    const bool asks = package != Package::None && !result_.journal.empty();
    const JournalPrint print = asks ? ask_journal_print(package) : JournalPrint::None;
    CommitResult committed;
    std::exception_ptr printFailure;
    {
        TrsfacBusy busy;
        // A desk that opened one of the invoices while the question waited keeps it out.
        if (asks && leave_held_invoices(selected_))
            result_ = plan_transfer(Db1, Db2, ctx, selection_, selected_);
        try {
            // The pieces, the marks, the printout of the journal just written and the file, as
            // one unit: a file that cannot be written keeps nothing of the run.
            committed = commit_transfer(Db1, Db3, result_, target, journal_printout(print, printFailure));
        } catch (const ExportFileError& e) {
            ui::default_pointer();
            export_failed(e.text() + QStringLiteral("\nLes factures restent à transférer."), print, printFailure);
            return;
        }
    }

    if (package == Package::None) {
        abandon(QStringLiteral("Transfert terminé"));
        return;
    }
    finish_export(package, committed, printFailure);
}

void QV_trsfac::rebuild(Package p) {
    Frame3->hide();
    running_ = true;
    struct RunEnds {
        bool& flag;
        ~RunEnds() { flag = false; }
    } ends{running_};
    // Without entries nothing is asked.
    if (!Db3.scalar(QStringLiteral("select 1 from strecrit where mvt_num = '02' limit 1")).isValid()) {
        ui::inform(QStringLiteral("Aucune ecriture"));
        return;
    }
    const JournalPrint print = ask_journal_print(p);
    CommitResult committed;
    std::exception_ptr printFailure;
    {
        TrsfacBusy busy;
        try {
            committed = commit_redo(Db1, Db3, {p, userFolder_, nomSte_, codSte_}, journal_printout(print, printFailure));
        } catch (const ExportFileError& e) {
            ui::default_pointer();
            export_failed(e.text(), print, printFailure);
            return;
        }
    }
    finish_export(p, committed, printFailure);
}

QV_trsfac::JournalPrint QV_trsfac::ask_journal_print(Package p) {
    ui::default_pointer();
    if (!ui::ask_yes_no(QStringLiteral("Voulez-vous éditer le journal à transférer ? "))) return JournalPrint::None;
    // Ciel prints the detailed journal only.
    if (p == Package::Ciel || ui::ask_yes_no(QStringLiteral("edition détaillée ? (si NON édition d'un récap) ")))
        return JournalPrint::Detailed;
    return JournalPrint::Recap;
}

BeforeFile QV_trsfac::journal_printout(JournalPrint choice, std::exception_ptr& failure) {
    if (choice == JournalPrint::None) return {};
    return [this, choice, &failure](const db::Database& compta) {
        try {
            print::Printer& printer = print::current_printer();
            if (choice == JournalPrint::Detailed)
                edition_journal(printer, Y, read_journal(compta), nomSte_);
            else
                edition_recap(printer, Y, read_journal(compta, JournalOrder::Recap), compta, nomSte_);
            jobOpen_ = false;
        } catch (const print::PrintError&) {
            // The run and its file go on: only the printout is missing, told once they are kept.
            failure = std::current_exception();
        }
    };
}

void QV_trsfac::export_failed(const QString& text, JournalPrint printed, const std::exception_ptr& printFailure) {
    QString told = text;
    if (printed != JournalPrint::None && !printFailure)
        told += QStringLiteral("\nLe journal imprimé n'a pas été passé en comptabilité.");
    ui::msg_box(told, ui::Buttons::Ok, ui::Icon::Warning);
}

void QV_trsfac::on_printer(const std::function<void(print::Printer&)>& work) {
    // Without a print job (no printer on this workstation) the lists are not printed: the
    // messages on screen and the grid say the same.
    if (!printing_) return;
    work(print::current_printer());
}

bool QV_trsfac::finish_export(Package p, const CommitResult& committed, const std::exception_ptr& printFailure) {
    if (committed.path.isEmpty()) {
        ui::inform(QStringLiteral("Aucune ecriture"));
        return false;
    }
    if (printFailure) {
        try {
            std::rethrow_exception(printFailure);
        } catch (const std::exception& e) {
            // The transfer and its file are kept: only the printout is missing.
            aff_erreur(e);
        }
    }
    Frame2->show();
    Label3->setText(QStringLiteral("DEBIT  : ") + grouped_number(committed.totals.debit));
    Label4->setText(QStringLiteral("CREDIT : ") + grouped_number(committed.totals.credit));
    if (!committed.renameProblem.isEmpty()) {
        ui::msg_box(committed.renameProblem +
                        QStringLiteral("\nLes écritures sont passées : refaites le fichier à partir du dernier "
                                       "transfert existant."),
                    ui::Buttons::Ok, ui::Icon::Warning);
        return false;
    }

    ui::inform(export_end_message(p));
    on_printer([&](print::Printer& printer) {
        if (p == Package::Sage) {
            printer.newPage();
        } else if (p == Package::Sam) {
            // A last page that holds an empty line: it is printed, blank (a document of its own
            // after a journal printout, which ended the window's).
            printer.newPage();
            printer.blankPage();
        }
    });
    end_print_job();
    // The run is handed over once its file reached the accounting (Ciel's file is read where it
    // is written), or when the operator declines its copy; a copy that fails, or that keeps an
    // earlier run's file, leaves it waiting: the next transfer is refused and the next opening
    // offers the copy again.
    const TransferRun run = last_transfer_run(Db3);
    const QString& mark = run.mark;
    const CopyOutcome copy = p == Package::Ciel ? CopyOutcome::Copied : copie_fichier_compta(p, run);
    open_databases();
    if (copy != CopyOutcome::NotCopied) {
        record_hand_over(Db3, mark, copy == CopyOutcome::Copied && p == Package::Sam);
    } else {
        ui::msg_box(QStringLiteral("Le fichier %1 n'a pas été transmis à la comptabilité : sa copie sera proposée à "
                                   "la prochaine ouverture du transfert, et aucun nouveau transfert ne se fera avant.")
                        .arg(export_file_name(p)),
                    ui::Buttons::Ok, ui::Icon::Warning);
    }
    close();
    return true;
}

bool QV_trsfac::replace_earlier_file(const QString& source, const QString& folder, const TransferRun& earlier) {
    if (!folder_holds_other_file(source, folder)) return true;
    const QString name = QFileInfo(source).fileName();
    const QString which = earlier.mark.isEmpty()
                              ? QStringLiteral("un fichier %1 d'un transfert précédent").arg(name)
                          : earlier.started.isEmpty()
                              ? QStringLiteral("le fichier %1 du transfert n° %2").arg(name).arg(earlier.number)
                              : QStringLiteral("le fichier %1 du transfert n° %2 du %3")
                                    .arg(name)
                                    .arg(earlier.number)
                                    .arg(earlier.started);
    if (ui::ask_yes_no(QStringLiteral("Le dossier de la comptabilité contient déjà %1. Voulez-vous le remplacer par "
                                      "le fichier de ce transfert ? ")
                           .arg(which)))
        return true;
    ui::inform(QStringLiteral("Le fichier déjà présent dans le dossier de la comptabilité est gardé."));
    return false;
}

QV_trsfac::CopyOutcome QV_trsfac::copie_fichier_compta(Package p, const TransferRun& run) {
    const bool sam = p == Package::Sam;
    if (!ui::ask_yes_no(sam ? QStringLiteral("Voulez-vous exporté le fichier généré ? ")
                            : QStringLiteral("Voulez-vous recopier le fichier généré sur une disquette ? ")))
        return CopyOutcome::Declined;
    // The run whose file the accounting folder holds, and the bytes of this run's file, read
    // before the databases close.
    const TransferRun earlier = sam ? last_run_copied_to_accounting(Db3) : TransferRun{};
    const QByteArray digest = run_file_digest(Db3, run, p);
    DBGrid1->clear();
    Db1.close();
    Db2.close();
    Db3.close();
    const QString source = QDir(userFolder_).filePath(export_file_name(p));
    QString folder;
    QString problem;
    if (!sam) {
        ui::inform(QStringLiteral("Mettre la disquette dans le lecteur"));
        // The disk is the folder where it is mounted.
        const QString last = data::setting(programFolder_, QLatin1String(kRemovableDiskSetting)).toString();
        folder = ui::pick_folder(this, QStringLiteral("Choisir le disque amovible"), last);
        if (folder.isEmpty()) {
            ui::inform(QStringLiteral("Le fichier n'a pas été copié."));
            return CopyOutcome::NotCopied;
        }
        data::set_setting(programFolder_, QLatin1String(kRemovableDiskSetting), folder);
    } else {
        folder = accounting_folder(programFolder_, &problem);
        if (folder.isEmpty()) {
            ui::msg_box(problem + QStringLiteral("\nLe fichier n'a pas été copié."), ui::Buttons::Ok, ui::Icon::Warning);
            return CopyOutcome::NotCopied;
        }
        ui::inform(QStringLiteral("Nous copier SAM.TXT sous ") + kv::shown_path(folder) +
                   QStringLiteral(" pour la comptabilité"));
        if (!replace_earlier_file(source, folder, earlier)) return CopyOutcome::NotCopied;
    }
    bool copied = false;
    {
        TrsfacBusy busy;
        copied = copy_into_folder(source, folder, &problem, digest);
    }
    if (!copied) {
        ui::msg_box(problem, ui::Buttons::Ok, ui::Icon::Warning);
        return CopyOutcome::NotCopied;
    }
    ui::inform(QStringLiteral("Copie terminée"));
    return CopyOutcome::Copied;
}

}  // namespace kv::accounting
