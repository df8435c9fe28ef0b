#include "platform/ui/datagrid.h"

#include "platform/ui/datagrid_p.h"
#include "platform/ui/dates.h"
#include "platform/ui/messages.h"
#include "platform/ui/numbers.h"
#include "platform/ui/typed_text.h"

#include <utility>
#include <QApplication>
#include <QHeaderView>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace kv::ui {
namespace {

bool is_number(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Values as the operator reads them: numbers with the decimal comma, NULL as nothing.
QString shown_text(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) {
            return QString::number(static_cast<qlonglong>(d));
        }
        return QString::number(d, 'g', 15).replace(QChar(u'.'), QChar(u','));
    }
    return v.toString();
}

bool is_floating(const QVariant& v) {
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// The empty mask of a date ("__/__/____") or of an hour ("__:__"), as a box stores it.
bool is_empty_mask(const QString& t) { return t == empty_date() || t == QLatin1String("__:__"); }

// A value as a column of the grid shows it: numbers with the column's decimals (a Null
// amount reads 0,00), dates dd/mm/yyyy and the empty date and hour masks as nothing. The editor and
// the window's own reads keep the stored value.
QString formatted_text(const QVariant& v, int decimals) {
    const bool null = !v.isValid() || v.isNull();
    if (decimals >= 0) {
        if (null) return format_number(0.0, decimals);
        if (is_number(v) && std::isfinite(v.toDouble())) return format_number(v.toDouble(), decimals);
    }
    if (null) return QString();
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().isValid() ? format_french_date(v.toDate()) : QString();
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? format_french_date(v.toDateTime().date()) : QString();
    case QMetaType::QString:
        // The empty masks of a date and of an hour read as nothing.
        if (is_empty_mask(v.toString())) return QString();
        break;
    default:
        break;
    }
    return shown_text(v);
}

bool same_value(const QVariant& a, const QVariant& b) {
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn) return an && bn;
    if (is_number(a) && is_number(b)) return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}


// Activation by Enter; Escape drops the typed values of a row not yet written. The editor of
// a cell has the focus while it is open, so the grid sees these keys only when no cell is
// being edited.
class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(DataGrid* grid, RecordsetModel* model) : QObject(grid), grid_(grid), model_(model) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == grid_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                const int row = grid_->currentRecord();
                if (row >= 0) grid_->activateRow(row);
                return true;
            }
            if (key->key() == Qt::Key_Escape && model_->pendingRow() >= 0) {
                model_->discard();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    DataGrid* grid_;
    RecordsetModel* model_;
};

DataGrid::WriteFailureReport& write_failure_report() {
    static DataGrid::WriteFailureReport report;
    return report;
}

// Moves the recordset to the grid's current row.
void follow_current(const DataGrid* grid, const RecordsetModel* model) {
    const int row = grid->currentRecord();
    db::Recordset rs = model->recordset();
    if (row < 0 || !rs.isOpen() || rs.editing()) return;
    try {
        if (rs.absolutePosition() != row) rs.setAbsolutePosition(row);
    } catch (const db::DbError&) {
    }
}

// After the rows or columns were read again: widths, and the recordset's current row shown
// as the grid's own.
void after_reset(DataGrid* grid, RecordsetModel* model) {
    const auto& cols = model->columns();
    for (int i = 0; i < static_cast<int>(cols.size()); ++i) {
        if (cols[i].width > 0) grid->setColumnWidth(i, cols[i].width);
        // An automatic column fits its texts; a hidden one (a sort key the window reads) is
        // never measured: that measure reads every loaded row at each refresh of the list.
        else if (!grid->isColumnHidden(i)) grid->resizeColumnToContents(i);
    }
    const db::Recordset rs = model->recordset();
    int row = -1;
    if (rs.isOpen()) {
        try {
            row = rs.absolutePosition();
        } catch (const db::DbError&) {
            row = -1;
        }
    }
    model->syncing = true;
    const bool shown = model->hasRecord(row);
    if (shown) model->fetchTo(row);
    grid->setCurrentIndex(shown ? model->index(row, 0) : QModelIndex());
    model->syncing = false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// RecordsetModel

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordsetModel::setColumns(std::vector<DataGrid::Column> columns) {
    beginResetModel();
    wanted_ = std::move(columns);
    rebuildShown();
    endResetModel();
}

void RecordsetModel::rebuildShown() {
    shown_.clear();
    if (wanted_.empty()) {
        for (const QString& f : fields_) shown_.push_back(DataGrid::Column{f, f, 0, true});
    } else {
        shown_ = wanted_;
    }
    shownField_.clear();
    for (const DataGrid::Column& c : shown_) shownField_.push_back(fieldIndex(c.field));
    shownDecimals_.clear();
    for (int c = 0; c < static_cast<int>(shown_.size()); ++c) shownDecimals_.push_back(decimalsOf(c));
}

bool RecordsetModel::amountColumn(int column) const {
    const int fi = shownField_[column];
    if (fi < 0) return false;
    const QString name = fields_[fi].toLower();
    // A field of the table is known by its declaration; a computed one by what it holds.
    if (typesKnown_ && declaredFields_.contains(name)) return floatingFields_.contains(name);
    const int rsColumn = rs_.isOpen() ? rs_.fieldIndex(fields_[fi]) : -1;
    try {
        for (int row = 0; rsColumn >= 0 && row < std::min(records(), 200); ++row) {
            const QVariant v = rs_.valueAt(row, rsColumn);
            if (v.isValid() && !v.isNull()) return is_floating(v);
        }
    } catch (const db::DbError&) {
    }
    return false;
}

int RecordsetModel::decimalsOf(int column) const {
    const int wanted = shown_[column].decimals;
    if (wanted != DataGrid::Column::Automatic) return wanted < 0 ? -1 : std::min(wanted, 9);
    if (DataGrid::quantityField(shown_[column].field)) return -1;
    return amountColumn(column) ? 2 : -1;
}

bool DataGrid::quantityField(const QString& field) {
    // Quantities whose names do not carry "qte": delivered, left to deliver, stock, minimum
    // stock, quantities on open client and supplier orders, units picked, pages counted.
    static const QSet<QString> named{
        QStringLiteral("fac_liv"),  QStringLiteral("fac_qliv"), QStringLiteral("fac_qrel"),
        QStringLiteral("fac_ral"),  QStringLiteral("art_stk"),  QStringLiteral("art_min"),
        QStringLiteral("art_cdec"), QStringLiteral("art_cdef"), QStringLiteral("sel_tri"),
        QStringLiteral("maileva_cumul")};
    const QString name = field.trimmed().toLower();
    if (named.contains(name)) return true;
    const QStringList parts = name.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    return parts.contains(QStringLiteral("qte")) || parts.contains(QStringLiteral("qté"));
}

int RecordsetModel::fieldIndex(const QString& field) const {
    for (int i = 0; i < fields_.size(); ++i) {
        if (fields_[i].compare(field, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

int RecordsetModel::columnOf(const QString& field) const {
    for (int i = 0; i < static_cast<int>(shown_.size()); ++i) {
        if (shown_[i].field.compare(field, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

int RecordsetModel::textSizeOf(int column) const {
    if (column < 0 || column >= static_cast<int>(shown_.size()) || shownField_[column] < 0 || !rs_.isOpen()) return 0;
    try {
        return rs_.textSize(fields_[shownField_[column]]);
    } catch (const db::DbError&) {
        return 0;
    }
}

int RecordsetModel::records() const {
    try {
        return rs_.isOpen() ? rs_.recordCount() : 0;
    } catch (const db::DbError&) {
        return 0;
    }
}

int RecordsetModel::known() const {
    try {
        return rs_.isOpen() ? rs_.knownCount() : 0;
    } catch (const db::DbError&) {
        return 0;
    }
}

bool RecordsetModel::allKnown() const {
    try {
        return !rs_.isOpen() || rs_.allKnown();
    } catch (const db::DbError&) {
        return true;
    }
}

namespace {
constexpr int kFetchStep = 64;  // rows made known to the view at a time (a screenful or two)
}

bool RecordsetModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && (fetched_ < known() || !allKnown());
}

void RecordsetModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid()) return;
    fetchTo(fetched_ + kFetchStep - 1);
}

void RecordsetModel::fetchTo(int row) {
    // Rows past those known: the recordset reads the rest of its keys (a scroll down the list).
    const int last = std::min(row, (row < known() ? known() : records()) - 1);
    if (last < fetched_) return;
    // The empty line stays last: it moves down with the rows.
    beginInsertRows({}, fetched_, last);
    fetched_ = last + 1;
    endInsertRows();
}

void RecordsetModel::bind(const db::Recordset& recordset) {
    rs_ = recordset;
    // A number column is told by its declared type when the grid writes to one table, so that
    // text typed into a number column of an empty grid is refused like any other.
    numericFields_.clear();
    floatingFields_.clear();
    declaredFields_.clear();
    typesKnown_ = false;
    const QString table = rs_.isOpen() ? rs_.tableName() : QString();
    if (!table.isEmpty()) {
        try {
            // The recordset knows its table's column types: the table's definition is not read
            // again at each bind of a list.
            for (const QString& f : rs_.fieldNames()) {
                if (!rs_.tableField(f)) continue;
                declaredFields_.insert(f.toLower());
                if (rs_.numericField(f)) numericFields_.insert(f.toLower());
                if (rs_.floatingField(f)) floatingFields_.insert(f.toLower());
            }
            typesKnown_ = true;
        } catch (const db::DbError&) {
            // The guess from the values shown remains.
        }
    }
    reload();
}

void RecordsetModel::reload() {
    // The recordset keeps its current row; one outside its rows goes to the first.
    QStringList fields;
    if (rs_.isOpen()) {
        fields = rs_.fieldNames();
        const int position = rs_.absolutePosition();
        const int count = rs_.knownCount();
        if (position >= 0 && position < count) {
            rs_.setAbsolutePosition(position);
        } else if (count > 0) {
            rs_.moveFirst();
        }
    }
    beginResetModel();
    fields_ = std::move(fields);
    // An editable grid with its empty line shows every row (such lists are short); a list
    // shows its first rows and the others as it is scrolled.
    fetched_ = editable_ && allowAddNew_ ? records() : std::min(known(), kFetchStep);
    pendingRow_ = -1;
    pending_.clear();
    rebuildShown();
    endResetModel();
}

void RecordsetModel::unbind() {
    beginResetModel();
    rs_ = db::Recordset();
    fields_.clear();
    fetched_ = 0;
    pendingRow_ = -1;
    pending_.clear();
    rebuildShown();
    endResetModel();
}

void RecordsetModel::setEditable(bool editable) {
    beginResetModel();
    editable_ = editable;
    if (editable_ && allowAddNew_) fetched_ = records();
    endResetModel();
}

void RecordsetModel::setAllowAddNew(bool allow) {
    beginResetModel();
    allowAddNew_ = allow;
    if (editable_ && allowAddNew_) fetched_ = records();
    endResetModel();
}

QVariant RecordsetModel::value(int row, const QString& field) const {
    const int fi = fieldIndex(field);
    if (fi < 0 || row < 0) return {};
    if (row == pendingRow_ && pending_.contains(fi)) return pending_.value(fi);
    if (row >= fetched_ && row >= known()) return {};
    try {
        return rs_.valueAt(row, rs_.fieldIndex(fields_[fi]));
    } catch (const db::DbError&) {
        return {};  // painting never raises: a closed recordset shows nothing
    }
}

bool RecordsetModel::numericField(int fieldIdx) const {
    if (typesKnown_) return numericFields_.contains(fields_[fieldIdx].toLower());
    const int column = rs_.isOpen() ? rs_.fieldIndex(fields_[fieldIdx]) : -1;
    for (int row = 0; column >= 0 && row < std::min(known(), 200); ++row) {
        const QVariant v = rs_.valueAt(row, column);
        if (v.isValid() && !v.isNull()) return is_number(v);
    }
    return false;
}

bool RecordsetModel::stage(int row, int column, const QVariant& typed, QString* error) {
    if (column < 0 || column >= static_cast<int>(shown_.size())) return false;
    const int fi = shownField_[column];
    if (fi < 0 || !(flags(index(row, column)) & Qt::ItemIsEditable)) return false;

    QVariant v = typed;
    if (typed.typeId() == QMetaType::QString && numericField(fi)) {
        const QString text = typed.toString().trimmed();
        if (text.isEmpty()) {
            v = QVariant();
        } else if (const std::optional<double> n = parse_number(text)) {
            v = *n;
        } else {
            if (error) *error = QStringLiteral("Valeur numérique incorrecte : \"%1\"").arg(text);
            return false;
        }
    }
    const QVariant before = value(row, fields_[fi]);
    if (same_value(before, v) || (shown_text(before).isEmpty() && shown_text(v).isEmpty())) {
        return true;  // nothing changed
    }
    // A value the window's rule refuses is not taken: a cell is one more way of typing a code.
    if (cellCheck) {
        if (const QString why = cellCheck(fields_[fi], v); !why.isEmpty()) {
            if (error) *error = why;
            return false;
        }
    }
    // A row is written back when it is left; one left without that (a programmatic move)
    // is written now, before another row takes the typed values. One refused keeps them.
    if (pendingRow_ >= 0 && pendingRow_ != row) {
        commit();
        if (pendingRow_ >= 0) return false;
    }
    pendingRow_ = row;
    pending_.insert(fi, v);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    return true;
}

void RecordsetModel::discard() {
    const int row = pendingRow_;
    pendingRow_ = -1;
    pending_.clear();
    if (row >= 0 && row < rowCount()) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int RecordsetModel::commit() {
    if (pendingRow_ < 0) return -1;
    const int row = pendingRow_;
    const QHash<int, QVariant> values = pending_;
    pendingRow_ = -1;
    pending_.clear();
    if (values.isEmpty()) return -1;

    const bool adding = row >= fetched_;  // the empty line below the rows
    try {
        if (adding) {
            rs_.addNew();
        } else {
            rs_.setAbsolutePosition(row);
            rs_.edit();
        }
        for (auto it = values.cbegin(); it != values.cend(); ++it) rs_.setValue(fields_[it.key()], it.value());
        rs_.update();
    } catch (const db::DbError& e) {
        try {
            if (rs_.editing()) rs_.cancelUpdate();
        } catch (const db::DbError&) {
        }
        // Nothing written: the typed values stay on their row, to be corrected or dropped.
        pendingRow_ = row;
        pending_ = values;
        if (row < rowCount()) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        emit writeFailed(e.text(), e.number());
        return -1;
    }

    // The row as the engine holds it now (defaults, conversions) is the recordset's own.
    int written = row;
    if (adding) {
        try {
            rs_.moveToLastModified();
            const int position = rs_.absolutePosition();
            written = position >= 0 ? position : records() - 1;
        } catch (const db::DbError&) {
            written = records() - 1;
        }
        beginInsertRows({}, fetched_, fetched_);
        ++fetched_;
        endInsertRows();
        // The empty line below shows empty again.
        const int line = fetched_;
        if (showsNewLine()) emit dataChanged(index(line, 0), index(line, columnCount() - 1));
    } else {
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    emit rowWritten(written);
    return written;
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return fetched_ + (showsNewLine() ? 1 : 0);
}

int RecordsetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= static_cast<int>(shown_.size())) return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    const int fi = shownField_[index.column()];
    if (fi < 0) return {};
    const QVariant v = value(index.row(), fields_[fi]);
    // The format is for reading: an editor takes the value as it is stored, and the empty
    // line of a new row shows nothing.
    if (role == Qt::EditRole) return shown_text(v);
    if (isNewLine(index.row()) && (!v.isValid() || v.isNull())) return QString();
    if (const QString& with = shown_[index.column()].shownWith;
        !with.isEmpty() && shown_text(value(index.row(), with)).trimmed().isEmpty())
        return QString();
    if (shown_[index.column()].monthFirst) {
        static const QRegularExpression yearFirst(QStringLiteral("^\\d{4}/\\d{2}$"));
        const QString t = v.toString();
        if (yearFirst.match(t).hasMatch()) return t.right(2) + QLatin1Char('/') + t.left(4);
    }
    if (shown_[index.column()].dayKey) {
        static const QRegularExpression key(QStringLiteral("^\\d{8}$"));
        const QString t = v.toString();
        if (key.match(t).hasMatch()) return t.mid(6, 2) + QLatin1Char('/') + t.mid(4, 2) + QLatin1Char('/') + t.left(4);
    }
    if (shown_[index.column()].emptyMaskShown && v.typeId() == QMetaType::QString && is_empty_mask(v.toString()))
        return v.toString();
    return formatted_text(v, shownDecimals_[index.column()]);
}

bool RecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    QString error;
    if (stage(index.row(), index.column(), value, &error)) return true;
    if (!error.isEmpty()) emit writeFailed(error, db::err::Generic);
    return false;
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) {
        if (section >= 0 && section < static_cast<int>(shown_.size())) return shown_[section].caption;
        return {};
    }
    return isNewLine(section) ? QStringLiteral("*") : QString();
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int c = index.column();
    if (editable_ && c < static_cast<int>(shown_.size()) && shown_[c].editable && shownField_[c] >= 0 &&
        !(existingReadOnly_ && !isNewLine(index.row()))) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

// ---------------------------------------------------------------------------------------------
// DataGrid

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(new RecordsetModel(this)) {
    setModel(model_);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One line per row, as in a list.
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // A header click is reported, never sorted here: the window re-queries with a field of its
    // own, so nothing shown on the screen ever becomes SQL text.
    setSortingEnabled(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setSortIndicatorShown(false);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        const auto& cols = model_->columns();
        if (column >= 0 && column < static_cast<int>(cols.size())) emit headerClicked(column, cols[column].field);
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        const int taken = std::exchange(clickActivated_, -1);
        if (index.isValid() && model_->hasRecord(index.row()) && index.row() != taken) emit rowActivated(index.row());
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (!activatesOnClick_) return;
        clickActivated_ = -1;
        if (!index.isValid() || !model_->hasRecord(index.row())) return;
        clickActivated_ = index.row();
        emit rowActivated(index.row());
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (model_->syncing) return;
                // Leaving a changed row writes it back; a refused one stays the current row.
                if (model_->pendingRow() >= 0 && model_->pendingRow() != current.row()) {
                    model_->commit();
                    const int pending = model_->pendingRow();
                    if (pending >= 0 && pending < model_->rowCount()) {
                        model_->syncing = true;
                        setCurrentIndex(model_->index(pending, std::max(current.column(), 0)));
                        model_->syncing = false;
                    }
                }
                follow_current(this, model_);
                emit currentRecordChanged(currentRecord());
            });
    installEventFilter(new EnterKeyFilter(this, model_));
    connect(model_, &RecordsetModel::rowWritten, this, &DataGrid::rowWritten);
    connect(model_, &RecordsetModel::writeFailed, this, &DataGrid::reportFailure);
    // Leaving the grid for another control (a button that validates) writes the row back too.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (!old || !now || model_->pendingRow() < 0) return;
        const auto inside = [this](QWidget* w) { return w == this || isAncestorOf(w); };
        if (inside(old) && !inside(now)) model_->commit();
    });
}

void DataGrid::finishTyping() {
    const QModelIndex current = currentIndex();
    if (state() == QAbstractItemView::EditingState && current.isValid()) {
        if (QWidget* editor = indexWidget(current)) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
    model_->commit();
}

bool DataGrid::typingPending() const { return model_->pendingRow() >= 0; }

void DataGrid::setWriteFailureReport(WriteFailureReport report) { write_failure_report() = std::move(report); }

void DataGrid::reportFailure(const QString& message, int number) {
    emit writeFailed(message, number);
    if (isSignalConnected(QMetaMethod::fromSignal(&DataGrid::writeFailed))) return;  // the window's own report
    if (write_failure_report()) {
        write_failure_report()(message, number);
        return;
    }
    beep();
    msg_box(message);
}

bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!QTableView::edit(index, trigger, event)) return false;
    if (auto* line = qobject_cast<QLineEdit*>(indexWidget(index))) {
        const int size = model_->textSizeOf(index.column());
        if (size > 0 && (line->maxLength() <= 0 || line->maxLength() > size)) line->setMaxLength(size);
        refuse_hidden_characters(line);
    }
    return true;
}

void DataGrid::hideEvent(QHideEvent* event) {
    finishTyping();
    // A row refused as its window closes has been reported: its typed values go with it.
    model_->discard();
    QTableView::hideEvent(event);
}

DataGrid::~DataGrid() {
    // Focus moves while a widget is taken down; this grid must not hear of it any more.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void DataGrid::setColumns(std::vector<Column> columns) {
    model_->setColumns(std::move(columns));
    after_reset(this, model_);
}

const std::vector<DataGrid::Column>& DataGrid::columns() const { return model_->columns(); }

void DataGrid::bind(const db::Recordset& recordset) {
    finishTyping();
    model_->bind(recordset);
    after_reset(this, model_);
}

db::Recordset DataGrid::recordset() const { return model_->recordset(); }

void DataGrid::refresh() {
    model_->commit();
    model_->reload();
    after_reset(this, model_);
}

void DataGrid::clear() {
    model_->discard();
    model_->unbind();
    after_reset(this, model_);
}

void DataGrid::setEditable(bool editable) {
    model_->commit();
    model_->setEditable(editable);
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
    after_reset(this, model_);
}

void DataGrid::setExistingRowsReadOnly(bool on) { model_->setExistingRowsReadOnly(on); }

void DataGrid::setAllowAddNew(bool allow) {
    model_->commit();
    model_->setAllowAddNew(allow);
    after_reset(this, model_);
}

bool DataGrid::editable() const { return model_->editable(); }

int DataGrid::rowCountShown() const { return model_->records(); }

int DataGrid::currentRecord() const {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !model_->hasRecord(current.row())) return -1;
    return current.row();
}

void DataGrid::setCurrentRecord(int row) {
    if (!model_->hasRecord(row)) {
        setCurrentIndex(QModelIndex());
        return;
    }
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    model_->fetchTo(row);
    setCurrentIndex(model_->index(row, column));
    follow_current(this, model_);
}

QVariant DataGrid::valueAt(int row, const QString& field) const { return model_->value(row, field); }

QString DataGrid::currentText(const QString& field) const {
    const int row = currentRecord();
    if (row < 0) return QString();
    return shown_text(model_->value(row, field));
}

void DataGrid::activateOnClick() { activatesOnClick_ = true; }

void DataGrid::activateRow(int row) {
    if (!model_->hasRecord(row)) return;
    setCurrentRecord(row);
    emit rowActivated(row);
}

void DataGrid::clickHeader(int column) { emit horizontalHeader()->sectionClicked(column); }

void DataGrid::setCellCheck(CellCheck check) { model_->cellCheck = std::move(check); }

void DataGrid::editCell(int row, const QString& field, const QVariant& value) {
    const int column = model_->columnOf(field);
    if (column < 0 || row < 0 || row >= model_->rowCount()) return;
    if (!(model_->flags(model_->index(row, column)) & Qt::ItemIsEditable)) return;
    setCurrentIndex(model_->index(row, column));  // may write back another changed row
    QString error;
    if (!model_->stage(row, column, value, &error)) {
        if (!error.isEmpty()) reportFailure(error, db::err::Generic);
        return;
    }
    const int written = model_->commit();
    if (written >= 0 && written != currentRecord()) setCurrentRecord(written);
}

}  // namespace kv::ui
