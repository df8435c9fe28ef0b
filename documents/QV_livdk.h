#pragma once
// "Intégration Bon Livraison": the units of one or more of the company's delivery notes
// gathered into the user's "tripro.mdb", then written to the movement file "Mvtbl<number>.csv"
// in the data folder, which the supplier-delivery import reads. No window opens it. The mail
// step is not offered: it would need a mail password stored in the clear. The constructor is
// the load.

#include "platform/db/db.h"

#include <QSet>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace kv::ui {
class DataGrid;
}

namespace kv::documents {

class QV_livdk : public QWidget {
    Q_OBJECT
public:
    explicit QV_livdk(QWidget* parent = nullptr);
    ~QV_livdk() override;

private:
    void build();
    void load();
    void txtchoix_LostFocus();
    void Cmdok_Click();
    void Cmdfin_Click();
    void showWork();

    QString chemin_in, xbl, xmon;
    QSet<QString> gathered_;  // notes gathered in this run
    db::Database Db1, Db2, Db3;
    QLineEdit* txtchoix = nullptr;
    QPushButton *Cmdok = nullptr, *Cmdfin = nullptr;
    ui::DataGrid* DBGrid4 = nullptr;
};

}  // namespace kv::documents
