#pragma once
// The representatives' commissions: the window shows which invoices the statistics work table
// "statd" covers, rebuilds it for a period on request, then prints the commission statement
// of a range of representatives. The constructor is the load.

#include "data/desk_work.h"
#include "platform/db/db.h"

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv::ui {
class DateEdit;
}

namespace kv::documents {

class QV_comrep : public QWidget {
    Q_OBJECT
public:
    explicit QV_comrep(QWidget* parent = nullptr);
    ~QV_comrep() override;

private:
    void build();
    void cmdsuit_Click();
    void cmdvalide_Click();
    void cmdannule_Click();
    void cmdimp_Click();
    void aff_selection_rep();

    QString dataFolder_, userFolder_, company_;
    db::Database Db2, Db3;  // "tri.mdb", "mondrel.mdb"
    data::WorkBuild build_;  // the build of statd the window works on
    QString req_sql;

    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame7 = nullptr;
    QLabel *Label4 = nullptr, *Label5 = nullptr;
    ui::DateEdit *Mskdeb = nullptr, *Mskfin = nullptr;
    QLineEdit *txtrepdeb = nullptr, *Txtrepfin = nullptr;
    QPushButton *cmdsuit = nullptr, *cmdvalide = nullptr, *cmdannule = nullptr, *cmdimp = nullptr,
                *cmdabandon = nullptr;
};

}  // namespace kv::documents
