#pragma once
// "Gestion des Livraisons Fournisseurs": an open supplier order received into stock. In
// delivery mode ("LIV") the operator picks the order, registers the supplier's delivery note
// and delivers the lines one at a time (units or a stock movement, the article and the order
// line updated) or from the supplier's delivery file; in balancing mode ("SOL") the order is
// closed with what remains given up. The constructor is the load.

#include "platform/db/db.h"
#include "purchasing/gesfouliv_stock.h"
#include "shell/desk_entry.h"

#include <QWidget>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kv::ui {
class DataGrid;
class DateEdit;
class MonthEdit;
}  // namespace kv::ui

namespace kv::purchasing {

class QV_gesfouliv : public QWidget {
    Q_OBJECT
public:
    explicit QV_gesfouliv(QWidget* parent = nullptr);
    ~QV_gesfouliv() override;

    // The mode the window was opened in ("LIV" or "SOL").
    const QString& mode() const { return mode_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout (gesfouliv_layout.cpp).
    void build();
    QWidget* buildChoice();
    QWidget* buildLine();
    QWidget* buildFile();
    void connectHandlers();

    // Load and choice of the order (gesfouliv_window.cpp).
    void load();
    void Option1_Click();
    void txtcde_LostFocus();
    void cmdcde_Click();
    void DBGrid1_RowActivated(int row);
    void cmdfou_Click();
    void DBGrid2_RowActivated(int row);
    void txtfou_LostFocus();
    void mskdatliv_LostFocus();
    void showOrders(const QString& sql, const QVariantList& params);
    void afterSingleOrder(bool typedNumber);
    void affiche_commande();
    void lit_article();

    // Delivery note, closing and balancing (gesfouliv_window.cpp).
    void cmdvalide_Click();
    void cmdfin_Click();
    void cmdsolde_Click();
    void cmdquitte_Click();

    // The line being delivered (gesfouliv_line.cpp).
    void DBGrid3_RowActivated(int row);
    void txtqteliv_LostFocus();
    void Txtpa_LostFocus();
    void txtdepstk_GotFocus();
    void txtdepstk_LostFocus();
    bool depotKnown(const QString& code);
    void cmddepot_Click();
    void DBGrid8_RowActivated(int row);
    void txtlotartstk_LostFocus();
    void txtdstestk_GotFocus();
    void txtdstestk_LostFocus();
    void txtdperstk_LostFocus();
    void Cmdcrepro_Click();
    void cmdabandon_Click();
    double linePrice() const;
    QString currentYear() const;

    // The delivery file (gesfouliv_file.cpp).
    void txtchoix_LostFocus();
    void cmdok2_Click();
    void Cmdint_Click();

    void focusTo(QWidget* w);
    // The first control of the line after the depot and its list button, in reading order.
    QWidget* afterDepot() const;
    // The window's messages. The window can be destroyed while its box is open (the program
    // ending closes every window); the handler then stops there, touching nothing of it: the
    // box throws Gone, which the handler's wrapper takes.
    struct Gone {};
    void tell(const QString& text);
    bool ask(const QString& text);  // Yes/No, true on Yes
    void guarded(const std::function<void()>& handler);

    QString mode_;
    // Connections kept for the window's life.
    db::Database Db1, Db2, Db3, Db5;  // cdefou, mondrel, cptfou, tri
    db::Recordset Rs1, Rs2, Rs3, Rs8, Rs12;

    // Working values.
    QString chemin_bl, fname, xdatjour, xdatcde, xdatdlv, xjour, xref, xlig;
    double xrel = 0;
    // The order shown is held at every other desk while it is delivered or balanced here.
    DeskEntry entry_;
    DeliveryArticle art_;
    QString xste = QStringLiteral("N");
    bool fileRead_ = false;
    QStringList filePassed_;  // the lines of the file read that gave no unit, named at the end

    // Frame1: the order.
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1_0 = nullptr;
    QRadioButton* Option1_1 = nullptr;
    QLineEdit* txtcde = nullptr;
    QPushButton* cmdcde = nullptr;
    QLineEdit* txtfou = nullptr;
    QPushButton* cmdfou = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtnumliv = nullptr;
    ui::DateEdit* mskdatliv = nullptr;
    QPushButton* cmdvalide = nullptr;
    QPushButton* cmdquitte = nullptr;
    QLabel* lblcde = nullptr;
    QLabel* Lblfou = nullptr;
    QLabel* lblcommande = nullptr;
    QLabel* lblfourniss = nullptr;
    QLabel* lblliv = nullptr;
    QLabel* lbldatliv = nullptr;
    QLineEdit* txtaa = nullptr;
    QLineEdit* txtblv = nullptr;
    QLineEdit* txteur = nullptr;
    QLabel* lblmonnaie = nullptr;

    ui::DataGrid* DBGrid1 = nullptr;
    ui::DataGrid* DBGrid2 = nullptr;
    ui::DataGrid* DBGrid3 = nullptr;
    ui::DataGrid* DBGrid4 = nullptr;
    ui::DataGrid* DBGrid8 = nullptr;

    QGroupBox* Frame2 = nullptr;
    QPushButton* cmdfin = nullptr;
    QGroupBox* Frame5 = nullptr;
    QPushButton* cmdsolde = nullptr;
    QPushButton* cmdnonsolde = nullptr;

    // Frame3: the line delivered.
    QGroupBox* Frame3 = nullptr;
    QLabel* lblligne = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* txtqteliv = nullptr;
    QLineEdit* Txtpa = nullptr;
    QLabel* lblchange = nullptr;
    QLineEdit* txtpachf = nullptr;
    QLineEdit* txtdepstk = nullptr;
    QPushButton* cmddepot = nullptr;
    QLabel* lbllibdep = nullptr;
    QGroupBox* Frame16 = nullptr;
    QGroupBox* Frame17 = nullptr;
    QGroupBox* Frame18 = nullptr;
    QLineEdit* txtlotartstk = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* txtderog = nullptr;
    QGroupBox* Frame21 = nullptr;
    QLineEdit* Txtnumstestk = nullptr;
    QLineEdit* txtdstestk = nullptr;
    ui::MonthEdit* txtdperstk = nullptr;
    QLineEdit* txtindste = nullptr;
    QGroupBox* Frame22 = nullptr;
    QPlainTextEdit* txtmemo = nullptr;
    QLineEdit* txtean = nullptr;
    QPushButton* Cmdcrepro = nullptr;
    QPushButton* cmdabandon = nullptr;

    // Frame6: the delivery file.
    QGroupBox* Frame6 = nullptr;
    QLineEdit* txtfic = nullptr;
    QLineEdit* txtchoix = nullptr;
    QPushButton* cmdok2 = nullptr;
    QPushButton* Cmdint = nullptr;
};

}  // namespace kv::purchasing
