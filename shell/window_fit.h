#pragma once
// How a window fits the screen and its data, written once for every window:
//
// - a window opens at the size that shows its content with every frame its handlers may show
//   during an entry, never larger than the available screen, and showing or hiding those
//   frames later does not resize it;
// - a box bound to a text field takes at most the field's declared size (read from the schema
//   registry) and is as wide as that size needs in the window's font, up to a cap;
// - Tab moves through the controls in reading order (rows of each frame, top to bottom, left
//   to right).

#include <QString>

class QLineEdit;
class QWidget;

namespace kv::ui {
class DataGrid;
}

namespace kv {

// The size rule, the box widths and the tab order of a window; then centres it on the
// available screen. init_feuille and the window registry run it when a window is loaded.
void fit_window(QWidget* window);

// The declared size of a text field of the schema registry; 0 when the table or field is
// unknown or the field is not a limited text.
int declared_size(const QString& table, const QString& field);

// Binds a box to a text field: its maximum length becomes the field's declared size unless
// the window already allows fewer characters. A field that is not a limited text leaves the
// box as it is.
void bind_box(QLineEdit* box, const QString& table, const QString& field);

// The same for the cells of an editable grid over a table: the editor of a text column takes
// at most its field's declared size. Columns with an editor of their own keep it.
void bind_grid(ui::DataGrid* grid, const QString& table);

// The width a box needs to show its maximum length in its own font, capped for long fields;
// 0 for a box without a maximum length.
int box_width_for(const QLineEdit* box);

// Gives every box with a maximum length at least the width it needs.
void size_boxes(QWidget* window);

// Sets the tab order of a window to the reading order of its layouts.
void reading_order_tabs(QWidget* window);

}  // namespace kv
