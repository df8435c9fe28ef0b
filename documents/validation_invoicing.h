#pragma once
// The invoicing of delivery notes and transfer notes, as plain functions over the databases:
// the open notes of a client, and the integration of one note into an invoice (its sub-header
// row, copies of its lines numbered after the invoice's last line, its units sold on the
// invoice, the note closed "T"). One integration is one transaction over the invoice's
// database, the note's database and the product database: a failure leaves neither a partial
// invoice nor a note closed without its lines.

#include "data/entries_in_progress.h"
#include "documents/line_units.h"
#include "platform/db/db.h"

#include <QString>

namespace kv::documents {

// The two kinds of notes an invoice takes over.
enum class NoteKind { Delivery, Transfer };

// "bonliv.mdb" or "bontrs.mdb".
QString note_database_name(NoteKind kind);

// The header rows of the client's notes not transferred ("T"), by number then row kind; the
// columns of the list grid (fac_aa, fac_no, fac_clt, fac_nom, fac_ttc, fac_ht, fac_refc,
// fac_datc, fac_datf). The notes of the numbers left out are not among them.
db::Recordset open_notes(const db::Database& noteDb, const QString& client, const QStringList& leftOut = {});

// The client's open notes that a live desk other than this process holds in entry, each with
// the text that names that desk; programFolder empty: none.
struct HeldNote {
    QString number;
    QString text;  // "Le bon de livraison 000006 est en cours de saisie sur le poste vm (admin)"
    data::EntryInProgress record;  // the desk's record that holds it
};
std::vector<HeldNote> held_notes(const db::Database& noteDb, const QString& client, NoteKind kind,
                                 const QString& programFolder);

struct Integration {
    QString invoiceNo;     // Txtno
    QString invoiceDate;   // Mskfdat "dd/mm/yyyy"
    QString noteNo;        // the note's fac_no
    NoteKind kind = NoteKind::Delivery;
    QString mondrelPath;   // the company database (articles; units without zone)
    QString productPath;   // the product database of the units of the lines
    // The installation's folder, where the records of the documents in entry are: a note in
    // entry at a live desk is refused (checked in the integration's transaction); empty: not looked at.
    QString programFolder;
};
struct IntegrationResult {
    enum class Outcome { Integrated, NoLine, TooManyLines, AlreadyInvoiced, HeldElsewhere };
    Outcome outcome = Outcome::Integrated;
    QString message;       // the refusal's message
    QString subHeader;     // "F01", ...
    int firstLine = 0, lastLine = 0;  // numbers of the copied lines
    int linesCopied = 0;
    int unitsSold = 0;
    double port = 0, exo = 0;  // the delivery note's carriage and exempt amount
};
// Integrates the note into the invoice (the invoice's database is the connection).
IntegrationResult integrate_note(const db::Database& invoiceDb, const db::Database& noteDb,
                                 const Integration& in);

}  // namespace kv::documents

namespace kv::data {
struct InstallationPaths;
}
namespace kv::documents {
// The demonstration company: its latest delivery note with tracked lines invoiced on a new
// invoice of the same client, through the header write and the integration above.
void fill_demo_validation(const data::InstallationPaths& paths);
}  // namespace kv::documents
