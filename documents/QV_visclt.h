#pragma once
// "Encours Clients" and "Encours Fournisseurs": the open lines of client orders (still to
// deliver) or supplier orders (still to receive), selected by reference, party, order and, for
// suppliers, planned delivery date; sorted, printed as a listing and, for suppliers, exported
// to CSV. One window class; the two sides differ only by their data (followup_rules.h). The
// constructor is the load. Nothing is written to the company's databases.

#include "documents/followup_rules.h"
#include "platform/db/db.h"

#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv::ui {
class DataGrid;
class DateEdit;
}  // namespace kv::ui

namespace kv::documents {

class FollowupWindow : public QWidget {
    Q_OBJECT
public:
    FollowupWindow(const followup::FollowupSide& side, QWidget* parent);
    ~FollowupWindow() override;

    const db::Recordset& selection() const { return Rs4; }
    int pages() const { return nb_page; }

private:
    void build();
    void load();
    void option_Click(int group, int index);
    void picker_Click(int grid, int mode);
    void picker_Activated(int grid, int row);
    void ref_LostFocus(QLineEdit* box, QLineEdit* label);
    void party_LostFocus(QLineEdit* box, QLineEdit* label);
    void mskdatfin_LostFocus();
    void cmdvalide_Click();
    void header_Click(int column);
    void cmdquit_Click();
    void cmdimp_Click();
    void cmdexcel_Click();
    followup::Criteria criteria() const;

    const followup::FollowupSide& side_;
    db::Database Db1, Db2;
    db::Recordset Rs4;
    QString req_loc;
    QVariantList req_params;
    int nb_page = 0;
    QString xaig;

    std::array<std::array<QRadioButton*, 3>, 4> groups_{};
    std::vector<QRadioButton*> Option5;
    QGroupBox *Frame99 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame5 = nullptr, *Frame6 = nullptr,
              *Frame8 = nullptr, *Frame9 = nullptr, *Frame11 = nullptr, *Frame12 = nullptr, *Frame10 = nullptr;
    QLineEdit *txtref = nullptr, *txtlib = nullptr, *txtrefdeb = nullptr, *txtlibdeb = nullptr, *txtreffin = nullptr,
              *txtlibfin = nullptr;
    QLineEdit *txtfou = nullptr, *txtnom = nullptr, *txtfoudeb = nullptr, *txtnomdeb = nullptr, *txtfoufin = nullptr,
              *txtnomfin = nullptr;
    QLineEdit *txtaa = nullptr, *txtcde = nullptr, *txtaadeb = nullptr, *txtcdedeb = nullptr, *txtaafin = nullptr,
              *txtcdefin = nullptr;
    ui::DateEdit *mskdat = nullptr, *mskdatdeb = nullptr, *mskdatfin = nullptr;
    std::array<ui::DataGrid*, 3> pickers_{};
    ui::DataGrid* DBGrid4 = nullptr;
    QLabel* Label17 = nullptr;
    QPushButton *cmdvalide = nullptr, *cmdquit = nullptr, *cmdimp = nullptr, *cmdexcel = nullptr,
                *cmdquitte = nullptr;
};

class QV_visclt : public FollowupWindow {
    Q_OBJECT
public:
    explicit QV_visclt(QWidget* parent = nullptr) : FollowupWindow(followup::client_side(), parent) {}
};

class QV_visfou : public FollowupWindow {
    Q_OBJECT
public:
    explicit QV_visfou(QWidget* parent = nullptr) : FollowupWindow(followup::supplier_side(), parent) {}
};

}  // namespace kv::documents
