// Recordsets. A query over one table is a keyset: the rowids of its first page are read at
// open, in the query's order, the others when they are first needed (a walk past the first
// page, the count, the last row, a search), and the rows themselves are read in pages by rowid
// as the cursor or a grid reaches them (a row deleted meanwhile by another workstation is
// skipped by the moves and reads as deleted). Writes (AddNew/Edit/Update/Delete) go through
// at once by rowid. Other queries (joins, aggregates, views) are read whole at open.

#include "platform/db/db_internal.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>
#include <optional>

namespace kv::db {

namespace {
constexpr int kPage = 256;          // rows read by one statement during a walk
constexpr int kChunk = 32;          // rows read around a row reached directly (a seek, a grid)
// Values kept in memory before the far rows are dropped: a bound on cells, not rows, so that a
// walk over a wide table (a unit has some sixty fields) holds a few megabytes, not a hundred.
constexpr int kKeptValues = 262144;
constexpr int kMinKeptRows = 4 * kPage;
constexpr int kFirstKeys = kFirstKeyCount;
}  // namespace

class RecordsetImpl {
public:
    enum class State : unsigned char { Unread, Ready, Gone };
    struct Row {
        qint64 rowid = -1;
        State state = State::Unread;
        QVariantList values;
    };
    enum class Pos { Bof, On, Eof, Deleted };  // Deleted: cur is the row after the deleted one
    enum class Editing { None, Add, Change };
    // How a column's value is stored by SQLite (its affinity, from the declared type).
    enum class Affinity { Text, Integer, Real, Numeric, None };
    struct TableColumn {
        QString name;
        Affinity affinity = Affinity::None;
        bool floating = false;    // declared as a floating-point number or a currency amount
        int textSize = 0;         // the characters a limited text holds ("TEXT(30)"); 0 otherwise
        bool hasDefault = false;  // a default or the rowid alias: read back after an insert
    };

    std::shared_ptr<DatabaseImpl> db;
    QString sql;
    QVariantList params;
    bool open = false;

    QString table;               // the table written to; empty when read-only
    QStringList columns;
    QHash<QString, int> exact;   // name as given by the query -> column
    QHash<QString, int> byName;  // lower-cased name -> column
    QStringList tableColumn;     // per column, the table's column it shows ("" when computed)
    std::vector<Affinity> affinity;  // per column, of its table column
    std::vector<bool> floating;      // per column, its table column holds fractional amounts
    std::vector<int> textSize;       // per column, the size of its limited text column, else 0
    bool computed = false;       // some column is not a table column
    std::vector<TableColumn> tableColumns;  // all columns of the table
    QString rowsSql;             // columns of rows by rowid; empty when rows are read whole
    // The same columns of one row by its rowid: a row read alone (a row just written, or the
    // columns of a query that found none) does not compile and bind the page's statement.
    QString rowSql;
    std::vector<Row> rows;
    // While not every key is known, rows holds the first keys of the query (queryRows of
    // them) and then the rows this recordset added; the other keys go between them.
    bool complete = true;
    int queryRows = 0;
    QString keysSql;             // every key of the query, as one text
    qint64 openVersion = -1, openChanges = -1;  // the file's write stamp at open
    int kept = 0;                // rows read and kept
    int lastFrom = -1, lastTo = -1;  // the rows of the last read, to tell a walk from a seek
    Pos pos = Pos::Eof;
    int cur = 0;
    int lastModified = -1;

    Editing editing = Editing::None;
    QVariantList buffer;
    std::vector<bool> changed;

    void load();
    void loadWhole(const SingleTableSelect& single, bool withRowId);
    void readTable();
    int column(const QString& field) const;
    int find(const QString& field) const;
    bool updatable() const { return open && !table.isEmpty() && db && db->mode() != OpenMode::ReadOnly; }
    // The row read (a page around it when it is not), Gone when deleted meanwhile.
    Row& fetch(int index);
    void readPage(int index);
    void dropFarRows(int keepFrom, int keepTo);
    QVariantList reread(qint64 rowid, const QVariantList& fallback);
    QVariantList stored(qint64 rowid, const QVariantList& before, bool adding);
    // First row at or after (forward) / at or before (backward) index that is not deleted.
    int live(int index, bool forward);
    // Reads the keys not known yet (the first page alone is read at open).
    void completeKeys();
    // Every key is known before a row at that position is used (a position past the first
    // keys counts every row of the query).
    void knowThrough(int index) {
        if (!complete && index >= queryRows) completeKeys();
    }
    // The current row's position is final (an added row current while keys are unknown).
    void knowCurrent() {
        if (!complete && (pos == Pos::Eof || cur > queryRows || (cur == queryRows && pos == Pos::On))) completeKeys();
    }
    std::pair<qint64, qint64> stamp() const;
};

namespace {

[[noreturn]] void no_current() { fail(err::NoCurrentRecord, QStringLiteral("Aucun enregistrement en cours.")); }
[[noreturn]] void deleted_meanwhile() {
    fail(err::RecordDeleted, QStringLiteral("L'enregistrement a été supprimé par un autre utilisateur."));
}

RecordsetImpl& checked(const std::shared_ptr<RecordsetImpl>& d) {
    if (!d || !d->open) fail(err::ObjectClosed, QStringLiteral("Le jeu d'enregistrements est fermé."));
    return *d;
}

RecordsetImpl& writable(const std::shared_ptr<RecordsetImpl>& d) {
    RecordsetImpl& r = checked(d);
    if (!r.updatable())
        fail(err::NotUpdatable,
             QStringLiteral("Mise à jour impossible : ce jeu d'enregistrements est en lecture seule."));
    return r;
}

RecordsetImpl::Affinity affinity_of(const QString& declared) {
    using A = RecordsetImpl::Affinity;
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT"))) return A::Integer;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return A::Text;
    if (t.isEmpty() || t.contains(QLatin1String("BLOB"))) return A::None;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return A::Real;
    return A::Numeric;
}

bool integral_type(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// The value SQLite stores for a value bound to a column of that affinity, as a query reads it
// back; nullopt when it cannot be told here (text converted to a number, and the like).
std::optional<QVariant> stored_as(const QVariant& given, RecordsetImpl::Affinity a) {
    using A = RecordsetImpl::Affinity;
    const QVariant v = to_sql(given);
    if (!v.isValid() || v.isNull()) return QVariant();
    const bool text = v.typeId() == QMetaType::QString;
    const bool integral = integral_type(v);
    const bool real = v.typeId() == QMetaType::Double;
    switch (a) {
    case A::Text:
        if (text) return v;
        return std::nullopt;
    case A::Integer:
    case A::Numeric:
        if (integral) return QVariant(v.toLongLong());
        if (real) {
            const double d = v.toDouble();
            if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
                return QVariant(static_cast<qlonglong>(d));
            return QVariant(d);
        }
        return std::nullopt;
    case A::Real:
        if (integral || real) return QVariant(v.toDouble());
        return std::nullopt;
    case A::None:
        if (text) return v;
        if (integral) return QVariant(v.toLongLong());
        if (real) return QVariant(v.toDouble());
        return std::nullopt;
    }
    return std::nullopt;
}

// The rowids of a key query, joined by commas.
std::vector<qint64> parse_keys(const QString& joined) {
    std::vector<qint64> read;
    read.reserve(joined.size() / 6 + 1);
    qint64 id = 0;
    bool negative = false, inNumber = false;
    for (const QChar ch : joined) {
        if (ch == QLatin1Char(',')) {
            read.push_back(negative ? -id : id);
            id = 0;
            negative = inNumber = false;
        } else if (ch == QLatin1Char('-')) {
            negative = true;
        } else {
            id = id * 10 + (ch.unicode() - u'0');
            inNumber = true;
        }
    }
    if (inNumber) read.push_back(negative ? -id : id);
    return read;
}

}  // namespace

std::pair<qint64, qint64> RecordsetImpl::stamp() const {
    QSqlQuery& q = db->cached(
        QStringLiteral("SELECT (SELECT data_version FROM pragma_data_version()), total_changes()"), {}, Doing::Read);
    std::pair<qint64, qint64> out{-1, -1};
    if (q.next()) out = {q.value(0).toLongLong(), q.value(1).toLongLong()};
    q.finish();
    return out;
}

void RecordsetImpl::completeKeys() {
    if (complete) return;
    const auto now = stamp();
    const bool unchanged = now.first == openVersion && now.second == openChanges;
    std::shared_ptr<const std::vector<qint64>> all;
    auto& sets = db->keySets;
    if (unchanged)
        for (const DatabaseImpl::KeySet& k : sets)
            if (k.complete && k.sql == keysSql && k.params == params && k.version == openVersion &&
                k.changes == openChanges)
                all = k.ids;
    if (!all) {
        QSqlQuery keys = db->run(keysSql, params, Doing::Read);
        const QString joined = keys.next() ? keys.value(0).toString() : QString();
        if (keys.lastError().isValid()) fail_sql(keys.lastError(), db->path(), Doing::Read);
        all = std::make_shared<std::vector<qint64>>(parse_keys(joined));
        if (unchanged)
            for (DatabaseImpl::KeySet& k : sets)
                if (k.sql == keysSql && k.params == params && k.version == openVersion && k.changes == openChanges) {
                    k.ids = all;
                    k.complete = true;
                }
    }
    complete = true;  // only once they are read: a refused read leaves them to read again
    // The keys that follow those known: every key of the query not among the rows already
    // here (rows changed or deleted meanwhile keep their place or their mark).
    QSet<qint64> known;
    known.reserve(static_cast<qsizetype>(rows.size()));
    for (const Row& row : rows) known.insert(row.rowid);
    std::vector<Row> rest;
    rest.reserve(all->size());
    for (const qint64 id : *all)
        if (!known.contains(id)) rest.push_back(Row{id, State::Unread, {}});
    if (rest.empty()) return;
    const int at = queryRows;
    const int inserted = static_cast<int>(rest.size());
    rows.insert(rows.begin() + at, std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
    queryRows += inserted;
    // Positions past the insertion point name the added rows, which move down.
    if (cur > at || (cur == at && pos == Pos::On)) cur += inserted;
    if (lastModified >= at) lastModified += inserted;
    if (lastFrom >= at) lastFrom += inserted;
    if (lastTo > at) lastTo += inserted;
}

void RecordsetImpl::readTable() {
    tableColumns.clear();
    QSqlQuery& q = db->cached(
        QStringLiteral("SELECT name, type, dflt_value IS NOT NULL, pk FROM pragma_table_info(?) ORDER BY cid"),
        {table}, Doing::Read);
    int pkCount = 0;
    std::vector<bool> pk;
    while (q.next()) {
        TableColumn c;
        c.name = q.value(0).toString();
        c.affinity = affinity_of(q.value(1).toString());
        {
            const QString declared = q.value(1).toString().toUpper();
            c.floating = c.affinity == Affinity::Real || declared.contains(QLatin1String("CURRENCY"));
            static const QRegularExpression sized(QStringLiteral("^TEXT\\s*\\(\\s*(\\d+)\\s*\\)"));
            const QRegularExpressionMatch m = sized.match(declared.trimmed());
            c.textSize = m.hasMatch() ? m.captured(1).toInt() : 0;
        }
        c.hasDefault = q.value(2).toInt() != 0;
        const bool isPk = q.value(3).toInt() != 0;
        pkCount += isPk ? 1 : 0;
        pk.push_back(isPk && c.affinity == Affinity::Integer &&
                     q.value(1).toString().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0);
        tableColumns.push_back(c);
    }
    q.finish();
    // An INTEGER PRIMARY KEY column alone is the rowid: it takes a value when none is given.
    for (size_t i = 0; i < tableColumns.size(); ++i)
        if (pk[i] && pkCount == 1) tableColumns[i].hasDefault = true;
}

void RecordsetImpl::load() {
    const SingleTableSelect single = single_table_select(sql);
    rows.clear();
    complete = true;
    queryRows = 0;
    lastFrom = lastTo = -1;
    kept = 0;
    rowsSql.clear();
    rowSql.clear();
    table.clear();
    bool keyed = !single.table.isEmpty();
    if (keyed && !single.rowsSql.isEmpty()) {
        // Nothing written to the file since the same query read its keys: they are the same.
        const auto [version, changes] = stamp();
        std::shared_ptr<const std::vector<qint64>> ids;
        bool fullKeys = false;
        auto& sets = db->keySets;
        for (auto it = sets.begin(); it != sets.end(); ++it) {
            if (it->sql != single.keysSql || it->params != params) continue;
            if (it->version == version && it->changes == changes) {
                ids = it->ids;
                fullKeys = it->complete;
            }
            sets.erase(it);
            break;
        }
        if (!ids) {
            std::optional<QSqlQuery> keys;
            try {
                keys.emplace(db->run(single.firstKeysSql, params, Doing::Read));
            } catch (const DbError& e) {
                if (e.number() == err::CannotLock) throw;
                keyed = false;  // a view has no rowid: read-only
            }
            if (keyed) {
                const QString joined = keys->next() ? keys->value(0).toString() : QString();
                if (keys->lastError().isValid()) fail_sql(keys->lastError(), db->path(), Doing::Read);
                auto read = std::make_shared<std::vector<qint64>>(parse_keys(joined));
                fullKeys = read->size() <= static_cast<size_t>(kFirstKeys);
                ids = read;
            }
        }
        if (keyed) {
            sets.insert(sets.begin(), DatabaseImpl::KeySet{single.keysSql, params, version, changes, ids, fullKeys});
            if (sets.size() > 4) sets.pop_back();
            rows.reserve(ids->size());
            for (const qint64 id : *ids) rows.push_back(Row{id, State::Unread, {}});
            complete = fullKeys;
            queryRows = static_cast<int>(rows.size());
            keysSql = single.keysSql;
            openVersion = version;
            openChanges = changes;
            rowsSql = single.rowsSql + QStringLiteral(" WHERE ") + single.owner + QStringLiteral(".rowid IN (");
            for (int i = 0; i < kPage; ++i) rowsSql += i ? QStringLiteral(", ?") : QStringLiteral("?");
            rowsSql += QLatin1Char(')');
            rowSql = single.rowsSql + QStringLiteral(" WHERE ") + single.owner + QStringLiteral(".rowid = ?");
            table = single.table;
            // The columns with the first page: the first row is read at open.
            columns.clear();
            if (!rows.empty()) {
                readPage(0);
            } else {
                QSqlQuery& q = db->cached(rowSql, QVariantList(1), Doing::Read);
                const QSqlRecord record = q.record();
                for (int i = 0; i + 1 < record.count(); ++i) columns << record.fieldName(i);
                q.finish();
            }
        }
    } else {
        keyed = false;
    }
    if (!keyed) loadWhole(single, !single.table.isEmpty());

    exact.clear();
    byName.clear();
    for (int i = 0; i < columns.size(); ++i) {
        if (!exact.contains(columns[i])) exact.insert(columns[i], i);
        if (!byName.contains(columns[i].toLower())) byName.insert(columns[i].toLower(), i);
    }
    tableColumn = QStringList();
    affinity.clear();
    floating.clear();
    textSize.clear();
    computed = false;
    if (!table.isEmpty()) {
        readTable();
        for (const QString& c : columns) {
            QString match;
            Affinity a = Affinity::None;
            bool fractional = false;
            int size = 0;
            for (const TableColumn& t : tableColumns)
                if (t.name.compare(c, Qt::CaseInsensitive) == 0) {
                    match = t.name;
                    a = t.affinity;
                    fractional = t.floating;
                    size = t.textSize;
                }
            if (match.isEmpty()) computed = true;
            tableColumn << match;
            affinity.push_back(a);
            floating.push_back(fractional);
            textSize.push_back(size);
        }
    }
    const int first = rows.empty() ? -1 : live(0, true);
    pos = first < 0 ? Pos::Eof : Pos::On;
    cur = first < 0 ? 0 : first;
    lastModified = -1;
    editing = Editing::None;
}

// Every row at once: queries that are not over one table, and those whose select list binds
// values of its own.
void RecordsetImpl::loadWhole(const SingleTableSelect& single, bool withRowId) {
    std::optional<QSqlQuery> q;
    if (withRowId) {
        try {
            q.emplace(db->run(single.withRowId, params, Doing::Read));
        } catch (const DbError& e) {
            if (e.number() == err::CannotLock) throw;
            withRowId = false;  // a view has no rowid: read-only
        }
    }
    if (!withRowId) q.emplace(db->run(sql, params, Doing::Read));

    columns.clear();
    const QSqlRecord record = q->record();
    const int count = withRowId ? record.count() - 1 : record.count();
    for (int i = 0; i < count; ++i) columns << record.fieldName(i);
    rows.clear();
    while (q->next()) {
        Row row;
        row.state = State::Ready;
        if (withRowId) row.rowid = q->value(count).toLongLong();
        row.values.reserve(count);
        for (int i = 0; i < count; ++i) row.values << from_sql(*q, i);
        rows.push_back(std::move(row));
    }
    if (q->lastError().isValid()) fail_sql(q->lastError(), db->path(), Doing::Read);
    table = withRowId ? single.table : QString();
}

void RecordsetImpl::readPage(int index) {
    const int size = static_cast<int>(rows.size());
    // A row next to the last ones read is a walk: a whole page in its direction. Any other
    // row is reached directly: the few rows around it.
    int from = index - index % kChunk;
    int to = std::min(size, from + kChunk);
    if (from == lastTo) {
        to = std::min(size, from + kPage);
    } else if (to == lastFrom) {
        from = std::max(0, to - kPage);
    }
    lastFrom = from;
    lastTo = to;
    const int keptRows = std::max(kMinKeptRows, kKeptValues / std::max<int>(1, static_cast<int>(columns.size())));
    if (kept + kPage > keptRows) dropFarRows(from, to);
    QVariantList ids(kPage);
    QHash<qint64, int> wanted;
    int n = 0;
    for (int i = from; i < to; ++i) {
        if (rows[i].state != State::Unread) continue;
        ids[n++] = rows[i].rowid;
        wanted.insert(rows[i].rowid, i);
    }
    if (n == 0) return;
    QSqlQuery& q = n == 1 ? db->cached(rowSql, {ids[0]}, Doing::Read) : db->cached(rowsSql, ids, Doing::Read);
    if (columns.isEmpty()) {  // at open: the rowid is the last column
        const QSqlRecord record = q.record();
        for (int i = 0; i + 1 < record.count(); ++i) columns << record.fieldName(i);
    }
    const int count = static_cast<int>(columns.size());
    while (q.next()) {
        const auto it = wanted.constFind(q.value(count).toLongLong());
        if (it == wanted.constEnd()) continue;
        Row& row = rows[it.value()];
        row.values.clear();
        row.values.reserve(count);
        for (int c = 0; c < count; ++c) row.values << from_sql(q, c);
        row.state = State::Ready;
        ++kept;
    }
    const QSqlError error = q.lastError();
    q.finish();
    if (error.isValid()) fail_sql(error, db->path(), Doing::Read);
    // Rows the table no longer holds were deleted by another workstation.
    for (int i = from; i < to; ++i)
        if (rows[i].state == State::Unread) rows[i].state = State::Gone;
}

// Keeps memory flat over a long walk: rows far from the ones in use are read again if needed.
void RecordsetImpl::dropFarRows(int keepFrom, int keepTo) {
    if (rowsSql.isEmpty()) return;
    const int around = pos == Pos::On ? cur : -1;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        Row& row = rows[i];
        if (row.state != State::Ready) continue;
        if ((i >= keepFrom && i < keepTo) || i == around || i == lastModified) continue;
        row.values = QVariantList();
        row.state = State::Unread;
        --kept;
    }
}

RecordsetImpl::Row& RecordsetImpl::fetch(int index) {
    Row& row = rows[index];
    if (row.state == State::Unread) readPage(index);
    return rows[index];
}

int RecordsetImpl::live(int index, bool forward) {
    for (int i = index; i >= 0; i += forward ? 1 : -1) {
        knowThrough(i);  // a walk past the first keys reads the others
        if (i >= static_cast<int>(rows.size())) return -1;
        if (fetch(i).state != State::Gone) return i;
    }
    return -1;
}

int RecordsetImpl::find(const QString& field) const {
    const auto e = exact.constFind(field);
    if (e != exact.constEnd()) return e.value();
    const auto it = byName.constFind(field.toLower());
    return it == byName.constEnd() ? -1 : it.value();
}

namespace {
[[noreturn]] void no_such_field(const QString& field) {
    fail(err::ItemNotFound, QStringLiteral("Le champ « %1 » n'existe pas dans ce jeu d'enregistrements.").arg(field));
}
}  // namespace

int RecordsetImpl::column(const QString& field) const {
    const int c = find(field);
    if (c < 0) no_such_field(field);
    return c;
}

QVariant row_value(const QStringList& columns, const QVariantList& values, const QString& field) {
    int c = columns.indexOf(field);
    for (int i = 0; c < 0 && i < columns.size(); ++i)
        if (columns.at(i).compare(field, Qt::CaseInsensitive) == 0) c = i;
    if (c < 0 || c >= values.size()) no_such_field(field);
    return values.at(c);
}

// The stored values of a row after a write, read again; columns that are not the table's
// keep the values given when the row cannot be read.
QVariantList RecordsetImpl::reread(qint64 rowid, const QVariantList& fallback) {
    QVariantList values = fallback;
    if (!rowSql.isEmpty()) {
        QSqlQuery& q = db->cached(rowSql, {rowid}, Doing::Read);
        if (q.next())
            for (int c = 0; c < columns.size(); ++c) values[c] = from_sql(q, c);
        q.finish();
        return values;
    }
    QSqlQuery& q = db->cached(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(quote_identifier(table)),
                              {rowid}, Doing::Read);
    if (q.next()) {
        const QSqlRecord record = q.record();
        for (int c = 0; c < columns.size(); ++c) {
            if (tableColumn[c].isEmpty()) continue;
            const int i = record.indexOf(tableColumn[c]);
            if (i >= 0) values[c] = from_sql(q, i);
        }
    }
    q.finish();
    return values;
}

// The values of a row just written: told from the values given and the columns' types when
// that is certain, read again otherwise (defaults, computed columns, text given to a number).
QVariantList RecordsetImpl::stored(qint64 rowid, const QVariantList& before, bool adding) {
    if (computed) return reread(rowid, buffer);
    QVariantList values = adding ? QVariantList(columns.size()) : before;
    for (int c = 0; c < columns.size(); ++c) {
        if (!changed[c]) {
            if (!adding) continue;
            for (const TableColumn& t : tableColumns)
                if (t.name == tableColumn[c] && t.hasDefault) return reread(rowid, buffer);
            continue;
        }
        const std::optional<QVariant> v = stored_as(buffer[c], affinity[c]);
        if (!v) return reread(rowid, buffer);
        values[c] = *v;
    }
    // A column shown twice takes the value written last.
    for (int c = 0; c < columns.size(); ++c)
        for (int o = 0; o < columns.size(); ++o)
            if (o != c && changed[o] && tableColumn[o] == tableColumn[c]) values[c] = values[o];
    return values;
}

// ---- opening ----------------------------------------------------------------------------

Recordset Database::openRecordset(const QString& sql, const QVariantList& params) const {
    if (!isOpen()) fail(err::ObjectClosed, QStringLiteral("La base de données n'est pas ouverte."));
    auto r = std::make_shared<RecordsetImpl>();
    r->db = d_;
    r->sql = sql;
    r->params = params;
    r->load();
    r->open = true;
    return Recordset(r);
}

Recordset Database::openForAdding(const QString& table) const {
    if (!hasTable(table))
        fail(err::TableNotFound, QStringLiteral("La table ou la requête « %1 » est introuvable.").arg(table));
    return openRecordset(QStringLiteral("SELECT * FROM %1 WHERE 0").arg(quote_identifier(table)));
}

Recordset Database::openTable(const QString& table) const {
    if (!hasTable(table))
        fail(err::TableNotFound, QStringLiteral("La table ou la requête « %1 » est introuvable.").arg(table));
    return openRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quote_identifier(table)));
}

// ---- Recordset --------------------------------------------------------------------------

bool Recordset::isOpen() const { return d_ && d_->open; }

void Recordset::close() {
    if (!d_) return;
    d_->open = false;
    d_->rows.clear();
    d_->kept = 0;
    d_->editing = RecordsetImpl::Editing::None;
    d_->db.reset();  // a closed recordset no longer keeps its database open
}

void Recordset::requery() {
    RecordsetImpl& r = checked(d_);
    r.load();
}

bool Recordset::eof() const {
    const RecordsetImpl& r = checked(d_);
    if (r.pos == RecordsetImpl::Pos::Deleted) return false;
    return r.rows.empty() || r.pos == RecordsetImpl::Pos::Eof;
}

bool Recordset::bof() const {
    const RecordsetImpl& r = checked(d_);
    if (r.pos == RecordsetImpl::Pos::Deleted) return false;
    return r.rows.empty() || r.pos == RecordsetImpl::Pos::Bof;
}

int Recordset::recordCount() const {
    RecordsetImpl& r = checked(d_);
    r.completeKeys();
    return static_cast<int>(r.rows.size());
}

int Recordset::knownCount() const {
    const RecordsetImpl& r = checked(d_);
    return r.complete ? static_cast<int>(r.rows.size()) : r.queryRows;
}

bool Recordset::allKnown() const { return checked(d_).complete; }

int Recordset::absolutePosition() const {
    RecordsetImpl& r = checked(d_);
    if (r.pos != RecordsetImpl::Pos::On) return -1;
    r.knowCurrent();
    return r.cur;
}

void Recordset::setAbsolutePosition(int row) {
    RecordsetImpl& r = checked(d_);
    if (row >= 0) r.knowThrough(row);
    if (row < 0 || row >= static_cast<int>(r.rows.size()))
        fail(err::InvalidArgument, QStringLiteral("La position %1 est en dehors du jeu d'enregistrements.").arg(row));
    r.editing = RecordsetImpl::Editing::None;
    r.pos = RecordsetImpl::Pos::On;
    r.cur = row;
}

void Recordset::moveFirst() {
    RecordsetImpl& r = checked(d_);
    r.editing = RecordsetImpl::Editing::None;
    const int first = r.live(0, true);
    r.cur = first < 0 ? 0 : first;
    r.pos = first < 0 ? RecordsetImpl::Pos::Eof : RecordsetImpl::Pos::On;
}

void Recordset::moveLast() {
    RecordsetImpl& r = checked(d_);
    r.editing = RecordsetImpl::Editing::None;
    r.completeKeys();
    const int last = r.live(static_cast<int>(r.rows.size()) - 1, false);
    r.cur = last < 0 ? static_cast<int>(r.rows.size()) - 1 : last;
    r.pos = last < 0 ? RecordsetImpl::Pos::Eof : RecordsetImpl::Pos::On;
}

void Recordset::moveNext() {
    RecordsetImpl& r = checked(d_);
    using P = RecordsetImpl::Pos;
    if (r.pos != P::Deleted && (r.rows.empty() || r.pos == P::Eof)) no_current();
    r.knowCurrent();
    r.editing = RecordsetImpl::Editing::None;
    int next = 0;
    switch (r.pos) {
    case P::Deleted: next = r.cur; break;
    case P::Bof: next = 0; break;
    default: next = r.cur + 1; break;
    }
    r.knowThrough(next);
    const int size = static_cast<int>(r.rows.size());
    const int found = next < size ? r.live(next, true) : -1;
    r.cur = found < 0 ? size : found;
    r.pos = found < 0 ? P::Eof : P::On;
}

void Recordset::movePrevious() {
    RecordsetImpl& r = checked(d_);
    using P = RecordsetImpl::Pos;
    if (r.pos != P::Deleted && (r.rows.empty() || r.pos == P::Bof)) no_current();
    r.knowCurrent();
    if (r.pos == P::Deleted) r.knowThrough(r.cur);
    const int size = static_cast<int>(r.rows.size());
    r.editing = RecordsetImpl::Editing::None;
    const int previous = r.pos == P::Eof ? size - 1 : r.cur - 1;
    const int found = previous >= 0 ? r.live(previous, false) : -1;
    r.cur = found;
    r.pos = found >= 0 ? P::On : P::Bof;
}

int Recordset::fieldIndex(const QString& field) const { return checked(d_).find(field); }

QVariant Recordset::value(int column) const {
    RecordsetImpl& r = checked(d_);
    if (column < 0 || column >= r.columns.size())
        fail(err::ItemNotFound, QStringLiteral("Le champ n° %1 n'existe pas dans ce jeu d'enregistrements.").arg(column));
    if (r.editing != RecordsetImpl::Editing::None) return r.buffer.at(column);
    if (r.pos != RecordsetImpl::Pos::On) no_current();
    const RecordsetImpl::Row& row = r.fetch(r.cur);
    if (row.state == RecordsetImpl::State::Gone) deleted_meanwhile();
    return row.values.at(column);
}

QVariant Recordset::value(const QString& field) const { return value(checked(d_).column(field)); }

QVariant Recordset::valueAt(int row, int column) const {
    RecordsetImpl& r = checked(d_);
    if (row >= 0) r.knowThrough(row);
    if (row < 0 || row >= static_cast<int>(r.rows.size()) || column < 0 || column >= r.columns.size())
        return QVariant();
    const RecordsetImpl::Row& x = r.fetch(row);
    return x.state == RecordsetImpl::State::Ready ? x.values.at(column) : QVariant();
}

bool Recordset::deletedAt(int row) const {
    RecordsetImpl& r = checked(d_);
    if (row >= 0) r.knowThrough(row);
    if (row < 0 || row >= static_cast<int>(r.rows.size())) return false;
    return r.fetch(row).state == RecordsetImpl::State::Gone;
}

QString Recordset::text(const QString& field) const {
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}

double Recordset::number(const QString& field) const { return number_value(value(field)); }

double number_value(const QVariant& v) {
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        const QString s = v.toString().trimmed();
        bool ok = false;
        double d = s.toDouble(&ok);
        if (!ok) d = QString(s).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? d : 0;
    }
    return v.toDouble();
}

void Recordset::setValue(const QString& field, const QVariant& value) {
    RecordsetImpl& r = writable(d_);
    if (r.editing == RecordsetImpl::Editing::None)
        fail(err::NoEditInProgress,
             QStringLiteral("Aucun ajout ni modification en cours : le champ « %1 » ne peut pas être changé.")
                 .arg(field));
    const int c = r.column(field);
    if (r.tableColumn[c].isEmpty())
        fail(err::FieldNotUpdatable, QStringLiteral("Le champ « %1 » est calculé : il ne peut pas être modifié.").arg(field));
    r.buffer[c] = value;
    r.changed[c] = true;
}

QStringList Recordset::fieldNames() const { return checked(d_).columns; }

bool Recordset::hasField(const QString& field) const { return checked(d_).find(field) >= 0; }

bool Recordset::numericField(const QString& field) const {
    const RecordsetImpl& r = checked(d_);
    const int c = r.find(field);
    if (c < 0 || r.table.isEmpty() || c >= static_cast<int>(r.affinity.size()) || r.tableColumn[c].isEmpty()) return false;
    const RecordsetImpl::Affinity a = r.affinity[static_cast<size_t>(c)];
    return a == RecordsetImpl::Affinity::Integer || a == RecordsetImpl::Affinity::Real ||
           a == RecordsetImpl::Affinity::Numeric;
}

bool Recordset::floatingField(const QString& field) const {
    const RecordsetImpl& r = checked(d_);
    const int c = r.find(field);
    if (c < 0 || r.table.isEmpty() || c >= static_cast<int>(r.floating.size()) || r.tableColumn[c].isEmpty()) return false;
    return r.floating[static_cast<size_t>(c)];
}

int Recordset::textSize(const QString& field) const {
    const RecordsetImpl& r = checked(d_);
    const int c = r.find(field);
    if (c < 0 || r.table.isEmpty() || c >= static_cast<int>(r.textSize.size()) || r.tableColumn[c].isEmpty()) return 0;
    return r.textSize[static_cast<size_t>(c)];
}

bool Recordset::tableField(const QString& field) const {
    const RecordsetImpl& r = checked(d_);
    const int c = r.find(field);
    return c >= 0 && !r.table.isEmpty() && c < r.tableColumn.size() && !r.tableColumn[c].isEmpty();
}

bool Recordset::updatable() const { return d_ && d_->updatable(); }

QString Recordset::tableName() const { return d_ ? d_->table : QString(); }

void Recordset::addNew() {
    RecordsetImpl& r = writable(d_);
    r.editing = RecordsetImpl::Editing::Add;
    r.buffer = QVariantList(r.columns.size());
    r.changed.assign(r.columns.size(), false);
}

void Recordset::edit() {
    RecordsetImpl& r = writable(d_);
    if (r.pos != RecordsetImpl::Pos::On) no_current();
    const RecordsetImpl::Row& row = r.fetch(r.cur);
    if (row.state == RecordsetImpl::State::Gone) deleted_meanwhile();
    r.editing = RecordsetImpl::Editing::Change;
    r.buffer = row.values;
    r.changed.assign(r.columns.size(), false);
}

void Recordset::update() {
    RecordsetImpl& r = writable(d_);
    if (r.editing == RecordsetImpl::Editing::None)
        fail(err::NoEditInProgress, QStringLiteral("Mise à jour impossible : aucun ajout ni modification en cours."));
    // The fields given, each table column once (the last value given wins).
    QStringList names;
    QVariantList values;
    for (int c = 0; c < r.columns.size(); ++c) {
        if (!r.changed[c]) continue;
        const int already = names.indexOf(r.tableColumn[c]);
        if (already >= 0) {
            values[already] = r.buffer[c];
        } else {
            names << r.tableColumn[c];
            values << r.buffer[c];
        }
    }
    const QString table = quote_identifier(r.table);
    if (r.editing == RecordsetImpl::Editing::Add) {
        QString sql;
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
        } else {
            QStringList quotedNames, marks;
            for (const QString& n : names) {
                quotedNames << quote_identifier(n);
                marks << QStringLiteral("?");
            }
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(table, quotedNames.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        QSqlQuery& q = r.db->cached(sql, values, Doing::Write);
        const qint64 rowid = q.lastInsertId().toLongLong();
        q.finish();
        RecordsetImpl::Row row;
        row.rowid = rowid;
        row.state = RecordsetImpl::State::Ready;
        row.values = r.stored(rowid, {}, true);
        r.rows.push_back(std::move(row));
        ++r.kept;
        r.lastModified = static_cast<int>(r.rows.size()) - 1;
    } else {
        if (r.pos != RecordsetImpl::Pos::On) no_current();
        RecordsetImpl::Row& row = r.fetch(r.cur);
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString& n : names) sets << quote_identifier(n) + QStringLiteral(" = ?");
            values << row.rowid;
            QSqlQuery& q = r.db->cached(
                QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table, sets.join(QStringLiteral(", "))),
                values, Doing::Write);
            const int changedRows = q.numRowsAffected();
            q.finish();
            if (changedRows == 0) deleted_meanwhile();
            const QVariantList before = row.state == RecordsetImpl::State::Ready ? row.values : r.buffer;
            QVariantList now = r.stored(row.rowid, before, false);
            RecordsetImpl::Row& again = r.rows[r.cur];
            if (again.state != RecordsetImpl::State::Ready) ++r.kept;
            again.values = std::move(now);
            again.state = RecordsetImpl::State::Ready;
        }
        r.lastModified = r.cur;
    }
    r.editing = RecordsetImpl::Editing::None;
}

void Recordset::cancelUpdate() {
    RecordsetImpl& r = checked(d_);
    if (r.editing == RecordsetImpl::Editing::None)
        fail(err::NoEditInProgress, QStringLiteral("Annulation impossible : aucun ajout ni modification en cours."));
    r.editing = RecordsetImpl::Editing::None;
}

void Recordset::deleteCurrent() {
    RecordsetImpl& r = writable(d_);
    r.editing = RecordsetImpl::Editing::None;
    if (r.pos != RecordsetImpl::Pos::On) no_current();
    QSqlQuery& q = r.db->cached(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quote_identifier(r.table)),
                                {r.rows[r.cur].rowid}, Doing::Write);
    const int changedRows = q.numRowsAffected();
    q.finish();
    if (changedRows == 0) deleted_meanwhile();
    if (r.rows[r.cur].state == RecordsetImpl::State::Ready) --r.kept;
    r.rows.erase(r.rows.begin() + r.cur);
    if (r.cur < r.queryRows) --r.queryRows;
    r.pos = RecordsetImpl::Pos::Deleted;
    if (r.lastModified == r.cur) r.lastModified = -1;
    else if (r.lastModified > r.cur) --r.lastModified;
}

bool Recordset::editing() const { return d_ && d_->editing != RecordsetImpl::Editing::None; }

qint64 Recordset::rowId() const {
    const RecordsetImpl& r = checked(d_);
    return r.pos == RecordsetImpl::Pos::On ? r.rows[r.cur].rowid : -1;
}

bool Recordset::moveToRowId(qint64 rowid) {
    RecordsetImpl& r = checked(d_);
    if (r.table.isEmpty()) return false;
    // The first keys, then (a search for a row further on) every key.
    bool found = false;
    for (int i = 0; i < r.queryRows && !found; ++i) found = r.rows[i].rowid == rowid;
    if (!found) r.completeKeys();
    for (int i = 0; i < static_cast<int>(r.rows.size()); ++i) {
        if (r.rows[i].rowid != rowid) continue;
        if (r.fetch(i).state == RecordsetImpl::State::Gone) return false;
        r.editing = RecordsetImpl::Editing::None;
        r.pos = RecordsetImpl::Pos::On;
        r.cur = i;
        return true;
    }
    return false;
}

void Recordset::moveToLastModified() {
    RecordsetImpl& r = checked(d_);
    if (r.lastModified < 0) no_current();
    r.editing = RecordsetImpl::Editing::None;
    r.pos = RecordsetImpl::Pos::On;
    r.cur = r.lastModified;
}

Recordset Recordset::clone() const {
    const RecordsetImpl& r = checked(d_);
    auto c = std::make_shared<RecordsetImpl>(r);
    c->editing = RecordsetImpl::Editing::None;
    c->buffer.clear();
    c->lastModified = -1;
    const int first = c->rows.empty() ? -1 : c->live(0, true);
    c->pos = first < 0 ? RecordsetImpl::Pos::Eof : RecordsetImpl::Pos::On;
    c->cur = first < 0 ? 0 : first;
    return Recordset(c);
}

Database Recordset::database() const { return d_ ? Database(d_->db) : Database(); }

QString Recordset::sql() const { return d_ ? d_->sql : QString(); }

}  // namespace kv::db
