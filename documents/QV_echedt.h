#pragma once
// "Edition des factures par date d'echeance": the invoices and credit notes due within a
// period, client by client, on the window one client a page and on paper with client totals
// and a grand total. It works on the user's copy "tridu.mdb" of the invoice headers, keyed on
// their due dates, rebuilt at each validation. The constructor is the load.

#include "documents/statements_rules.h"
#include "platform/db/db.h"

#include <QWidget>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStackedLayout;

namespace kv::ui {
class DateEdit;
}

namespace kv::documents {

namespace statements {
class StatementSurface;
}

class QV_echedt : public QWidget {
    Q_OBJECT
public:
    explicit QV_echedt(QWidget* parent = nullptr);
    ~QV_echedt() override;

    const statements::ScreenPage& page() const;

private:
    void build();
    void cmdvalide_Click();
    void cmdannule_Click();
    void CmdFin_Click();
    void CmdDebut_Click();
    void Cmdsuite_Click();
    void CmdImp_Click();
    void Option1_Click();

    QString company_, dataFolder_, userFolder_;
    db::Database Db1, Db2, Db4;  // "vente.mdb", "tridu.mdb", "doranel.mdb"
    std::vector<statements::Invoice> Rs2;
    statements::ScreenCursor cursor_;

    statements::StatementSurface* surface = nullptr;
    QStackedLayout* steps_ = nullptr;
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame7 = nullptr, *FrmVisu = nullptr;
    ui::DateEdit *Mskdeb = nullptr, *Mskfin = nullptr;
    QLineEdit* Txtcli = nullptr;
    QButtonGroup* Option1 = nullptr;
    QPushButton *cmdvalide = nullptr, *cmdannule = nullptr, *CmdImp = nullptr, *Cmdsuite = nullptr,
                *CmdFin = nullptr, *CmdDebut = nullptr;
};

}  // namespace kv::documents
