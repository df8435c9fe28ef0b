/*
 * Shows the rows of strparrgt in a grid edited in place, and gives callers the functions that read
 * a mode, add one and work out its due date. The window opens the database, binds one recordset to
 * the grid and swaps it for a differently ordered one when a column header is clicked. Edits are
 * written through the grid, which signals a failed write so that it can be reported. The free
 * functions use no window state: the caller passes an open database, and payment_number turns
 * stored values into the whole numbers that due_date receives.
 */
#include "reference/QV_parrgt.h"

#include "platform/ui/datagrid.h"
#include "platform/ui/messages.h"
#include "reference/due_date.h"
#include "shell/QV_variable.h"
#include "shell/window_fit.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <array>
#include <cmath>

namespace kv::reference {
namespace {

// Columns of the grid and the field each one sorts by.
const std::array<const char*, 5> kFields = {"cde_rglt", "lib_rglt", "A", "B", "C"};

// A, B and C take whole numbers only.
class WholeNumberDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Reuses the standard editor and adds a validator, so letters and decimals are stopped while
    // typing; a minus sign is still accepted.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The default editor depends on the type of the cell's value and may not be a line edit,
        // hence the checked cast. The validator is a child of the editor and is deleted with it.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setValidator(new QIntValidator(line));
        return editor;
    }
};

QLabel* helpText(const QString& text, const QString& colour, bool bold, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1;%2").arg(colour, bold ? QStringLiteral(" font-weight: bold;") : QString()));
    label->setWordWrap(true);
    return label;
}

}  // namespace

// Reads the value as text, so "1", 1 and "1,0" all give 1. Decimals are cut toward zero, not
// rounded: "1,9" gives 1 and "-1,9" gives -1.
int payment_number(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return 0;
    bool ok = false;
    const double d = value.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // The bound also keeps the cast to int within range: "2000000" counts as 0, like text that is
    // no number.
    if (!ok || !std::isfinite(d) || std::fabs(d) > 1e6) return 0;
    return static_cast<int>(std::trunc(d));
}

// When several rows carry the same code, rowid order makes the choice stable: the oldest rowid
// wins. A, B and C go through payment_number, so an empty cell becomes 0 here and callers need no
// null check.
std::optional<PaymentMode> find_payment_mode(const db::Database& master, const QString& code) {
    db::Recordset rs = master.openRecordset(
        QStringLiteral("select * from strparrgt where cde_rglt = ? order by rowid limit 1"), {code});
    if (rs.eof()) return std::nullopt;
    return PaymentMode{rs.text(QStringLiteral("cde_rglt")), rs.text(QStringLiteral("lib_rglt")),
                       payment_number(rs.value(QStringLiteral("A"))),
                       payment_number(rs.value(QStringLiteral("B"))),
                       payment_number(rs.value(QStringLiteral("C")))};
}

// Only passes the mode's three numbers on in the order a, b, c; the calendar rules are in
// due_date.
QDate payment_due_date(const PaymentMode& mode, const QDate& documentDate) {
    return due_date(documentDate, mode.a, mode.b, mode.c);
}

// Inserts without looking for an existing row of that code. If the table accepts a second one,
// find_payment_mode goes on returning the first.
void add_payment_mode(const db::Database& master, const PaymentMode& mode) {
    master.execute(QStringLiteral("insert into strparrgt (cde_rglt, lib_rglt, A, B, C) values (?, ?, ?, ?, ?)"),
                   {mode.code, mode.label, mode.a, mode.b, mode.c});
}

// The window deletes itself on close, so it must be created with new and not used after closing.
// build() runs before the database is opened because the grid must exist to be bound; if opening
// fails, the error is shown and the window stays up with an unbound grid.
QV_parrgt::QV_parrgt(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("QV_parrgt"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Les modes de Règlement"));
    build();
    try {
        Db1 = db::Database::open(QDir(gv().chemin_data).filePath(QStringLiteral("mondrel.mdb")),
                                 db::OpenMode::Shared);
        Rs1 = Db1.openRecordset(QStringLiteral("select * from strparrgt order by rowid"));
        DBGrid1->bind(Rs1);
        ui::default_pointer();
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

QV_parrgt::~QV_parrgt() {
    // The grid is a child widget, deleted by the QWidget destructor after Rs1 and Db1 are already
    // gone. It lets go of its rows first, then the recordset and the database are closed, in the
    // reverse order of opening.
    DBGrid1->clear();
    Rs1.close();
    Db1.close();
}

void QV_parrgt::build() {
    auto* root = new QHBoxLayout(this);

    auto* list = new QGroupBox(QStringLiteral("LES MODES DE REGLEMENT"), this);
    list->setObjectName(QStringLiteral("FrameGrid"));
    auto* listLayout = new QVBoxLayout(list);
    DBGrid1 = new ui::DataGrid(list);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // 430 is the sum of the widths below: 50 + 260 + 3 x 40. Change it together with them.
    DBGrid1->setMinimumWidth(430 + 48);  // its five columns side by side, with the row header and scroll bar
    DBGrid1->setColumns({{QStringLiteral("cde_rglt"), QStringLiteral("Code"), 50},
                         {QStringLiteral("lib_rglt"), QStringLiteral("Mode de Règlement"), 260},
                         {QStringLiteral("A"), QStringLiteral("A"), 40},
                         {QStringLiteral("B"), QStringLiteral("B"), 40},
                         {QStringLiteral("C"), QStringLiteral("C"), 40}});
    DBGrid1->setEditable(true);
    DBGrid1->setAllowAddNew(true);
    auto* numbers = new WholeNumberDelegate(DBGrid1);
    // Columns 2 to 4 are A, B and C, counted from 0 in the order given to setColumns. The view
    // does not own a delegate, so the grid is made its parent.
    for (int column = 2; column < 5; ++column) DBGrid1->setItemDelegateForColumn(column, numbers);
    kv::bind_grid(DBGrid1, QStringLiteral("strparrgt"));  // the code and label take at most their sizes
    listLayout->addWidget(DBGrid1);
    root->addWidget(list, 3);

    connect(DBGrid1, &ui::DataGrid::headerClicked, this, [this](int column, const QString&) { sortBy(column); });
    // The failure arrives as a signal, not an exception; wrapping it in a DbError sends it through
    // the same report as the errors caught elsewhere in the window.
    connect(DBGrid1, &ui::DataGrid::writeFailed, this,
            [](const QString& message, int number) { aff_erreur(db::DbError(number, message)); });

    auto* help = new QGroupBox(this);
    help->setObjectName(QStringLiteral("FrameAide"));
    // The selector names this one frame, so the background rule is not applied to the labels
    // inside as a rule of their own.
    help->setStyleSheet(QStringLiteral("QGroupBox#FrameAide { background-color: #ffc0c0; }"));
    auto* helpLayout = new QGridLayout(help);
    const QString black = QStringLiteral("black"), blue = QStringLiteral("blue"), green = QStringLiteral("green");
    helpLayout->addWidget(helpText(QStringLiteral("A"), black, false, help), 0, 0);
    helpLayout->addWidget(helpText(QStringLiteral(" A=1, si Fin de Mois, sinon A= 0"), blue, true, help), 0, 1);
    helpLayout->addWidget(helpText(QStringLiteral("B"), black, false, help), 1, 0);
    helpLayout->addWidget(helpText(QStringLiteral(" B=1, si +30 jours, =2, si +60 jours"), green, true, help), 1, 1);
    helpLayout->addWidget(helpText(QStringLiteral(" B=8, si +10 jours, =9, si +45 jours"), green, true, help), 2, 1);
    helpLayout->addWidget(helpText(QStringLiteral("C"), black, false, help), 3, 0);
    helpLayout->addWidget(
        helpText(QStringLiteral(" C = le N° jour, si FM le ..                  ex : C=5, si fin de mois le 5"), blue,
                 true, help),
        3, 1);
    helpLayout->addWidget(
        helpText(QStringLiteral(" mode de règlement particulier                                                               45J fin de Mois   A=1   B=1   C=15   "),
                 blue, true, help),
        4, 0, 1, 2);
    root->addWidget(help, 2);
    resize(900, 420);
}

// A field name cannot be a bound parameter, so it is put into the text of the query; it comes from
// kFields, never from the grid. Column 1 gives "Order By lib_rglt, rowid", where rowid keeps equal
// labels in stored order. kFields must follow the order of the grid's columns.
void QV_parrgt::sortBy(int column) {
    if (column < 0 || column >= static_cast<int>(kFields.size())) return;
    try {
        // If the query throws, the assignment does not happen: Rs1 and the grid keep the list they
        // had.
        Rs1 = Db1.openRecordset(QStringLiteral("select * from strparrgt Order By %1, rowid")
                                    .arg(QString::fromLatin1(kFields[static_cast<size_t>(column)])));
        DBGrid1->bind(Rs1);
    } catch (const std::exception& e) {
        aff_erreur(e);
    }
}

}  // namespace kv::reference
