#pragma once
// The payment modes ("strparrgt" of "mondrel.mdb"): the terms of payment that clients,
// suppliers and documents refer to by a two-character code, each with the three numbers from
// which a due date follows. The window shows the table in a grid edited in place, with an
// empty last line for a new mode; no mode is deleted.

#include "data/installation.h"
#include "platform/db/db.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <optional>

namespace kv::ui {
class DataGrid;
}

namespace kv::reference {

struct PaymentMode {
    QString code;   // cde_rglt
    QString label;  // lib_rglt
    int a = 0;      // 1: end of month
    int b = 0;      // months, but 8: 10 days and 9: 45 days
    int c = 0;      // fixed day of payment, 0: none
};

// The whole number a reader takes from A, B or C: empty (or not a number) counts as 0.
int payment_number(const QVariant& value);

// The mode of a code (first row stored), or nothing when the code has no row.
std::optional<PaymentMode> find_payment_mode(const db::Database& master, const QString& code);
// The due date of a document under its mode.
QDate payment_due_date(const PaymentMode& mode, const QDate& documentDate);
// Adds a mode as the grid's empty line does.
void add_payment_mode(const db::Database& master, const PaymentMode& mode);

// Adds the demo company's payment modes.
void fill_demo_parrgt(const data::InstallationPaths& paths);

class QV_parrgt : public QWidget {
    Q_OBJECT
public:
    explicit QV_parrgt(QWidget* parent = nullptr);
    ~QV_parrgt() override;

private:
    void build();
    void sortBy(int column);

    db::Database Db1;  // "mondrel.mdb"
    db::Recordset Rs1;
    ui::DataGrid* DBGrid1 = nullptr;
};

}  // namespace kv::reference
