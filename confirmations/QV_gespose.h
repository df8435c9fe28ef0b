#pragma once
// "Les Confirmations de Pose": placement confirmations browsed, found, created and changed one
// at a time (header, lines), numbered from the yearly counter, their lines consuming the
// consigned units of the clinic's depot (or units created there on the spot), deleted with
// their units given back, and replenished by an automatic transfer note and supplier orders.
// The constructor is the load.
//
// The consultation window of the cross-zone list (QV_affiposesuite) has the same controls and
// handlers in consultation only: it opens one picked confirmation of its zone, and nothing of
// the entry (header, lines, deletion, replenishment) runs in it, whatever the shared entry
// flags of the global context say.

#include "confirmations/pose_store.h"
#include "platform/db/db.h"
#include "shell/desk_entry.h"

#include <QWidget>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv::ui {
class DataGrid;
class DateEdit;
class MonthEdit;
}  // namespace kv::ui

namespace kv::confirmations {

class QV_gespose : public QWidget {
    Q_OBJECT
public:
    explicit QV_gespose(QWidget* parent = nullptr);
    ~QV_gespose() override;

    // Windows this one opens, by name through the registry (set by the application).
    std::function<void()> open_transfer_note;     // QV_facges, with the hand-off of a transfer note
    std::function<void()> open_supplier_orders;   // QV_gesfoucde, with cre_auto set
    std::function<void()> open_print;             // the confirmation print

    // The confirmations the window browses, and the files it works on.
    db::Recordset& confirmations() { return Rs1; }
    const PoseFiles& files() const { return files_; }

protected:
    enum class Kind { Entry, Consultation };
    QV_gespose(Kind kind, QWidget* parent);

    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout (gespose_layout.cpp).
    void build();
    QWidget* buildHeader();
    QWidget* buildAddresses(QWidget* frame);
    QWidget* buildLine();
    QWidget* buildStock();
    QWidget* buildBars();
    void connectHandlers();
    void bindBoxes();

    // Databases, opening, navigation, modes, client block (gespose_window.cpp).
    void load();
    bool openDatabases(const QString& zone);
    // A user who works across the zones enters a confirmation in the zone of its clinic.
    bool crossZoneEntry() const;
    // The zone whose files the window opens on (empty: the main files): the user's zone when
    // he works by zone.
    QString homeZone() const;
    // Whether the client of the row can have its confirmation entered in the window's files.
    // A new confirmation, nothing of it written yet, follows the clinic's zone: its units stand
    // in that zone's file. A user who does not work across the zones is told so once.
    bool clientZoneAccepted(const db::Recordset& client);
    // Back to the files the window opened on, once an entry that followed a clinic's zone is
    // abandoned.
    void backToHomeFiles();
    void restrictToZone(QString& sql, QVariantList& params) const;
    void openAll(const QString& order = QString());
    void cmdFirst_Click();
    void CmdPrecede_Click();
    void CmdSuivant_Click();
    void cmdLast_Click();
    void Cmdrec_Click();
    void cmdajout_Click();
    void CmdModifier_Click();
    void CmdQuitte_Click();
    void cmdaclt_Click();
    void Cmdlclt_Click();
    void copyFlags();
    bool consultation() const { return !modAjout && !modEdit; }
    bool entryWindow() const { return kind_ == Kind::Entry; }
    void setFlags(bool adding, bool changing);
    void focusTo(QWidget* w);
    void hideLists();

    // Display and search (gespose_search.cpp).
    void affiche_confirmation();
    void efface_saisie();
    void cherche_confirmation();
    bool findConfirmation(const QString& year, const QString& number);
    void txtno_GotFocus();
    void txtno_LostFocus();
    void DBGrid1_DblClick(int row);
    void DBGrid1_HeadClick(int column);
    void filtre_client();
    void filtre_patient();
    void showFilter(const QString& condition, const QVariantList& params, const QString& none);

    // Header entry: dates, clients, distributors (gespose_header.cpp).
    void Mskdat_GotFocus();
    void Mskhre_GotFocus();
    void Mskdat_LostFocus();
    void Mskint_LostFocus();
    void mskliv_LostFocus();
    void txtnom_LostFocus();
    void Cmdclt_Click();
    void DBGrid3_HeadClick(int column);
    void DBGrid3_DblClick(int row);
    void Txtclt_LostFocus();
    void txtpat_LostFocus();
    void charge_client();
    void liste_distributeurs();
    void DBGrid3d_HeadClick(int column);
    void DBGrid3d_DblClick(int row);
    void openClients(QString sql, QVariantList params, const QString& order);
    QString hourText() const;

    // Surgeon (gespose_surgeon.cpp).
    void txtchr_GotFocus();
    void txtchr_LostFocus();
    void cmdchr_Click();
    void DBGrid6_HeadClick(int column);
    void DBGrid6_DblClick(int row);
    void showSurgeonName();

    // Header save and numbering (gespose_save.cpp).
    void cmdvalide_Click();
    void cmdannule_Click();
    PoseHeader headerFromBoxes() const;
    void toLineEntry();
    // After a refused change: the entry ends and the confirmation is shown as it is stored.
    void showStoredAgain();

    // Replenishment at the end of line entry (gespose_replenish.cpp).
    void Cmdquitlig_Click();
    void termine_confirmation();
    void lance_bon_transfert();
    void propose_cde_fou();
    void cmdsuite_bt_Click();
    void backToBrowsing();

    // Deletion (gespose_delete.cpp).
    void cmdsup_Click();
    void Cmdsuplig_Click();
    PoseDeletion deletion() const;
    // The record of the confirmation this desk types (a new one once its header is written, a
    // stored one opened for change): false, the user told why, when it cannot be written.
    bool recordEntry(const QString& no);
    void endEntry();
    DeskEntry entry_;
    // The other live desk that has this confirmation of the window's file in entry, told to the
    // user with what is not done; false when none has.
    bool heldElsewhere(const QString& no, const QString& notDone);

    // Line entry, article and supplier lookups (gespose_lines.cpp).
    void Cmdajoutlig_Click();
    void Cmdinsertlig_Click();
    void txtlg_LostFocus();
    void txtref_LostFocus();
    void Cmdref_Click();
    void cmdli1_Click();
    void txtli1_LostFocus();
    void DBGrid5_DblClick(int row);
    void charge_article();
    bool saleRefused();
    void Option1_Click();
    void Option2_Click();
    void txtqte_LostFocus();
    void cmdValidlig_Click();
    void cmdAnnlig_Click();
    void efface_ligne();
    void startLine(bool inserting);
    void openLines(const QString& lg = QString());
    void writePlaceholder();
    // Back to the line options; units the stock entry created for a line that was not saved
    // go with it.
    void backToLineOptions();
    void drop_created_units();
    void Cmdfou_Click();
    void DBGrid7_DblClick(int row);
    void txtfou_LostFocus();
    void txtnfou_LostFocus();
    void Cmdedt_Click();

    // Units of the line: groups of the depot and the line save (gespose_units.cpp).
    void cumule_depot();
    // The confirmation's client (the clinic whose depot it consumes), its current depot (its
    // card's; the confirmation's when the card is not found) and its units there.
    QString lineClient() const;
    QString lineDepot() const;
    data::UnitFilter lineUnits() const;
    void DBGrid11_DblClick(int row);
    void enregistre_ligne();

    // Automatic stock entry (gespose_stock.cpp).
    void openStockEntry();
    void txtdperstk_LostFocus();
    void stk_pa_LostFocus();
    void cmdval_stk_Click();
    void cmdabd_profil_Click();

    const Kind kind_;
    PoseFiles files_;
    // The header as the window last showed it: a change is written only over that row.
    data::LoadedCard headerCard_;
    QString windowZone_;  // the zone whose files the window works in; empty: the main files
    // Databases: the confirmations (Db1), the master data (Db2), the user's work database
    // (Db3), the units (Db5).
    db::Database Db1, Db2, Db3, Db5;
    db::Recordset Rs1, Rs2, Rs3, Rs5, Rs6, Rs7, Rs11, RsList;
    QString req_sql, req_sql1;
    QVariantList req_params1;
    QString xdatjour, xtime, x_cpt = QStringLiteral("N");
    QString ancref;
    bool modAjout = false, modEdit = false;
    bool loaded_ = false;
    bool inserting_ = false;
    // The units the automatic stock entry created for the line being entered (their numbers).
    QStringList createdUnits_;

    // Header.
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QWidget* addressInvoiced_ = nullptr;  // the invoiced client's address lines, under Frame4
    QLabel *Lbltypdoc = nullptr, *Lbldep = nullptr, *lblchr = nullptr;
    QLineEdit *txtno = nullptr, *txtaa = nullptr, *txtdep = nullptr, *txtdos = nullptr, *txtdem = nullptr,
              *txtchr = nullptr, *txtpat = nullptr, *txthor = nullptr, *txttext1 = nullptr, *txttext2 = nullptr,
              *Txtclt = nullptr, *txtnom_aff = nullptr, *txtnom = nullptr, *Txtl1 = nullptr, *Txtl2 = nullptr,
              *txtl3 = nullptr, *txtl4 = nullptr, *txtl5 = nullptr, *txtnclt = nullptr, *txtlivn = nullptr,
              *txtfam = nullptr, *Txtliv1 = nullptr, *Txtliv2 = nullptr, *Txtliv3 = nullptr, *Txtliv4 = nullptr,
              *Txtliv5 = nullptr, *Mskhre = nullptr;
    ui::DateEdit *Mskdat = nullptr, *Mskint = nullptr, *mskliv = nullptr;
    QPushButton *cmdchr = nullptr, *Cmdclt = nullptr, *cmdaclt = nullptr, *Cmdlclt = nullptr;

    // Grids.
    ui::DataGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr, *DBGrid3d = nullptr,
                 *DBGrid5 = nullptr, *DBGrid6 = nullptr, *DBGrid7 = nullptr, *DBGrid11 = nullptr;

    // Line frame.
    QGroupBox *Frame2 = nullptr, *Frame3 = nullptr;
    QLabel *lbllg = nullptr, *Label9 = nullptr, *Label13 = nullptr;
    QLineEdit *txtlg = nullptr, *txtref = nullptr, *txtli1 = nullptr, *txtlot = nullptr, *txtqte = nullptr,
              *txtfou = nullptr, *txtnfou = nullptr, *txtrnv = nullptr, *txtabr = nullptr, *txtqte_max = nullptr,
              *txtste = nullptr, *txtdoc = nullptr;
    QPushButton *Cmdref = nullptr, *cmdli1 = nullptr, *Cmdfou = nullptr;
    QRadioButton *Option1_0 = nullptr, *Option1_1 = nullptr, *Option2_0 = nullptr, *Option2_1 = nullptr;

    // Stock entry frame.
    QGroupBox* Frame5 = nullptr;
    QLineEdit *stk_lot = nullptr, *stk_qte = nullptr, *stk_cde = nullptr, *stk_pa = nullptr;
    ui::MonthEdit* txtdperstk = nullptr;
    QPushButton *cmdval_stk = nullptr, *cmdabd_profil = nullptr;

    // Bars.
    QGroupBox *Frmopt = nullptr, *Frment = nullptr, *frmlig = nullptr, *Frmmaj = nullptr;
    QPushButton *cmdajout = nullptr, *CmdModifier = nullptr, *cmdsup = nullptr, *Cmdedt = nullptr,
                *Cmdrec = nullptr, *CmdQuitte = nullptr, *cmdFirst = nullptr, *CmdPrecede = nullptr,
                *CmdSuivant = nullptr, *cmdLast = nullptr;
    QPushButton *cmdvalide = nullptr, *cmdannule = nullptr;
    QPushButton *Cmdinsertlig = nullptr, *Cmdajoutlig = nullptr, *Cmdsuplig = nullptr, *Cmdquitlig = nullptr;
    QPushButton *cmdValidlig = nullptr, *cmdAnnlig = nullptr;
    QPushButton* cmdsuite_bt = nullptr;
};

}  // namespace kv::confirmations
