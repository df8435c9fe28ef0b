#pragma once
// "Visualisation / Edition des articles": selects articles by many criteria, lists them, and
// hands the selection to the printed lists and to the extraction file. Opened from the article
// card; the constructor is the load. The selection reads "mondrel.mdb" and writes nothing.

#include "platform/db/db.h"

#include <QString>
#include <QWidget>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv::ui {
class DataGrid;
}

namespace kv::master {

class QV_artedt : public QWidget {
    Q_OBJECT
public:
    explicit QV_artedt(QWidget* parent = nullptr);
    ~QV_artedt() override;

    // The last validated selection (all fields of strarticle, in the chosen order) and its
    // summary, as the print and the extraction read them.
    kv::db::Recordset& selection() { return Rs1; }
    const QString& summary() const { return xsel; }

private:
    // Layout and opening (artlist_window.cpp).
    void build();
    QGroupBox* optionFrame(const QString& name, const QString& caption, const QString& group,
                           const QStringList& choices, int checked, QButtonGroup** out);
    void unload();

    // Criteria and selection (artlist_window.cpp).
    void Option1_Click(int index);
    void Option2_Click(int index);
    void Option3_Click(int index);
    void Option7_Click(int index);
    void Option8_Click(int index);
    void Option10_Click(int index);
    void txtfam_LostFocus();
    void txtfou_LostFocus();
    void txttip_LostFocus();
    void txtlpp_LostFocus();
    void showPicker(kv::ui::DataGrid* grid);
    void articlePicker(const QString& target);
    void cmdfam_Click();
    void Cmdfou_Click();
    void Cmdtips_Click();
    void cmdlpp_Click();
    void pickerActivated(kv::ui::DataGrid* grid, int row);
    void cmdvalide_Click();

    // Printed lists (artlist_window_print.cpp) and extraction (artlist_window_extract.cpp).
    void cmdimp_Click();
    void cmdexcel_Click();

    kv::db::Database Db1;                  // "mondrel.mdb"
    kv::db::Recordset Rs1;                 // the last validated selection
    kv::db::Recordset RsGrid1;             // the same query, behind the result grid
    kv::db::Recordset RsPick;              // every article, behind the article picker
    kv::db::Recordset Rs2, Rs3, Rs4, Rs8;  // families, suppliers, TIPS, LPP of the pickers
    QString req_sql;
    QString xsel;
    QString xaig;  // "REF1", "REFD", "REFF": the box the article picker fills

    QLineEdit *txtref = nullptr, *txtrefdeb = nullptr, *txtreffin = nullptr, *txtfam = nullptr,
              *txtfou = nullptr, *txtcom = nullptr, *txttip = nullptr, *txtlpp = nullptr;
    QLabel *Label5 = nullptr, *Label7 = nullptr, *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr;
    QPushButton *Cmdref = nullptr, *cmdrefdeb = nullptr, *cmdreffin = nullptr, *cmdfam = nullptr,
                *Cmdfou = nullptr, *Cmdtips = nullptr, *cmdlpp = nullptr;
    QPushButton *cmdvalide = nullptr, *cmdannule = nullptr, *cmdimp = nullptr, *cmdexcel = nullptr,
                *CmdQuitte = nullptr;
    QGroupBox *Frame2 = nullptr, *Frame3 = nullptr, *Frame5 = nullptr, *Frame11 = nullptr, *Frame13 = nullptr,
              *Frame16 = nullptr, *Frame20 = nullptr, *Frame23 = nullptr, *Frame24 = nullptr;
    QButtonGroup *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr,
                 *Option5 = nullptr, *Option6 = nullptr, *Option7 = nullptr, *Option8 = nullptr,
                 *Option9 = nullptr, *Option10 = nullptr, *Option12 = nullptr, *Option13 = nullptr,
                 *Option14 = nullptr, *Option15 = nullptr, *Option16 = nullptr;
    kv::ui::DataGrid *DBGrid1 = nullptr, *DBGrid1b = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr,
                     *DBGrid4 = nullptr, *DBGrid8 = nullptr;
};

}  // namespace kv::master
