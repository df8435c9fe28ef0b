#pragma once
// "Edition des relevés de factures": the invoice statements of a period, for one client or
// all, from the current invoices ("vente.mdb") or, for company QX, the archived ones
// ("historic.mdb"), with company ZJ's second sales database "doranel.mdb" after them. The
// statements are shown page by page on the window and printed in one run. The constructor is
// the load.

#include "documents/statements_window.h"
#include "platform/db/db.h"

#include <QSet>
#include <QString>
#include <vector>

class QButtonGroup;
class QGroupBox;

namespace kv::documents {

class QV_reledt : public statements::PeriodPagesWindow {
    Q_OBJECT
public:
    explicit QV_reledt(QWidget* parent = nullptr);
    ~QV_reledt() override;

    QString xent() const { return pictures_.xent(); }
    QString xpied() const { return pictures_.xpied(); }

private:
    void cmdvalide_Click() override;
    void CmdDebut_Click() override;
    void Cmdsuite_Click() override;
    void CmdImp_Click() override;

    QString company_, companyName_, dataFolder_, programFolder_;
    db::Database Db1, Db3, Db4;  // invoices, "mondrel.mdb", "doranel.mdb"
    QString deb, fin, req_sql;
    std::vector<statements::Invoice> Rs1, Rs4;  // main and second selections
    QSet<QString> clients_;
    statements::Letterheads pictures_;
    statements::ScreenCursor cursor1_, cursor4_;
    QString xaff = QStringLiteral("XX");

    QGroupBox* Frame4 = nullptr;
    QButtonGroup* Option2 = nullptr;
};

}  // namespace kv::documents
