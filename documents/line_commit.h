#pragma once
// The commits of document lines, as plain functions over the databases: text, free text and
// untracked lines, the modification of a stored line, the lines of a tracked article with the
// marks of its units (one line per group of units), the line that takes sold units back, and
// the deletion of a line that gives its units back to stock.
//
// Every commit is one transaction: the line rows of the document database and the unit rows
// of the product database (attached to the document database's connection) are written
// together or not at all. A tracked line is checked whole before anything is written: every
// group must still have its chosen units, and no line number above 998 is ever written.

#include "documents/line_pricing.h"
#include "documents/line_units.h"

#include <QString>
#include <stdexcept>

namespace kv::db {
class Database;
}
namespace kv::data {
struct InstallationPaths;
}

namespace kv::documents {

// The header of the document in the window, as the line commits read it.
struct DocumentHeader {
    QString kind;         // typ_doc
    QString docNo;        // Txtno
    QString docDate;      // Mskfdat "dd/mm/yyyy"
    QString client;       // Txtcde
    QString clientName;   // Txtnom
    QString patient;      // txtpat
    QString depot;        // txtdep: the depot the goods leave for
    QString currency = QStringLiteral("EUR");  // txtsai
    QString companyCode;  // cod_ste
    QString companyName;  // nom_ste
    QString exportFlag = QStringLiteral("N");  // txtexp
    QString clientDiscount = QStringLiteral("0");  // txtremc
    QString plannedDelivery = kEmptyDate;  // mskldat (client orders)
    // The entry of a document on screen: each commit checks, in its transaction, that the
    // document's header is still there (number and client) and refuses the line otherwise
    // (DocumentGone). The programs' own fills that write lines under headers they have just
    // read leave it off.
    bool headerRequired = false;
    // The header row the window opened or created (its rowid): with headerRequired, a line goes
    // only under that very row, never under another header that bears the number now; 0: the
    // header of that number and client.
    qint64 headerRow = 0;
    LineContext context() const;
};

// A line committed under a header that is no longer there (the document removed meanwhile,
// from another desk): refused before anything is written, its text naming the document.
class DocumentGone : public std::runtime_error {
public:
    explicit DocumentGone(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};
// What a refusal ends with: what is not done.
inline const QString kLineNotWritten = QStringLiteral("La ligne n'est pas enregistrée.");
inline const QString kLineNotDeleted = QStringLiteral("La ligne n'est pas supprimée.");
inline const QString kNothingWritten = QStringLiteral("Rien n'est enregistré.");
// The refusal's text: "La facture 000012 n'existe plus : ...", then its ending.
QString document_gone_text(const QString& kind, const QString& docNo, const QString& ending);
// The refusal of a write under a header transferred meanwhile (from another desk), then its
// ending.
QString document_transferred_text(const QString& kind, const QString& docNo, const QString& ending);
// The refusal of a footer or a total whose header row is no longer the one the window opened.
QString document_replaced_text(const QString& kind, const QString& docNo);

inline constexpr int kLastLineNumber = 998;
inline const QString kDocumentFull = QStringLiteral("Document plein.. Saisie terminée");

// "7" -> "007".
QString line_number_text(int number);

// The number of a line added by hand: the highest other than "000" plus 3 ("003" for the
// first). Refused above 998, and after a line copied from a delivery or transfer note
// (except on a transfer note).
struct NewLineNumber {
    bool ok = false;
    int number = 0;
    QString message;
};
NewLineNumber new_line_number(const kv::db::Database& kindDb, const QString& kind, const QString& docNo);

// The checks of the line confirmation: an empty reference, a number already used by another
// line while one is added. Empty when the line may be committed.
QString confirmation_refusal(const kv::db::Database& kindDb, const QString& docNo, const QString& ref,
                             const QString& lineNo, bool adding);

// A new line of a text article: its label and its text, amounts 0.
void add_text_line(const kv::db::Database& kindDb, const DocumentHeader& h, int lineNo, const LineEntry& e);
// A new untracked line (a free text line "TX" included, and a tracked article in a client
// order or a proforma, written with the kind "X"); a client order's line carries its
// quantity still to deliver and its planned delivery date.
void add_untracked_line(const kv::db::Database& kindDb, const DocumentHeader& h, int lineNo, const LineEntry& e);

// The modification of a stored line, by its article kind: a text article changes its label
// and text only; a tracked article keeps its quantity (put back into the entry, amounts
// recomputed) and, on an invoice, delivery or transfer note, its units take the header's
// current client, date and patient and the new unit price, in the same transaction; any other
// line changes the fields the entry carries and keeps the others.
void modify_line(const kv::db::Database& kindDb, const kv::db::Database& mondrel, const UnitScope& scope,
                 const DocumentHeader& h, int lineNo, LineEntry& e);

// The pending client order a document is built from.
struct PendingOrder {
    bool active = false;          // cre_auto set: the units taken are the reserved ones ("A")
    QString orderNo;              // x_cde_no
    QString plannedDate = kEmptyDate;  // x_cde_datl
    // The order line being delivered: "commande.mdb" and the rowid of its line. When given, its
    // delivered and remaining quantities, and on a delivery note the remainder line, are
    // written in the transaction of the delivery line.
    QString orderDatabase;
    qint64 orderLine = -1;
};

// A new line of a tracked article from the groups chosen in `cumul`: the outgoing path for a
// positive quantity (one line per chosen group, its units marked for the document), the
// return path for a negative one (one line per take-back row, the units back in stock in the
// return depot).
struct TrackedLineInput {
    int lineNo = 0;               // Txtlg: the first line's number
    LineEntry entry;              // the priced entry (quantity, prices, VAT code, labels)
    QString returnDepot;          // the return path: the first three characters of the depot list
    PendingOrder order;
    int followingLines = 0;       // lines the caller writes after these (a remainder line)
};
struct TrackedLineResult {
    enum class Outcome { Written, Nothing, Refused };
    Outcome outcome = Outcome::Nothing;
    QString message;              // the refusal, for a message box
    int linesWritten = 0;
    int nextLineNo = 0;           // the number after the last line written
    double placed = 0;            // units placed by the outgoing path (0 otherwise)
    double remaining = 0;         // what the order line still has to deliver (order line given)
    LineEntry entry;              // the entry as the last group left it
};
TrackedLineResult commit_tracked_line(const kv::db::Database& kindDb, const kv::db::Database& tri,
                                      const kv::db::Database& mondrel, const QString& productPath,
                                      const DocumentHeader& h, const TrackedLineInput& in);

// The remainder line of a delivery note built from a client order: "Référence : " and the
// reference, "Reste à livrer : " and the quantity still to deliver. Refused above 998.
void add_remainder_line(const kv::db::Database& kindDb, const DocumentHeader& h, int lineNo, const QString& ref,
                        double remaining);

// Line deletion.
// The question asked before the units go back (empty for the kinds without units), naming the
// depot they go to (`destination`; empty: the main depot, or the transfer note's exit depot).
QString deletion_question(const QString& kind, const QString& transferDepartureDepot, const QString& destination = {});
// The same question for a line, naming the depot its units will go to now (their owner's
// current depot, or the company depot they came from) when they all go to one.
QString deletion_question(const kv::db::Database& kindDb, const kv::db::Database& mondrel, const UnitScope& scope,
                          const DocumentHeader& h, const QString& lineNo, const QString& transferDepartureDepot);
struct LineDeletion {
    // UnitsMoved: the line's units are not all where the line put them, or their owner changed
    // meanwhile: nothing is deleted nor freed, the message says which unit and why.
    enum class Outcome { Deleted, NoLine, CopiedLine, ReturnLine, UnitsMoved };
    Outcome outcome = Outcome::NoLine;
    QString message;
    int unitsReturned = 0;
    int unitsMoved = 0;           // moved back from the zone database to the company's
};
// Whether the line may be deleted: Deleted when it may, NoLine when there is none, CopiedLine
// for a line taken over from an integrated note, ReturnLine for a return of tracked units
// (their units came back into stock; a return is undone by a new sale line of those units).
// The refusals carry their message.
LineDeletion deletion_refusal(const kv::db::Database& kindDb, const kv::db::Database& mondrel, const DocumentHeader& h,
                              const QString& lineNo);
// Deletes the line (after the refusals above); on an invoice, delivery or transfer note the units bound to it (tracked
// articles) go back to stock, state "N", their sale marks emptied, through the one give-back
// (data/give_back.h): to whoever owns them now, in that owner's current depot and file, the
// main stock's back to it; all in one transaction. A line whose units are not all found where
// they now stand is not deleted (UnitsMoved). The scope gives the data folder.
// With h.headerRequired, under a header removed or transferred meanwhile nothing is deleted
// nor freed (DocumentGone).
LineDeletion delete_line(const kv::db::Database& kindDb, const kv::db::Database& mondrel, const UnitScope& scope,
                         const DocumentHeader& h, const QString& lineNo, const QString& transferDepartureDepot);

// The demonstration company: a text line and a tracked line with its units on the latest open
// invoice and delivery note (line_demo.cpp).
void fill_demo_lines(const kv::data::InstallationPaths& paths);

}  // namespace kv::documents
