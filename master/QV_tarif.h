#pragma once
// "Gestion des grilles de tarification": the client price grids. The operator finds a client
// by the beginning of its name, opens its grid, adds entries for a whole family, a range of
// references or one reference with a discount rate or a specific price, deletes entries and
// prints the grid (tarif_print.cpp). The rows are those of tarif_grid.h.

#include "master/tarif_grid.h"
#include "platform/db/db.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kv::ui {
class DataGrid;
}

namespace kv::master {

class QV_tarif : public QWidget {
    Q_OBJECT
public:
    explicit QV_tarif(QWidget* parent = nullptr);
    ~QV_tarif() override;

private:
    void build_ui();
    void list_clients(const QString& sortField = QStringLiteral("clt_nom"));
    void open_client();
    void show_client_rows(const QString& sortField = QString());
    void show_matching(const tarif::GridKey& key);
    void fill_references(const QString& family);
    void cmdajout_l_Click();
    void Combo1_LostFocus();
    void Combo2_LostFocus();
    void selref_LostFocus();
    void cmdvalide_l_Click();
    void back_to_grid();
    void Cmdsupprime_l_Click();
    void cmdimp_Click();
    void print_grid();

    db::Database Db1, Db2;  // "mondrel.mdb", "grille.mdb"
    QString x_nom;
    QString client_sql_;     // the client list's filter in force
    QVariantList client_params_;

    QLineEdit* selnom = nullptr;
    ui::DataGrid *DBGrid1 = nullptr, *DBGrid3 = nullptr;
    QWidget* clientPage_ = nullptr;
    QGroupBox *Frame2 = nullptr, *Frame3 = nullptr, *Frame5 = nullptr, *Frame4 = nullptr;
    QLineEdit *txtclt = nullptr, *txtfam = nullptr, *txtref = nullptr, *txtmont = nullptr, *txttaux = nullptr,
              *selref = nullptr, *selreffin = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr;
    QPushButton *cmdajout_l = nullptr, *Cmdsupprime_l = nullptr, *cmdvalide_l = nullptr, *cmdannul_l = nullptr,
                *cmdimp = nullptr, *cmdsortir = nullptr;
};

}  // namespace kv::master
