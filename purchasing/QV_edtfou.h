#pragma once
// "Edition des commandes" / "Edition des bons de retours": supplier orders or supplier return
// notes printed for a range of numbers (all suppliers or one), complete or as remainder, in
// copies. Called from the menu (range chosen here) or from an entry window ("EDT": the range
// handed over). The constructor is the load.

#include "platform/db/db.h"
#include "purchasing/edtfou_print.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv::purchasing {

class QV_edtfou : public QWidget {
    Q_OBJECT
public:
    explicit QV_edtfou(QWidget* parent = nullptr);
    ~QV_edtfou() override;

protected:
    // A close asked while the print runs (an Escape that reached the window while its printer
    // dialog was open) waits for the print's end: the window is closed there, never deleted
    // under its own handler.
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void load();
    void txtnumfou_LostFocus();
    void txtfirstfac_LostFocus();
    void txtlastfac_LostFocus();
    void cmdvalide_Click();
    void cmdannule_Click();
    void Cmdok_Click();
    void lance_edition(int copies);
    void resetRange();

    QString kind_, first_, last_;
    bool printing_ = false;
    db::Database Db1, Db2;
    SupplierLetterheads pictures_;  // what the page header and footer draw, null when missing

    QGroupBox* Frame1 = nullptr;
    QRadioButton *Option2_0 = nullptr, *Option2_1 = nullptr;
    QGroupBox* Frame6 = nullptr;
    QLineEdit *txtnumfou = nullptr, *txtfirstfac = nullptr, *txtlastfac = nullptr;
    QLabel* txtnomfou = nullptr;
    QGroupBox* frmmaj = nullptr;
    QPushButton *cmdvalide = nullptr, *cmdannule = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QRadioButton *Option1_0 = nullptr, *Option1_1 = nullptr;
    QGroupBox* Frame9 = nullptr;
    QRadioButton *Option4_0 = nullptr, *Option4_1 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QLineEdit* txtexpfa = nullptr;
    QPushButton* Cmdok = nullptr;
};

}  // namespace kv::purchasing
