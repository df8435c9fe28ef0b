#pragma once
// The footer of a supplier order and of a return note: the payment mode with its due date,
// the rates and the deposit, the carriage with its franco choice and the exempt amount, the
// total and the list of payment modes. Both windows build it and run its rules here.

#include "platform/db/db.h"
#include "platform/ui/datagrid.h"
#include "purchasing/order_rules.h"

#include <QDate>
#include <optional>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace kv::ui {
class DateEdit;
}  // namespace kv::ui

namespace kv::purchasing {

struct SupplierFooter {
    QGroupBox *Frame4 = nullptr, *Frame10 = nullptr;
    QLabel *Label31 = nullptr, *lblrgt = nullptr, *lbllibrgt = nullptr;
    QPushButton *Cmdrgt = nullptr, *Cmdvalpied = nullptr;
    ui::DateEdit* Mskedat = nullptr;
    QLineEdit *Txtrem = nullptr, *Txtesc = nullptr, *Txtacpt = nullptr, *Txtport = nullptr, *Txtexo = nullptr,
              *txtfco = nullptr;
    QRadioButton *Option2_0 = nullptr, *Option2_1 = nullptr;
    ui::DataGrid* DBGrid8 = nullptr;
};

// Where the exempt amount stands in the carriage frame: under the carriage and its franco
// choice, or above them.
enum class ExemptRow { Last, First };

// Makes the footer's controls under parent; modes are the columns of the list of payment
// modes. Returns the footer's frame.
QGroupBox* build_supplier_footer(QWidget* parent, SupplierFooter& f, ExemptRow exempt,
                                 std::vector<ui::DataGrid::Column> modes);

// Shows the name of the payment mode in lblrgt and the due date it gives from the document's
// date. An unknown mode is reported and false returned, the due date left as it was.
bool footer_due_date(const db::Database& master, const SupplierFooter& f, const QDate& documentDate);

// Lists the payment modes (read into rs) in the footer's list.
void footer_list_modes(const db::Database& master, db::Recordset& rs, const SupplierFooter& f);

// Takes the payment mode of a row of the list, which is hidden again.
void footer_take_mode(const SupplierFooter& f, int row);

// Reads a number box of a line or a footer: a value that is no number or lies outside the
// bounds of its kind is reported in one line and the focus put back in the box; none then.
std::optional<double> checked_box(QLineEdit* box, NumberBox kind);

// A number box of the footer entered: its number shown as an amount (a refused text stays as
// typed, for its correction), the whole text selected.
void footer_box_entered(QLineEdit* box);

// A number box of the footer left: shown as an amount; a carriage other than zero makes the
// document not franco. A refused value is reported and stays as typed; a deposit is refused
// above the document's total.
void footer_box_left(const SupplierFooter& f, QLineEdit* box, double total);

// The numbers of the footer as they are written, every one checked (the deposit not above the
// document's total); the due date, when one is
// typed, must be a real date. The first refused value is reported (focus put back) and none
// is returned: nothing may be written then.
struct FooterAmounts {
    double discount = 0, escompte = 0, deposit = 0, carriage = 0, exempt = 0;
};
std::optional<FooterAmounts> footer_amounts(const SupplierFooter& f, double total);

// The franco choice into the stored flag ("O" or "N"), left as it was when none is chosen.
void footer_store_franco(const SupplierFooter& f);

// "Visu pied": shows the footer with the total, or hides it when it is not being entered.
void footer_toggle(const SupplierFooter& f, double total);

}  // namespace kv::purchasing
