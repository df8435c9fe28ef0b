#pragma once
// The header of a client document without its window: the boxes' values, their defaults per
// kind and company, the loading of a client into them, the client look-ups within the user's
// zone, the header checks with their refusals, the payment terms and due date, and the one
// mapping from the boxes to the header row. The documents window calls these; the demo
// company writes its documents through the same functions.

#include "data/loaded_card.h"
#include "data/numbering.h"
#include "platform/db/db.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <vector>

namespace kv::data {
struct InstallationPaths;
}

namespace kv::documents {

// The demo company's documents of every kind, written through the functions below.
void fill_demo_headers(const data::InstallationPaths& paths);

// The texts of the header and footer boxes, named after the boxes.
struct HeaderValues {
    QString txtno;                       // document number
    QString Mskfdat;                     // document date "dd/mm/yyyy" or "__/__/____"
    QString txtcde, txtnom;              // client code and name
    QString txtnom_fac;                  // printed name
    QString txtl1, txtl2, txtl3, txtl4, txtl5;
    QString Txtrep;                      // representative
    QString Txtfrn, mskcdat;             // client order reference and its date
    QString mskldat;                     // planned delivery date (client orders)
    QString txtchr;                      // surgeon
    QString txttrs;                      // carrier
    QString txtpat, txtbtr;              // patient, note number
    QString Txtnic;                      // intra-community number
    QString txtexp;                      // "N" VAT applies, "O" exempt
    QString txtmemoc;                    // client memo
    QString txtdep;                      // client depot
    QString txtremc;                     // client discount code
    QString txtfam_clt;                  // client family
    QString Txttar;                      // price basis of the line being entered
    QString txtsai;                      // document currency
    double Txteur = 0;                   // conversion value
    // Footer.
    QString Txtrglt;                     // payment mode code
    QString Mskedat;                     // due date
    QString Txtrem, Txtesc, Txtacpt, Txtport, Txtexo;
    bool franco = false;                 // Option2: element 0 "oui"
    // Zone of the client loaded (arrival zone of a transfer note).
    QString x_clt_zone_arrivee;
};

// Document kinds that can be created (the archives cannot).
bool kind_can_be_created(const QString& kind);

// The defaults of a header (init_entete). For a reload of a stored document only the first
// group applies (reload = true). The carrier of a company other than QX and CH is left as the
// previous document left it.
void init_header(HeaderValues& v, const QString& kind, const QString& companyCode, bool reload);

// "I" (European Union) is kept as "O" (outside the country), "M" (Zodero) as "N".
QString document_tax_territory(const QString& clientTerritory);

// ---- Clients ---------------------------------------------------------------------------------

// A client row as read: field -> value, a null field as an invalid QVariant.
using ClientRecord = QVariantMap;

// The zone a user's client look-ups are limited to: the profile's zone when the profile is
// restricted to a zone and works by zone; empty for no limit. It is the zone the document list
// restricts the same user to, so that what the header offers and what the list shows agree.
QString client_zone_limit(const QString& zoneProfile, const QString& zoneRight);

// The client of a code, within the zone when one is given (every field of strclient).
std::optional<ClientRecord> find_client(const db::Database& mondrel, const QString& code,
                                        const QString& zone);

// The name search of the header: "" all clients, "%" alone all clients, "%xyz" the names
// containing "xyz", "xyz" the names that begin with it. In name order.
std::vector<ClientRecord> search_clients(const db::Database& mondrel, const QString& typed,
                                         const QString& zone);

// The billable clients (clt_fac "O") of the zone, in name order.
std::vector<ClientRecord> billable_clients(const db::Database& mondrel, const QString& zone);
// The clients whose own depot is that code, within the zone, in name order.
std::vector<ClientRecord> clients_of_depot(const db::Database& mondrel, const QString& depot,
                                           const QString& zone);

// The entry of a client in the pick lists: code, " # ", name, " # ", town.
QString client_entry(const ClientRecord& c);

// A typed client code through the mask: a whole number gets six digits, other text is kept.
QString pad_client_code(const QString& code);

// The code part of a pick-list entry: the text before the first " # " (whole text without "#").
QString entry_code(const QString& entry);

// The entry of a list that a code positions it on: the first entry whose first n characters
// equal the code, n being the width of the first entry's code (one more for the carrier list,
// whose codes may end with a blank); 0 when none matches or the list is empty.
int position_on_code(const QStringList& entries, const QString& code, bool carrierList = false);

// What the code-box validation found, before anything is loaded.
enum class ClientRefusal {
    None,
    Unknown,      // "ce code client n'existe pas"
    NotBillable,  // "ce code client n'est pas autorisé en facturation"
    SameDepot,    // "dépots identiques !! impossible"
    Deleted,      // "Impossible cette fiche est supprimée"
};
QString client_refusal_text(ClientRefusal r);

// Refusal of a found client for this header: not billable, the departure depot of a depot
// transfer, a soft-deleted card.
ClientRefusal check_client(const ClientRecord& c, const QString& kind,
                           const QString& transferDepot);

// Loads a client into the header. Every box the previous client filled is first set back to
// its default, so that nothing of a first client stays under a second one. kind and
// companyName choose the address block and printed name.
void load_client(HeaderValues& v, const ClientRecord& c, const QString& kind,
                 const QString& companyName, const QString& companyCode);

// ---- Checks --------------------------------------------------------------------------------

enum class CheckOutcome { Accepted, RefusedOnDepot, Abandoned };

struct HeaderCheckResult {
    CheckOutcome outcome = CheckOutcome::Accepted;
    QStringList messages;  // in the order they are shown
};

// The checks made before a number is taken: client, exit depot of a transfer note, depot
// right, date. exitDepot is the code of the exit-depot list (its first three characters).
HeaderCheckResult check_header(const HeaderValues& v, const QString& kind, const QString& exitDepot,
                         const QString& depotRight);

// The amounts of the footer as numbers; the first box that is not a number is named in
// `error` (nothing may be written then).
struct FooterAmounts {
    double rem = 0, esc = 0, acpt = 0, port = 0, exo = 0;
};
std::optional<FooterAmounts> footer_amounts(const HeaderValues& v, QString* error);

// ---- Payment terms --------------------------------------------------------------------------

struct PaymentTerms {
    bool found = false;
    QString label;    // lib_rglt ("" when null)
    QString dueDate;  // "dd/mm/yyyy"
};

// The payment mode of that code and the due date of a document of that date. An unknown code
// gives the document date as due date; a document date that is not a real date gives the
// empty date. The due date is always a real calendar date.
PaymentTerms payment_terms(const db::Database& mondrel, const QString& code,
                           const QString& documentDate);

// The cumulated HT under the lines: the pattern "### ##0.00" (a blank between thousands).
QString format_cumul(double ht);
// The value of that text again ("1 234,50" -> 1234.5).
double cumul_value(const QString& shown);

// ---- Header row ------------------------------------------------------------------------------

struct HeaderWrite {
    QString kind;          // typ_doc
    QString companyCode;   // cod_ste
    QString exitDepot;     // first three characters of the exit-depot list (transfer notes)
    bool footerShown = false;  // the client and names are not rewritten then
    double ht = 0;         // the cumulated HT shown
    FooterAmounts amounts;
    QString headerTable = QStringLiteral("strface");  // strcsge for consignment notes
    QString lineTable = QStringLiteral("strfacl");    // strcsgl
    // The header row the window opened or created (its rowid): a rewrite goes to that very row
    // and is refused (DocumentGone) when the document's header is another one now; 0: any.
    qint64 headerRow = 0;
    // The header as the window showed it (document_header_card): a rewrite over a header that
    // another desk changed since is refused (CardChanged, nothing written). The window takes the
    // card again once the rewrite's transaction is committed.
    data::LoadedCard* loaded = nullptr;
};

// The header card of a document as a desk shows it: the boxes of the header that the rewrite
// writes back (client, names, addresses, dates, references, terms), not the amounts of its
// lines and footer, which the entry itself writes as it goes. From the recordset on the header
// row, or read as stored now.
data::LoadedCard document_header_card(const db::Recordset& row, const QString& kind);
data::LoadedCard document_header_card(const db::Database& kindDb, const QString& kind, const QString& headerTable,
                                      const QString& number, const QString& year);

// Copies the boxes into the header row being added or changed (ecrit_entete): the caller has
// called addNew()/edit() and calls update() afterwards.
void write_header_fields(db::Recordset& row, const HeaderValues& v, const HeaderWrite& w);

// The year of a document date: its last four characters.
QString document_year(const QString& documentDate);

// Adds a new document: the header row "ENT" and the placeholder line "000" (and the text line
// of the article "JAN2017" when that article exists), in one transaction of the kind's
// database. When sourceTransfer is given (the transfer note a depot transfer moves on), that
// note is marked transferred ("T") in the same transaction, refused when it already is.
// A number already present in the database is refused with DbError DuplicateKey and nothing
// is written.
void add_document_header(const db::Database& kindDb, const db::Database& mondrel,
                         const HeaderValues& v, const HeaderWrite& w,
                         const QString& sourceTransfer = QString());

// Removes a document just created when no line was entered in it (only its placeholder "000"
// and the automatic text line "001" are there, no note was invoiced into it), in one
// transaction; the transfer note a depot
// transfer was moving on (sourceTransfer) is open again ("N"). Given the counter the number was
// taken from (attached to kindDb), the number goes back to it in the same transaction when the
// counter still holds it. Nothing changed when the document holds a line.
struct DiscardedDocument {
    bool removed = false;     // false: the document holds a line and stays
    bool numberBack = false;  // the counter gives the number again
};
DiscardedDocument discard_document_without_lines(const db::Database& kindDb, const QString& number,
                                                 const QString& headerTable, const QString& lineTable,
                                                 const QString& sourceTransfer = QString(),
                                                 const data::AttachedCounter* counter = nullptr);
// An invoice whose entry stopped after its first lines, before its footer: its lines stay and
// its header has no total yet (fac_ttc Null).
bool document_without_totals(const db::Database& kindDb, const QString& number, const QString& headerTable);
// Whether a unit of a product file is bound to the document of that number (its sale).
bool units_bound_to(const db::Database& products, const QString& number);
// Such an invoice not completed, in one transaction: removed with its lines, its number given
// back, while the counter still holds it as its last and no unit is bound to it (removed true,
// numberBack true); otherwise kept, its totals those of its lines, as its footer would show
// them before any footer amount is typed (removed false).
DiscardedDocument settle_document_without_totals(const db::Database& kindDb, const QString& number,
                                                 const QString& headerTable, const QString& lineTable,
                                                 bool unitsBound, const data::AttachedCounter* counter);
// Whether a stored document holds no line in that sense (nor a sub-header of an invoiced note).
bool document_without_lines(const db::Database& kindDb, const QString& number, const QString& headerTable,
                            const QString& lineTable);

// The same for a document numbered as it is written: its number is taken from the counter
// inside the transaction (v.txtno is not used), so that a write refused or broken off gives
// the number back. A number a stored document already holds is used up as it always was (the
// counter moves on past it) and nothing else is written: duplicate is then true. A refusal of
// the numbering (NumberingError) leaves the counter as it was.
struct NewHeader {
    QString number;
    bool duplicate = false;
    qint64 row = 0;  // the header row's rowid, never one an earlier header of the table had
};
NewHeader add_numbered_document_header(const db::Database& kindDb, const db::Database& mondrel,
                                       const HeaderValues& v, const HeaderWrite& w, const QString& sourceTransfer,
                                       const data::AttachedCounter& counter);

// Rewrites the header row of a stored document (the boxes as they stand).
void update_document_header(const db::Database& kindDb, const HeaderValues& v,
                            const HeaderWrite& w);

// Whether the kind's database holds a row of that number, whatever its year.
bool document_exists(const db::Database& kindDb, const QString& number,
                     const QString& headerTable = QStringLiteral("strface"));

// The sum of fac_ht of the document's lines other than the placeholder; with withTax, the
// sum of their fac_ttc.
double lines_total(const db::Database& kindDb, const QString& number,
                   const QString& lineTable = QStringLiteral("strfacl"), bool withTax = false);

// ---- Reserved units ----------------------------------------------------------------------------

// A run of consecutive reserved units with the same lot, grouping key and reference.
struct ReservedGroup {
    QString lot, key, ref;
    int count = 0;
};
// The units reserved ("A") for an order or confirmation number, in lot then key order (key: the
// sterilisation number, or the month of expiry when byExpiry), grouped in runs.
std::vector<ReservedGroup> reserved_groups(const db::Database& mondrel, const QString& number,
                                           bool byExpiry);
// The number of units of a reference reserved for that number.
int reserved_count(const db::Database& mondrel, const QString& reference, const QString& number);

}  // namespace kv::documents
