#pragma once
// The equipment reception window "Gestion des réservations": the reservations of the user's
// zone band, a reservation's card, and per intervention the loan confirmations and reception
// checks of its materials, entered in the work table `strtri` of the user's
// "resa/tri_resa.mdb" and written back into the intervention; the marked rows print the
// loan-confirmation and reception-check letters.

#include "platform/db/db.h"
#include "reservation/loan_requests.h"

#include <QWidget>
#include <array>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kv::ui {
class DataGrid;
class DateEdit;
}  // namespace kv::ui

namespace kv::reservation {

class QV_resa_mat : public QWidget {
    Q_OBJECT
public:
    explicit QV_resa_mat(QWidget* parent = nullptr);
    ~QV_resa_mat() override;

    void charge_liste();
    void DBGrid2_HeadClick(int column);
    void DBGrid3_HeadClick(int column);
    void DBGrid2_DblClick();   // shows the reservation's card
    void DBGrid3_DblClick();   // opens the entry of an intervention
    void cmdannule_Click();
    void cmdvalide_Click();
    void imp_accuse();
    void imp_verif();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void show_reservation();
    // One letter of the equipment of the intervention on view, on the chosen printer.
    void print_material_letter(LetterKind kind);

    db::Database db2_;   // "reservation.mdb"
    db::Database work_;  // this desk's copy of the user's "resa/tri_resa.mdb"
    db::Recordset rs2_, rs3_, rs7_, rstri_;
    QString req_resa_;
    QVariantList req_params_;
    QString xresa_no_, xresa_lig_, cur_mat_;

    ui::DataGrid* DBGrid2 = nullptr;
    QWidget* listCaption_ = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtcde = nullptr;
    QLineEdit* txtnom = nullptr;
    ui::DateEdit* Mskdate = nullptr;
    QLineEdit* txtnom_emet = nullptr;
    ui::DateEdit* mskliv_date = nullptr;
    QLineEdit* mskliv_heure = nullptr;
    QLineEdit* txtliv_lieu_num = nullptr;
    QLineEdit* txtliv_lieu_nom = nullptr;
    std::array<QLineEdit*, 5> txtliv_lieu_ad{};
    QGroupBox* Frame4 = nullptr;
    ui::DateEdit* mskretour_date = nullptr;
    QLineEdit* txtretour_lieu_nom = nullptr;
    std::array<QLineEdit*, 5> txtretour_lieu_ad{};
    ui::DataGrid* DBGrid3 = nullptr;
    ui::DataGrid* DBGrid4 = nullptr;
    QGroupBox* Frame2 = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton* cmdannule = nullptr;
    QPushButton* cmdvalide = nullptr;
};

}  // namespace kv::reservation
