#pragma once
// "Statistiques fournisseurs": the units received from each supplier in a period (main
// database and archive, pseudo orders left out), counted per supplier and reference with their
// average purchase price, drilled down to lots and to the units of one lot, and written to a
// CSV file. The constructor is the load.

#include "platform/db/db.h"
#include "products/stock_reports.h"

#include <QWidget>

class QGroupBox;
class QPushButton;

namespace kv::ui {
class DataGrid;
class DateEdit;
}  // namespace kv::ui

namespace kv::products {

// One summed row of the counts.
struct PurchaseRun {
    QString supplier, reference, label, lot, expiry, state;
    int quantity = 0;
    QVariant average;  // null when a unit of the run has no price
};
// Sums the rows of `tripro` (in the statement's order) in runs of equal keys: supplier and
// trimmed reference, and with `byLot` also lot, expiry and state.
std::vector<PurchaseRun> purchase_runs(const db::Database& tri, const QString& sql, const QVariantList& params,
                                       bool byLot);
// Replaces the rows of `cumul` with the runs, in one transaction.
void write_purchase_runs(const db::Database& tri, const std::vector<PurchaseRun>& runs);
// The window's work file: this desk's own copy of the user's "tri.mdb" (the window keeps
// nothing from one opening to the next, and another sign-in of the same user never refills it).
db::Database open_purchase_work(const QString& userFolder);
// The units delivered from deb to fin ("yyyymmdd", both included), pseudo orders left out,
// copied into `tripro` from the main database and then the archive.
MergeResult copy_purchased_units(const db::Database& tri, const QString& dataFolder, const QString& company,
                                 const QString& deb, const QString& fin);

class QV_stkstat : public QWidget {
    Q_OBJECT
public:
    explicit QV_stkstat(QWidget* parent = nullptr);
    ~QV_stkstat() override;

    QString level() const { return req_aig; }

private:
    void build();
    void load();
    void cmdval_sel_Click();
    void cumul_ref();
    void cumul_lot(int row);
    void detail_lot(int row);
    void DBGrid1_DblClick(int row);
    void cmdretour_Click();
    void cmdexcel_Click();
    void showCumul(const QString& where = QString(), const QVariantList& params = {});

    kv::db::Database Db1, Db2, Db3;  // "mondrel.mdb", this desk's "tri.mdb", "historic.mdb"
    kv::db::Recordset Rs4, rs11;
    QString req_aig, deb, fin, x_fou, x_ref;
    PurchaseRun shownLot_;

    QGroupBox* Frame1 = nullptr;
    kv::ui::DateEdit *Mskdeb = nullptr, *Mskfin = nullptr;
    QPushButton *cmdval_sel = nullptr, *cmdretour = nullptr, *cmdexcel = nullptr;
    kv::ui::DataGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr;
};

}  // namespace kv::products
