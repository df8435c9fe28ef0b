#pragma once
// The tracked units of a document line, as plain functions over the databases: where the
// units are read and written (the product database of the client's zone or the company
// database), the work table `cumul` of the user's "tri.mdb" in which the units of an article
// are gathered group by group (lot, sterilisation value, state, depot), the stock check of a
// new line, the listing of the units sold to the client for a line that takes goods back,
// and the picking of units group by group.
//
// A group's sterilisation value is the sterilisation number `num_ste`; the company whose name
// is "TAMBRIX" uses the expiry date `dat_per` instead, everywhere units are grouped, listed or
// matched.

#include <QString>
#include <QStringList>
#include <vector>

namespace kv::db {
class Database;
}

namespace kv::documents {

inline const QString kEmptyDate = QStringLiteral("__/__/____");
inline const QString kEmptyDateKey = QStringLiteral("________");
inline const QString kMainDepot = QStringLiteral("001");
inline const QString kMainZone = QStringLiteral("000");

// "dd/mm/yyyy" -> "yyyymmdd" (characters 7 to 10, 4 and 5, 1 and 2); the empty mask gives
// "________".
QString date_sort_key(const QString& date);
// Whether the company groups its units by expiry date rather than by sterilisation number.
bool groups_by_expiry(const QString& companyName);
// The state a kind of document gives the units of its lines: "O" invoice, "L" delivery note,
// "N" transfer note; empty for the other kinds (they touch no unit).
QString unit_state_of_kind(const QString& kind);

// Where the units of the document are taken from (the header's option).
enum class DepotOption { ClientAndMain = 0, ClientOnly = 1, MainOnly = 2 };

// A click on the option: the zone whose product database holds the units. Only the choice of
// the main depot and, for a user of every zone with the zone right outside transfer notes,
// the choice of the client's depot change it.
QString zone_after_option(DepotOption option, const QString& zoneProfil, const QString& droitZone,
                          const QString& kind, const QString& zoneArrivee, const QString& zone);

// The product database rule: the units are read and written in the client zone's database
// when the user has the zone right, the zone is not "000" and the client's depot alone is
// chosen; in the company database "mondrel.mdb" otherwise.
struct UnitScope {
    QString dataFolder;                 // chemin_data
    QString droitZone = QStringLiteral("N");
    QString zone = kMainZone;           // x_clt_zone
    DepotOption option = DepotOption::MainOnly;
};
bool uses_zone_database(const UnitScope& scope);
// The path of the product database of the scope. A zone that is not a code of the zone list
// (or whose database is missing) is refused with a French message (std::runtime_error): a
// file name is never built from an unchecked code.
QString product_database_path(const kv::db::Database& mondrel, const UnitScope& scope);

// The depots whose units an invoice, delivery note or transfer note line takes; empty for the
// other kinds (no condition on the depot). `outputDepot` is the transfer note's depot of
// departure (the first three characters of its depot list).
QStringList depot_condition(const QString& kind, DepotOption option, const QString& clientDepot,
                            const QString& outputDepot);

// A look-up of units of one article.
struct UnitLookup {
    QString ref;
    QString state;            // tes_vte
    QStringList depots;       // empty: any depot
    bool byExpiry = false;    // the TAMBRIX rule
    // Units on a document line: num_vte = docNo and fou_sam beginning with the line number.
    QString docNo, lineNo;
    // Units of one lot and sterilisation value only (a transfer note from reserved units).
    bool oneLot = false;
    QString lot, ste;
    // The return path: units sold on another document than this one, grouped by sale document.
    bool bySaleDocument = false;
    QString otherThanDoc;
};

// A group of identical units.
struct UnitGroup {
    QString lot, ste, state, depot;
    QString saleDoc;  // the return path: the document that sold them
    int count = 0;
};

// The units of the look-up in the order depot, lot, sterilisation value, state, grouped by
// runs of equal keys (exact comparison; a missing value counts as empty text).
std::vector<UnitGroup> look_up_groups(const kv::db::Database& product, const UnitLookup& lookup);

// Empties `cumul` (creating it when the user's work database lacks it).
void clear_cumul(const kv::db::Database& tri);
// Writes one `cumul` row per group, the count in sel_tri (`selected`) or in qte_tri, in one
// transaction.
void write_groups(const kv::db::Database& tri, const QString& ref, const std::vector<UnitGroup>& groups,
                  bool selected);

// The company order of the work table: by expiry text for TAMBRIX, by the date order of a
// "dd/mm/yyyy" sterilisation value for the others, then lot and state.
QString cumul_order(bool byExpiry);
// The statement of the groups still available (`qte_tri` not 0) or chosen (`sel_tri` not 0),
// in the company order.
QString cumul_available_sql(bool byExpiry);
QString cumul_selected_sql(bool byExpiry);
// A header click on the available grid: its rows with sel_tri = 0 ordered by the column's
// field (columns 0 depot, 1 document, 2 reference, 3 quantity, 4 sterilisation, 5 lot);
// another index keeps the company order.
QString cumul_sorted_sql(int column, bool byExpiry);
// The rows of the work table in a statement's order.
struct CumulRow {
    QString ref, lot, ste, state, depot, doc;
    int qte = 0, sel = 0;
};
std::vector<CumulRow> read_cumul(const kv::db::Database& tri, const QString& sql);

// The stock check of a new tracked line (wanted quantity above 0).
struct StockCheck {
    enum class Outcome {
        NoUnit,   // the entry is abandoned after the message
        Enough,   // the selection opens
        Lowered,  // confirmation line: the quantity becomes the stock, a proposal may be added
        Refused,  // the quantity stays; the focus goes back to it
    };
    Outcome outcome = Outcome::NoUnit;
    int found = 0;      // nb_pro
    int wantedWhole = 0;  // txtqtel2: the wanted quantity rounded down
    QString message;    // empty for Enough
    QString caption;    // "QUANTITES EN STOCK : n" when units were found
};
struct StockCheckInput {
    UnitLookup lookup;
    double wanted = 0;           // the number at the start of the quantity
    bool fromConfirmation = false;  // num_orig set: lowered instead of refused
    QString outputDepot;         // for the message: first three characters of the depot list
    QString zone;                // x_clt_zone, for the message
};
// Fills `cumul` with the available groups (count in qte_tri) and compares.
StockCheck check_new_tracked_line(const kv::db::Database& tri, const kv::db::Database& product,
                                  const StockCheckInput& in);

// A proposal to order the missing quantity of a confirmation line from the supplier.
void add_order_proposal(const kv::db::Database& tri, const QString& confirmation, const QString& ref,
                        double quantity, const QString& supplier);

// The work table of a line opened for modification: its available units and, as chosen
// groups, the units already on the line (in the state its kind gives them). Returns the line's
// quantity rounded down (the selected quantity); a negative quantity changes nothing and
// returns it. `found` receives the available units when any (left unchanged otherwise).
int fill_for_modified_line(const kv::db::Database& tri, const kv::db::Database& product, const UnitLookup& available,
                           const QString& kind, const QString& clientDepot, const QString& docNo,
                           const QString& lineNo, double quantity, int& found);

// The return path: the units of the article sold ("O") from the client's depot on other
// documents, grouped by sale document, lot, sterilisation value and state (counts in sel_tri).
struct ReturnListing {
    bool enough = false;
    int found = 0;          // nb_pro
    int wantedWhole = 0;    // txtqtel2 (-2.5 gives -3)
    QString message;        // "La quantité facturée : n n'est pas suffisante"
};
ReturnListing list_sold_units(const kv::db::Database& tri, const kv::db::Database& product, const QString& ref,
                              const QString& docNo, const QString& clientDepot, double quantity, bool byExpiry);
// The depots to which goods can return: "num_par # lib_par" in code order.
QStringList return_depot_items(const kv::db::Database& mondrel);

// Picking (double clicks on the grids). Each returns the units moved (0: nothing changed).
// A remaining quantity of 0 or less takes nothing.
// Outgoing: takes up to `remaining` units of the available group.
int take_available(const kv::db::Database& tri, const CumulRow& row, int remaining);
// Outgoing: gives a chosen group back whole.
int give_back_selected(const kv::db::Database& tri, const CumulRow& row);
// Return path: takes up to `remaining` units out of a sold group into a take-back row.
int take_back_sold(const kv::db::Database& tri, const CumulRow& row, int remaining);

// The wanted quantity of the selection, when it is left: the line quantity follows a wanted
// quantity of the same sign that is not below the units already chosen; otherwise the wanted
// quantity takes the line quantity back. Returns the texts of both boxes.
struct WantedQuantity {
    QString line, wanted;
    bool focusBack = false;
};
WantedQuantity leave_wanted_quantity(const QString& line, const QString& wanted, double selected, bool modifying);

}  // namespace kv::documents
