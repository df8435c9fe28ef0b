#pragma once
// The cross-zone list of placement confirmations: at every opening the headers of the seven
// zone databases are copied into the program folder's "cdepose.mdb" and listed together;
// the list is narrowed by zone, client, confirmation and invoice number, sorted by any
// column, and a row opens its confirmation, in its zone, in the consultation window. The
// constructor is the load.

#include "platform/db/db.h"

#include <QStringList>
#include <QWidget>
#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kv::ui {
class DataGrid;
}

namespace kv::confirmations {

class QV_affipose : public QWidget {
    Q_OBJECT
public:
    explicit QV_affipose(QWidget* parent = nullptr);
    ~QV_affipose() override;

    // Opens the consultation window on the confirmation handed over (set by the application).
    std::function<void()> open_consultation;

    db::Recordset& list() { return Rs2; }

private:
    void build();
    void load();
    void filterBox_LostFocus(QLineEdit* box);
    void applique_filtres();
    void DBGrid2_HeadClick(int column);
    void DBGrid2_DblClick(int row);

    db::Database Db2;
    db::Recordset Rs2;
    QString req_sql, req_sql2;
    QVariantList req_params2;
    QStringList sens_tri;

    ui::DataGrid* DBGrid2 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit *selzone = nullptr, *selclient = nullptr, *selcdp = nullptr, *selfacture = nullptr;
    QPushButton* Picture1 = nullptr;
};

}  // namespace kv::confirmations
