#pragma once
// The invoicing of placement confirmations, apart from any screen: which confirmations a
// selection takes, the client as an invoice reads it, the due date from the payment mode, the
// price of a confirmation line from the reimbursement tariff of the chosen vintage and the
// client's price rules, and the run that writes one invoice per confirmation into "vente.mdb".
//
// A confirmation is named by its year and its number everywhere: its lines are those of the
// same (year, number) and the units a line placed carry its number (`nbl_dep`), its line
// (`imm_sam`), the state "L" and the confirmation date of that year (`dat_vte`).
//
// Each invoice is one transaction over "vente.mdb", the confirmation database, the product
// database and the invoice counter (attached to the invoice database's connection once for
// the run): its number, its header, its lines, the mark "T" of its confirmation and the sold
// units are written together or not at all, so that a stop at any moment leaves no invoice
// without its confirmation marked, no confirmation marked without its invoice, and no number
// taken without its invoice (the sequence has no gap).

#include "data/entries_in_progress.h"
#include "platform/db/db.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kv::confirmations {

// The texts the run and the window show.
QString facpose_nothing_to_invoice();  // "Aucune confirmation à facturer "

// Selection ------------------------------------------------------------------------------

// The boxes of the selection: the confirmation date ("" or "__/__/____" when none), the
// client ("000000" or "" when none) and the confirmation picked in the grid (year and number,
// empty when none).
struct FacposeSelection {
    QString date, client, pickedYear, pickedNo;
};
// The confirmations not yet invoiced ("N") that the selection takes, by (year, number).
struct PoseKey {
    QString aa, no;
};
std::vector<PoseKey> select_confirmations(const db::Database& confirmations, const FacposeSelection& s);
// The query and its parameters (the grid shows it).
QString selection_query(const FacposeSelection& s, QVariantList& params);

// The client of an invoice ----------------------------------------------------------------

struct InvoiceClient {
    QString code, nom, l1, l2, l3, l4, l5, dep, rep, exp, rglt, remc;
};
// The client card of the code, its tax area folded into the VAT flag ("I" -> "O",
// "M" -> "N") and its invoicing address in place of its address when it has one (any of
// clt_fac1..5 present, even empty). nullopt when the card does not exist.
std::optional<InvoiceClient> read_invoice_client(const db::Database& mondrel, const QString& code);

// Due date ----------------------------------------------------------------------------------

// "dd/mm/yyyy" of the due date (the one rule of the payment modes, with its half month) of an invoice dated invoiceDate ("dd/mm/yyyy") for a payment
// mode code; the invoice date itself when the code has no row.
QString pose_due_text(const db::Database& mondrel, const QString& paymentMode, const QString& invoiceDate);

// Reads of the run --------------------------------------------------------------------------

// The first row of a query by its column names, read forward once, without what a recordset
// keeps (its keys, its pages, its table's definition): an invoice of the run reads a few single
// rows, and their recordsets cost more than the invoice's commit.
struct FacposeRow {
    bool found = false;
    QStringList columns;
    QVariantList values;
    // Invalid for NULL and when no row was found; DbError ItemNotFound for a column the query
    // does not select.
    QVariant value(const QString& field) const;
    QString text(const QString& field) const;    // "" for NULL
    double number(const QString& field) const;   // 0 for NULL
};
FacposeRow facpose_first_row(const db::Database& d, const QString& sql, const QVariantList& params = {});

// Pricing of a confirmation line -------------------------------------------------------------

// One written row: field names and values in their order.
struct FacRow {
    QStringList names;
    QVariantList values;
    void set(const QString& name, const QVariant& value);
    QVariant get(const QString& name) const;
};

// The reimbursement-tariff vintage: 0 in force, 1 before 27 April 2016, 2 before 15 January 2017.
struct PoseLineInput {
    QString invoiceDate, invoiceNo;
    int lineNo = 0;                     // this line's number
    QString ref, lot, fou;              // of the confirmation line (fou: its supplier)
    double qte = 0;
    QString numSte, datSte, datPer;     // of the first unit
    QString unitSupplier;               // fou_cde of the first unit
    InvoiceClient client;
    int vintage = 0;
    QString companyCode, companyName;
    bool silenceWarnings = false;       // a user allowed the earlier tariffs
};
struct PricingFiles {
    const db::Database* mondrel = nullptr;
    const db::Database* grille = nullptr;  // may be null
    QString dataFolder;                    // "fouach.mdb" is read there when needed
    const db::Database* fouach = nullptr;  // "fouach.mdb" already open (a run), else opened per line
};
// The invoice line of a confirmation line; the messages of a missing article or price are
// added to warnings in their order.
FacRow price_pose_line(const PricingFiles& files, const PoseLineInput& in, QStringList& warnings);

// Amounts of a line from its list price and discount (tariff code "T": prices with VAT).
struct LineAmounts {
    double px = 0, remx = 0, pv = 0, ht = 0, ttc = 0;
};
LineAmounts pose_line_amounts(double listPrice, double discount, double qte, const QString& tariff,
                              double vatRate, bool subjectToVat);

// The run ------------------------------------------------------------------------------------

struct InvoicingRun {
    QString dataFolder;
    // The installation's folder, where the desks record the confirmations they type: one that a
    // live desk other than this one has in entry is left out and named. Empty: none looked for.
    QString programFolder;
    // Offered the records of other workstations that hold confirmations of the run, before it
    // leaves them out.
    data::OfferToEndRecords offerToEnd;
    QString confirmationsPath, productsPath;  // of the zone chosen, or the company's
    QString numberingZone;                    // "" for the company's counter
    QString invoiceDate;                      // "dd/mm/yyyy", a valid date
    int vintage = 0;
    QString companyCode, companyName;
    bool silenceWarnings = false;
    FacposeSelection selection;
    // Told the due date of each invoice as soon as it is computed, before its header is written
    // (the window shows it in its due-date box).
    std::function<void(const QString& dueDate)> dueDate;
    // Tests: called at named steps of each invoice ("header", "lines", "units", "commit"); an
    // exception thrown there stops the run as a failure would.
    std::function<void(const QString& step, const QString& invoiceNo)> checkpoint;
};
struct InvoicingResult {
    QString first, last;   // invoice numbers, "0" when none
    int invoiced = 0;
    bool abandoned = false;  // no counter for the year, or nothing to invoice
};
// Writes the invoices. Messages (information) go to say in their order. A failure of one
// invoice rolls it back and ends the run with its error (thrown); the invoices written before
// it stay, and result tells them.
void generate_invoices(const InvoicingRun& run, const std::function<void(const QString&)>& say,
                       InvoicingResult& result);
// The final message of a run.
QString facpose_final_message(const InvoicingResult& r);

}  // namespace kv::confirmations
