#pragma once
// "Gestion des Commandes Fournisseurs": supplier orders browsed, created and changed, one at a
// time (header, lines, footer), numbered from the yearly counter, and generated one per
// supplier from a client order or from the proposals of a placement confirmation. The
// constructor is the load.

#include "data/loaded_card.h"
#include "platform/db/db.h"
#include "purchasing/order_rules.h"
#include "purchasing/order_store.h"
#include "purchasing/supplier_footer.h"
#include "shell/desk_entry.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kv::ui {
class DataGrid;
class DateEdit;
}  // namespace kv::ui

namespace kv::purchasing {

class QV_gesfoucde : public QWidget {
    Q_OBJECT
public:
    explicit QV_gesfoucde(QWidget* parent = nullptr);
    ~QV_gesfoucde() override;

    // Opens the print window of supplier orders (set by the window registry).
    std::function<void()> open_print;

    // The list of orders the window browses.
    db::Recordset& orders() { return Rs1; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout (gesfoucde_layout.cpp).
    void build();
    QWidget* buildHeader();
    QWidget* buildLines();
    QWidget* buildFooter();
    void buildOptions(QWidget* parent);
    void connectHandlers();

    // Window, browsing, creation and change (gesfoucde_window.cpp).
    void load();
    void openList();
    void cmdFirst_Click();
    void CmdPrecede_Click();
    void CmdSuivant_Click();
    void cmdLast_Click();
    void Cmdrec_Click();
    void cmdajout_Click();
    void CmdModifier_Click();
    void CmdQuitte_Click();
    void setMode(bool adding, bool changing);
    bool generating() const;
    bool mayDeleteDocuments() const;

    // Header (gesfoucde_header.cpp).
    void aff_commande();
    void raz_entete();
    // False, the user told "N° inconnu" and shown the last order, when the number names none.
    bool rech_commande();
    void liste_doc_fou();
    void lit_fournisseur();
    void txtno_GotFocus();
    void txtno_LostFocus();
    void Mskdatf_GotFocus();
    void Mskdatf_LostFocus();
    void Txtclt_LostFocus();
    void txtnom_LostFocus();
    void txtpat_LostFocus();
    void Cmdclt_Click();
    void DBGrid3_DblClick(int row);
    void DBGrid1_DblClick(int row);
    void txtmon_GotFocus();
    void txtmon_LostFocus();
    void Cmdmon_Click();
    void DBGrid7_DblClick(int row);
    void Option1_Click();
    void Option3_Click();
    void bindCurrencies();
    void selectOption(QRadioButton* option);

    // Header validation and numbering (gesfoucde_validation.cpp).
    void cmdvalide_Click();
    void cmdannule_Click();
    bool writeNewHeader();
    // Throws data::CardChanged (nothing written) when the header changed since it was shown.
    void writeChange();

    // Lines (gesfoucde_lines.cpp).
    void Cmdajoutlig_Click();
    void Cmdinsertlig_Click();
    void txtlg_LostFocus();
    void txtref_LostFocus();
    void Cmdref_Click();
    void DBGrid5_DblClick(int row);
    void takeArticle();
    // A number box of a line left: shown with two decimals, or its refusal reported (not when
    // the focus goes to the line's validation, which reports it, or to its cancel).
    bool leaveLineBox(QLineEdit* box, NumberBox kind);
    // The quantity (of a new line), price and discount of the line checked, the first refused
    // reported with the focus put back.
    bool lineNumbersAccepted(bool withQuantity = true);
    void txtqte_LostFocus();
    void Txtpx_LostFocus();
    void Txtremx_LostFocus();
    void DBGrid2_DblClick(int row);
    void cmdvalid_maj_Click();
    void cmannul_maj_Click();
    void Cmdsuplig_Click();
    void Cmdquitlig_Click();
    void efface_ligne();
    void openLines(const QString& sql, const QVariantList& params);
    void writePlaceholder();
    bool modifying() const;
    void backToLineOptions();

    // Line validation and write (gesfoucde_write.cpp).
    void cmdValidlig_Click();
    void cmdAnnlig_Click();
    void ecrit_ligne();
    QVariantMap lineRow(const QString& kind) const;

    // Prices and amounts (gesfoucde_prices.cpp).
    bool lit_article_ligne();
    void calc_ligne();

    // Totals, deletion and print (gesfoucde_delete.cpp).
    void fin_lignes();
    // alsoUndo runs in the removal's transaction (the source marks of a refused generation).
    void deleteShownOrder(bool everyLine, const std::function<void()>& alsoUndo = {});
    void cmdsup_Click();
    void Cmdedt_Click();
    double linesTotal() const;

    // Footer (gesfoucde_footer.cpp).
    void calc_echeance();
    void Cmdrgt_Click();
    void DBGrid8_DblClick(int row);
    void Option2_Click();
    void footerBox_LostFocus(QLineEdit* box);
    void Cmdvalpied_Click();
    void Cmdvisupied_Click();

    // Generation (gesfoucde_generation.cpp).
    void startGeneration();
    void prepare_entete_auto();
    void genere_depuis_commande();
    void genere_depuis_propositions();
    void selectSource();
    bool sourceLeft() const;
    void endGeneration();
    void showGeneratedPrice();
    void closeGeneratedOrder(const QString& number);
    // The client-order lines the order of the supplier shown is generated from, as the source
    // was read; checked in the header's transaction: the client order still there and each of
    // its lines still to order (data::CardChanged otherwise, naming the desk that took them).
    std::vector<qint64> generatedFrom() const;
    void checkGenerationSource(const std::vector<qint64>& rows) const;
    QString sourceTakenText() const;
    // A generated order refused because its source was taken or deleted meanwhile: nothing of
    // it stays, the message is said, and the generation goes on with what is left to order.
    void refuseGeneration(const QString& text);

    void focusTo(QWidget* w);

    // Databases: the orders (with the master database, the client orders and the user's work
    // database attached, so that one line and what it changes elsewhere commit together),
    // the master data, the purchase catalogue, the client orders, the user's work database.
    db::Database Db1, Db2, Db3, Db4, Db5;
    db::Recordset Rs1, Rs2, Rs3, Rs4, Rs5, Rs7, Rs8, rs20;
    db::Recordset RsList;  // the orders of one supplier (DBGrid1)
    bool findNumber(const QString& number);
    QString req_sql;
    QVariantList req_params;
    QString xdatjour, xjour, xcdat;
    QString aig_frs;
    QString tranche;
    bool modAjout = false, modEdit = false;
    double bl_ht = 0, bl_port = 0, bl_exo = 0;
    std::optional<OrderBand> band_;
    bool hasClientOrders_ = false, hasProposals_ = false;
    // Marking of the source row of a generated line, run in the transaction of the line.
    std::function<void(const db::Database&)> sourceMark_;
    std::vector<qint64> markedRows_;  // the source rows the order being generated has marked
    bool lineWritten_ = false;
    bool inserting_ = false;  // the line was started with "Insérer"
    bool orderRemoved_ = false;
    // The header row the lines are written under: the one created, or the one opened for a
    // change (empty until line entry starts).
    OrderHeaderRow header_;
    // The header as the window last showed it: a change is written only over that row.
    data::LoadedCard orderCard_;
    data::LoadedCard lineCard_;  // the line its frame opened for a change of its prices
    // The record of the order this desk types; the question asked before an order is changed,
    // deleted or printed (true, the user told, when another desk types it).
    DeskEntry entry_;
    bool heldElsewhere(const QString& notDone) const;
    // Takes that row (the one created, or the first header row of the order shown) as it is
    // stored: its number, year, supplier and date.
    void pinHeader(qint64 row);

    // Header frame.
    QWidget* headerArea = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Lbltypdoc = nullptr;
    QLineEdit *txtno = nullptr, *Txtclt = nullptr, *txtnom = nullptr, *Txtl1 = nullptr,
              *Txtl2 = nullptr, *txtl3 = nullptr, *txtl4 = nullptr, *txtl5 = nullptr,
              *txtpat = nullptr, *txtrefc = nullptr, *txtmon = nullptr;
    ui::DateEdit *Mskdatf = nullptr, *Mskdatc = nullptr;
    QLabel *lblmon = nullptr, *Label6 = nullptr;
    QPushButton *Cmdclt = nullptr, *Cmdmon = nullptr;
    QLineEdit *txtaa = nullptr, *txtexp = nullptr, *txtclm = nullptr, *Txtrglt = nullptr,
              *Txteur = nullptr, *Txtrep = nullptr, *txtdep = nullptr;
    QGroupBox *Frame5 = nullptr, *Frame6 = nullptr, *Frame9 = nullptr;
    QRadioButton *Option1_0 = nullptr, *Option1_1 = nullptr;
    QRadioButton *Option3_0 = nullptr, *Option3_1 = nullptr, *Option3_2 = nullptr;
    QGroupBox* Frment = nullptr;
    QPushButton *cmdvalide = nullptr, *cmdannule = nullptr;

    // Options frame.
    QGroupBox* Frmopt = nullptr;
    QPushButton *cmdFirst = nullptr, *CmdPrecede = nullptr, *CmdSuivant = nullptr,
                *cmdLast = nullptr, *Cmdrec = nullptr, *cmdajout = nullptr,
                *CmdModifier = nullptr, *Cmdedt = nullptr, *cmdsup = nullptr,
                *CmdQuitte = nullptr, *Cmdvisupied = nullptr;

    // Grids.
    ui::DataGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr, *DBGrid5 = nullptr, *DBGrid7 = nullptr;

    // Lines.
    QGroupBox* frmlig = nullptr;
    QPushButton *Cmdajoutlig = nullptr, *Cmdinsertlig = nullptr, *Cmdsuplig = nullptr,
                *Cmdquitlig = nullptr;
    QGroupBox *Frame2 = nullptr, *Frame3 = nullptr;
    QLabel* lbllg = nullptr;
    QLineEdit *txtlg = nullptr, *txtref = nullptr, *txtli1 = nullptr, *txtli2 = nullptr,
              *txtaig = nullptr, *txtfref = nullptr, *txtqte = nullptr, *Txtpx = nullptr,
              *Txtremx = nullptr, *Txtpv = nullptr, *Txtht = nullptr, *txtttc = nullptr,
              *Txttar = nullptr, *Txttva = nullptr, *Txtpa = nullptr, *txtnho = nullptr,
              *txttip = nullptr, *txtnbl = nullptr;
    QPlainTextEdit* txtmemo = nullptr;
    QPushButton* Cmdref = nullptr;
    QLabel *Lblid1 = nullptr, *lblid2 = nullptr, *lblpvt = nullptr, *lbltyp = nullptr,
           *lblste = nullptr, *lbldst = nullptr, *lbldpr = nullptr;
    QGroupBox *Frmmaj = nullptr, *frmmaj_maj = nullptr;
    QPushButton *cmdValidlig = nullptr, *cmdAnnlig = nullptr, *cmdvalid_maj = nullptr,
                *cmannul_maj = nullptr;

    // Footer.
    SupplierFooter footer_;
};

}  // namespace kv::purchasing
