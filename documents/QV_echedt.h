#pragma once
// "Edition des factures par date d'echeance": the invoices and credit notes due within a
// period, client by client, on the window one client a page and on paper with client totals
// and a grand total. It works on the user's copy "tridu.mdb" of the invoice headers, keyed on
// their due dates, rebuilt at each validation. The constructor is the load.

#include "documents/statements_window.h"
#include "platform/db/db.h"

#include <vector>

namespace kv::documents {

class QV_echedt : public statements::PeriodPagesWindow {
    Q_OBJECT
public:
    explicit QV_echedt(QWidget* parent = nullptr);
    ~QV_echedt() override;

private:
    void cmdvalide_Click() override;
    void CmdDebut_Click() override;
    void Cmdsuite_Click() override;
    void CmdImp_Click() override;

    QString company_, dataFolder_, userFolder_;
    db::Database Db1, Db2, Db4;  // "vente.mdb", "tridu.mdb", "doranel.mdb"
    std::vector<statements::Invoice> Rs2;
    statements::ScreenCursor cursor_;
};

}  // namespace kv::documents
