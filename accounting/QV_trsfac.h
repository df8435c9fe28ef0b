#pragma once
// "Transfert ": the accounting transfer of the invoices. A date (for company ZK, a month),
// the selection of the invoices of "vente.mdb", then "&Transfert": the sales account of every
// line, one balanced piece of the sales journal "02" per invoice in "compta.mdb", the export
// file of the company's accounting package, the marking of the invoices and the optional copy
// of the file. The export can also be made again from the journal of the last transfer.

#include "accounting/trsfac_commit.h"
#include "accounting/trsfac_export.h"
#include "accounting/trsfac_transfer.h"
#include "platform/db/db.h"
#include "shell/window_registry.h"

#include <QWidget>
#include <exception>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;

namespace kv::print {
class Printer;
}

namespace kv::ui {
class DataGrid;
class DateEdit;
}  // namespace kv::ui

namespace kv::accounting {

// Controls: Frame3 with cmdnew "&Nouveau transfert", Cmdfin "&Abandon" and the rebuild buttons
// Cmdciel, cmdccmx, cmdsage, cmdsam; Frame1 with Label1, Label2, Label5, the date Mskdat, Cmdok
// "&Ok" and cmdannule "&Abandon"; Frame4 with Label6; DBGrid1 (the invoices, read-only);
// Frame2 "TOTAUX DU TRANSFERT :" with Label3 and Label4; cmdabandon "&Abandon" and cmdvalide
// "&Transfert".
class QV_trsfac : public QWidget, public ReopenedWindow {
    Q_OBJECT
public:
    explicit QV_trsfac(QWidget* parent = nullptr);
    ~QV_trsfac() override;

    // Opened again from the menu while a run waits on one of its questions: refused (told), so
    // that the run keeps the files it works on.
    bool reopen() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void load();
    void nouveau();
    void rebuild(Package p);
    void selection();
    // Takes out the invoices that a live desk has in entry, each named with where it is in
    // entry; true when one was taken out.
    bool leave_held_invoices(std::vector<InvoiceKey>& invoices);
    QStringList offeredRecords_;  // the records of other workstations already offered to be cleared
    // The window as wide as the list's columns need, within the screen.
    void widen_to_columns();
    void transfert();
    void abandon(const QString& message);
    void dateLeft();

    // The journal printout the operator chooses before the file is written.
    enum class JournalPrint { None, Detailed, Recap };
    JournalPrint ask_journal_print(Package p);
    // The chosen printout of the journal that the run's unit of work has just written, printed
    // before its file; a printer error is kept in failure, to be told once the run is kept.
    BeforeFile journal_printout(JournalPrint choice, std::exception_ptr& failure);
    // After the file of a package is kept: the printer's error, the totals, the end of the
    // print job and the copy. False when nothing was exported.
    bool finish_export(Package p, const CommitResult& committed, const std::exception_ptr& printFailure);
    // An export file that could not be written: nothing of the run is kept, and a journal
    // already printed for it is said to be void.
    void export_failed(const QString& text, JournalPrint printed, const std::exception_ptr& printFailure);
    // Prints on the job begun at the load, when there is one.
    void on_printer(const std::function<void(print::Printer&)>& work);
    // The copy of the file for the accounting, offered.
    enum class CopyOutcome {
        Declined,  // "Non" to the offer
        Copied,
        NotCopied,  // accepted, but it failed or the file of an earlier run there was kept
    };
    // The run's own file is copied: its bytes checked against the digest the run recorded.
    CopyOutcome copie_fichier_compta(Package p, const TransferRun& run);
    // Before a copy into the accounting folder replaces the file of an earlier run: asked,
    // naming that run; false (told) when the operator keeps it.
    bool replace_earlier_file(const QString& source, const QString& folder, const TransferRun& earlier);
    void open_databases();  // those the copy closed
    bool refuse_unhanded_file();  // true (told) while the last run's file waits for its hand-over
    void end_print_job();
    void showInvoices(const QString& sql, const QVariantList& params);
    void showInvoices(const std::vector<InvoiceKey>& keys);

    // Company and folders, as the window was opened.
    QString codSte_, nomSte_, monCpt_, dataFolder_, userFolder_, programFolder_;

    db::Database Db1;  // "vente.mdb"
    db::Database Db2;  // "mondrel.mdb"
    db::Database Db3;  // "compta.mdb"
    FooterAccounts accounts_;
    Selection selection_;
    std::vector<InvoiceKey> selected_;
    TransferResult result_;
    double Y = 500;
    bool jobOpen_ = false;
    bool printing_ = false;  // a printer took the job begun at the load
    bool running_ = false;   // a run (or the hand-over of the opening) waits on a question

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    ui::DateEdit* Mskdat = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* cmdnew = nullptr;
    QPushButton* Cmdfin = nullptr;
    QPushButton* Cmdciel = nullptr;
    QPushButton* cmdccmx = nullptr;
    QPushButton* cmdsage = nullptr;
    QPushButton* cmdsam = nullptr;
    QPushButton* Cmdok = nullptr;
    QPushButton* cmdannule = nullptr;
    QPushButton* cmdabandon = nullptr;
    QPushButton* cmdvalide = nullptr;
};

}  // namespace kv::accounting
