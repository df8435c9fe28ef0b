#pragma once
// The coded-list window: one list of strparam chosen by the menu code (cod_appel) at load,
// with its additions, changes and deletions, its pickers, its sorted view and print, and its
// CSV export; opened with "PAN1" or "PAN2" it serves the normal purchase prices (strpan).

#include "data/loaded_card.h"
#include "platform/db/db.h"

#include <QWidget>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv::ui {
class DataGrid;
}
namespace kv::data {
struct InstallationPaths;
}

namespace kv::reference {

class QV_param : public QWidget {
    Q_OBJECT
public:
    // The load: reads cod_appel, the company and the folders of the global context.
    explicit QV_param(QWidget* parent = nullptr);
    ~QV_param() override;

    QString menuCode() const { return codAppel_; }
    QString letter() const { return xpar_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void load();
    // Reads the list again (optionally ordered by one field of a fixed list) into the list grid.
    void openList(const QString& orderField = QString());
    ui::DataGrid* listGrid() const;
    bool listCaptioned(const ui::DataGrid* grid) const;  // the list grid shows the list's caption

    void CmdAjout_Click();
    void CmdSupprime_Click();
    void Cmdvisu_Click();
    void cmdValide_Click();
    void cmdAnnule_Click();
    void cmdquit_Click();
    void cmdfamd_Click();
    void cmdregf_Click();
    void cmdanc_Click();
    void cmdarticle_Click();
    void txtcpt_LostFocus();
    void cmdpan_Click();
    void cmdimp_Click();
    void cmdexcel_Click();
    void startChange(int row);
    void showCode(const QString& code);  // the card of a code, as stored, open for a change
    void headerSort(const QString& field);
    // Writes the entry (with the representative when one was picked) and cancels.
    void writeEntry(const std::optional<QString>& representative = std::nullopt);
    void showEntry(bool change);
    void openPicker(ui::DataGrid* grid, const QString& letter, const QString& emptyMessage);

    // Hand-off values kept from the load.
    QString codAppel_, company_, dataFolder_, userFolder_, caption_, xpar_;
    bool pan_ = false;
    bool ancPicker_ = false;  // DBGrid1 is showing the ancillary families

    db::Database Db1;
    data::LoadedCard card_;  // the code's card as it was shown
    db::Recordset Rs1, RsPick, Rs3;

    QGroupBox *Frame1 = nullptr, *Frmmaj = nullptr, *Frmopt = nullptr, *Frame5 = nullptr;
    QLineEdit *Txtnum = nullptr, *Txtlib = nullptr, *txtcpt = nullptr, *txtfamd = nullptr,
              *txtregf = nullptr, *txtfamanc = nullptr;
    QLabel *lblcpt = nullptr, *lblfamd = nullptr, *lblregf = nullptr, *lblfamanc = nullptr;
    QPushButton *cmdValide = nullptr, *cmdAnnule = nullptr, *CmdAjout = nullptr, *CmdSupprime = nullptr,
                *Cmdvisu = nullptr, *cmdexcel = nullptr, *cmdimp = nullptr, *cmdquit = nullptr,
                *cmdfamd = nullptr, *cmdregf = nullptr, *cmdanc = nullptr, *cmdarticle = nullptr,
                *cmdpan = nullptr;
    ui::DataGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr, *DBGrid3 = nullptr, *DBGrid4 = nullptr,
                 *DBGrid5 = nullptr, *DBGrid7 = nullptr, *DBGrid8 = nullptr;
    QLabel* gridCaption = nullptr;  // caption of the grid on show
};

// The coded lists of the demonstration company, written through the window's own write path;
// the zones get their databases from the administrator's templates.
void fill_demo_param(const kv::data::InstallationPaths& paths);

}  // namespace kv::reference
