#pragma once
// "Gestion des Bons de retour Fournisseurs": supplier return notes of "bonfou.mdb", browsed,
// created, and filled with the supplier's units in stock, which are marked returned; deleting
// a line or a note gives its units back where they were. The constructor is the load.

#include "data/loaded_card.h"
#include "platform/db/db.h"
#include "purchasing/gesbon_store.h"
#include "purchasing/supplier_footer.h"
#include "shell/desk_entry.h"

#include <QWidget>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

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
    // False, the user told "N° inconnu" and shown the last note, when the number names none.
    bool cherche_bon();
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
    void txtnom_LostFocus();
    void txtmon_GotFocus();
    void txtmon_LostFocus();
    bool currencyLookup();
    void bindCurrencies();
    void Cmdmon_Click();
    void DBGrid7_RowActivated(int row);

    // Lines (gesbon_lines.cpp).
    void efface_ligne();
    void openLineEntry();
    void reloadLines();
    void Cmdajoutlig_Click();
    void Cmdinsertlig_Click();
    void txtlg_LostFocus();
    void txtref_LostFocus();
    void Cmdref_Click();
    void cmdValidlig_Click();
    void cmdAnnlig_Click();
    void Cmdsuplig_Click();

    // Unit pickers and line values (gesbon_pickers.cpp).
    bool showUnits(const QString& conditions, const QVariantList& params, const QString& order, const QString& none);
    void takeArticle(const db::Recordset& article, const QString& order, const QString& none);
    void txtbl_LostFocus();
    void cmdbl_Click();
    void Cmdlot_Click();
    void DBGrid5_RowActivated(int row);
    void DBGrid10_RowActivated(int row);
    void DBGrid10_HeaderClicked(int column);
    void cherche_lot();
    void lit_produit();
    void txtqte_LostFocus();
    void txtpx_LostFocus();
    void txtremx_LostFocus();

    // Footer (gesbon_footer.cpp).
    void Cmdquitlig_Click();
    void quitte_lignes();
    void removeNewNote();
    void openFooter();
    void calcule_echeance();
    void Cmdrgt_Click();
    void DBGrid8_RowActivated(int row);
    void Option2_Click();
    void footerBox_GotFocus(QLineEdit* box);
    void footerBox_LostFocus(QLineEdit* box);
    void Cmdvalpied_Click();
    void Cmdvisupied_Click();

    void focusTo(QWidget* w);

    db::Database Db1, Db2;  // bonfou, mondrel
    db::Recordset Rs1, Rs2, Rs3, Rs5, Rs7, Rs8, Rs10;
    QString xdatjour, xjour, txtimm, unitDepot_;
    QString insertLine_;  // the free number accepted for an insertion ("005")
    QString listOrder_ = QStringLiteral("fac_aa, fac_no");
    QString typ_num = QStringLiteral("AJT");  // "AJT" lines appended, "INS" one line inserted
    // The conditions of the unit list on display and their values, without an order: a
    // header click sorts them by a field of the list's own columns.
    QString req_pro;
    QVariantList req_pro_params;
    bool modAjout = false, modEdit = false;
    // The header row the lines are written under: the one created, or the one opened for a
    // change (empty until line entry starts).
    ReturnHeaderRow header_;
    // The header as the window last showed it: a change is written only over that row.
    data::LoadedCard noteCard_;
    // The record of the note this desk types; the question asked before a note is changed,
    // deleted or printed (true, the user told, when another desk types it).
    DeskEntry entry_;
    bool heldElsewhere(const QString& notDone) const;
    bool placeholderInList_ = false;  // a placeholder line added since the lines were read
    int nbre_max_qte = 0;
    double bl_ht = 0, bl_port = 0, bl_exo = 0;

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
    QLineEdit *txtaa = nullptr, *txtexp = nullptr, *Txteur = nullptr, *Txtrglt = nullptr, *txtdep = nullptr,
              *Txtrep = nullptr;
    QLabel* lblmon = nullptr;
    ui::DateEdit* Mskdatf = nullptr;
    QPushButton *Cmdclt = nullptr, *Cmdmon = nullptr, *Cmdvisupied = nullptr;
    QGroupBox* Frment = nullptr;
    QPushButton *cmdvalide = nullptr, *cmdannule = nullptr;
    // Lines.
    QGroupBox* frmlig = nullptr;
    QPushButton *Cmdquitlig = nullptr, *Cmdsuplig = nullptr, *Cmdajoutlig = nullptr, *Cmdinsertlig = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLineEdit *txtlg = nullptr, *txtref = nullptr, *txtli1 = nullptr, *txtli2 = nullptr, *txtqte = nullptr,
              *txtbl = nullptr, *txtlot = nullptr, *txtfref = nullptr;
    QLineEdit *txtpa = nullptr, *txtpx = nullptr, *txtremx = nullptr, *txtpv = nullptr, *Txtht = nullptr,
              *txtttc = nullptr, *Txttva = nullptr, *Txttar = nullptr, *txtnho = nullptr, *txttip = nullptr,
              *txtaig = nullptr;
    QLabel *lbllg = nullptr, *lblste = nullptr, *lbldst = nullptr, *lbldpr = nullptr, *lbltyp = nullptr,
           *Label4 = nullptr, *Label10 = nullptr, *Label11 = nullptr, *Label12 = nullptr, *Lblid1 = nullptr,
           *lblid2 = nullptr, *lblpvt = nullptr;
    QTextEdit* Txtmemo = nullptr;
    QPushButton *Cmdref = nullptr, *cmdbl = nullptr, *Cmdlot = nullptr;
    QGroupBox* Frmmaj = nullptr;
    QPushButton *cmdValidlig = nullptr, *cmdAnnlig = nullptr;
    // Footer.
    SupplierFooter footer_;

    ui::DataGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr, *DBGrid5 = nullptr, *DBGrid7 = nullptr,
                 *DBGrid10 = nullptr;
};

}  // namespace kv::purchasing
