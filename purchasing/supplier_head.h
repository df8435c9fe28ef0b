#pragma once
// The first rows of the head that a supplier order and a return note share: the document's
// kind, number and date, then the supplier's code, its choice button and its name, with the
// five address lines under the name; and the lists both windows show in the head's place.

#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kv::ui {
class DataGrid;
class DateEdit;
}  // namespace kv::ui

namespace kv::purchasing {

// The window's members that receive the head's controls.
struct SupplierHead {
    QLabel*& Lbltypdoc;
    QLineEdit*& txtno;
    ui::DateEdit*& Mskdatf;
    QLineEdit*& Txtclt;
    QPushButton*& Cmdclt;
    QLineEdit*& txtnom;
    QLineEdit *&Txtl1, *&Txtl2, *&txtl3, *&txtl4, *&txtl5;
};

// Makes the head's controls in the grid's frame, each box bound to its field of the order
// record, and lays them out in the grid's rows 0 to 6.
void build_supplier_head(QGridLayout* grid, const SupplierHead& head, const QString& kind,
                        const char* supplierCaption);

// The lists chosen from: suppliers ("DBGrid3"), currencies ("DBGrid7") and articles
// ("DBGrid5"), read-only.
ui::DataGrid* supplier_list(QWidget* parent);
ui::DataGrid* currency_list(QWidget* parent);
ui::DataGrid* article_list(QWidget* parent);

}  // namespace kv::purchasing
