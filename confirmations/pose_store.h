#pragma once
// The placement confirmations' reads and writes, apart from any screen: where a user's
// confirmations and units lie, the invoice-number field, the header checks and save with the
// yearly number, the line save that consumes the clinic's units, the groups of units of a
// depot, the return of a line's units, the deletion of a confirmation, the supplier-order
// proposals and the units created on the spot for a placed implant.
//
// A confirmation is named by its year `fac_aa` and its number `fac_no`; a placed unit carries
// the number (`nbl_dep`), the line (`imm_sam`), the state "L", the confirmation date
// (`dat_vte`) and the placement mark (`ann_sam`: the year and number of the confirmation).
// A delivery note writes the first four on its units too, with numbers of its own counter
// that run alongside the confirmations': only the mark tells a placement apart, and it holds
// the year, so a placement is found whatever date its confirmation was later given. A line
// and the units it consumes or gives back are written in one transaction over the
// confirmation database and the product database (the latter attached to the former's
// connection).

#include "data/loaded_card.h"
#include "data/unit_moves.h"
#include "platform/db/db.h"
#include "products/stock_entry.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kv::confirmations {

// The seven zones of the cross-zone list, in their order.
const QStringList& pose_list_zones();

// The databases of one scope: the company's ("cdekstr.mdb" and "mondrel.mdb") when zone is
// empty, otherwise the zone's ("cdekstr_<zone>.mdb", "produit_<zone>.mdb"). A zone names a
// file only when it is a code of list "Z" of the form [A-Z0-9]{1,3}; refusal (French) says why
// the scope cannot be opened, and then the paths are empty.
struct PoseFiles {
    QString confirmations, products, zone, refusal;
};
PoseFiles pose_files(const db::Database& mondrel, const QString& dataFolder, const QString& zone);

// What names a confirmations file among the others in the records of the entries in progress:
// the zone of "cdekstr_<zone>.mdb", empty for the main files ("cdekstr.mdb").
QString confirmations_file_zone(const QString& confirmationsPath);

// Adds `numero_fac` (text 6, empty allowed, not required) to the headers of a confirmation
// database that lacks it and writes "000000" into every existing header, in one transaction.
// Returns true when the field was added.
bool ensure_invoice_number_field(const db::Database& confirmations);

// The mark a placement writes on its units (`ann_sam`): the confirmation's year then number.
QString placement_mark(const QString& aa, const QString& no);
// The condition (three parameters: number, line, mark) that finds the units a confirmation
// line placed, and no other.
QString placed_units_condition();

// Marks the units placed before the mark existed: for each line of a confirmation not yet
// invoiced that has no marked unit, its units in state "L" without a mark that carry its
// number and line, the year of its date, its reference, lot and its clinic's depot, and not
// a document's number in num_vte, when there are exactly the line's quantity of them (a count
// that differs is left alone: the units may be a delivery note's).
// One transaction, which also records in the confirmation database (`strmaj`) that the
// pass ran: it runs once per confirmation database, later calls return 0 at once.
// Returns the units marked.
int mark_legacy_placements(const QString& confirmationsPath, const QString& productsPath);

// "000000" format of a code box: a whole number gets six digits, other text stays as typed.
QString six_digits(const QString& text);
// "000" format of a line number (a whole number of at most three digits).
QString three_digits(int number);
// The numeric value of a box as the checks read it: its leading whole number, 0 when none.
int leading_number(const QString& text);
// A confirmation number typed in a search box: six digits once padded, or empty when the text
// is not made of digits only.
QString typed_number(const QString& text);

// The header of a confirmation as the screen holds it.
struct PoseHeader {
    QString aa, no, clt, nom, l1, l2, l3, l4, l5, pat, chr, dem, hre, dep, dat, dos, intervention,
        liv, nclt, lvn, lv1, lv2, lv3, lv4, lv5, hor, text1, text2;
};

// The checks of "Valider", in their order: the first refusal and the box to put the focus on
// ("Txtclt", "txtchr", "Mskint", "Mskdat", "Mskhre"); an empty message when the header passes.
// A surgeon code is a code of the list "H" (isSurgeon, when given, tells), or the "000" of a
// cleared form; the time is "hh:mm" or left blank ("__:__").
struct HeaderCheck {
    QString message, focus;
};
HeaderCheck check_header(const PoseHeader& h, const std::function<bool(const QString&)>& isSurgeon = {});

// The distributor question is asked for a new confirmation of a client that is not a
// distributor (family "001"), except for the company "ZK".
bool asks_distributor(const QString& companyCode, const QString& family, bool adding);

// The refusal of a year without its counter row.
QString missing_pose_counter_text(const QString& year);

// Takes the next number of the year of the confirmation date from the "CDP" counter (of the
// zone when numberingZone is not empty) and writes the header row with it (fac_cpt "N"), in
// one transaction with the counter attached: a header that cannot be written leaves the
// counter as it was. Fills h.no and h.aa. A refused number throws data::NumberingError and
// writes nothing.
void create_header(const db::Database& confirmations, const QString& dataFolder, const QString& numberingZone,
                   PoseHeader& h);
// Rewrites the fields a modification changes (never the year, number, invoiced client, depot
// client code or status) of the header (h.aa, h.no). Returns the rows changed: 0 when the header
// is no longer in this file (its clinic's zone change took it to another zone's file). With the
// header as the window showed it (header_card), a header another desk or run changed since (its
// depot moved with its clinic, a box saved elsewhere) is refused in the same transaction
// (data::CardChanged, nothing written).
int update_header(const db::Database& confirmations, const PoseHeader& h, const data::LoadedCard* loaded = nullptr);
// The header of a confirmation as the window shows it: the current row of a set on strcdee, or
// the row (year, number) as it is stored now.
data::LoadedCard header_card(const db::Recordset& row);
data::LoadedCard header_card(const db::Database& confirmations, const QString& aa, const QString& no);

// Whether the header of the confirmation (year, number) stands in the confirmations database
// (its schema on a connection: "main", or the name it is attached under).
bool header_in_file(const db::Database& connection, const QString& schema, const QString& aa, const QString& no);
// What the header of the confirmation (year, number) is in that file: there or not, and
// invoiced ("T", with its invoice's number) or not.
struct HeaderState {
    bool found = false, invoiced = false;
    QString invoice;
};
HeaderState header_state(const db::Database& connection, const QString& schema, const QString& aa, const QString& no);
// The refusal of a write under a confirmation another desk invoiced meanwhile; `refused` says
// what is not written.
QString invoiced_confirmation_text(const QString& no, const QString& invoice, const QString& refused);
// The refusal of a write under a confirmation that is no longer in the window's file: a zone
// change of its clinic moved it, with its units, while the window had it open. `refused` says
// what is not written ("La ligne n'est pas enregistrée.").
QString moved_confirmation_text(const QString& no, const QString& refused);

// Lines ------------------------------------------------------------------------------------

// The supplier-order reference of a line: abbreviation, two-digit year, "-", number.
QString order_reference(const QString& abbreviation, const QString& date, const QString& number);

// The field of the units that a group's key holds and the line save compares: the expiry
// `dat_per` for the company named TAMBRIX (unless its code is "ZK"), else `dat_ste`.
QString group_key_field(const QString& companyCode, const QString& companyName);

// One line to write. For a text line (ref "TX") only aa, no, lg and li1 count.
struct PoseLine {
    QString aa, no, lg, ref, li1, lot, fou, nfou, rnv, cde;
    int qte = 0;
};

// The group of the clinic's units a line consumes.
struct UnitGroup {
    QString depot, key, document;  // document: company ZK only (the units' nbl_dep)
    QString date;                  // the confirmation date, written into dat_vte
    // The confirmation's client, written into the units placed (clt_dep), and its units by the
    // rule of data::client_units_filter: a line takes none of another client's units. Empty:
    // the depot's units, naming no client.
    QString client;
    data::UnitFilter owned;
};

struct LineSave {
    // Moved: the confirmation's header is no longer in the file (moved_confirmation_text);
    // Invoiced: it was invoiced meanwhile (invoiced_confirmation_text, with its invoice).
    enum class Status { Saved, NoUnit, TooFew, Moved, Invoiced } status = Status::Saved;
    int found = 0;  // available units of the group
    QString invoice;
};
// Writes the line and marks its quantity of units of the group placed, in one transaction:
// all of it or nothing. The quantity of an article line must be a whole number of at least 1
// (db::DbError InvalidArgument otherwise). A line whose header is no longer in the file, or is
// invoiced (checked in that transaction), writes nothing and places no unit.
LineSave save_line(const QString& confirmationsPath, const QString& productsPath, const PoseLine& line,
                   const UnitGroup& group, const QString& companyCode, const QString& companyName);

// The groups of the units of a reference in stock in a depot: runs of consecutive units (by
// reference, lot, sterilisation number) of the same trimmed reference, lot, key, state and,
// for the company ZK, document.
struct DepotGroup {
    QString reference, lot, key, state, label, document;
    int count = 0;
};
// `owned` (empty condition: every unit of the depot) keeps only the client's units.
std::vector<DepotGroup> depot_groups(const db::Database& products, const QString& reference, const QString& depot,
                                     const QString& companyCode, const QString& companyName,
                                     const data::UnitFilter& owned = {});
// Empties `cumul` of the work database and writes the groups, then the row "SAISIE STOCK"
// (except for the company ZK).
void write_depot_groups(const db::Database& work, const std::vector<DepotGroup>& groups, const QString& depot,
                        const QString& companyCode);
// The query the units grid shows `cumul` with.
QString depot_groups_query(const QString& companyCode);

// Return of a line's units -------------------------------------------------------------------

struct LineRelease {
    // Moved: the confirmation's header is no longer in the file (its clinic changed zone since the
    // window opened it): nothing is given back nor deleted.
    // Refused: a unit is no longer where the line put it, or its owner changed meanwhile (message).
    enum class Status { Released, NoUnit, CountDiffers, Moved, Refused } status = Status::Released;
    int found = 0;
    int removed = 0;  // units created on the spot for the confirmation, removed with it
    QString no;       // the confirmation's number, for the message
    QString message;  // Refused: why
};
// Where a deletion works: the confirmation and product databases of the window, and the
// master database that counts the articles' stock.
struct PoseDeletion {
    QString confirmations, products, mondrel;
    // The years a unit created on the spot for the confirmation was entered in (the year of its
    // header and the year of the date on screen).
    QStringList entryYears;
};
// Gives back the units placed by the line (its placement mark, state "L") and deletes the
// line, in one transaction, when their count equals the line's quantity; a text line is
// deleted without looking for units. The units the automatic stock entry created for this
// confirmation (delivery "CDP " + number) do not go back to stock: they are removed, and the
// article's stock count with them. The units given back go through the one give-back
// (data/give_back.h): to the clinic the placement named, in its current depot and file, never a
// depot it left. The header is read in the transaction that deletes the line. Nothing changes
// otherwise.
LineRelease release_line(const PoseDeletion& where, const QString& aa, const QString& no, const QString& lg);
// The message of a refused return.
QString release_refusal(const LineRelease& r);
// Removes the units the automatic stock entry created for a line that was then abandoned:
// those of the numbers given, of that reference and of the confirmation's delivery, still in
// stock (never placed), and the article's stock count with them, in one transaction. Returns
// how many went.
int remove_created_units(const PoseDeletion& where, const QString& no, const QString& ref, const QStringList& numbers);

// Deletes a confirmation: returns every line's units; when no line was refused, deletes its
// header and its placeholder rows. Returns the refusals shown, one per refused line.
QStringList delete_confirmation(const PoseDeletion& where, const QString& aa, const QString& no);

// Supplier-order proposals ------------------------------------------------------------------

struct ProposalLine {
    QString no, ref, fou;
    int qte = 0;
};
// Empties `cumul` and `cdefrs` of the work database, then proposes each line whose quantity
// the main depot ("001", in stock) does not cover, and the covered ones too when
// proposeCovered is set. Returns the rows written.
int propose_orders(const db::Database& products, const db::Database& work, const std::vector<ProposalLine>& lines,
                   bool proposeCovered);

// Units created for a placed implant ---------------------------------------------------------

struct PlacedStock {
    QString reference, depot, number, date;  // the line's reference; the confirmation's depot, number, date
    QString lot, expiry, quantity, order;     // the frame's boxes ("mm/yyyy" expiry)
    double purchasePrice = 0;
};
// "date péremption incorrecte" unless the expiry is "mm/yyyy" with a month from 01 to 12;
// a one-digit month gets its leading zero first. Returns the checked text, or empty.
QString checked_expiry(const QString& text);
// Creates the frame's quantity of units (exactly that whole number) in the clinic's depot, in
// stock, through the stock entry of the units (one transaction, registration numbers of the
// confirmation date's month unique across the company), with the confirmation as their
// delivery ("CDP " + number).
products::EntryResult entree_stock_auto(const db::Database& mondrel, const products::EntryContext& context,
                                        const PlacedStock& stock);

// Cross-zone list --------------------------------------------------------------------------

struct CrossZoneCopy {
    int copied = 0;
    QString failedZone;  // the zone at which the rebuild stopped; empty when every zone was read
    int errorNumber = 0;
    QString error;
    QStringList missing;  // zones of list "Z" beyond the fixed list without a confirmation database
    // "Base absente : cdekstr_ZOT.mdb (zone ZOT)." for the end of the listing; empty when none.
    QString missingNote() const;
};
// Rebuilds the list database's headers: the headers of each zone of the list, in order,
// stopping at the first zone that cannot be read; then those of every other zone of list "Z"
// whose confirmation database exists, in the list's order; then those of the main files
// ("cdekstr.mdb"), whose rows carry the zone "000". The rows are gathered apart and replace
// the list's in one transaction (on a stop, the rows of the zones before it do): a desk
// reading the list meanwhile sees the old list or the new one whole.
CrossZoneCopy rebuild_cross_zone_list(const db::Database& list, const QString& dataFolder);

// The list's fields by grid column, and the field a header click sorts on.
const QStringList& cross_zone_columns();
QString cross_zone_sort_field(int column);

}  // namespace kv::confirmations
