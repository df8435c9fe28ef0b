#pragma once
// "Le Suivi des expéditions": the shipping records of the transfer and delivery notes listed
// by state and criteria; a note taken in charge (dated, then handed to the standard edition
// for its reprint); and the control of the notes of one day against their shipping records,
// per commercial-zone number band.

#include "platform/db/db.h"

#include <QString>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace kv::data {
struct InstallationPaths;
}
namespace kv::ui {
class DataGrid;
class DateEdit;
}  // namespace kv::ui

namespace kv::documents {

// Controls of the list frame Frame00: selcode, selnom, Mskdat_charg, Mskdat_exp, the state
// options Option1_0, Option1_1, Option1_3, Option1_4, the picture Picture1, the grids DBGrid1
// ("SUIVI DES EXPEDITIONS") and DBGrid2 ("PRIS EN CHARGE POUR EXPEDITION"), Cmdcontrole.
// Controls of the control frame Frame1: Mskdate, Combo1 (zone), Option2_0 .. Option2_2,
// DBGrid3, cmdsortir. A grid's caption is its window title, shown in the label above it.
class QV_expedition : public QWidget {
    Q_OBJECT
public:
    explicit QV_expedition(QWidget* parent = nullptr);
    ~QV_expedition() override;

    // The list of the criteria and state (re-run by every criterion).
    void charge_liste_expedition();
    // The shipping control: opening it, its zone list, its rebuild and its listing.
    void ouvre_controle();
    void charge_zones_controle();
    void prepare_controle();
    void affiche_controle();
    void sortir_controle();

private:
    void build();
    void buildControl(QWidget* page);
    void bindList(ui::DataGrid* grid);
    void prendre_en_charge();
    void selectState(int element);
    int selectedState() const;

    db::Database Db1;  // "expedition.mdb"
    db::Recordset Rs1;
    QString req_sql;
    db::Database Db3;  // the user's "tri.mdb"
    db::Recordset Rs4;
    bool listing_ = false;

    QStackedWidget* frames_ = nullptr;
    QWidget* Frame00 = nullptr;
    QLineEdit* selcode = nullptr;
    QLineEdit* selnom = nullptr;
    ui::DateEdit* Mskdat_charg = nullptr;
    ui::DateEdit* Mskdat_exp = nullptr;
    QButtonGroup* Option1 = nullptr;
    QPushButton* Picture1 = nullptr;
    QStackedWidget* grids_ = nullptr;
    QWidget* page1_ = nullptr;
    QWidget* page2_ = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;
    QPushButton* Cmdcontrole = nullptr;

    QGroupBox* Frame1 = nullptr;
    ui::DateEdit* Mskdate = nullptr;
    QComboBox* Combo1 = nullptr;
    QButtonGroup* Option2 = nullptr;
    QLabel* caption3_ = nullptr;
    ui::DataGrid* DBGrid3 = nullptr;
    QPushButton* cmdsortir = nullptr;
};

// The demo company's shipping records, one per transfer and delivery note of the demo: waiting,
// taken in charge the day after the note's date, or not sent to shipping, in turn.
void fill_demo_shipping(const data::InstallationPaths& paths);

}  // namespace kv::documents
