#pragma once
// The invoicing of placement confirmations: the zone whose databases hold them (for a user
// who works by zone), the confirmations not yet invoiced of a day and/or a client or one
// picked in the grid, the invoice date and, for the users allowed to, the reimbursement-tariff
// vintage; then the run that writes one invoice per confirmation and closes the window. The
// constructor is the load.

#include "confirmations/facpose_rules.h"
#include "confirmations/pose_store.h"
#include "platform/db/db.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv::ui {
class DataGrid;
class DateEdit;
}  // namespace kv::ui

namespace kv::confirmations {

class QV_facpose : public QWidget {
    Q_OBJECT
public:
    explicit QV_facpose(QWidget* parent = nullptr);
    ~QV_facpose() override;

    // Tests: a failure injected at a named step of the run.
    std::function<void(const QString& step, const QString& invoiceNo)> run_checkpoint;

    db::Recordset& selection() { return Rs1; }

private:
    void build();
    void load();
    void liste_zones();
    void cmdzone_ok_Click();
    void liste_a_facturer();
    void DBGrid1_DblClick(int row);
    void filtre_selection();
    void cmdvalide_Click();
    void cmdvalfac_Click();
    void genere_factures();
    void ferme();
    void openFiles(const PoseFiles& f);
    void refuseDate(ui::DateEdit* box);
    FacposeSelection currentSelection() const;
    bool dateBoxAccepted() const;
    bool mayUseOlderTariffs() const;

    db::Database Db1, Db2, Db3, Db5, Db6;
    QString confirmationsPath, productsPath;
    QString numberingZone_;  // the counter of the invoices: the zone chosen, or the company's
    db::Recordset Rs1;
    QString x_fac, x_aa;

    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *frame3 = nullptr, *Frame4 = nullptr, *Frame5 = nullptr,
              *frmfac = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton *cmdzone_ok = nullptr, *cmdvalide = nullptr, *Cmdannule = nullptr, *cmdvalfac = nullptr,
                *cmdannfac = nullptr;
    ui::DateEdit *mskdatcon = nullptr, *Mskdatfac = nullptr;
    QLineEdit *txtcltconf = nullptr, *mskedat = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    QRadioButton* Option1[3] = {nullptr, nullptr, nullptr};
};

}  // namespace kv::confirmations
