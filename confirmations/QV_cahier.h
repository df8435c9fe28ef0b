#pragma once
// The daily book of placement confirmations: the lines of the confirmations of one day with
// their invoice and transfer note, built into the user's work table, sorted on any column of
// the grid and printed. The constructor is the load.

#include "confirmations/cahier_book.h"
#include "platform/db/db.h"

#include <QWidget>

class QLabel;
class QPushButton;

namespace kv::ui {
class DataGrid;
class DateEdit;
}  // namespace kv::ui

namespace kv::confirmations {

class QV_cahier : public QWidget {
    Q_OBJECT
public:
    explicit QV_cahier(QWidget* parent = nullptr);
    ~QV_cahier() override;

    db::Recordset& book() { return Rs4; }

private:
    void build();
    void load();
    void cmdvalide_Click();
    void DBGrid1_HeadClick(int column);
    void cmdimp_Click();

    CahierFiles files_;
    db::Database Db3;
    db::Recordset Rs4;
    QString req_sql;
    QLabel* Label1 = nullptr;
    ui::DateEdit* Mskdat = nullptr;
    QPushButton *cmdvalide = nullptr, *cmdimp = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
};

}  // namespace kv::confirmations
