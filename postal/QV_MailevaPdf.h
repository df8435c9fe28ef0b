#pragma once
// The postal batch list: the invoice PDF files waiting in the "FACTURE" folder, one row each
// in `strmaileva`, with the running count of sheets per envelope. The operator may change the
// order ("Ordre") and the cells, recalculates, and starts the batch PDF when no envelope holds
// more than 30 sheets.

#include "platform/db/db.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;

namespace kv::ui {
class DataGrid;
}

namespace kv::postal {

class QV_MailevaPdf : public QWidget {
    Q_OBJECT
public:
    explicit QV_MailevaPdf(QWidget* parent = nullptr);

    // Handlers, named as the window's own.
    void cmdcalcul_Click();
    void cmdvalide2_Click();

private:
    void build();
    void load();
    void show_list(const QString& sql);
    void hide_list(const QString& state);

    db::Database Db1;
    QString req_sql;

    QGroupBox* Frame1 = nullptr;
    QLabel* lblEtat = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    QPushButton *cmdcalcul = nullptr, *Picture1 = nullptr;
    QPushButton *cmdvalide2 = nullptr, *cmdvalide1 = nullptr;
};

}  // namespace kv::postal
