#pragma once
// "Indice Livraison Fournisseurs": how late each supplier delivered the tracked units of a
// period of delivery dates, as a weighted index per supplier, printed as a summary or in detail
// per order, and extracted to a CSV file. One window in two variants: `QV_stkindedt` reads the
// main database; `QV_stkindedt_sam` first gathers the period's units of the main and the zone
// product databases into the work copy. The constructor is the load.

#include "platform/db/db.h"
#include "products/stock_reports.h"

#include <QWidget>

class QLineEdit;
class QRadioButton;
class QPushButton;

namespace kv::ui {
class DateEdit;
}

namespace kv::products {

// What sets the two variants apart.
struct IndexVariant {
    QString name;
    bool gather = false;        // units gathered from every product database into tripro
    double summaryStep = 400;   // the step between supplier lines of the summary
};

class DeliveryIndexWindow : public QWidget {
    Q_OBJECT
public:
    DeliveryIndexWindow(const IndexVariant& variant, QWidget* parent);
    ~DeliveryIndexWindow() override;

private:
    void build();
    void load();
    void cmdvalide_Click();
    IndexWeights weights() const;
    // The period's units in print order, from the main database or the work copy, read each
    // time the walk runs.
    UnitWalk<IndexUnit> units(const QString& start, const QString& end) const;

    IndexVariant v_;
    kv::db::Database Db1;  // "mondrel.mdb"
    kv::db::Database Db2;  // the user's "tri.mdb" (gathering variant)
    QStringList missing_;

    kv::ui::DateEdit *Mskdeb = nullptr, *Mskfin = nullptr;
    QLineEdit* txtind[5] = {};
    QRadioButton *Option1_0 = nullptr, *Option1_1 = nullptr;
    QPushButton *cmdannule = nullptr, *cmdvalide = nullptr;
};

class QV_stkindedt : public DeliveryIndexWindow {
    Q_OBJECT
public:
    explicit QV_stkindedt(QWidget* parent = nullptr);
};

class QV_stkindedt_sam : public DeliveryIndexWindow {
    Q_OBJECT
public:
    explicit QV_stkindedt_sam(QWidget* parent = nullptr);
};

}  // namespace kv::products
