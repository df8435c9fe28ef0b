#pragma once
// The main window: start-up, company choice and opening, sign-in, the main menu and the
// invoice-kind chooser. It stays loaded for the whole run; closing it ends the program.

#include "shell/menu_dispatch.h"

#include <QMainWindow>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv::ui {
class DataGrid;
}

namespace kv::shell {

// Routines of the main window run by menu entries (backup, compaction, ...), wired by name.
using MainRoutine = std::function<void(QWidget* mainWindow)>;
void register_main_routine(const QString& entry, MainRoutine routine);

class QV_menu : public QMainWindow, public MenuHost {
    Q_OBJECT
public:
    // programFolder: the installation folder (chemin_app). The constructor is the load handler.
    explicit QV_menu(const QString& programFolder, QWidget* parent = nullptr);
    ~QV_menu() override;

    // True once the program must end (closed, "&Quitter", a start-up that cannot go on).
    bool ended() const { return ended_; }

    // Procedures of the window.
    void ouverture_societe();
    void controle_acces();
    void connexion();  // the sign-in, run by Cmdok_login

    // MenuHost
    void showInvoiceChooser() override;
    void hideInvoiceChooser() override;
    int invoiceChooserOption() const override;
    void runRoutine(const QString& entry) override;

signals:
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void load();
    void chooseCompanyRow(int row);
    // The opening once the folders are checked: refused while a run of another process that
    // needs every other workstation closed goes on. With mayWait, a run of another workstation
    // (which may have stopped without finishing) is said and the sign-in awaited, for an
    // administrator to clear its line; otherwise the program ends. False when the company was not
    // opened.
    bool openCompany(bool mayWait);
    // At the sign-in that the opening awaited: an administrator is asked whether the workstation
    // of that run is gone, and the company opens once its line is cleared; anyone else, or an
    // administrator who keeps the line, ends the program. False when the company was not opened.
    bool clearStoppedRun();
    // A start-up that cannot go on: a clear message, then the end of the program.
    void fail(const QString& message);
    void endProgram();

    QString programFolder_;
    bool ended_ = false;
    bool companyChosen_ = false;
    bool awaitingClearance_ = false;  // the opening waits for an administrator (clearStoppedRun)
    QString dataNamed_;  // the data folder as its start-up file or the company list writes it

    QGroupBox* frameCompanies_ = nullptr;  // Frame6
    kv::ui::DataGrid* grid_ = nullptr;     // DBGrid1
    QGroupBox* frameLogin_ = nullptr;      // Frame4
    QLineEdit* txtLogin_ = nullptr;
    QLineEdit* txtPwd_ = nullptr;
    QPushButton* cmdLogin_ = nullptr;
    QLabel* logo_ = nullptr;               // Imglogo
    QGroupBox* frameChooser_ = nullptr;    // Frame2
    QRadioButton* option0_ = nullptr;
    QRadioButton* option1_ = nullptr;
};

}  // namespace kv::shell
