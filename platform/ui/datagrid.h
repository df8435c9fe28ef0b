#pragma once
// A data grid bound to a recordset, as the windows use it: the rows of a query with fixed
// column captions, header clicks reported with the column's field (the window re-queries with
// that field from its own fixed list), row activation (double-click or Enter), a current row
// kept in step with the recordset, read-only or edited in place with write-back of the row,
// and optionally an empty last line for a new row.

#include "platform/db/db.h"

#include <QTableView>
#include <functional>
#include <vector>

namespace kv::ui {

class RecordsetModel;

class DataGrid : public QTableView {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString caption;
        int width = 0;       // pixels; 0 = automatic
        bool editable = true;
        // The one format of a grid's columns. Automatic: a column of floating-point numbers
        // (declared so in its table, or read so) is an amount, shown with two decimals and
        // the decimal comma, 0,00 when Null, unless its field is a quantity (see
        // quantityField), which reads as it is stored; whole numbers and texts as they are
        // stored. A column says otherwise with a number of decimals (0 to 9, rounded as money
        // is) or AsStored. Every column shows a date as dd/mm/yyyy and the empty date mask as
        // nothing, unless it says emptyMaskShown.
        static constexpr int Automatic = -2;
        static constexpr int AsStored = -1;
        int decimals = Automatic;
        // A month stored year first ("2031/10") reads month first ("10/2031"), as the month
        // boxes show it; the stored value is what the window reads and sorts by.
        bool monthFirst = false;
        // A day stored as its sort key ("20261229") reads as a date ("29/12/2026"); the stored
        // key is what the window reads and sorts by.
        bool dayKey = false;
        // The empty date and hour masks ("__/__/____", "__:__") read as stored, for a listing
        // that shows a date not given as its mask.
        bool emptyMaskShown = false;
        // A field of the row: where it is empty the cell reads nothing, whatever the column's
        // field holds (the lot columns of an invoice line that carries no unit, whose fields
        // hold the supplier's reference and code). The stored value is what the window reads.
        QString shownWith;
    };

    explicit DataGrid(QWidget* parent = nullptr);

    // Whether a field counts units (ordered, delivered, left to deliver, in stock, ...): such
    // fields are kept in floating-point numbers but are not amounts, and every grid shows
    // them as stored. Told by the field's name: a part "qte" of it, or one of the quantity
    // fields named otherwise.
    static bool quantityField(const QString& field);
    ~DataGrid() override;

    // Columns shown, in order. Without columns every field of the recordset is shown with its
    // name as caption.
    void setColumns(std::vector<Column> columns);
    const std::vector<Column>& columns() const;

    // Binds the grid to a recordset (the "data control"): the grid shows its rows.
    void bind(const db::Recordset& recordset);
    db::Recordset recordset() const;
    // Re-reads the rows of the bound recordset (after requery or changes through it).
    void refresh();
    void clear();

    void setEditable(bool editable);         // default: read-only
    void setAllowAddNew(bool allow);         // empty last line for a new row
    void setExistingRowsReadOnly(bool on);   // rows can be added, the stored ones not changed
    bool editable() const;

    int rowCountShown() const;                // rows of the recordset (not the empty line)
    int currentRecord() const;                // -1 when none
    void setCurrentRecord(int row);
    QVariant valueAt(int row, const QString& field) const;
    QString currentText(const QString& field) const;  // "" when no current row

    // Simulated user actions for tests and keyboard handling.
    void activateRow(int row);                // as a double-click on that row
    // A picker whose row is taken by a single click as by a double click (a lot group, for
    // instance): the operator sees it taken at once. The double click that follows a click
    // on the same row takes it once.
    void activateOnClick();
    void clickHeader(int column);             // as a click on that column's header
    // Types a value into a cell and leaves the row (write-back); row == rowCountShown() is
    // the empty last line when adding is allowed.
    void editCell(int row, const QString& field, const QVariant& value);
    // Writes back what was typed and not yet written: the text of an open cell editor and
    // the row not yet left. Done when the grid is hidden (its window closes), when the focus
    // leaves it, and before it is bound again.
    void finishTyping();
    // Whether typed values wait for their write-back (a row not left yet, or one refused).
    bool typingPending() const;

    // How a refused write-back is reported when the grid's window does not handle
    // writeFailed itself: the program installs its data-error report; without one the text
    // is shown in a message box.
    using WriteFailureReport = std::function<void(const QString& message, int number)>;
    static void setWriteFailureReport(WriteFailureReport report);
    // A window's rule for a value typed into a cell: the refusal's text ("" takes it). Only a
    // changed value is checked, so a row stored before the rule can still be edited elsewhere.
    // A refused value is reported as a refused write-back and nothing is written.
    using CellCheck = std::function<QString(const QString& field, const QVariant& value)>;
    void setCellCheck(CellCheck check);
    using QTableView::edit;  // the editing of a cell by its index stays reachable

signals:
    void rowActivated(int row);
    void headerClicked(int column, const QString& field);
    void currentRecordChanged(int row);
    // After a row was written back (changed or added).
    void rowWritten(int row);
    // A write-back refused (by the engine, or a text that is no number in a number column):
    // nothing is written, the typed values stay on the row for their correction, and the
    // current row goes back to it. A window connected to it reports the failure itself;
    // otherwise the grid reports it (setWriteFailureReport). Escape drops the typed values.
    void writeFailed(const QString& message, int number);

protected:
    void hideEvent(QHideEvent* event) override;
    // An editor of a text column takes at most the characters its field holds.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void reportFailure(const QString& message, int number);
    RecordsetModel* model_;
    bool activatesOnClick_ = false;
    int clickActivated_ = -1;  // the row a click has just taken, until the next click elsewhere
};

}  // namespace kv::ui
