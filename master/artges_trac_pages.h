#pragma once
// The traceability and stock pages of the article card: the options of company ZK, the
// summary of a reference by lot and sterilisation number, the detail of a lot by depot, the
// documents of the units of a depot with the return button that walks back level by level,
// and the stock still held. The gathering itself is artges_trac.h.

#include "platform/db/db.h"

#include <QObject>
#include <QString>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kv::ui {
class DataGrid;
class DateEdit;
}  // namespace kv::ui

namespace kv::master::trac {

struct SummaryResult;
struct ProductBase;

// What the pages use of the card: its reference and tracking-kind boxes, its pages and the
// buttons that start them, and its connection to "mondrel.mdb" (opened by the card's load).
struct CardParts {
    QWidget* card = nullptr;
    QLineEdit* txtref = nullptr;
    QLineEdit* txtaig = nullptr;
    QWidget *Frame00 = nullptr, *Frame01 = nullptr;
    QGroupBox *Frame02 = nullptr, *Frame03 = nullptr, *Frame04 = nullptr, *Frame16 = nullptr;
    QPushButton *cmdtrac = nullptr, *Cmdvisstk = nullptr, *Cmdvismvt = nullptr;
    const db::Database* mondrel = nullptr;
};

class Pages : public QObject {
public:
    // Fills the card's traceability, stock and options frames and connects the buttons.
    explicit Pages(const CardParts& parts);

    void cmdtrac_Click();  // "&Tracabilité": the ZK options, or the request at once
    void request();        // the summary (also run by the selection list for an unknown reference)
    void lot_detail();     // the detail of the current summary row
    void depot_documents();
    void cmdretour_Click();
    void Cmdvisstk_Click();
    void cmdsortir03_Click();
    void Cmdvismvt_Click();

private:
    void build();
    db::Database work();
    void show_page(QWidget* page);
    void sort(ui::DataGrid* grid, const QString& table, int column);
    void summary_zone_wide(const QString& reference);
    void show_summary(const QString& reference, const SummaryResult& result);
    std::vector<ProductBase> drill_bases() const;
    void show_level(ui::DataGrid* grid, int rows);

    CardParts c_;
    db::Database tri_;
    QLabel* DBGrid7_caption = nullptr;
    ui::DateEdit *Msktrac_deb = nullptr, *Msktrac_fin = nullptr;
    QLineEdit *txttrac_fac = nullptr, *txttrac_dep = nullptr;
    QPushButton *cmdtrac_val = nullptr, *cmdtrac_abd = nullptr, *cmdretour = nullptr, *cmdsortir03 = nullptr;
    ui::DataGrid *DBGrid13 = nullptr, *DBGrid14 = nullptr, *DBGrid15 = nullptr, *DBGrid7 = nullptr;
};

}  // namespace kv::master::trac
