#pragma once
// "Rotation des stocks": for every reference of a chosen range that has tracked units, its
// units sold, in the main depot and in other depots, each by age, printed on landscape pages.
// The constructor is the load.

#include "platform/db/db.h"

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv::ui {
class DataGrid;
}

namespace kv::products {

class QV_stkrotedt : public QWidget {
    Q_OBJECT
public:
    explicit QV_stkrotedt(QWidget* parent = nullptr);
    ~QV_stkrotedt() override;

private:
    void build();
    void load();
    void prefixSearch(QLineEdit* box);
    void DBGrid1_DblClick();
    void cmdval_sel_Click();
    void showArticles(const QString& sql, const QVariantList& params);

    kv::db::Database Db1;
    kv::db::Recordset Rs1;
    QString aig_rec = QStringLiteral("0");

    QGroupBox* Frame1 = nullptr;
    QRadioButton *Option1_0 = nullptr, *Option1_1 = nullptr;
    QLineEdit *txtref_deb = nullptr, *txtref_fin = nullptr, *txtlib_deb = nullptr, *txtlib_fin = nullptr;
    QPushButton* cmdval_sel = nullptr;
    kv::ui::DataGrid* DBGrid1 = nullptr;
};

}  // namespace kv::products
