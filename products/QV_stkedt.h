#pragma once
// "Edition de l'inventaire": the inventory of the tracked units not sold, chosen by reference,
// depot, depot family and commercial zone, printed in four orders with the catalogue or the
// real purchase price, or written to a CSV file. The constructor is the load.

#include "platform/db/db.h"
#include "products/stock_reports.h"

#include <QString>
#include <QWidget>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv::ui {
class DataGrid;
}

namespace kv::products {

class QV_stkedt : public QWidget {
    Q_OBJECT
public:
    explicit QV_stkedt(QWidget* parent = nullptr);
    ~QV_stkedt() override;

private:
    void build();
    void load();
    void unload();

    void Option2_Click(int index);
    void txtzone_LostFocus();
    void referenceSearch(QLineEdit* box, const QString& mode);
    void referenceLeft(QLineEdit* box, const QString& mode);
    void txtnumdep_LostFocus();
    void listPicker(kv::ui::DataGrid* grid, const QString& list);
    void cmdfamd_Click();
    void pickerActivated(kv::ui::DataGrid* grid, int row);
    void Cmdvalide_Click();
    void cmdexcel_Click();

    // Builds the selection: units_ counts it and walks it; false when the run ends there
    // (refused, empty).
    bool selection_produits();
    void print_run();
    InventoryCriteria criteria() const;
    bool realPrice() const;

    kv::db::Database Db1, Db5, Db6;  // "mondrel.mdb", "fouach.mdb", the user's "tri.mdb"
    kv::db::Recordset Rs1, Rs3;
    QString req_sql, xsel, xaig, fic_excel = QStringLiteral("N");
    InventoryUnits units_;
    QStringList missing_;

    QGroupBox *Frame0 = nullptr, *Frame4 = nullptr, *Frame5 = nullptr;
    QLineEdit *txtzone = nullptr, *txtnumdep = nullptr, *txtfamd = nullptr, *txtref = nullptr, *txtdebref = nullptr,
              *txtfinref = nullptr;
    QLabel *lblzone = nullptr, *lblnumdep = nullptr, *lblfamd = nullptr, *Label17 = nullptr;
    QPushButton *cmdzone = nullptr, *cmdnumdep = nullptr, *cmdfamd = nullptr, *Cmdref = nullptr, *cmddebref = nullptr,
                *cmdfinref = nullptr, *Cmdvalide = nullptr, *cmdexcel = nullptr, *Cmdannule = nullptr;
    QButtonGroup *Option2 = nullptr, *Option6 = nullptr, *Option12 = nullptr;
    kv::ui::DataGrid *DBGrid1 = nullptr, *DBGrid3 = nullptr, *DBGrid6 = nullptr, *DBGrid7 = nullptr;
};

}  // namespace kv::products
