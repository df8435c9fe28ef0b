#pragma once
// The reservation window "Gestion des réservations": the list of the reservations of the
// user's zone band, a reservation's card with its header, delivery and pick-up, its
// interventions and its equipment lines, the copy and deletion of a reservation, the
// availability roll-up, the planning export and the supplier loan requests. The work itself is
// done by the plain functions of resa_store.h, planning_export.h and loan_requests.h.
//
// The handlers are split by concern over several files: QV_resa.cpp (load, list, zone band,
// deletion, leaving the card, close guard), QV_resa_header.cpp (display, new card, client
// look-ups, date checks), QV_resa_save.cpp (save and numbering), QV_resa_duplicate.cpp,
// QV_resa_interventions.cpp, QV_resa_materials.cpp, QV_resa_availability.cpp,
// QV_resa_planning.cpp and QV_resa_loans.cpp.

#include "data/loaded_card.h"
#include "platform/db/db.h"

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kv::ui {
class DataGrid;
class DateEdit;
}  // namespace kv::ui

namespace kv::data {
struct NumberRequest;
}

namespace kv::reservation {

struct ResaHeader;

class QV_resa : public QWidget {
    Q_OBJECT
public:
    explicit QV_resa(QWidget* parent = nullptr);
    ~QV_resa() override;

    // List (QV_resa.cpp).
    void charge_liste();        // the list query with the zone band, newest first
    void DBGrid2_HeadClick(int column);
    void DBGrid3_HeadClick(int column);
    void cmdsup_Click();
    void cmdannule_Click();     // leaving the card
    void retour_liste();        // the list view again
    // Header (QV_resa_header.cpp).
    void DBGrid2_DblClick();    // shows the reservation of the list's current row
    void show_reservation();    // shows the reservation xresa_no_ as it is stored
    void show_intervention(const QString& lig);  // the intervention card as stored
    void show_material(const QString& lig);      // the equipment line card as stored
    void cmdajout_Click();
    void charge_clients();
    void txtcde_LostFocus();
    void txtliv_lieu_num_LostFocus();
    // Save (QV_resa_save.cpp).
    void cmdvalide_Click();
    // Copy (QV_resa_duplicate.cpp).
    void cmddup_Click();
    // Interventions (QV_resa_interventions.cpp).
    void Cmdajout_int_Click();
    void DBGrid3_DblClick();
    void Cmdsup_int_Click();
    void cmdannule_int_Click();
    void cmdvalide_int_Click();
    void liste_chirurgiens();
    void liste_materiels_int();
    void material_LostFocus(int slot);
    // Equipment lines (QV_resa_materials.cpp).
    void Cmdajout_mat_Click();
    void DBGrid4_DblClick();
    void Cmdsup_mat_Click();
    void cmdannule_mat_Click();
    void cmdvalide_mat_Click();
    void liste_fournisseurs();
    // Availability roll-up (QV_resa_availability.cpp).
    void maj_dispo();
    // Planning export (QV_resa_planning.cpp).
    void CmdPlanning_Click();
    // Loan requests (QV_resa_loans.cpp).
    void cmdimp_Click();
    void prepare_demandes_frs();
    void lance_impression();
    void imprime_demandes_frs();

    const QString& xresa_no() const { return xresa_no_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void show_card(bool withLines);  // false: the card opened; true: its lines shown
    void load_lines();  // interventions (latest first) and equipment lines of the card
    void follow_code(QComboBox* combo, const QString& code);
    bool client_lookup(const QString& code, db::Recordset* found);
    ResaHeader card_header() const;  // the header fields as the card shows them
    data::NumberRequest counter_request() const;
    // A reservation written under a new number of the counter, under the wait pointer. A
    // refused number is said and gives nothing; a missing counter also leaves the card.
    std::optional<QString> numbered(const std::function<QString(const data::NumberRequest&)>& write);
    void date_LostFocus(ui::DateEdit* box, QWidget* next);
    void hour_LostFocus();
    // The delivery hour as its leave rule takes it: "hh:mm" (minutes "__" read 00), hours 1 to
    // 23; any other hour is emptied (false). An empty hour is kept.
    bool check_hour();
    QString hour_text() const;

    db::Database db1_;  // "mondrel.mdb"
    db::Database db2_;  // "reservation.mdb"
    db::Recordset rs2_, rs3_, rs7_;
    QString req_resa_, req_sql_, req_clt_;
    QVariantList req_params_;
    QString xresa_no_, xresa_lig_, xresa_lig_mat_;
    // The header, intervention and equipment line cards as they were shown.
    data::LoadedCard card_, intervention_card_, material_card_;
    QString duplication_ = QStringLiteral("N");
    int nbre_combo1_ = 0;
    double nbre_combo4_ = 0;
    QStringList print_lines_;  // the equipment lines of the loan requests

    // List view.
    ui::DataGrid* DBGrid2 = nullptr;
    QWidget* listCaption_ = nullptr;
    QGroupBox* Frame2 = nullptr;
    // Card.
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtcde = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit* txtnom = nullptr;
    ui::DateEdit* Mskdate = nullptr;
    QLineEdit* txtnom_emet = nullptr;
    QGroupBox* Frame3 = nullptr;
    ui::DateEdit* mskliv_date = nullptr;
    QLineEdit* mskliv_heure = nullptr;
    QLineEdit* txtliv_lieu_num = nullptr;
    QComboBox* Combo2 = nullptr;
    QLineEdit* txtliv_lieu_nom = nullptr;
    std::array<QLineEdit*, 5> txtliv_lieu_ad{};
    QGroupBox* Frame4 = nullptr;
    ui::DateEdit* mskretour_date = nullptr;
    QLineEdit* txtretour_lieu_nom = nullptr;
    std::array<QLineEdit*, 5> txtretour_lieu_ad{};
    QGroupBox* Frame5 = nullptr;
    ui::DataGrid* DBGrid3 = nullptr;
    QGroupBox* Frame6 = nullptr;
    ui::DateEdit* Mskdate_int = nullptr;
    QComboBox* Combo3 = nullptr;
    std::array<QComboBox*, 5> matCombos{};  // Combo5 to Combo9
    QLineEdit* txtchr_num = nullptr;
    QLineEdit* txtchr_nom = nullptr;
    QGroupBox* Frame8 = nullptr;
    ui::DataGrid* DBGrid4 = nullptr;
    QGroupBox* Frame7 = nullptr;
    QLineEdit* txtmat_ref = nullptr;
    QPlainTextEdit* txtmat_lib = nullptr;
    QComboBox* Combo4 = nullptr;
    QRadioButton* Option1_0 = nullptr;
    QRadioButton* Option1_1 = nullptr;
    QPlainTextEdit* txt_memo = nullptr;
    QPushButton* cmdvalide = nullptr;
    QPushButton* cmdannule = nullptr;
};

}  // namespace kv::reservation
