#pragma once
// "Sélection des produits": selects tracked units by many criteria in the product database of
// the master or of a commercial zone, and always in the archive; copies them into the user's
// work copy, counts them by depot, reference, lot, sterilisation number and sale state, and
// prints the counts or writes the units to the extraction file. The constructor is the load.

#include "platform/db/db.h"
#include "products/proedt_query.h"

#include <QString>
#include <QWidget>
#include <vector>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv::ui {
class DataGrid;
class DateEdit;
}  // namespace kv::ui

namespace kv::products {

class QV_proedt : public QWidget {
    Q_OBJECT
public:
    explicit QV_proedt(QWidget* parent = nullptr);
    ~QV_proedt() override;

    // The criteria as the boxes hold them (read by the validation).
    ProductCriteria criteria() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void load();
    void unload();

    // Criteria (QV_proedt_criteria.cpp).
    void Combo2_LostFocus();
    void Option2_Click(int index);
    void Option4_Click(int index);
    void Option7_Click(int index);
    void txtnumdep_LostFocus();
    void mskdatper_GotFocus();
    void mskdatper_LostFocus();
    void showPicker(kv::ui::DataGrid* grid);
    void articlePicker(const QString& target);
    void cmdnumdep_Click();
    void DBGrid3_HeaderClick(const QString& field);
    void Cmdtips_Click();
    void cmdlpp_Click();
    void pickerActivated(kv::ui::DataGrid* grid, int row);
    void fillLotDepots();
    void fillZones();

    // Selection and outputs (QV_proedt_outputs.cpp).
    void Cmdvalide_Click();
    void cmdzj_Click();
    void cmdimp_Click();
    void cmdexcel_Click();
    void DBGrid2_RowActivated();

    QString productsPath_;  // the product database of the last validation
    QString archivePath_;
    ProductSelection selection_;
    std::vector<SelectedUnit> correctionRows_;  // units of the product database the correction moves
    bool perDepot_ = true;                // grouping of the last validation

    kv::db::Database Db1;  // "mondrel.mdb"
    kv::db::Database Db2;  // "tri.mdb" of the user
    kv::db::Recordset Rs1, Rs3, Rs6, Rs9, rs11;
    QString req_sql, xaig, xsel;

    QGroupBox *Frame0 = nullptr, *Frame4 = nullptr, *Frame5 = nullptr, *Frame13 = nullptr, *Frame20 = nullptr,
              *Frame22 = nullptr, *Frame25 = nullptr;
    QLineEdit *txtref = nullptr, *txtdebref = nullptr, *txtfinref = nullptr, *txtnumdep = nullptr,
              *txtnumzone = nullptr, *txtdatcre = nullptr, *Txttip = nullptr, *txtlpp = nullptr,
              *txtnumste = nullptr, *mskdatper = nullptr, *txtlotart = nullptr, *txtregpat = nullptr,
              *txtnumvteb = nullptr, *txtnumvtel = nullptr, *txtnumvtef = nullptr, *txtdatf = nullptr,
              *txtnumliv = nullptr, *txtfoucde = nullptr;
    kv::ui::DateEdit *mskdatliv = nullptr, *mskdatdlv = nullptr;
    QLabel *lblnumdep = nullptr, *lblzone = nullptr, *Label23 = nullptr, *Label17 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr;
    QButtonGroup *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr, *Option7 = nullptr,
                 *Option12 = nullptr;
    QPushButton *Cmdref = nullptr, *cmddebref = nullptr, *cmdfinref = nullptr, *cmdnumdep = nullptr,
                *Cmdtips = nullptr, *cmdlpp = nullptr, *Cmdannule = nullptr, *Cmdvalide = nullptr,
                *cmdimp = nullptr, *cmdexcel = nullptr, *cmdquitte = nullptr, *cmdzj = nullptr;
    kv::ui::DataGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr, *DBGrid5 = nullptr,
                     *DBGrid9 = nullptr;
};

}  // namespace kv::products
