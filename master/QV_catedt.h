#pragma once
// "Edition du catalogue ": the print and export desk of the supplier purchase catalogue
// (strfouach of "fouach.mdb"). The catalogue print (catedt_print.cpp); for company QX named
// VELDRIN or HALDERWYN the discount edition, which first recomputes and stores each selected
// row's sale price, discount rate and family (catedt_discounts.cpp); the CSV export of the
// catalogue with its discounts (catedt_export.cpp).

#include "platform/db/db.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace kv::print {
class Printer;
}

namespace kv::master {

namespace catedt {

// Discount rate of a purchase price against a sale price, in percent, rounded to two decimals
// as money is; exactly 1.00 reads as no discount known (0).
double discount_rate(double purchase, double sale);

// The selection of the window: every supplier or one (its code), ordered by supplier then
// reference, or by reference then supplier.
struct Selection {
    QString supplier;  // empty: every supplier
    bool byReference = false;
};
db::Recordset select_rows(const db::Database& fouach, const Selection& s);

// Rewrites the sale price, discount rate and family of the selected rows from their articles
// in "mondrel.mdb", in one transaction: a reference without an article, or whose article has no
// family, takes the family "INC". Returns the rows updated.
int recompute_discounts(const db::Database& fouach, const db::Database& mondrel, const Selection& s);

// The rows the discount edition prints: ordered by family, reference, supplier; one supplier's
// rows leave out the family "INC".
db::Recordset discount_rows(const db::Database& fouach, const QString& supplier);

// The export file "PA_REM_yyyymmdd.csv" of the data folder with the selected rows as stored;
// returns the path, empty (error filled) when it cannot be written; rows written in *count.
QString export_catalogue(const db::Database& fouach, const db::Database& mondrel, const Selection& s,
                         const QString& dataFolder, const QDate& today, int* count, QString* error);

}  // namespace catedt

class QV_catedt : public QWidget {
    Q_OBJECT
public:
    explicit QV_catedt(QWidget* parent = nullptr);
    ~QV_catedt() override;

private:
    void build_ui();
    catedt::Selection selection() const;
    bool discount_allowed() const;
    void cmdval_sel_Click();
    void cmdexcel_Click();
    void print_catalogue();
    void print_discounts();
    void page_head(print::Printer& p, const QString& title, double bodySize);
    QString label_of(const QString& reference) const;
    QString family_label(const QString& code, bool* known) const;

    db::Database Db1, Db2;  // "mondrel.mdb", "fouach.mdb"
    db::Recordset Rs2;
    double Y = 0;
    int num_page = 0;

    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame4 = nullptr, *Frame5 = nullptr;
    QButtonGroup *Option1 = nullptr, *Option2 = nullptr, *Option3 = nullptr, *Option4 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton *cmdval_sel = nullptr, *cmdexcel = nullptr;
};

}  // namespace kv::master
