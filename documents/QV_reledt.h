#pragma once
// "Edition des relevés de factures": the invoice statements of a period, for one client or
// all, from the current invoices ("vente.mdb") or, for company QX, the archived ones
// ("historic.mdb"), with company ZJ's second sales database "doranel.mdb" after them. The
// statements are shown page by page on the window and printed in one run. The constructor is
// the load.

#include "documents/statements_rules.h"
#include "platform/db/db.h"

#include <QString>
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

class QV_reledt : public QWidget {
    Q_OBJECT
public:
    explicit QV_reledt(QWidget* parent = nullptr);
    ~QV_reledt() override;

    // The page on view (its texts at their positions), for the tests.
    const statements::ScreenPage& page() const;
    QString xent() const { return pictures_.xent(); }
    QString xpied() const { return pictures_.xpied(); }

private:
    void build();
    void cmdvalide_Click();
    void cmdannule_Click();
    void Cmdfin_Click();
    void CmdDebut_Click();
    void Cmdsuite_Click();
    void CmdImp_Click();
    void Option1_Click();

    QString company_, companyName_, dataFolder_, programFolder_;
    db::Database Db1, Db3, Db4;  // invoices, "mondrel.mdb", "doranel.mdb"
    QString deb, fin, req_sql;
    std::vector<statements::Invoice> Rs1, Rs4;  // main and second selections
    QSet<QString> clients_;
    statements::Letterheads pictures_;
    statements::ScreenCursor cursor1_, cursor4_;
    QString xaff = QStringLiteral("XX");

    statements::StatementSurface* surface = nullptr;
    QStackedLayout* steps_ = nullptr;
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame4 = nullptr, *Frame7 = nullptr,
              *FrmVisu = nullptr;
    ui::DateEdit *Mskdeb = nullptr, *Mskfin = nullptr;
    QLineEdit* Txtcli = nullptr;
    QButtonGroup *Option1 = nullptr, *Option2 = nullptr;
    QPushButton *cmdvalide = nullptr, *cmdannule = nullptr, *CmdImp = nullptr, *Cmdsuite = nullptr,
                *Cmdfin = nullptr, *CmdDebut = nullptr;
};

}  // namespace kv::documents
