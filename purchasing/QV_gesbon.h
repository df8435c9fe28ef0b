#pragma once
// "Gestion des Bons de retour Fournisseurs": supplier return notes of "bonfou.mdb", browsed,
// created, and filled with the supplier's units in stock, which are marked returned; deleting
// a line or a note gives its units back where they were. The constructor is the load.

#include "platform/db/db.h"

#include <QWidget>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv::ui {
class DataGrid;
class DateEdit;
}  // namespace kv::ui

namespace kv::purchasing {

class QV_gesbon : public QWidget {
    Q_OBJECT
public:
    explicit QV_gesbon(QWidget* parent = nullptr);
    ~QV_gesbon() override;

    // Opens the print window of return notes (set by the window registry).
    std::function<void()> open_print;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout (gesbon_layout.cpp).
    void build();
    void connectHandlers();

    // Window, browsing and header (gesbon_window.cpp).
    void load();
    void openList(const QString& order);
    void enableBrowsing();
    void cmdFirst_Click();
    void CmdPrecede_Click();
    void CmdSuivant_Click();
    void cmdLast_Click();
    void Cmdrec_Click();
    void CmdQuitte_Click();
    void affiche_bon();
    void efface_entete();
    void cherche_bon();
    void liste_bons_fou();
    void txtno_LostFocus();
    void Txtclt_LostFocus();
    bool lit_fournisseur();
    void Mskdatf_GotFocus();
    void Mskdatf_LostFocus();
    void DBGrid1_RowActivated(int row);
    void cmdajout_Click();
    void CmdModifier_Click();
    void Cmdclt_Click();
    void DBGrid3_RowActivated(int row);
    void cmdvalide_Click();
    void cmdannule_Click();
    void cmdsup_Click();
    void Cmdedt_Click();
    void showLineOptions();
    void setMode(bool adding, bool changing);

    // Lines (gesbon_lines.cpp).
    void Cmdajoutlig_Click();
    void txtref_LostFocus();
    void DBGrid5_RowActivated(int row);
    void DBGrid10_RowActivated(int row);
    void cmdbl_Click();
    void txtqte_LostFocus();
    void cherche_lot();
    void cmdValidlig_Click();
    void cmdAnnlig_Click();
    void Cmdsuplig_Click();
    void Cmdquitlig_Click();
    void showUnits(const QString& conditions, const QVariantList& params, const QString& order, const QString& none);

    void focusTo(QWidget* w);

    db::Database Db1, Db2;  // bonfou, mondrel
    db::Recordset Rs1, Rs2, Rs3, Rs5, Rs10;
    QString xdatjour, xjour, txtimm, unitDepot_;
    bool modAjout = false, modEdit = false;
    int nbre_max_qte = 0;

    // Options.
    QGroupBox* Frmopt = nullptr;
    QPushButton *cmdFirst = nullptr, *CmdPrecede = nullptr, *CmdSuivant = nullptr, *cmdLast = nullptr;
    QPushButton* CmdModifier = nullptr;
    QPushButton *cmdajout = nullptr, *Cmdrec = nullptr, *Cmdedt = nullptr, *cmdsup = nullptr, *CmdQuitte = nullptr;
    // Header.
    QGroupBox* Frame1 = nullptr;
    QLabel* Lbltypdoc = nullptr;
    QLineEdit *txtno = nullptr, *Txtclt = nullptr, *txtnom = nullptr, *Txtl1 = nullptr, *Txtl2 = nullptr,
              *txtl3 = nullptr, *txtl4 = nullptr, *txtl5 = nullptr, *txtrefc = nullptr, *txtmon = nullptr;
    QLineEdit *txtaa = nullptr, *txtexp = nullptr, *Txteur = nullptr;
    QLabel* lblmon = nullptr;
    ui::DateEdit* Mskdatf = nullptr;
    QPushButton* Cmdclt = nullptr;
    QGroupBox* Frment = nullptr;
    QPushButton *cmdvalide = nullptr, *cmdannule = nullptr;
    // Lines.
    QGroupBox* frmlig = nullptr;
    QPushButton *Cmdquitlig = nullptr, *Cmdsuplig = nullptr, *Cmdajoutlig = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLineEdit *txtref = nullptr, *txtli1 = nullptr, *txtqte = nullptr, *txtbl = nullptr, *txtlot = nullptr;
    QLabel *lblste = nullptr, *Label4 = nullptr;
    QPushButton *cmdbl = nullptr;
    QGroupBox* Frmmaj = nullptr;
    QPushButton *cmdValidlig = nullptr, *cmdAnnlig = nullptr;

    ui::DataGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr, *DBGrid5 = nullptr, *DBGrid10 = nullptr;
};

}  // namespace kv::purchasing
