#pragma once
// "Suivi des lots des Produits Fabriqués": the current steps of the lot follow-up of the
// manufactured articles, filtered and sorted; the composition of a lot; and, from a double
// click on a row, the status change of a lot (whole or in part) and the change of its
// derogation number.

#include "platform/db/db.h"

#include <QString>
#include <QVariantList>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kv::data {
struct InstallationPaths;
}
namespace kv::ui {
class DataGrid;
class DateEdit;
}  // namespace kv::ui

namespace kv::products {

// Controls: Frame1 "Sélection " with selref, sellot, seldep, selarr, msksel, selderog and the
// hidden selchrono, selqte; the button Cmdvisu (runs the list); the list DBGrid1; the
// composition DBGrid2 (titled by lbldetail) with Cmdsortir; Frame2 (status change: txtdep_dep, Combo1, hidden
// txtdep_arr, txtqte, cmdval_suivi, cmdabd_suivi); Frame3 (derogation: txtdero, cmdval_dero,
// cmdabd_dero).
class QV_suivilot : public QWidget {
    Q_OBJECT
public:
    explicit QV_suivilot(QWidget* parent = nullptr);
    ~QV_suivilot() override;

    // The list run (click of Cmdvisu).
    void visu();
    void charge_statuts_lot();
    void affiche_composition();
    void ouvre_derogation();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void headerSort(int column);
    void rowActivated(int row);
    void valideSuivi();
    void abandonSuivi();
    void valideDero();
    void abandonDero();
    void comboToCode();
    QString rowText(int position) const;
    bool rightRefused();

    db::Database Db1;  // "mondrel.mdb"
    db::Database Db2;  // the user's "tri.mdb"
    db::Recordset Rs2, rs11;
    QString req_lot;
    QVariantList req_params_;
    QString xretour;
    QString x_qte;

    QGroupBox* Frame1 = nullptr;
    QLineEdit* selref = nullptr;
    QLineEdit* sellot = nullptr;
    QLineEdit* seldep = nullptr;
    QLineEdit* selarr = nullptr;
    ui::DateEdit* msksel = nullptr;
    QLineEdit* selderog = nullptr;
    QLineEdit* selchrono = nullptr;
    QLineEdit* selqte = nullptr;
    QPushButton* Cmdvisu = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;
    QWidget* lbldetail = nullptr;  // the title of DBGrid2
    QPushButton* Cmdsortir = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* txtdep_dep = nullptr;
    QComboBox* Combo1 = nullptr;
    QLineEdit* txtdep_arr = nullptr;
    QLineEdit* txtqte = nullptr;
    QPushButton* cmdval_suivi = nullptr;
    QPushButton* cmdabd_suivi = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLineEdit* txtdero = nullptr;
    QPushButton* cmdval_dero = nullptr;
    QPushButton* cmdabd_dero = nullptr;
    bool closing_ = false;
};

// The demo company's lots: the lots of its manufactured articles, entered awaiting release,
// then released in part, put in quarantine or left awaiting release.
void fill_demo_lots(const data::InstallationPaths& paths);

}  // namespace kv::products
