#pragma once
// "Entrées / Sorties de stock pour des Articles non suivis": the journal of entries, exits and
// inventory counts of the untracked articles: the movement list of the criteria typed above
// it, the entry of a movement, its deletion, and the four printed listings. Opened from the
// stock menu and from the article card, which hands over the reference through ref_sel and is
// shown again when this window closes. The constructor is the load.

#include "platform/db/db.h"

#include <QString>
#include <QWidget>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace kv::ui {
class DataGrid;
class DateEdit;
}  // namespace kv::ui

namespace kv::products {

class QV_nsvges : public QWidget {
    Q_OBJECT
public:
    explicit QV_nsvges(QWidget* parent = nullptr);
    ~QV_nsvges() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void sel_mvt();
    void DBGrid2_HeaderClick(const QString& field);
    void cmdajout_Click();
    void article_search();
    void Cmdref_Click();
    void DBGrid1_RowActivated(int row);
    void txteta_LostFocus();
    void txtqte_LostFocus();
    void mskdatstk_LostFocus();
    void cmdvalide_Click();
    void cmdannule_Click();
    void CmdSupprime_Click();
    void Cmdok_Click();

    kv::db::Database Db1;
    kv::db::Recordset Rs1, Rs2;
    QString req_sql, req_sql1;
    QString xdatjour;
    QVariantList params_;  // the values of the current selection's "?"
    bool shownCardAtClose_ = false;

    QLineEdit *selref = nullptr, *selnom = nullptr, *txtref = nullptr, *Txtlib = nullptr, *txteta = nullptr,
              *txtqte = nullptr, *txtpri = nullptr, *txtcom = nullptr, *Mskdatjour = nullptr;
    QTextEdit* txtmemo = nullptr;
    kv::ui::DateEdit *Mskdeb = nullptr, *Mskfin = nullptr, *mskdatstk = nullptr;
    QGroupBox *Frame01 = nullptr, *Frame02 = nullptr;
    QButtonGroup* Option3 = nullptr;
    QPushButton *cmdajout = nullptr, *CmdSupprime = nullptr, *cmdimp = nullptr, *Cmdref = nullptr,
                *cmdvalide = nullptr, *cmdannule = nullptr, *Cmdok = nullptr;
    kv::ui::DataGrid *DBGrid1 = nullptr, *DBGrid2 = nullptr;
};

}  // namespace kv::products
