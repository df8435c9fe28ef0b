#pragma once
// The frames of the order-like windows (placement confirmations, supplier orders, return
// notes), each built from a table of its controls: a titled bar of buttons side by side, the
// bars every such window has (their names and captions written here once, each window giving
// the order its buttons stand in), line boxes, and the cells of an entry frame's grid. A
// table's order is the order its controls are laid out in, so Tab follows it (the window fit
// reads the layouts).

#include <QString>

#include <initializer_list>
#include <vector>

class QGridLayout;
class QGroupBox;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kv::ui {

// A button of a bar: the window's member that keeps it, its object name and its caption.
struct BarButton {
    QPushButton** button;
    const char* name;
    const char* caption;
};

// A titled frame named `name` holding its buttons side by side, made in the table's order.
QGroupBox* button_bar(const QString& name, const QString& caption, QWidget* parent,
                      std::initializer_list<BarButton> buttons);

// The document bar "Frmopt": browsing, document search, creation, change, edition, deletion
// and leaving.
struct OptionsBar {
    QPushButton *&cmdFirst, *&CmdPrecede, *&CmdSuivant, *&cmdLast, *&Cmdrec, *&cmdajout, *&CmdModifier, *&Cmdedt,
        *&cmdsup, *&CmdQuitte;
};
// The bar "frmlig" of the line options.
struct LinesBar {
    QPushButton *&Cmdinsertlig, *&Cmdajoutlig, *&Cmdsuplig, *&Cmdquitlig;
};

// Each bar with its buttons in `order`, given by their object names.
QGroupBox* options_bar(QWidget* parent, const OptionsBar& bar, std::initializer_list<const char*> order);
QGroupBox* lines_bar(QWidget* parent, const LinesBar& bar, std::initializer_list<const char*> order);
// "Frment", the validation of the head: "cmdvalide", "cmdannule".
QGroupBox* head_update_bar(QWidget* parent, QPushButton*& validate, QPushButton*& cancel);
// "Frmmaj", the validation of a line: "cmdValidlig", "cmdAnnlig".
QGroupBox* line_update_bar(QWidget* parent, QPushButton*& validate, QPushButton*& cancel);

// A line box of a table: the window's member that keeps it, its object name and its maximum
// length (0 for none).
struct BoxSpec {
    QLineEdit** box;
    const char* name;
    int maxLength;
};

// Makes the boxes on parent in the table's order and returns them in that order.
std::vector<QLineEdit*> make_edits(QWidget* parent, std::initializer_list<BoxSpec> boxes);

// A control of an entry frame, a nested layout or a caption (an unnamed label that the frame
// makes), and its place in the frame's grid.
struct Cell {
    Cell(QWidget* widget, int row, int column, int rowSpan = 1, int columnSpan = 1)
        : widget(widget), row(row), column(column), rowSpan(rowSpan), columnSpan(columnSpan) {}
    Cell(QLayout* layout, int row, int column, int rowSpan = 1, int columnSpan = 1)
        : layout(layout), row(row), column(column), rowSpan(rowSpan), columnSpan(columnSpan) {}
    Cell(const char* caption, int row, int column, int rowSpan = 1, int columnSpan = 1)
        : caption(caption), row(row), column(column), rowSpan(rowSpan), columnSpan(columnSpan) {}

    QWidget* widget = nullptr;
    QLayout* layout = nullptr;
    const char* caption = nullptr;  // UTF-8
    int row, column, rowSpan, columnSpan;
};

// Lays the cells into the grid in the table's order; captions are made on the grid's own
// widget as they are reached.
void place(QGridLayout* grid, std::initializer_list<Cell> cells);

}  // namespace kv::ui
