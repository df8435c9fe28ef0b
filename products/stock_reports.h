#pragma once
// The stock and purchasing reports over the tracked units: the inventory of the units still
// held (selection, merge of the product databases into the work copy, printed pages in four
// orders, CSV file), the stock rotation report, the supplier delivery index and the supplier
// purchase statistics. Plain functions, testable without their windows.

#include "platform/db/db.h"
#include "platform/print/printer.h"
#include "products/unit_slices.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kv::data::csv {
class FileWriter;
}

namespace kv::products {

// ---- Shared --------------------------------------------------------------------------

// The units of a run handed one at a time, in the run's order, to the function given: a run
// over every product database holds no more of them than the one it is at.
template <typename Unit>
using UnitWalk = std::function<void(const std::function<void(const Unit&)>&)>;

// The product databases that a run over every zone reads, in this order.
QStringList all_zone_product_files();  // "mondrel.mdb", "produit_KOD.mdb", ... "produit_WYN.mdb"
// The same list, then the database of every other zone of list "Z", in the list's order (a
// zone added to the company is counted too; its file absent, it is named with the others).
QStringList all_zone_product_files(const db::Database& mondrel, const QString& dataFolder);

// Number masks of the printouts: `decimals` digits after the decimal comma, a blank before the
// last three integer digits when `grouped` ("## ##0.00", "### ##0.00"), halves away from zero.
QString mask_number(double value, int decimals, bool grouped);

// The end message of a run that passed over product databases missing from the data folder
// (empty when none was missing).
QString missing_files_note(const QStringList& missing);

// The units of the product file of the connection that `where` selects, copied in slices of
// rowids (copy_units_in_slices) into a table of the connection's own (`temp.kv_units`, made again at each call; its rowids
// follow the file's), with the `fields` given: a long walk over them then holds no lock on the
// file. Returns the copy's name.
QString snapshot_units(const db::Database& db, const QStringList& fields, const QString& where, const QVariantList& params,
                       SliceRead read = SliceRead::Planned);

// ---- Inventory -----------------------------------------------------------------------

enum class InventoryOrder { ByReference = 1, ByDepotReference = 2, DepotRecap = 3, ByDepotReferenceLot = 4 };

struct InventoryCriteria {
    QString reference;            // one reference (wins over the range)
    QString firstRef, lastRef;    // a range, each bound when not empty
    QString depot, depotFamily;
    InventoryOrder order = InventoryOrder::DepotRecap;
};

// The condition (always "the unit is not sold"), its parameters, the order and the summary
// "Sélection : ..." of the criteria.
struct InventorySelection {
    QString where;
    QVariantList params;
    QString orderBy;
    QString summary;
};
InventorySelection build_inventory_selection(const InventoryCriteria& c);
QString inventory_order_by(InventoryOrder order);

// The fields of a unit that the merge copies into the work copy, in their order; the three
// fields of the companies JX, JV and QX only for those.
QStringList inventory_copy_fields(const QString& companyCode);
// The fields that the purchase statistics copy (no invoicing dates).
QStringList statistics_copy_fields(const QString& companyCode);

struct MergeResult {
    int count = 0;
    QStringList missing;  // files of the list absent from the data folder, passed over
};
// Replaces `tripro` of the work database by the selected units of every product database of the
// list, in the list's order: set-based copies over the attached files, each file read in slices
// (copy_units_in_slices) into a table apart, which takes the work table's place in one short
// transaction; a failed run leaves the work table as it was. Rows keep the source's insertion
// order within each source (the readers order the work copy themselves). Shows its progress:
// one count per database copied, one for the work table replaced.
MergeResult merge_product_databases(const db::Database& tri, const QString& dataFolder, const QStringList& files,
                                    const QStringList& fields, const QString& where, const QVariantList& params,
                                    SliceRead read = SliceRead::Planned);

// One unit as the inventory prints it.
struct InventoryUnit {
    QString depot, reference, label, lot, expiry, supplier, state;
    QVariant purchasePrice;  // the unit's own price; null when none
};
// The selected units of a table: their number, and a walk that reads them in the selection's
// order each time it runs. The units of a product file ("strproduit") are copied first (see
// snapshot_units): the walks read the copy.
struct InventoryUnits {
    UnitWalk<InventoryUnit> walk;
    int count = 0;
};
InventoryUnits inventory_units(const db::Database& source, const QString& table, const InventorySelection& s);

// The value of a unit: its own price (real valuation), or the catalogue price of its reference
// from its supplier; 0 when there is none.
using CataloguePrice = std::function<double(const QString& reference, const QString& supplier)>;
double unit_value(const InventoryUnit& u, bool realPrice, const CataloguePrice& catalogue);
// The catalogue price from "fouach.mdb": the first row of the reference and supplier.
CataloguePrice catalogue_prices(const db::Database& fouach);

struct InventoryHead {
    QString companyName, summary;
    QDateTime now;
    bool realPrice = false;
    InventoryOrder order = InventoryOrder::DepotRecap;
    std::function<QString(const QString&)> depotLabel;  // empty when the list has no such code
};
struct InventoryTotals {
    double quantity = 0, value = 0;
    int pages = 0;
};
// Prints the whole inventory (page headers, the lines of the order, the grand totals) on the
// printer's document; the caller ends it. The units valued are counted in a progress window,
// as in the CSV file's writing.
InventoryTotals print_inventory(print::Printer& p, const InventoryUnits& units, const InventoryHead& head,
                                const CataloguePrice& catalogue);

// The empty text in the null lots and expiries of the selected units of a table.
void fill_empty_lots(const db::Database& db, const QString& table, const InventorySelection& s);

// "Inventaire_<yyyymmdd>.csv" in the folder.
QString inventory_csv_path(const QString& userFolder, const QDate& day);
bool write_inventory_csv(const QString& path, const InventoryUnits& units, bool realPrice,
                         const CataloguePrice& catalogue, QString* error);

// ---- Stock rotation ------------------------------------------------------------------

struct RotationUnit {
    QString reference, label, state, depot, received, lastOut;  // dates "dd/mm/yyyy"
    bool depotNull = false, lastOutNull = false, labelNull = false;
};
// Counters of one reference: [class][bucket], bucket 0 = all units, 1..4 = <=30, <=60, <=90, >90.
// Class 0 sold, 1 main depot, 2 outside depots.
struct RotationLine {
    QString reference, label;
    int counts[3][5] = {};
};
struct RotationReport {
    std::vector<RotationLine> lines;
    QStringList skipped;  // units without a readable receipt date: "reference - n° registration"
};
int rotation_class(const RotationUnit& u);
int age_bucket(int days);
// Units in reference order; `today` is the end date of the units still held.
RotationReport build_rotation(const std::vector<RotationUnit>& units, const QDate& today,
                              const std::vector<QString>& registrations = {});
int print_rotation(print::Printer& p, const RotationReport& r, const QString& companyName, const QDateTime& now);

// ---- Delivery index ------------------------------------------------------------------

// The weight typed in a box: the number at its start, "." as decimal mark; 0 when none.
double index_weight_value(const QString& text);
// "yyyymmdd" from "dd/mm/yyyy" taken character by character (characters 7-10, 4-5, 1-2).
QString period_key(const QString& date);
// The messages of the period check, in order ("date obligatoire", ...); empty when accepted.
QStringList period_refusals(const QString& start, const QString& end);

struct IndexWeights {
    double w1to4 = 0.5, w5to7 = 1, w8to19 = 1.5, w20plus = 2;
};
struct IndexUnit {
    QString supplier, order, orderDate, planned, plannedKey, delivered, reference;
    bool supplierNull = false;
};
// The delay in days when the unit is dated (a numeric planned key and two readable dates).
std::optional<int> unit_delay(const IndexUnit& u);
double unit_weight(const IndexUnit& u, const IndexWeights& w);
double delivery_index(double weights, int units);

struct IndexPrintSetup {
    QString companyName, start, end;
    double summaryStep = 400;  // the step between the lines of the summary
    std::function<QString(const QString&)> supplierName;  // "Inconnu" when none
};
// The fields of a unit that the gathering of every product database copies for the index.
QStringList index_copy_fields();
// The period condition of the index over a product file or its copy (delivery keys bound as
// the first and the last day), served by the delivery-key index of every product file.
QString index_period();
// The units of the period (delivery keys "yyyymmdd") of a table, in print order (supplier,
// order date, order, insertion), read each time the walk runs; those of a product file
// ("strproduit") from a copy made at the call (see snapshot_units).
UnitWalk<IndexUnit> index_units(const db::Database& db, const QString& table, const QString& start, const QString& end);
void print_index_summary(print::Printer& p, const UnitWalk<IndexUnit>& units, const IndexWeights& w,
                         const IndexPrintSetup& s);
void print_index_detail(print::Printer& p, const UnitWalk<IndexUnit>& units, const IndexWeights& w,
                        const IndexPrintSetup& s);
// "Extraction_Produits_Livraison_<yyyymmdd>.csv" in the folder.
QString extraction_csv_path(const QString& userFolder, const QDate& day);
bool write_index_extraction(const QString& path, const UnitWalk<IndexUnit>& units, QString* error);
// The extraction filled during the walk that prints the index, so that the units are read
// once: the file appears only at commit, and nothing is left when it is never committed.
class IndexExtraction {
public:
    explicit IndexExtraction(const QString& path);
    ~IndexExtraction();
    void put(const IndexUnit& u);
    // The walk that gives each unit to `each` and puts it in the extraction.
    UnitWalk<IndexUnit> along(const UnitWalk<IndexUnit>& units);
    bool commit(QString* error);

private:
    std::unique_ptr<data::csv::FileWriter> file_;
};
// "yyyy/mm/dd" of a stored "dd/mm/yyyy" through the mask "0000/00/00"; eight "_" for none.
QString extraction_date(const QVariant& stored);

// ---- Purchase statistics -------------------------------------------------------------

// The condition of the units left out as pseudo orders (their parameters none).
QString pseudo_order_exclusion();
// Half to even to the cent (the average purchase price).
double round_half_even_cent(double value);

}  // namespace kv::products
