#pragma once
#include <QSet>
// The model behind DataGrid: the rows of the bound recordset as the view reaches them (Qt's
// canFetchMore/fetchMore; the values are read from the recordset's own pages without moving
// its current row), a pending row of typed values, and its write-back through the recordset
// when the row is left.

#include "platform/db/db.h"
#include "platform/ui/datagrid.h"

#include <QAbstractTableModel>
#include <QHash>
#include <optional>
#include <vector>

namespace kv::ui {

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordsetModel(QObject* parent = nullptr);

    void setColumns(std::vector<DataGrid::Column> columns);
    const std::vector<DataGrid::Column>& columns() const { return shown_; }

    void bind(const db::Recordset& recordset);
    const db::Recordset& recordset() const { return rs_; }
    void reload();   // reads every row again; the recordset keeps its current row
    void unbind();

    void setEditable(bool editable);
    void setAllowAddNew(bool allow);
    void setExistingRowsReadOnly(bool on) { existingReadOnly_ = on; }
    bool editable() const { return editable_; }

    int records() const;                 // rows of the recordset (every key read)
    int known() const;                   // rows known without reading more keys
    bool allKnown() const;
    // A row of the recordset (the rows past those known are counted only for a row there).
    bool hasRecord(int row) const { return row >= 0 && (row < known() || row < records()); }
    // Makes the rows up to that one known to the view (a current row far down the list).
    void fetchTo(int row);
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    bool isNewLine(int row) const { return showsNewLine() && row == records(); }
    QVariant value(int row, const QString& field) const;  // with the pending values

    int columnOf(const QString& field) const;  // shown column of a field, -1 if not shown
    // The characters the field of a shown column holds at most; 0 when it has no limit.
    int textSizeOf(int column) const;
    // Puts a typed value in the pending row; false (with *error) when it cannot be taken.
    bool stage(int row, int column, const QVariant& typed, QString* error);
    int pendingRow() const { return pendingRow_; }
    // Writes the pending row through the recordset. Returns the row written (its position in
    // the recordset), or -1 when there was nothing to write or the engine refused it; a
    // refused row stays pending with its typed values.
    int commit();
    void discard();

    bool syncing = false;  // the grid is showing the recordset's row: nothing to write back
    DataGrid::CellCheck cellCheck;  // the window's own rule for a changed value, if any

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void rowWritten(int row);
    void writeFailed(const QString& message, int number);

private:
    bool showsNewLine() const { return editable_ && allowAddNew_ && rs_.isOpen(); }
    int fieldIndex(const QString& field) const;  // in fields_, case-insensitive; -1 if absent
    bool numericField(int fieldIdx) const;
    // Whether a shown column reads as an amount under the automatic format.
    bool amountColumn(int column) const;
    int decimalsOf(int column) const;   // the decimals a column is shown with; -1 as stored
    void rebuildShown();

    db::Recordset rs_;
    std::vector<DataGrid::Column> wanted_;   // as set by the window
    std::vector<DataGrid::Column> shown_;    // wanted_, or every field of the recordset
    QStringList fields_;                     // fields of the recordset
    QSet<QString> numericFields_;            // declared numeric in the recordset's table
    QSet<QString> floatingFields_;           // declared floating-point (amounts, rates)
    QSet<QString> declaredFields_;           // every field of the recordset's table
    bool typesKnown_ = false;                // the table's declaration was read
    std::vector<int> shownField_;            // index in fields_ of each shown column, or -1
    std::vector<int> shownDecimals_;         // decimals of each shown column, -1 as stored
    int fetched_ = 0;                        // rows shown to the view so far
    bool editable_ = false;
    bool allowAddNew_ = false;
    bool existingReadOnly_ = false;  // only the empty last line takes typing
    int pendingRow_ = -1;
    QHash<int, QVariant> pending_;           // field index -> typed value
};

}  // namespace kv::ui
